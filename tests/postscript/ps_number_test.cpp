#include "postscript/ps_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

struct NumberCase {
    float value;
    const char* text;
};

TEST(PsNumber, WritesTheGeneralFormat) {
    const NumberCase cases[] = {
        // The geometry's own values.
        {54.0f, "54"},
        {3.5f, "3.5"},
        {static_cast<float>(0.45f * 72.0), "32.399998"}, // the default bottom margin
        {32.4f, "32.400002"},
        {759.6f, "759.599976"},
        {static_cast<float>(0.9f * 72.0), "64.799995"},
        {static_cast<float>(792.0 - 0.9f * 72.0), "727.200012"},
        {4.203125f, "4.203125"},
        {1224.0f, "1224"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-2.5f, "-2.5"},
        // Ties go away from zero (printf would give 0.007812).
        {1.0f / 128, "0.007813"},
        {-1.0f / 128, "-0.007813"},
        // Rounding that carries into a new leading digit.
        {0.99999988f, "1"},
        {999999.94f, "999999.9375"},
        // The exponent range of positional notation: -4 to 6.
        {0.00012f, "0.00012"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {1e-5f, "1e-05"},
        {0.0001f, "1e-04"}, // the float is 9.9999997e-05, rounded up
        {-3.0e-7f, "-3e-07"},
        {FLT_MAX, "3.402823e+38"},
        {std::ldexp(1.0f, -149), "1.401298e-45"},
        {1e20f, "1e+20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
    }
}

} // namespace
