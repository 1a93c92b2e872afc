#include "platform/Vesa.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

namespace platform::vesa {
namespace {

constexpr std::size_t kVideoMemory = 2u << 20;
constexpr std::size_t kWindow = 65536;

struct ModeInfo {
    int mode, width, height;
};
constexpr ModeInfo kModes[] = {
    {0x13, 320, 200}, {0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024},
};

struct Card {
    // Video memory plus one window of slack, so the window at the last position never reads past it.
    std::vector<uint8_t> memory = std::vector<uint8_t>(kVideoMemory + kWindow);
    std::array<uint8_t, 768> dac{};
    int mode = 3;
    int width = 0, height = 0;
    uint16_t position = 0;
    unsigned granularity = 64;
    bool noVesa = false;
    std::set<int> refused;
    uint32_t switches = 0;
    std::function<void()> hook;
    bool initialised = false;
};

Card& MakeCard() {
    static Card c;
    return c;
}

// The card, asked for on every bank switch: a plain pointer read once it is made, with no guard to pass each time.
// The pointer is set before any constructor runs, so a call from another unit's static start-up still works.
std::atomic<Card*> gCard{nullptr};

inline Card& C() {
    Card* c = gCard.load(std::memory_order_acquire);
    if (!c) [[unlikely]] {
        c = &MakeCard();
        gCard.store(c, std::memory_order_release);
    }
    return *c;
}

void Changed() {
    if (C().hook) C().hook();
}

// The palette a VGA card holds after its mode set: the 16 colours, a grey ramp, three bands of 24
// hues at falling intensity and saturation, and 8 black entries.
void StandardPalette(std::array<uint8_t, 768>& p) {
    static const uint8_t ega[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    static const uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // Five levels per band: intensity high, medium, low; saturation high, medium, low.
    static const uint8_t levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}, {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28}, {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    int n = 0;
    auto put = [&](int r, int g, int b) {
        p[n * 3] = uint8_t(r), p[n * 3 + 1] = uint8_t(g), p[n * 3 + 2] = uint8_t(b);
        ++n;
    };
    for (auto& c : ega) put(c[0], c[1], c[2]);
    for (uint8_t g : grey) put(g, g, g);
    for (auto& v : levels) {
        // The colour wheel from blue through magenta, red, yellow, green and cyan back to blue.
        for (int i = 0; i <= 4; ++i) put(v[i], v[0], v[4]);
        for (int i = 3; i >= 0; --i) put(v[4], v[0], v[i]);
        for (int i = 1; i <= 4; ++i) put(v[4], v[i], v[0]);
        for (int i = 3; i >= 0; --i) put(v[i], v[4], v[0]);
        for (int i = 1; i <= 4; ++i) put(v[0], v[4], v[i]);
        for (int i = 3; i >= 1; --i) put(v[0], v[i], v[4]);
    }
    while (n < 256) put(0, 0, 0);
}

void ReadSettings(Card& c) {
    const char* g = std::getenv("KEMRA_VESA_GRANULARITY");
    c.granularity = 64;
    if (g && *g) {
        unsigned v = unsigned(std::strtoul(g, nullptr, 10));
        if (v >= 1 && v <= 64 && (v & (v - 1)) == 0) c.granularity = v;
    }
    const char* r = std::getenv("KEMRA_REFUSE_MODES");
    SetRefusedModes(r ? r : "");
}

void Init() {
    if (!C().initialised) Reset();
}

const ModeInfo* Find(int mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

void SetMode(Card& c, int mode, int width, int height) {
    c.mode = mode;
    c.width = width;
    c.height = height;
    c.position = 0;
    // A mode set clears the video memory and loads the default palette.
    std::fill(c.memory.begin(), c.memory.end(), uint8_t(0));
    StandardPalette(c.dac);
    Changed();
}

}  // namespace

void Reset() {
    Card& c = C();
    c.initialised = true;
    ReadSettings(c);
    c.mode = 3;
    c.width = c.height = 0;
    c.position = 0;
    c.switches = 0;
    std::fill(c.memory.begin(), c.memory.end(), uint8_t(0));
    StandardPalette(c.dac);
}

void SetRefusedModes(const std::string& list) {
    Card& c = C();
    c.noVesa = false;
    c.refused.clear();
    std::string s = list;
    for (char& ch : s)
        if (ch == ',' || ch == ';') ch = ' ';
    std::istringstream in(s);
    std::string w;
    while (in >> w) {
        std::string l = w;
        for (char& ch : l) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (l == "all") c.noVesa = true;
        else c.refused.insert(int(std::strtol(l.c_str(), nullptr, 16)));
    }
}

void SetGranularity(unsigned kb) {
    Init();
    if (kb >= 1 && kb <= 64 && (kb & (kb - 1)) == 0) C().granularity = kb;
}

void Int10(Regs& r) {
    Init();
    Card& c = C();
    const uint8_t ah = uint8_t(r.ax >> 8), al = uint8_t(r.ax);
    if (ah == 0x00) {
        const int m = al & 0x7F;
        if (m == 0x13) SetMode(c, 0x13, 320, 200);
        else if (m <= 3 || m == 7) SetMode(c, m, 0, 0);
        return;  // the BIOS mode set reports nothing
    }
    if (ah == 0x0F) {
        // A VESA mode is no BIOS mode: the BIOS data area still names the text mode.
        const int m = c.mode < 0x100 ? c.mode : 0x03;
        r.ax = uint16_t((m == 0x13 ? 40 : 80) << 8 | m);
        return;
    }
    if (r.ax == 0x4F02) {
        const int m = r.bx & 0x1FF;
        const ModeInfo* info = Find(m);
        if (c.noVesa || !info || c.refused.count(m)) {
            r.ax = 0x014F;
            return;
        }
        SetMode(c, m, info->width, info->height);
        r.ax = 0x004F;
        return;
    }
    if (r.ax == 0x4F05) {
        if (c.noVesa || (r.bx & 0xFF) != 0) {
            r.ax = 0x014F;
            return;
        }
        if ((r.bx >> 8) == 1) {
            r.dx = c.position;
            r.ax = 0x004F;
            return;
        }
        if ((r.bx >> 8) != 0 || std::size_t(r.dx) * c.granularity * 1024 > kVideoMemory - kWindow) {
            r.ax = 0x014F;
            return;
        }
        c.position = r.dx;
        ++c.switches;
        r.ax = 0x004F;
        return;
    }
    if (r.ax == 0x1010) {
        uint8_t* e = &c.dac[(r.bx & 0xFF) * 3];
        e[0] = uint8_t((r.dx >> 8) & 63);
        e[1] = uint8_t((r.cx >> 8) & 63);
        e[2] = uint8_t(r.cx & 63);
        Changed();
        return;
    }
    if (r.ax == 0x1012 || r.ax == 0x1017) {
        if (!r.Buffer) return;
        auto* buf = static_cast<uint8_t*>(r.Buffer);
        const int first = r.bx & 0xFF;
        const int count = std::min<int>(r.cx, 256 - first);
        for (int i = 0; i < count * 3; ++i) {
            if (r.ax == 0x1012) c.dac[first * 3 + i] = buf[i] & 63;
            else buf[i] = c.dac[first * 3 + i];
        }
        if (r.ax == 0x1012) Changed();
        return;
    }
}

uint8_t* Window() {
    Init();
    return C().memory.data() + std::size_t(C().position) * C().granularity * 1024;
}

int Mode() {
    Init();
    return C().mode;
}
bool GraphicsMode() {
    Init();
    return C().width > 0;
}
int Width() {
    Init();
    return C().width;
}
int Height() {
    Init();
    return C().height;
}
const uint8_t* Framebuffer() {
    Init();
    return C().memory.data();
}
const uint8_t* Dac() {
    Init();
    return C().dac.data();
}
uint16_t WindowPosition() {
    Init();
    return C().position;
}
unsigned Granularity() {
    Init();
    return C().granularity;
}
uint32_t BankSwitches() {
    Init();
    return C().switches;
}
void ResetBankSwitches() {
    Init();
    C().switches = 0;
}
void SetChangeHook(std::function<void()> hook) { C().hook = std::move(hook); }

}  // namespace platform::vesa
