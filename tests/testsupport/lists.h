#pragma once
// Test helper: the texts of a list of strings, in order, as a vector a test can compare
// with one EXPECT_EQ.

#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <string>
#include <vector>

namespace testsupport {

// Each string of `list` from first to last; empty for an empty list.
inline std::vector<std::string> texts(const PtrArray<DynString>& list) {
    std::vector<std::string> out;
    for (const DynString* text : list) {
        out.emplace_back(text->c_str());
    }
    return out;
}

} // namespace testsupport
