#pragma once
// The document's number format for floats: positional notation with up to six decimals for
// values of decimal exponent -4 to 6, else one digit, up to six decimals and an exponent
// ("1.5e+07"). Rounding is to nearest with ties away from zero, on the exact binary value;
// trailing zeros and a bare point are removed. Not printf's %g (which rounds ties to even
// and counts significant digits instead of decimals).

#include "support/out_stream.h"

#include <string>

// The text of a 32-bit float in the document's number format ("0" for zero, "nan", "inf"
// and "-inf" for values that are not numbers; the geometry never produces those).
std::string formatNumber(float value);

// Writes formatNumber(value) to out.
void putNumber(OutStream& out, float value);
