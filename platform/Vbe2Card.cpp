/*
 * Answers a driver's video BIOS calls out of plain byte arrays, so that what the driver writes can
 * later be turned into a picture. Int10 handles BIOS mode sets and the DAC block itself and passes
 * 4Fxxh calls to Vbe, which replies in AX and exchanges its blocks with the caller through Real.
 * Bank switches by 4F05h and by CallProtected both end in SetWindow, whose stored position
 * WriteWindow uses for later writes. A graphics mode has to be set first: until then WriteWindow
 * hands out the scratch area and 4F05h refuses to move a window.
 */
#include "platform/Vbe2Card.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kWindow = 65536;
constexpr uint16_t kRomSegment = 0xC000;
constexpr uint16_t kOemOffset = 0x0100, kTableOffset = 0x0200;
constexpr char kOemName[] = "Virtual VBE 2 adapter";
// The window routine of the protected-mode table: a tag the card recognises where the driver calls it.
constexpr uint8_t kWindowRoutine[] = {'V', 'B', 'W', 'N'};
constexpr uint16_t kRoutineOffset = 8;  // after the four words of the table's head

void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, uint16_t(v));
    Put16(p + 2, uint16_t(v >> 16));
}

// A pitch of 0 means unpadded lines: 15 bits round up to 2 bytes, so 800 pixels give 1600 bytes.
// Depths without a case, 8 bits among them, keep zero-sized masks, since their colours come from
// the DAC.
Vbe2Mode Make(uint16_t number, uint16_t w, uint16_t h, uint8_t bits, uint16_t pitch = 0) {
    Vbe2Mode m;
    m.number = number, m.width = w, m.height = h, m.bits = bits;
    const unsigned bytes = (bits + 7u) / 8u;
    m.pitch = pitch ? pitch : uint16_t(w * bytes);
    auto set = [](uint8_t* f, int size, int pos) { f[0] = uint8_t(size), f[1] = uint8_t(pos); };
    switch (bits) {
        case 15: set(m.red, 5, 10), set(m.green, 5, 5), set(m.blue, 5, 0), set(m.reserved, 1, 15); break;
        case 16: set(m.red, 5, 11), set(m.green, 6, 5), set(m.blue, 5, 0); break;
        case 24: set(m.red, 8, 16), set(m.green, 8, 8), set(m.blue, 8, 0); break;
        case 32: set(m.red, 8, 16), set(m.green, 8, 8), set(m.blue, 8, 0), set(m.reserved, 8, 24); break;
        default: break;
    }
    return m;
}

std::vector<Vbe2Mode> StandardModes() {
    return {
        Make(0x100, 640, 400, 8),        Make(0x101, 640, 480, 8),   Make(0x103, 800, 600, 8),
        Make(0x105, 1024, 768, 8),       Make(0x107, 1280, 1024, 8), Make(0x110, 640, 480, 15),
        Make(0x113, 800, 600, 15),       Make(0x116, 1024, 768, 15), Make(0x111, 640, 480, 16),
        Make(0x114, 800, 600, 16),       Make(0x117, 1024, 768, 16), Make(0x112, 640, 480, 24),
        Make(0x115, 800, 600, 24, 2560),  // scan lines padded to 2560 bytes, as many cards do
        Make(0x118, 1024, 768, 24),      Make(0x129, 640, 480, 32),  Make(0x12E, 800, 600, 32),
        Make(0x138, 1024, 768, 32),
    };
}

}  // namespace

Vbe2Card::Vbe2Card() : Vbe2Card(Options{}) {}

// The extra kWindow on the video memory is slack: with 4 KB granularity the last position, 2047,
// starts 4 KB before the end, yet a caller may write a full 64 KB from there. The OEM name and the
// protected-mode table are placed once here, and 4F00h and 4F0Ah merely point to them.
Vbe2Card::Vbe2Card(Options options)
    : options_(options),
      modes_(StandardModes()),
      video_(kVideoMemory + kWindow),
      low_((1u << 20) + kWindow),
      scratch_(kWindow),
      dac_(768) {
    uint8_t* oem = Real(kRomSegment, kOemOffset);
    std::memcpy(oem, kOemName, sizeof kOemName);
    uint8_t* t = Real(kRomSegment, kTableOffset);
    Put16(t, kRoutineOffset);  // window function
    Put16(t + 2, 0);           // display start and palette routines: not offered
    Put16(t + 4, 0);
    Put16(t + 6, 0);  // no port or memory list
    std::memcpy(t + kRoutineOffset, kWindowRoutine, sizeof kWindowRoutine);
}

// C000:0200 becomes C0200h. The highest address, FFFF:FFFF, is 10FFEFh, which is why the array has
// 64 KB beyond the first megabyte.
uint8_t* Vbe2Card::Real(uint16_t segment, uint16_t offset) { return low_.data() + (uint32_t(segment) << 4) + offset; }

// SetWindow, WriteWindow and the mode information block all consult these bits, so what the driver
// is told and what the card does stay in step.
uint8_t Vbe2Card::WindowAttributes(int window) const {
    // Bit 0 the window exists, bit 1 it reads, bit 2 it writes.
    if (!options_.splitWindows) return window == 0 ? 0x07 : 0x00;
    return window == 0 ? 0x03 : 0x05;
}

uint8_t* Vbe2Card::WriteWindow(uint16_t segment) {
    if (current_ && segment == 0xA000) {
        // The write goes through window A if it is writable and through window B otherwise, so
        // with split windows the position of A has no effect here.
        const int w = (WindowAttributes(0) & 4) ? 0 : 1;
        return video_.data() + std::size_t(position_[w]) * options_.granularityKb * 1024;
    }
    return scratch_.data();
}

const Vbe2Mode* Vbe2Card::Find(uint16_t number) const {
    for (const auto& m : modes_)
        if (m.number == number) return &m;
    return nullptr;
}

void Vbe2Card::ModeInfoBlock(const Vbe2Mode& m, uint8_t* b) const {
    std::memset(b, 0, 256);
    Put16(b + 0x00, m.attributes);
    b[0x02] = WindowAttributes(0);
    b[0x03] = WindowAttributes(1);
    Put16(b + 0x04, uint16_t(options_.granularityKb));
    Put16(b + 0x06, 64);
    Put16(b + 0x08, 0xA000);
    Put16(b + 0x0A, (WindowAttributes(1) & 1) ? 0xA000 : 0);
    Put32(b + 0x0C, 0);  // no real-mode window function offered
    Put16(b + 0x10, m.pitch);
    Put16(b + 0x12, m.width);
    Put16(b + 0x14, m.height);
    b[0x16] = 8;
    b[0x17] = 16;
    b[0x18] = m.planes;
    b[0x19] = m.bits;
    b[0x1A] = 1;
    b[0x1B] = m.bits == 8 ? 4 : 6;  // packed pixel, direct colour
    // The block holds the number of further pages, not the total: 640 x 480 at 8 bits takes 307200
    // bytes, 27 such pages fit in 8 MB, and 26 is stored. The field is one byte, hence the cap at
    // 255.
    const std::size_t page = std::size_t(m.pitch) * m.height;
    b[0x1D] = uint8_t(page ? std::min<std::size_t>(255, kVideoMemory / page - 1) : 0);
    b[0x1E] = 1;
    b[0x1F] = m.red[0], b[0x20] = m.red[1];
    b[0x21] = m.green[0], b[0x22] = m.green[1];
    b[0x23] = m.blue[0], b[0x24] = m.blue[1];
    b[0x25] = m.reserved[0], b[0x26] = m.reserved[1];
}

bool Vbe2Card::SetWindow(unsigned window, uint16_t position) {
    // A window that does not exist is refused, which is the case for window B unless the windows
    // are split.
    if (window > 1 || !(WindowAttributes(int(window)) & 1)) return false;
    // The start of the window must lie inside video memory: at 64 KB granularity 127 is the last
    // valid position, at 4 KB it is 2047. A refused position changes neither the register nor the
    // counter.
    if (std::size_t(position) * options_.granularityKb * 1024 >= kVideoMemory) return false;
    position_[window] = position;
    ++switches_;
    return true;
}

void Vbe2Card::CallProtected(const uint8_t* code, Vbe2Regs& r) {
    // The routine is known by its bytes and not by its address, because the driver calls its own
    // copy of the table. Other code leaves the registers untouched.
    if (!code || std::memcmp(code, kWindowRoutine, sizeof kWindowRoutine) != 0) return;
    if (SetWindow(r.bx & 0xFF, r.dx)) {
        ++pmSwitches_;
        r.ax = 0x004F;
    } else {
        r.ax = 0x014F;
    }
}

void Vbe2Card::Int10(Vbe2Regs& r) {
    const uint8_t ah = uint8_t(r.ax >> 8), al = uint8_t(r.ax);
    if (ah == 0x00) {
        // BIOS modes: only the text modes; a mode set clears the video memory.
        if ((al & 0x7F) <= 3 || (al & 0x7F) == 7) {
            // With no current mode ScreenRgb returns black and WriteWindow leads to the scratch
            // area. Other BIOS mode numbers are ignored and leave the present mode standing.
            current_ = nullptr;
            mode_ = al & 0x7F;
            std::fill(video_.begin(), video_.end(), uint8_t(0));
            ++modeSets_;
        }
        return;
    }
    if (r.ax == 0x1012) {
        // The VGA DAC block write: CX entries from BX, ES:DX, three 6-bit bytes each.
        const uint8_t* t = Real(r.es, r.dx);
        // Entries past 255 are dropped without an error, whereas 4F09h rejects such a range as a
        // whole.
        for (unsigned i = 0; i < r.cx && (r.bx & 0xFF) + i < 256; ++i)
            for (int c = 0; c < 3; ++c) dac_[((r.bx & 0xFF) + i) * 3 + c] = t[i * 3 + c] & 63;
        ++paletteLoads_;
        return;
    }
    // Without VBE the call falls through with AX unchanged, and that is how a caller notices that
    // nobody answered.
    if (ah == 0x4F && options_.vbe) Vbe(r);
}

void Vbe2Card::Vbe(Vbe2Regs& r) {
    const uint8_t fn = uint8_t(r.ax);
    const bool v2 = options_.version >= 0x0200;
    auto ok = [&] { r.ax = 0x004F; };
    auto fail = [&] { r.ax = 0x014F; };
    switch (fn) {
        case 0x00: {
            uint8_t* b = Real(r.es, r.di);
            // The caller's signature has to be read before the block is cleared. It decides the
            // size too: a caller that did not ask for VBE 2 may have provided just 256 bytes.
            const bool vbe2 = std::memcmp(b, "VBE2", 4) == 0 && v2;
            std::memset(b, 0, vbe2 ? 512 : 256);
            std::memcpy(b, "VESA", 4);
            Put16(b + 0x04, options_.version);
            Put32(b + 0x06, uint32_t(kRomSegment) << 16 | kOemOffset);
            Put32(b + 0x0A, 0x00000001);  // DAC switchable to 8 bits
            Put16(b + 0x12, uint16_t(kVideoMemory >> 16));
            // The mode list lies in the block's reserved area, so the caller must copy it.
            uint8_t* list = b + 0x22;
            // The limit of 100 keeps the list in the first 256 bytes: 22h + 200 is 234, and the
            // end mark takes two more. Refused modes are listed as well.
            std::size_t n = 0;
            for (const auto& m : modes_)
                if (n < 100) Put16(list + 2 * n++, m.number);
            Put16(list + 2 * n, 0xFFFF);
            // A real-mode far pointer, with the segment in the high word and the offset in the low
            // word.
            Put32(b + 0x0E, uint32_t(r.es) << 16 | uint16_t(r.di + 0x22));
            ok();
            return;
        }
        case 0x01: {
            const Vbe2Mode* m = Find(r.cx & 0x1FF);
            if (!m) return fail();
            ModeInfoBlock(*m, Real(r.es, r.di));
            return ok();
        }
        case 0x02: {
            const uint16_t number = r.bx & 0x1FF;
            const Vbe2Mode* m = Find(number);
            // Tested before the failure cases, so a mode marked this way gives AX=0002h even if it
            // is also refused or not listed.
            if (unanswered_.count(number)) {
                r.ax = 0x0002;
                return;
            }
            // Bit 14 asks for a linear frame buffer, which this card turns down. A failed call
            // leaves the previous mode, its picture and its window positions alone.
            if (!m || refused_.count(number) || (r.bx & 0x4000) || !(m->attributes & 1)) return fail();
            // The card works from its own copy, so a later change to Modes() neither alters the
            // running mode nor leaves current_ pointing into a reallocated vector.
            currentCopy_ = *m;
            current_ = &currentCopy_;
            mode_ = number;
            position_[0] = position_[1] = 0;
            // Bit 15 asks to keep the contents of video memory across the mode set.
            if (!(r.bx & 0x8000)) std::fill(video_.begin(), video_.end(), uint8_t(0));
            ++modeSets_;
            return ok();
        }
        case 0x03: r.bx = uint16_t(mode_); return ok();
        case 0x05: {
            const unsigned window = r.bx & 0xFF;
            // BH=1 reads the position back and does not count as a bank switch.
            if ((r.bx >> 8) == 1) {
                if (window > 1) return fail();
                r.dx = position_[window];
                return ok();
            }
            if ((r.bx >> 8) != 0 || !current_ || !SetWindow(window, r.dx)) return fail();
            return ok();
        }
        case 0x09: {
            if (!v2) return;  // no such function before VBE 2
            const uint8_t sub = uint8_t(r.bx) & 0x7F;
            // The sum is computed as int and cannot wrap at 16 bits. From entry 254 a count of 2
            // is accepted, and a count of 3 fails with nothing written.
            if ((sub != 0 && sub != 1) || r.dx > 255 || r.dx + r.cx > 256) return fail();
            uint8_t* t = Real(r.es, r.di);
            for (unsigned i = 0; i < r.cx; ++i) {
                uint8_t* e = &dac_[(r.dx + i) * 3];
                // The caller's entries run blue, green, red, reserved, while the DAC holds red,
                // green, blue, so both directions swap the order.
                if (sub == 0) e[0] = t[i * 4 + 2] & 63, e[1] = t[i * 4 + 1] & 63, e[2] = t[i * 4] & 63;
                else t[i * 4 + 2] = e[0], t[i * 4 + 1] = e[1], t[i * 4] = e[2], t[i * 4 + 3] = 0;
            }
            if (sub == 0) ++paletteLoads_;
            return ok();
        }
        case 0x0A: {
            if (!v2) return;
            if (!options_.protectedMode || (r.bx & 0xFF) != 0) return fail();
            r.es = kRomSegment;
            r.di = kTableOffset;
            // Length of table and routine together, 8 + 4 = 12 bytes, which the driver needs in
            // order to copy both. The entry in the table is relative to its start and stays valid
            // in the copy.
            r.cx = uint16_t(kRoutineOffset + sizeof kWindowRoutine);
            return ok();
        }
        default: return fail();
    }
}

std::vector<uint8_t> Vbe2Card::ScreenRgb(int& width, int& height) const {
    const Vbe2Mode* m = current_;
    width = m ? m->width : 640;
    height = m ? m->height : 400;
    std::vector<uint8_t> rgb(std::size_t(width) * height * 3, 0);
    if (!m) return rgb;
    const unsigned bytes = (m->bits + 7u) / 8u;
    // A field of Size bits at Pos, widened to 8 bits with its top bits repeated (31 -> 255).
    auto field = [](uint32_t v, const uint8_t* f) -> uint8_t {
        const int size = f[0];
        if (size == 0) return 0;
        const uint32_t x = (v >> f[1]) & ((1u << size) - 1);
        if (size >= 8) return uint8_t(x >> (size - 8));
        uint32_t wide = 0;
        int bits = 0;
        // Repeats the field until at least 8 bits are filled, then keeps the top 8. For 5 bits, 16
        // becomes 16 << 5 | 16 = 528 after two rounds, and 528 >> 2 gives 132.
        for (; bits < 8; bits += size) wide = wide << size | x;
        return uint8_t(wide >> (bits - 8));
    };
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch and not by width, so the padding at the end of a line never
        // shows.
        const uint8_t* row = video_.data() + std::size_t(y) * m->pitch;
        uint8_t* out = rgb.data() + std::size_t(y) * width * 3;
        for (int x = 0; x < width; ++x, out += 3) {
            const uint8_t* p = row + std::size_t(x) * bytes;
            if (m->bits == 8) {
                // Widens 6 bits to 8 the same way: 63 becomes 252 | 3 = 255, and 32 becomes 128 |
                // 2 = 130.
                for (int c = 0; c < 3; ++c) out[c] = uint8_t(dac_[p[0] * 3 + c] << 2 | dac_[p[0] * 3 + c] >> 4);
                continue;
            }
            uint32_t v = 0;
            for (unsigned i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
            out[0] = field(v, m->red), out[1] = field(v, m->green), out[2] = field(v, m->blue);
        }
    }
    return rgb;
}

}  // namespace platform
