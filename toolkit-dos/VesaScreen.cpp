/*
 * Drives a VBE 2 card through banked modes. The device's slots find their VesaScreen through
 * psd->driver; Open searches the card's mode list, sets a mode and allocates the frame buffer,
 * after which drawing goes to memory and Update copies ranges of it through the card's window.
 * Mode queries and palette loads share one transfer area, so each fills it anew. The cached bank
 * number and the protected-mode routine belong to the mode last set and are dropped when a mode is
 * set again.
 */
#include "toolkit-dos/VesaScreen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tkdos {

using platform::Vbe2Card;
using platform::Vbe2Regs;
namespace eng = tkdos::engine;

namespace {

// The screen vesa_suspend_toggle acts on: Open sets it, and Close clears it if it still points to
// the screen being closed.
VesaScreen* g_open = nullptr;

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16; }

constexpr uint16_t kTransfer = Vbe2Card::kTransferSegment;
// Just past the highest address a segment:offset pair can form: FFFF:FFFF is 0x10FFEF, below
// 0x110000.
constexpr std::size_t kConventionalEnd = (1u << 20) + 65536;

// Colour fields as the engine packs 16- and 15-bit pixels; a card that lays them out otherwise
// (some call a 1:5:5:5 mode 16 bits) would show wrong colours, so such a mode is passed over.
bool MasksFit(const uint8_t* info, int bits) {
    // Size and position of red, green and blue in that order, as the mode information holds them
    // from offset 0x1F on; {5, 11, 6, 5, 5, 0} is five bits of red at bit 11, six of green at bit
    // 5 and five of blue at bit 0.
    static const uint8_t k565[6] = {5, 11, 6, 5, 5, 0}, k555[6] = {5, 10, 5, 5, 5, 0};
    if (bits == 16) return std::memcmp(info + 0x1F, k565, 6) == 0;
    if (bits == 15) return std::memcmp(info + 0x1F, k555, 6) == 0;
    return true;
}

}  // namespace

struct VesaSlots {
    static VesaScreen& Of(eng::ScreenDevice* psd) { return *static_cast<VesaScreen*>(psd->driver); }

    static eng::ScreenDevice* Open(eng::ScreenDevice* psd) {
        VesaScreen& s = Of(psd);
        if (s.open_) return psd;  // opened already: the frame buffer stays the one in use
        const bool game = s.variant_ == VesaVariant::GameCalc;
        ScreenMode defaults;
        if (game) defaults.width = 800, defaults.height = 600;
        const char* env = s.nanoscr_ ? s.nanoscr_->c_str() : std::getenv("NANOSCR");
        // An empty value counts as unset; the game variant then asks for 800x600x32, the standard
        // one for 1024x768x32.
        s.requested_ = parse_screen_mode(env && *env ? env : nullptr, defaults);
        if (game && s.requested_.flag != '1') s.requested_.flag = 0;

        const ScreenMode fallbacks[] = {{1024, 768, 32, 0}, {800, 600, 16, 0}};
        bool set = s.set_mode(s.requested_.width, s.requested_.height, s.requested_.bits);
        // The game variant skips the loop, so a refused request fails Open at once.
        for (std::size_t i = 0; !set && !game && i < std::size(fallbacks); ++i) {
            s.text_mode();
            set = s.set_mode(fallbacks[i].width, fallbacks[i].height, fallbacks[i].bits);
            if (set) {
                const char flag = s.requested_.flag;
                s.requested_ = fallbacks[i];
                s.requested_.flag = flag;
            }
        }
        if (!set) {
            s.text_mode();
            return nullptr;
        }

        const uint8_t* info = s.info_;
        psd->flags = eng::kScreenDevice | eng::kOwnsFrameBuffer;
        psd->xres = psd->xvirtres = Get16(info + 0x12);
        psd->yres = psd->yvirtres = Get16(info + 0x14);
        psd->planes = 1;
        psd->bpp = info[0x19];
        // 32-bit pixels carry 24 bits of colour, so both depths count 1 << 24; 16 bits give 65536
        // and 15 give 32768.
        psd->ncolors = psd->bpp >= 24 ? 1L << 24 : 1L << psd->bpp;
        switch (psd->bpp) {
            case 32: psd->pixtype = eng::PixelType::TrueColor8888; break;
            case 24: psd->pixtype = eng::PixelType::TrueColor888; break;
            case 16: psd->pixtype = eng::PixelType::TrueColor565; break;
            case 15: psd->pixtype = eng::PixelType::TrueColor555; break;
            default: psd->pixtype = eng::PixelType::Palette; break;
        }
        psd->portrait = false;
        if (!eng::compute_layout(psd->xres, psd->yres, 1, psd->bpp, &psd->linelen, &psd->pitch, &psd->size)) {
            s.text_mode();
            return nullptr;
        }
        // The frame buffer's lines are as long as the screen's, padding included, so that a range of
        // it lands on the screen byte for byte without skewing the picture.
        psd->pitch = Get16(info + 0x10);
        // For 800x600x24 with a pitch of 2560 this gives 853 pixels a line; the size becomes 2560
        // * 600 = 1536000 bytes.
        psd->linelen = psd->pitch / s.bytes_per_pixel_;
        psd->size = std::size_t(psd->pitch) * std::size_t(psd->yres);
        psd->subdriver = eng::select_subdriver(psd->bpp);
        psd->addr = new (std::nothrow) uint8_t[psd->size]();
        if (!psd->addr) {
            s.text_mode();
            return nullptr;
        }
        s.open_ = true;
        s.suspended_ = false;
        g_open = &s;
        screen_shown_redirect(s.requested_.flag);
        // Must follow open_ = true, since suspend_toggle does nothing on a closed screen.
        if (s.requested_.flag == '3') s.suspend_toggle();
        return psd;
    }

    static void Close(eng::ScreenDevice* psd) {
        VesaScreen& s = Of(psd);
        // The destructor calls Close too, so after an explicit close the second call finds open_
        // false and leaves the card alone.
        if (!s.open_) return;
        screen_hidden_restore();
        delete[] psd->addr;
        psd->addr = nullptr;
        s.text_mode();
        s.open_ = false;
        if (g_open == &s) g_open = nullptr;
    }

    static void SetPalette(eng::ScreenDevice* psd, int first, int count, const eng::Rgb* entries) {
        VesaScreen& s = Of(psd);
        if (first < 0 || count <= 0 || first >= 256) return;
        // first = 254 with count = 4 leaves 2 entries, 254 and 255.
        count = std::min(count, 256 - first);
        uint8_t* t = s.card_.Real(kTransfer, 0);
        for (int i = 0; i < count; ++i) {
            // The DAC takes 6 bits a colour, so 255 becomes 63 and 128 becomes 32; this call wants
            // blue, green, red and a filler byte.
            t[i * 4] = entries[i].b >> 2;
            t[i * 4 + 1] = entries[i].g >> 2;
            t[i * 4 + 2] = entries[i].r >> 2;
            t[i * 4 + 3] = 0;
        }
        Vbe2Regs r;
        r.ax = 0x4F09, r.bx = 0, r.cx = uint16_t(count), r.dx = uint16_t(first), r.es = kTransfer, r.di = 0;
        if (s.vbe(r)) return;
        // A VBE 1.2 BIOS has no 4F09h: the VGA's own DAC call takes red, green, blue.
        for (int i = 0; i < count; ++i) {
            t[i * 3] = entries[i].r >> 2;
            t[i * 3 + 1] = entries[i].g >> 2;
            t[i * 3 + 2] = entries[i].b >> 2;
        }
        r = {};
        r.ax = 0x1012, r.bx = uint16_t(first), r.cx = uint16_t(count), r.es = kTransfer, r.dx = 0;
        s.card_.Int10(r);
    }

    static void GetScreenInfo(eng::ScreenDevice* psd, eng::ScreenInfo* info) {
        eng::generic_screen_info(psd, info);
        vesa_dots_per_cm(Of(psd).variant_, psd->yres, &info->xdpcm, &info->ydpcm);
    }

    static void Update(eng::ScreenDevice* psd, int x, int y, int w, int h) { Of(psd).update(x, y, w, h); }
};

VesaScreen::VesaScreen(Vbe2Card& card, VesaVariant variant, std::optional<std::string> nanoscr)
    : card_(card), variant_(variant), nanoscr_(std::move(nanoscr)) {
    device_.Open = VesaSlots::Open;
    device_.Close = VesaSlots::Close;
    device_.SetPalette = VesaSlots::SetPalette;
    device_.GetScreenInfo = VesaSlots::GetScreenInfo;
    device_.AllocateMemGC = eng::allocate_mem_gc;
    device_.MapMemGC = eng::map_mem_gc;
    device_.FreeMemGC = eng::free_mem_gc;
    device_.Update = VesaSlots::Update;
    device_.driver = this;
}

VesaScreen::~VesaScreen() { VesaSlots::Close(&device_); }

bool VesaScreen::vbe(Vbe2Regs& r) {
    card_.Int10(r);
    return r.ax == 0x004F;  // AL = 4Fh: the function exists; AH = 0: it worked
}

void VesaScreen::text_mode() {
    Vbe2Regs r;
    r.ax = 0x0003;
    card_.Int10(r);
    // The mode set may have moved the window, so the next copy has to set its bank again.
    bank_ = -1;
}

uint16_t VesaScreen::find_mode(int width, int height, int bits) {
    uint8_t* t = card_.Real(kTransfer, 0);
    std::memset(t, 0, 512);
    std::memcpy(t, "VBE2", 4);
    Vbe2Regs r;
    r.ax = 0x4F00, r.es = kTransfer, r.di = 0;
    if (!vbe(r) || std::memcmp(t, "VESA", 4) != 0) return 0;
    std::memcpy(controller_, t, sizeof controller_);

    // The list may lie in the transfer area itself, which the mode queries overwrite: copy it first.
    std::vector<uint16_t> modes;
    const uint32_t ptr = Get32(controller_ + 0x0E);
    // The list pointer is a segment and an offset: 9000:0022 becomes 0x90022.
    const std::size_t start = ((ptr >> 16) << 4) + (ptr & 0xFFFF);
    // The two bounds end the walk over a list that lacks its 0xFFFF end mark.
    for (std::size_t a = start; a + 1 < kConventionalEnd && modes.size() < 1024; a += 2) {
        const uint16_t m = Get16(card_.Real(0, 0) + a);
        if (m == 0xFFFF) break;
        modes.push_back(m);
    }

    const int bytes = (bits + 7) / 8;
    for (uint16_t m : modes) {
        std::memset(t, 0, 256);
        r = {};
        r.ax = 0x4F01, r.cx = m, r.es = kTransfer, r.di = 0;
        if (!vbe(r)) continue;
        // Bits 0, 3 and 4 must all be set: supported, colour, graphics. Size, a single plane,
        // depth and field layout must match too.
        if ((Get16(t) & 0x19) != 0x19 || Get16(t + 0x12) != width || Get16(t + 0x14) != height || t[0x18] != 1 ||
            t[0x19] != bits || !MasksFit(t, bits))
            continue;
        // The window the driver writes through: A when it is writable, else B.
        int window = -1;
        // Bit 0 says that the window exists, bit 2 that it can be written.
        if ((t[0x02] & 0x05) == 0x05) window = 0;
        else if ((t[0x03] & 0x05) == 0x05) window = 1;
        const unsigned granularity = Get16(t + 0x04);
        // copy_range reaches up to a whole granule behind the window's segment, so a granule over
        // 64 KB is refused; one of 0 would make it divide by zero.
        if (window < 0 || granularity == 0 || granularity > 64 || Get16(t + 0x10) < width * bytes) continue;
        std::memcpy(info_, t, sizeof info_);
        window_ = window;
        segment_ = Get16(t + (window == 0 ? 0x08 : 0x0A));
        bank_bytes_ = std::size_t(granularity) * 1024;
        bytes_per_pixel_ = bytes;
        return m;
    }
    return 0;
}

bool VesaScreen::set_mode(int width, int height, int bits) {
    const uint16_t m = find_mode(width, height, bits);
    if (!m) return false;
    Vbe2Regs r;
    r.ax = 0x4F02, r.bx = m;  // banked: the linear-frame-buffer bit stays clear
    if (!vbe(r)) return false;
    mode_ = m;
    bank_ = -1;
    // pm_window_ points into pm_table_, so both are dropped together before the table is filled
    // again.
    pm_table_.clear();
    pm_window_ = nullptr;
    if (Get16(controller_ + 0x04) > 0x01FF) {
        r = {};
        r.ax = 0x4F0A, r.bx = 0;
        if (vbe(r) && r.cx >= 2) {
            pm_table_.assign(reinterpret_cast<const char*>(card_.Real(r.es, r.di)), r.cx);
            const uint16_t offset = Get16(reinterpret_cast<const uint8_t*>(pm_table_.data()));
            if (offset > 0 && offset < pm_table_.size())
                pm_window_ = reinterpret_cast<const uint8_t*>(pm_table_.data()) + offset;
        }
    }
    return true;
}

bool VesaScreen::set_bank(int bank) {
    if (bank == bank_) return true;
    Vbe2Regs r;
    r.bx = uint16_t(window_), r.dx = uint16_t(bank);
    if (pm_window_) {
        card_.CallProtected(pm_window_, r);
    } else {
        r.ax = 0x4F05;
        card_.Int10(r);
    }
    if (r.ax != 0x004F) {
        // The window's position is unknown after a failure; -1 makes the next call switch again
        // instead of relying on the old number.
        bank_ = -1;
        return false;
    }
    bank_ = bank;
    return true;
}

bool VesaScreen::copy_range(std::size_t offset, std::size_t length) {
    const uint8_t* src = device_.addr;
    // With 4 KB banks, offset 5000 and length 8000 are copied as 3192 bytes in bank 1, 4096 in
    // bank 2 and 712 in bank 3.
    while (length > 0) {
        const std::size_t within = offset % bank_bytes_;
        const std::size_t n = std::min(length, bank_bytes_ - within);
        if (!set_bank(int(offset / bank_bytes_))) return false;  // nothing lands in a wrong bank
        std::memcpy(card_.WriteWindow(segment_) + within, src + offset, n);
        offset += n;
        length -= n;
    }
    return true;
}

void VesaScreen::update(int x, int y, int w, int h) {
    if (!open_ || suspended_ || !device_.addr) return;
    if (w == 0) w = device_.xres;
    if (h == 0) h = device_.yres;
    // Clipped, so that an area reaching past the screen never reads past the frame buffer.
    const int x2 = std::min(x + w, device_.xres), y2 = std::min(y + h, device_.yres);
    // Clamped after the right and lower edges were computed, so x = -10 with w = 30 still ends at
    // 20.
    x = std::max(x, 0), y = std::max(y, 0);
    if (x2 <= x || y2 <= y) return;
    auto at = [&](int px, int py) {
        return std::size_t(py) * std::size_t(device_.pitch) + std::size_t(px) * std::size_t(bytes_per_pixel_);
    };
    if (x2 - x == 1) {
        // A column: its pixels only, not the whole rows between them.
        for (int row = y; row < y2; ++row)
            if (!copy_range(at(x, row), std::size_t(bytes_per_pixel_))) return;
        return;
    }
    // One range from the first pixel to the last, so the parts of the rows between them that lie
    // outside the area are copied as well, with what the frame buffer holds there.
    const std::size_t first = at(x, y), end = at(x2 - 1, y2 - 1) + std::size_t(bytes_per_pixel_);
    copy_range(first, end - first);
}

void VesaScreen::suspend_toggle() {
    if (!open_) return;
    if (!suspended_) {
        screen_hidden_restore();
        text_mode();
        suspended_ = true;
        return;
    }
    screen_shown_redirect(requested_.flag);
    if (!set_mode(requested_.width, requested_.height, requested_.bits)) {
        // The card no longer takes the mode: stay on the text screen rather than draw blind.
        screen_hidden_restore();
        return;
    }
    // Must come before the repaint, as update returns at once while suspended; areas drawn
    // meanwhile were not copied, so the whole screen is sent.
    suspended_ = false;
    update(0, 0, 0, 0);
}

void vesa_suspend_toggle() {
    if (g_open) g_open->suspend_toggle();
}

void vesa_dots_per_cm(VesaVariant variant, int yres, int* xdpcm, int* ydpcm) {
    // Heights up to 350 keep 27 across but get 19 down. The comparisons are strict, so 600 gives
    // 33 and 601 gives 42.
    int x = 27, y = 27;
    if (variant == VesaVariant::Standard) {
        if (yres > 800) x = y = 58;
        else if (yres > 600) x = y = 42;
        else if (yres > 480) x = y = 33;
        else if (yres > 350) x = y = 27;
        else y = 19;
    } else {
        if (yres > 600) x = y = 42;
        else if (yres > 480) x = y = 33;
        else if (yres > 350) x = y = 27;
        else y = 19;
    }
    *xdpcm = x;
    *ydpcm = y;
}

}  // namespace tkdos
