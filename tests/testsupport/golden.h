#pragma once
// Test helper: compares a text with its golden file under tests/data. With
// QUILLET_UPDATE_GOLDEN set in the environment it rewrites the golden file instead, after a
// deliberate change of the output.

#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testsupport {

// The first line where the two texts differ, for a readable failure.
inline std::string firstDifference(const std::string& got, const std::string& golden) {
    size_t i = 0;
    size_t line = 1;
    size_t lineStart = 0;
    while (i < got.size() && i < golden.size() && got[i] == golden[i]) {
        if (got[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
        ++i;
    }
    auto lineAt = [&](const std::string& s) {
        size_t e = s.find('\n', lineStart);
        return s.substr(lineStart, e == std::string::npos ? std::string::npos : e - lineStart);
    };
    return "line " + std::to_string(line) + ":\n  got:    " + lineAt(got) +
           "\n  golden: " + lineAt(golden);
}

// Fails the test when got differs from the golden file's text (a missing file reads empty);
// rewrites the file instead when QUILLET_UPDATE_GOLDEN is set.
inline void expectGolden(const std::string& got, const std::string& goldenPath) {
    if (std::getenv("QUILLET_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(goldenPath, std::ios::binary) << got;
        return;
    }
    const std::string golden = readFile(goldenPath);
    EXPECT_TRUE(got == golden) << goldenPath << "\n" << firstDifference(got, golden);
}

} // namespace testsupport
