// Writes pntlogo.dat: 100 records of a spark's speed (16-bit little-endian, in fiftieths of a pixel
// per frame) and direction (a 48-bit real, radians). The sparks leave the burst along the outline
// of a five-pointed star, its top point up, so that the star grows in the sky as they fly.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace {

// The 48-bit real: byte 0 the exponent biased by 129, bytes 1..5 the 39-bit mantissa without its
// leading 1, least significant first, the sign in the top bit of byte 5.
void PutReal48(double v, uint8_t* out) {
    for (int i = 0; i < 6; ++i) out[i] = 0;
    if (v == 0) return;
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // m in [0.5, 1)
    uint64_t mant = uint64_t(std::llround((m * 2 - 1) * std::ldexp(1.0, 39)));
    --e;
    if (mant >> 39) mant = 0, ++e;
    out[0] = uint8_t(e + 129);
    for (int i = 1; i <= 5; ++i, mant >>= 8) out[i] = uint8_t(mant & 0xFF);
    if (v < 0) out[5] |= 0x80;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: logogen pntlogo.dat\n");
        return 2;
    }
    constexpr double kOuter = 32, kInner = 13;
    std::ofstream f(argv[1], std::ios::binary);
    for (int edge = 0; edge < 10; ++edge) {
        // From one corner of the star to the next: the points, the inner corners between them.
        const double a0 = -std::numbers::pi / 2 + edge * std::numbers::pi / 5, a1 = a0 + std::numbers::pi / 5;
        const double r0 = edge % 2 ? kInner : kOuter, r1 = edge % 2 ? kOuter : kInner;
        for (int i = 0; i < 10; ++i) {
            const double s = i / 10.0;
            const double x = (1 - s) * r0 * std::cos(a0) + s * r1 * std::cos(a1);
            const double y = (1 - s) * r0 * std::sin(a0) + s * r1 * std::sin(a1);
            const auto speed = int16_t(std::lround(std::hypot(x, y)));
            uint8_t rec[8] = {uint8_t(speed & 0xFF), uint8_t(speed >> 8)};
            PutReal48(std::atan2(y, x), rec + 2);
            f.write(reinterpret_cast<const char*>(rec), 8);
        }
    }
    return f ? 0 : 1;
}
