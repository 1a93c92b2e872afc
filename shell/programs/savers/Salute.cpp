/*
 * Moves three rockets and a fixed table of sparks one step per frame. A rocket climbs from the
 * ground, its speed changing by one unit a frame, and once it is falling it bursts into sparks and
 * is launched again. Rockets and sparks are painted over with colour 224 at the old place before
 * they are drawn at the new one. RegSaluteSaver fills the spark pattern before it registers the
 * saver, and Start sets the limits that Launch and AddSpark read.
 */
#include "shell/programs/savers/Salute.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/Programs.h"
#include "shell/programs/savers/Savers.h"

namespace kemra {
namespace {

constexpr int kScale = 50;  // positions and speeds are kept in fiftieths of a pixel
constexpr int kSlots = 390;

// Positions and velocities are 32-bit: a pattern's speed added to a rocket's cannot overflow them.
struct TRocket {
    int32_t X = 0, Y = 0, VX = 0, VY = 0;
    int Color = 1;
};

struct TSpark {
    bool Active = false;
    int32_t X = 0, Y = 0, VX = 0, VY = 0;
    uint8_t Color = 0;
};

TSaluteLogo Logo;
std::array<TRocket, 3> Rockets;
std::array<TSpark, kSlots> Sparks;
// Kept equal to the number of inactive sparks: AddSpark takes one off, StepSpark gives one back,
// and Start resets both together.
int FreeSparks = kSlots;
int MidX = 0, Ground = 0, LaunchMax = 0, LaunchMin = 0, DriftMax = 0, BurstMax = 0, Lift = 0;
constexpr int kSparksMax = 120;
TSaverPace Pace;

void BuiltInRings(TSaluteLogo& logo) {
    for (int i = 1; i <= 100; ++i) logo[i - 1] = {int16_t(((i - 1) / 50) * 15 + 15), i / 25.0 * std::numbers::pi};
}

void Cross(int x, int y, uint32_t c) {
    PutPixel(x, y, c);
    PutPixel(x - 1, y, c);
    PutPixel(x + 1, y, c);
    PutPixel(x, y - 1, c);
    PutPixel(x, y + 1, c);
}

void EraseRocket(const TRocket& r) {
    const int x = r.X / kScale, y = r.Y / kScale;
    Bar(x - 2, y - 2, x + 2, y + 2, 224);
}

void Launch(TRocket& r) {
    r.X = MidX * kScale;
    r.Y = Ground * kScale;
    r.Color = 1 + Random(6);
    r.VX = Random(DriftMax);
    if (Random(2) == 1) r.VX = -r.VX;
    r.VY = -(LaunchMin + Random(LaunchMax - LaunchMin));
}

// A spark in the first free slot; false when every slot is taken.
bool AddSpark(const TRocket& r, double speed, double angle) {
    for (TSpark& s : Sparks) {
        if (s.Active) continue;
        s.Active = true;
        s.X = r.X;
        s.Y = r.Y;
        s.VX = r.VX + int32_t(std::lround(std::cos(angle) * speed));
        // The spark keeps the rocket's drift but not its vertical speed. Y grows downwards, so
        // subtracting Lift gives the spark an upward push.
        s.VY = int32_t(std::lround(std::sin(angle) * speed)) - Lift;
        switch (Random(3)) {
            case 0: s.Color = uint8_t(r.Color); break;
            case 1: s.Color = uint8_t(r.Color + 8); break;
            default: s.Color = 15; break;
        }
        --FreeSparks;
        return true;
    }
    return false;
}

void Burst(TRocket& r) {
    SetColor8(0, 64, 80, 144);
    EraseRocket(r);
    // The pattern has 100 points, so it is picked only when it fits whole, and then for about one
    // burst in five.
    if (FreeSparks > 100 && Random(5) == 3) {
        for (const TSparkPattern& p : Logo)
            if (!AddSpark(r, p.Speed, p.Angle)) break;
    } else {
        for (int n = Random(kSparksMax - 35) + 35; n > 0; --n)
            if (!AddSpark(r, Random(BurstMax), Random(62800) / 10000.0)) break;
    }
    // Launch overwrites the position, drift and colour that the sparks copy, so it has to come
    // after them.
    Launch(r);
    SetColor8(0, 0, 0, 0);
}

void StepSpark(TSpark& s) {
    Cross(s.X / kScale, s.Y / kScale, 224);
    s.X += s.VX;
    s.Y += s.VY;
    ++s.VY;
    // A spark that leaves is dropped for good, even over the top edge, where gravity would have
    // brought it back.
    if (s.X >= kScale && s.Y >= kScale && s.X <= kScale * MaxX && s.Y <= kScale * MaxY) {
        Cross(s.X / kScale, s.Y / kScale, s.Color);
    } else {
        s.Active = false;
        ++FreeSparks;
    }
}

void Frame() {
    for (TRocket& r : Rockets) {
        EraseRocket(r);
        r.X += r.VX;
        r.Y += r.VY;
        ++r.VY;
        if (r.VY < 12) {
            const int x = r.X / kScale, y = r.Y / kScale;
            Bar(x - 1, y - 1, x + 1, y + 1, uint32_t(r.Color + 8));
            Rectangle(x - 2, y - 2, x + 2, y + 2, uint32_t(r.Color));
        } else {
            Burst(r);
        }
    }
    for (const TSpark& s : Sparks)
        if (!s.Active) {
            Cross(1, 1, 224);
            break;
        }
    for (TSpark& s : Sparks)
        if (s.Active) StepSpark(s);
}

void Start() {
    Bar(0, 0, MaxX, MaxY, 224);
    MidX = MaxX / 2;
    Ground = MaxY - 3;
    const int q = int(std::lround(std::sqrt(double(MaxY))));
    // With MaxY 479, q is 22 and the launch speeds run from 132 to 197. The slowest rocket climbs
    // 132 + 131 + ... + 1 = 8778 units, about 175 pixels.
    LaunchMax = 9 * q;
    LaunchMin = (18 * q) / 3;
    DriftMax = MaxX / 14;
    BurstMax = MaxY / 12;
    Lift = MaxY / 10;
    for (TSpark& s : Sparks) s.Active = false;
    FreeSparks = kSlots;
    for (TRocket& r : Rockets) Launch(r);
    Pace.Start(4, 1, 8);
}

void Step() { Pace.Run(Frame); }

}  // namespace

double Real48(const uint8_t* p) {
    if (p[0] == 0) return 0;
    double mantissa = p[5] & 0x7F;
    // Seven bits of byte 5 and four whole bytes make 39 bits, hence the division by 2 to the 39th.
    // Bytes 130, 0, 0, 0, 0, 0xA0 give 1.25 * 2, negated to -2.5.
    for (int i = 4; i >= 1; --i) mantissa = mantissa * 256 + p[i];
    const double v = std::ldexp(1 + mantissa / std::ldexp(1.0, 39), p[0] - 129);
    return (p[5] & 0x80) ? -v : v;
}

bool ReadSaluteLogo(std::string_view bytes, TSaluteLogo& logo) {
    TSaluteLogo read;
    if (bytes.size() < read.size() * 8) {
        BuiltInRings(logo);
        return false;
    }
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto* r = reinterpret_cast<const uint8_t*>(bytes.data() + i * 8);
        read[i].Speed = int16_t(r[0] | r[1] << 8);
        read[i].Angle = Real48(r + 2);
    }
    logo = read;
    return true;
}

void RegSaluteSaver() {
    const auto bytes = platform::dos::ReadFile("pntlogo.dat");
    if (!bytes) LogError("Salute", "(init)", "File not found: PNTLOGO.DAT");
    else if (!ReadSaluteLogo(*bytes, Logo)) LogError("Salute", "(init)", "Broken file: PNTLOGO.DAT");
    // Without the file ReadSaluteLogo is not called, so the rings are set here; for a short file
    // it has already set them itself.
    if (!bytes) BuiltInRings(Logo);
    RegScrSaver("Salute", Start, Step);
}

}  // namespace kemra
