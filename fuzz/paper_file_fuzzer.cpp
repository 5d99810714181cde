// The paper-file reader on arbitrary file contents, read through PAPERCONF as a run reads it.
//
// Input: the file's bytes. Properties: the paper is one of l, g and a; a comment line put in
// front of a file that stays within the part that is read changes nothing; and what lies
// past that part changes nothing either (a file that never ends is read only so far).

#include "fuzz_common.h"

#include "options/system_paper.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The paper a run finds in a PAPERCONF file of these bytes (no system file, no PAPERSIZE).
char paperOf(const std::string& bytes) {
    static const std::string path = fuzz::scratchPath("paperconf");
    static const std::string noSystemFile = fuzz::scratchPath("no-such-papersize");
    fuzz::writeFile(path, bytes);
    ::setenv("PAPERSIZE", "", 1);
    ::setenv("PAPERCONF", path.c_str(), 1);
    return systemPaperSize(noSystemFile.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const char paper = paperOf(bytes);
    if (paper != 'l' && paper != 'g' && paper != 'a') {
        fuzz::fail("the paper is not one of l, g and a");
    }
    const std::string comment = "# " + std::string(300, 'x') + " legal\n";
    if (bytes.size() + comment.size() < kPaperFileLimit && paperOf(comment + bytes) != paper) {
        fuzz::fail("a comment line in front changed the paper");
    }
    std::string longer = bytes;
    if (longer.size() < kPaperFileLimit) {
        longer.append(kPaperFileLimit - longer.size(), '#');
    }
    const char limited = paperOf(longer);
    if (paperOf(longer + "\na4\n") != limited || paperOf(longer + "legal\n") != limited) {
        fuzz::fail("bytes past the part that is read changed the paper");
    }
    return 0;
}
