#include "postscript/ps_number.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// A finite non-zero magnitude as its exact decimal digits (most significant first, no
// leading or trailing zeros) and the power of ten of the first digit. A float is an integer
// times a power of two, so its expansion ends; to_chars writes it in full, since 112
// significant digits hold every float (2^-149 has 105).
struct ExactDecimal {
    std::string digits;
    int exponent = 0;
};

ExactDecimal exactDecimal(float magnitude) {
    char text[128];
    const auto written =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 112);
    const std::string_view all(text, static_cast<size_t>(written.ptr - text));
    const size_t e = all.find('e'); // "d.ddd…e±XX"
    ExactDecimal result;
    result.digits.assign(1, all[0]);
    result.digits.append(all.substr(2, e - 2));
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    const char* exponent = all.data() + e + 2;
    std::from_chars(exponent, all.data() + all.size(), result.exponent);
    if (all[e + 1] == '-') {
        result.exponent = -result.exponent;
    }
    return result;
}

// Keeps the first `keep` digits, rounding to nearest with ties away from zero: the expansion
// is exact, so the first dropped digit decides alone. A carry out of the front makes the
// digits "1" and raises the exponent.
void roundTo(ExactDecimal& d, size_t keep) {
    if (d.digits.size() <= keep) {
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        size_t i = keep;
        while (i > 0 && d.digits[i - 1] == '9') {
            --i;
        }
        d.digits.resize(i);
        if (i == 0) {
            d.digits.assign(1, '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

// Appends "." and the digits, when there are any.
void appendFraction(std::string& text, std::string_view fraction) {
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
}

} // namespace

std::string formatNumber(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    std::string text = std::signbit(value) && value != 0.0f ? "-" : "";
    if (std::isinf(value)) {
        return text + "inf";
    }
    if (value == 0.0f) {
        return "0";
    }
    ExactDecimal d = exactDecimal(std::fabs(value));
    if (d.exponent >= -4 && d.exponent <= 6) {
        // Positional, six decimals: digits down to 10^-6.
        const int kept = d.exponent + 7;
        roundTo(d, static_cast<size_t>(kept));
        if (d.exponent < 0) {
            const int leadingZeros = -d.exponent - 1;
            text += '0';
            appendFraction(text, std::string(static_cast<size_t>(leadingZeros), '0') + d.digits);
            return text;
        }
        const size_t whole = static_cast<size_t>(d.exponent) + 1;
        if (d.digits.size() < whole) {
            d.digits.resize(whole, '0');
        }
        text.append(d.digits, 0, whole);
        appendFraction(text, std::string_view(d.digits).substr(whole));
        return text;
    }
    roundTo(d, 7);
    text += d.digits[0];
    appendFraction(text, std::string_view(d.digits).substr(1));
    text += d.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(d.exponent);
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

void putNumber(OutStream& out, float value) {
    out.puts(formatNumber(value));
}
