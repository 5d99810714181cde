/*
 * Keeps the corpus size and the failure mark for the whole process, so the flag must be taken
 * before a benchmark asks for the size, and one failure marks the entire run.
 */
#include "bench_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

namespace {
uint64_t chosenBytes = 4 * 1000 * 1000;
bool anyFailed = false;
} // namespace

void fail(benchmark::State& state, const char* why) {
    anyFailed = true;
    state.SkipWithError(why);
}

bool failed() {
    return anyFailed;
}

uint64_t corpusBytes() {
    return chosenBytes;
}

bool takeCorpusFlag(int& argc, char** argv) {
    const char flag[] = "--corpus_bytes=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0) {
            char* end = nullptr;
            unsigned long long v = std::strtoull(argv[i] + sizeof flag - 1, &end, 10);
            if (*end != '\0' || v == 0) {
                std::fprintf(stderr, "bad value: %s\n", argv[i]);
                return false;
            }
            chosenBytes = v;
        } else {
            // Kept arguments move down over the removed ones; kept never passes i, so no unread
            // argument is overwritten.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

} // namespace bench
