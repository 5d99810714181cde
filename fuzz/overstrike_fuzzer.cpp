// Backspace overstrike on arbitrary lines, as pagination resolves a line before printing it.
//
// Input: the first byte picks bytes as they are or decoded text (with or without font
// switches); the rest is the line. Properties: one mark per byte of the result, marks only on
// bytes that take a column; the columns are as many as the farthest column the line reached
// (tabs to their stops); bytes read as they are keep no backspace, so a second pass changes
// nothing.

#include "fuzz_common.h"

#include "postscript/overstrike.h"
#include "support/dyn_string.h"
#include "support/text_decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool decoded = (data[0] & 1) != 0;
    const bool switches = decoded && (data[0] & 2) != 0;
    const int tabSize = 1 + data[0] / 4 % 12;
    std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    DynString text(line.data(), static_cast<uint32_t>(line.size()));
    std::vector<unsigned char> marks;
    resolveOverstrike(text, marks, decoded, switches, tabSize, 0);
    if (marks.size() != text.length()) {
        fuzz::fail("not one mark per byte");
    }
    uint64_t columns = 0;
    for (uint32_t i = 0; i < text.length(); ++i) {
        const bool isSwitch = switches && isFontSwitch(static_cast<unsigned char>(text[i]));
        if (isSwitch && marks[i] != 0) {
            fuzz::fail("a mark on a font switch");
        }
        if (marks[i] > (kMarkBold | kMarkUnderline)) {
            fuzz::fail("an unknown mark");
        }
        columns += isSwitch ? 0 : 1;
    }
    // The farthest column: each character one on, a backspace one back, a tab to its stop.
    uint64_t at = 0, farthest = 0;
    const uint32_t t = tabWidth(tabSize);
    for (size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (decoded ? b == 0 && i + 1 < line.size() && line[i + 1] == 8 : b == 8) {
            i += decoded ? 1 : 0;
            at -= at > 0 ? 1 : 0;
        } else if (switches && isFontSwitch(b)) {
        } else if (b == '\t') {
            at += t - at % t;
        } else {
            ++at;
        }
        farthest = std::max(farthest, at);
    }
    if (columns != farthest) {
        fuzz::fail("the columns are not as many as the line reached",
                   std::to_string(columns) + " against " + std::to_string(farthest));
    }
    if (!decoded && hasBackspace(text.c_str(), text.length(), false)) {
        fuzz::fail("a backspace left in bytes read as they are");
    }
    return 0;
}
