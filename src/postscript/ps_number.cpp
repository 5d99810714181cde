#include "postscript/ps_number.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The exact decimal digits of a finite non-zero float's magnitude: value = digits x 10^-scale,
// digits most significant first, no leading zeros. Every float is m x 2^k with a 24-bit m, so
// its expansion is finite: m x 2^k for k >= 0, (m x 5^-k) x 10^k for k < 0.
struct ExactDecimal {
    std::vector<uint8_t> digits;
    int scale = 0;
};

// Multiplies a little-endian decimal digit vector by a small factor.
void multiplyDigits(std::vector<uint8_t>& le, unsigned factor) {
    unsigned carry = 0;
    for (uint8_t& d : le) {
        unsigned v = d * factor + carry;
        d = static_cast<uint8_t>(v % 10);
        carry = v / 10;
    }
    while (carry != 0) {
        le.push_back(static_cast<uint8_t>(carry % 10));
        carry /= 10;
    }
}

ExactDecimal exactDecimal(float magnitude) {
    int exp2 = 0;
    float frac = std::frexp(magnitude, &exp2); // magnitude = frac x 2^exp2, 0.5 <= frac < 1
    auto mantissa = static_cast<uint32_t>(std::ldexp(frac, 24));
    int k = exp2 - 24;
    while ((mantissa & 1u) == 0) { // fewer digits to carry around
        mantissa >>= 1;
        ++k;
    }
    std::vector<uint8_t> le;
    for (uint32_t m = mantissa; m != 0; m /= 10) {
        le.push_back(static_cast<uint8_t>(m % 10));
    }
    ExactDecimal result;
    for (; k > 0; --k) {
        multiplyDigits(le, 2);
    }
    for (; k < 0; ++k) {
        multiplyDigits(le, 5);
        ++result.scale;
    }
    result.digits.assign(le.rbegin(), le.rend());
    return result;
}

// Rounds the digit string to keep `keep` leading digits (ties away from zero: the first
// dropped digit decides alone, since the expansion is exact). Returns true when the carry
// ran out of the front, in which case digits is "1" followed by zeros, one digit longer.
bool roundDigits(std::vector<uint8_t>& digits, int keep) {
    if (keep < 0) {
        digits.clear();
        return false;
    }
    if (static_cast<size_t>(keep) >= digits.size()) {
        digits.resize(static_cast<size_t>(keep), 0);
        return false;
    }
    bool up = digits[static_cast<size_t>(keep)] >= 5;
    digits.resize(static_cast<size_t>(keep));
    if (!up) {
        return false;
    }
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] < 9) {
            ++digits[i];
            return false;
        }
        digits[i] = 0;
    }
    digits.insert(digits.begin(), 1);
    return true;
}

// Appends "." and the fraction digits without trailing zeros (nothing when all are zero).
void appendFraction(std::string& text, const std::vector<uint8_t>& fraction) {
    size_t n = fraction.size();
    while (n > 0 && fraction[n - 1] == 0) {
        --n;
    }
    if (n == 0) {
        return;
    }
    text += '.';
    for (size_t i = 0; i < n; ++i) {
        text += static_cast<char>('0' + fraction[i]);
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
    const int intDigits = static_cast<int>(d.digits.size()) - d.scale;
    const int exponent = intDigits - 1; // power of ten of the leading digit
    if (exponent >= -4 && exponent <= 6) {
        // Positional: pad so that there is at least one integer digit, keep six decimals.
        std::vector<uint8_t> digits = std::move(d.digits);
        int whole = intDigits;
        if (whole < 1) {
            digits.insert(digits.begin(), static_cast<size_t>(1 - whole), 0);
            whole = 1;
        }
        if (roundDigits(digits, whole + 6)) {
            ++whole;
        }
        size_t first = 0; // leading zeros of the padding, except the units digit
        while (first + 1 < static_cast<size_t>(whole) && digits[first] == 0) {
            ++first;
        }
        for (size_t i = first; i < static_cast<size_t>(whole); ++i) {
            text += static_cast<char>('0' + digits[i]);
        }
        appendFraction(text, std::vector<uint8_t>(digits.begin() + whole, digits.end()));
        return text;
    }
    std::vector<uint8_t> digits = std::move(d.digits);
    int shown = exponent;
    if (roundDigits(digits, 7)) {
        ++shown;
        digits.pop_back();
    }
    text += static_cast<char>('0' + digits[0]);
    appendFraction(text, std::vector<uint8_t>(digits.begin() + 1, digits.end()));
    text += shown < 0 ? "e-" : "e+";
    int magnitude = shown < 0 ? -shown : shown;
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

void putNumber(OutStream& out, float value) {
    out.puts(formatNumber(value));
}
