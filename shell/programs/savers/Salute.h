// "Salute": fireworks. Three rockets rise from the bottom of the screen and burst into sparks that
// fall under gravity, now and then in the shape of the pattern of pntlogo.dat.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace kemra {

struct TSparkPattern {
    int16_t Speed = 0;  // in fixed-point units (a fiftieth of a pixel) per frame
    double Angle = 0;   // radians
};
using TSaluteLogo = std::array<TSparkPattern, 100>;

// A 48-bit real: byte 0 the exponent biased by 129 (0 for the value 0), bytes 1..5 the mantissa
// without its leading 1, least significant first, the sign in the top bit of byte 5.
double Real48(const uint8_t* P);

// The pattern from the bytes of pntlogo.dat (100 records of 8 bytes); false, and the two built-in
// rings, when the bytes are too few.
bool ReadSaluteLogo(std::string_view Bytes, TSaluteLogo& Logo);

}  // namespace kemra
