/*
 * Draws a test picture in a VESA mode and lets the user try keys, mouse and colour depths on it.
 * The run loop asks poll for input; a key press is listed in the echo panel, and F1 to F5 go on to
 * reopen, which sets up a new screen and repaints everything. The mouse pointer is painted into
 * the picture itself, with the pixels beneath it kept in under_. Code that draws over a live
 * picture must therefore call pointer_hide first and pointer_show afterwards. A null psd_ means
 * that no screen is open.
 */
#include "vesatest/VesaTest.h"

#include <algorithm>
#include <cstdio>

#include "platform/Bios.h"
#include "toolkit-dos/DosInput.h"

namespace vesatest {

namespace eng = tkdos::engine;
using eng::Rgb;

namespace {

constexpr Rgb kBack{24, 32, 48}, kInk{235, 235, 235}, kDim{150, 160, 180}, kBlack{0, 0, 0}, kWhite{255, 255, 255};
// The bars of the pattern: the corners of the colour cube, which every pixel format shows exactly.
constexpr Rgb kBars[8] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                          {0, 0, 255}, {255, 255, 0},   {0, 255, 255}, {255, 0, 255}};
// The panel's height in draw_echoes is worked out from this number plus a heading line, and key
// drops the oldest entries beyond it, so the list cannot outgrow its box.
constexpr std::size_t kEchoLines = 8;
// Must match kArrow, 16 strings of 11 characters; under_ holds one pixel for each cell, 176 in
// all.
constexpr int kPointerW = 11, kPointerH = 16;
// The arrow: 'X' outline, '.' fill.
constexpr const char* kArrow[kPointerH] = {"X          ", "XX         ", "X.X        ", "X..X       ",
                                           "X...X      ", "X....X     ", "X.....X    ", "X......X   ",
                                           "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ",
                                           "X.X X..X   ", "XX  X..X   ", "X    X..X  ", "     XXX   "};

// Gives the third number of the nanoscr text. Depths 15 and 16 are told apart by their channel
// widths, 555 and 565; a depth without a case of its own, 32 among them, becomes 8888.
int FormatOfBits(int bits) {
    switch (bits) {
        case 8: return 8;
        case 15: return 555;
        case 16: return 565;
        case 24: return 888;
        default: return 8888;
    }
}

const char* PixelTypeName(eng::PixelType t) {
    switch (t) {
        case eng::PixelType::Palette: return "palette";
        case eng::PixelType::TrueColor8888: return "8888 true colour";
        case eng::PixelType::TrueColor888: return "888 true colour";
        case eng::PixelType::TrueColor565: return "565 true colour";
        case eng::PixelType::TrueColor555: return "555 true colour";
    }
    return "";
}

// The order of the tests matters: Enter, Backspace and Tab are also below 32 and would otherwise
// read as Ctrl+M, Ctrl+H and Ctrl+I. Code 3 gives '@' + 3, so "Ctrl+C".
std::string KeyName(eng::Key k) {
    static const char* special[] = {"Left", "Right", "Up", "Down", "Insert", "Delete", "Home", "End", "PgUp", "PgDn"};
    char buf[32];
    // Relies on the engine numbering these ten keys in a row, in the order of the table.
    if (k >= eng::kKeyLeft && k <= eng::kKeyPageDown) return special[k - eng::kKeyLeft];
    if (k >= eng::kKeyF1 && k < eng::kKeyF1 + 10) return "F" + std::to_string(k - eng::kKeyF1 + 1);
    if (k == eng::kKeyF11) return "F11";
    if (k == eng::kKeyF12) return "F12";
    if (k == 13) return "Enter";
    if (k == 8) return "Backspace";
    if (k == 9) return "Tab";
    if (k == ' ') return "Space";
    if (k < 32) {
        std::snprintf(buf, sizeof buf, "Ctrl+%c", char('@' + k));
        return buf;
    }
    // Code 127 has no visible character, so it falls through to the hexadecimal form with the
    // codes from 256 up.
    if (k < 256 && k != 127) return std::string("'") + char(k) + "'";
    std::snprintf(buf, sizeof buf, "key %04Xh", unsigned(k));
    return buf;
}

}  // namespace

// Turns "640x480x16" into "640 480 565"; a malformed text, a size outside 1 to 4096 or another
// depth gives nullopt.
std::optional<std::string> nanoscr_of_mode(const std::string& arg) {
    int w = 0, h = 0, bits = 0;
    char end = 0;
    // The closing %c catches trailing text: "640x480x16" converts three fields, "640x480x16z"
    // four, and only three is accepted.
    if (std::sscanf(arg.c_str(), "%dx%dx%d%c", &w, &h, &bits, &end) != 3 || w <= 0 || h <= 0 || w > 4096 || h > 4096 ||
        (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32))
        return std::nullopt;
    return std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(FormatOfBits(bits));
}

VesaTest::VesaTest(platform::Vbe2Card& card, std::optional<std::string> nanoscr, const std::string& font_file)
    : card_(card),
      nanoscr_(std::move(nanoscr)),
      kbd_(tkdos::dos_keyboard_device()),
      mouse_(tkdos::dos_mouse_device()),
      font_(font_file, 14) {}

// psd_ is null here if the screen never opened or run has closed it already.
VesaTest::~VesaTest() {
    if (psd_) psd_->Close(psd_);
    kbd_.Close();
    mouse_.Close();
}

// Without a screen it returns false before the input devices are opened. A font that did not load
// is only reported, and the test goes on.
bool VesaTest::open() {
    screen_ = std::make_unique<tkdos::VesaScreen>(card_, tkdos::VesaVariant::Standard, nanoscr_);
    psd_ = screen_->open();
    if (!psd_) return false;
    kbd_.Open(&kbd_);
    mouse_.Open(&mouse_);
    if (!font_.loaded()) std::fprintf(stderr, "vesatest: %s; characters show as boxes\n", font_.error().c_str());
    // The position has to be set before draw_all, which ends by showing the pointer there.
    px_ = psd_->xres / 2, py_ = psd_->yres / 2;
    draw_all();
    return true;
}

// Changes the depth and keeps the requested width and height.
void VesaTest::reopen(int bits) {
    // A copy, because screen_ is replaced below and both the new mode and the way back are built
    // from these values.
    const tkdos::ScreenMode was = screen_->requested();
    // Cleared without putting the saved pixels back, since they belong to the mode being left.
    // Were it still set, pointer_show would return early and the new picture would have no
    // pointer.
    pointer_on_ = false;
    psd_->Close(psd_);
    psd_ = nullptr;
    nanoscr_ = std::to_string(was.width) + " " + std::to_string(was.height) + " " + std::to_string(FormatOfBits(bits));
    screen_ = std::make_unique<tkdos::VesaScreen>(card_, tkdos::VesaVariant::Standard, nanoscr_);
    psd_ = screen_->open();
    if (!psd_) {
        // The card has none of the modes: back to the one that worked.
        nanoscr_ =
            std::to_string(was.width) + " " + std::to_string(was.height) + " " + std::to_string(FormatOfBits(was.bits));
        screen_ = std::make_unique<tkdos::VesaScreen>(card_, tkdos::VesaVariant::Standard, nanoscr_);
        psd_ = screen_->open();
        if (!psd_) return;
    }
    // The screen that opened may be smaller than the last one, so the pointer is pulled inside it.
    px_ = std::min(px_, psd_->xres - 1), py_ = std::min(py_, psd_->yres - 1);
    draw_all();
}

// Repaints the whole picture for the current mode, with the palette loaded before anything is
// drawn. pointer_on_ must be clear on entry, or under_ would keep pixels of the old picture.
void VesaTest::draw_all() {
    eng::ScreenDevice* d = psd_;
    const int W = d->xres, H = d->yres;
    if (d->pixtype == eng::PixelType::Palette) {
        // The 16 colours of the text screen, the 6x6x6 cube the engine maps colours to, a grey ramp.
        eng::Rgb pal[256];
        static const uint8_t ega[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                           {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                           {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                           {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
        for (int i = 0; i < 16; ++i) pal[i] = {ega[i][0], ega[i][1], ega[i][2]};
        // Entry 16 + 36r + 6g + b, with levels 0 to 5 in steps of 51. For i = 100 the levels are
        // 2, 4, 4, so entry 116 is 102, 204, 204.
        for (int i = 0; i < 216; ++i)
            pal[16 + i] = {uint8_t(i / 36 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(i % 6 * 51)};
        // Fills the last entries, 232 to 255, with greys from 8 to 238.
        for (int i = 0; i < 24; ++i) pal[232 + i] = {uint8_t(8 + i * 10), uint8_t(8 + i * 10), uint8_t(8 + i * 10)};
        d->SetPalette(d, 0, 256, pal);
    }
    eng::fill_rect(d, 0, 0, W, H, eng::pixel_for(d, kBack));
    // A frame of one-pixel lines on the screen's edges: a skewed or clipped mode shows at once.
    const eng::Pixel white = eng::pixel_for(d, kWhite);
    eng::fill_rect(d, 0, 0, W, 1, white);
    eng::fill_rect(d, 0, H - 1, W, 1, white);
    eng::fill_rect(d, 0, 0, 1, H, white);
    eng::fill_rect(d, W - 1, 0, 1, H, white);

    char title[160];
    std::snprintf(title, sizeof title, "vesatest  %dx%d  %d bits  %s  mode %03Xh", W, H, d->bpp,
                  PixelTypeName(d->pixtype), unsigned(screen_->mode_number()));
    font_.draw(d, 16, 8, title, kInk, kBack);

    const int left = 16, width = W - 32, top = 36, barH = H / 4;
    for (int i = 0; i < 8; ++i) {
        // Both edges are computed from the full width, so rounding leaves no gap between bars. At
        // W = 1366 the width is 1334: the first bar is 166 wide, the second 167, and the last ends
        // exactly at left + width.
        const int x0 = left + width * i / 8, x1 = left + width * (i + 1) / 8;
        eng::fill_rect(d, x0, top, x1 - x0, barH, eng::pixel_for(d, kBars[i]));
    }
    eng::fill_rect(d, left - 1, top - 1, width + 2, 1, white);
    eng::fill_rect(d, left - 1, top + barH, width + 2, 1, white);
    // Ramps: grey, red, green, blue, each a step per column.
    int y = top + barH + 10;
    for (int ramp = 0; ramp < 4; ++ramp, y += 14) {
        for (int x = 0; x < width; ++x) {
            // Reaches 255 in the last column; the max avoids a division by zero when the width is
            // 1.
            const uint8_t v = uint8_t(x * 255 / std::max(1, width - 1));
            const Rgb c = ramp == 0 ? Rgb{v, v, v} : ramp == 1 ? Rgb{v, 0, 0} : ramp == 2 ? Rgb{0, v, 0} : Rgb{0, 0, v};
            eng::fill_rect(d, left + x, y, 1, 12, eng::pixel_for(d, c));
        }
    }
    font_.draw(d, 16, y + 4, "F1-F5: 8, 15, 16, 24, 32 bits   Alt+comma: text screen   Esc: end", kDim, kBack);
    draw_echoes();
    d->Update(d, 0, 0, 0, 0);
    // Comes last so that under_ saves the finished picture, echo panel included.
    pointer_show();
}

// Repaints the panel from the bottom edge up: with a line height of 14 it is 9 * 14 + 8 = 134 high
// and starts at row 334 of 480. The black fill wipes longer old lines. The pointer must be hidden
// by the caller.
void VesaTest::draw_echoes() {
    eng::ScreenDevice* d = psd_;
    const int line = font_.line_height();
    const int h = int(kEchoLines + 1) * line + 8;
    const int top = d->yres - 12 - h, left = 16, width = d->xres - 32;
    eng::fill_rect(d, left, top, width, h, eng::pixel_for(d, kBlack));
    char head[64];
    std::snprintf(head, sizeof head, "Keys (releases reported: %d)", releases_);
    font_.draw(d, left + 6, top + 4, head, kDim, kBlack);
    int y = top + 4 + line;
    for (const std::string& e : echoes_) {
        font_.draw(d, left + 6, y, e, kInk, kBlack);
        y += line;
    }
    d->Update(d, left, top, width, h);
}

void VesaTest::key(eng::Key k, eng::Modifiers m, uint8_t scan) {
    char line[96];
    std::snprintf(line, sizeof line, "%-12s %04Xh  scan %02Xh  modifiers %04Xh", KeyName(k).c_str(), unsigned(k),
                  unsigned(scan), unsigned(m));
    std::printf("key %04X scan %02X modifiers %04X\n", unsigned(k), unsigned(scan), unsigned(m));
    // Flushed at once, so that a redirected log has each key as it is pressed.
    std::fflush(stdout);
    echoes_.push_back(line);
    while (echoes_.size() > kEchoLines) echoes_.pop_front();
    // With Alt or Ctrl held these keys are only listed. Otherwise reopen repaints the panel too,
    // with the line just added, so the redraw below is skipped.
    if (k >= eng::kKeyF1 && k < eng::kKeyF1 + 5 && !(m & (eng::kModAlt | eng::kModCtrl))) {
        static const int bits[5] = {8, 15, 16, 24, 32};
        reopen(bits[k - eng::kKeyF1]);
        return;
    }
    pointer_hide();
    draw_echoes();
    pointer_show();
}

// Puts the saved pixels back at px_, py_, so it must run before either changes. A second call does
// nothing.
void VesaTest::pointer_hide() {
    if (!pointer_on_ || !psd_) return;
    for (int y = 0; y < kPointerH; ++y)
        for (int x = 0; x < kPointerW; ++x) eng::draw_pixel(psd_, px_ + x, py_ + y, under_[y * kPointerW + x]);
    // Trimmed at the right and bottom edges: at px_ = 635 on a 640-wide screen, 5 columns are
    // updated.
    psd_->Update(psd_, px_, py_, std::min(kPointerW, psd_->xres - px_), std::min(kPointerH, psd_->yres - py_));
    pointer_on_ = false;
}

void VesaTest::pointer_show() {
    if (pointer_on_ || !psd_) return;
    under_.resize(kPointerW * kPointerH);
    const eng::Pixel outline = eng::pixel_for(psd_, kBlack),
                     fill = eng::pixel_for(psd_, buttons_ ? Rgb{255, 220, 0} : kWhite);
    for (int y = 0; y < kPointerH; ++y)
        for (int x = 0; x < kPointerW; ++x) {
            // Saved before the arrow is drawn, blank cells too, because pointer_hide puts back the
            // whole rectangle.
            under_[y * kPointerW + x] = eng::read_pixel(psd_, px_ + x, py_ + y);
            const char c = kArrow[y][x];
            if (c != ' ') eng::draw_pixel(psd_, px_ + x, py_ + y, c == 'X' ? outline : fill);
        }
    psd_->Update(psd_, px_, py_, std::min(kPointerW, psd_->xres - px_), std::min(kPointerH, psd_->yres - py_));
    pointer_on_ = true;
}

// Handles at most one keyboard event and one mouse reading a call. True means something happened;
// quit is set only together with true.
bool VesaTest::poll(bool& quit) {
    quit = false;
    bool any = false;
    if (kbd_.Poll()) {
        any = true;
        eng::Key k = 0;
        eng::Modifiers m = 0;
        uint8_t scan = 0;
        const int r = kbd_.Read(&k, &m, &scan);
        if (r == eng::kKeyQuit) {
            quit = true;
            return true;
        }
        if (r == eng::kKeyPressed) key(k, m, scan);
        else if (r == eng::kKeyReleased) {
            // Releases are counted in the panel's heading and not listed.
            ++releases_;
            pointer_hide();
            draw_echoes();
            pointer_show();
        }
    }
    if (psd_ && mouse_.Poll()) {
        int dx = 0, dy = 0, dz = 0, b = 0;
        mouse_.Read(&dx, &dy, &dz, &b);
        // A button change counts without movement, since it changes the arrow's fill colour.
        if (dx || dy || b != buttons_) {
            any = true;
            pointer_hide();
            px_ = std::clamp(px_ + dx, 0, psd_->xres - 1);
            py_ = std::clamp(py_ + dy, 0, psd_->yres - 1);
            buttons_ = b;
            pointer_show();
        }
    }
    return any;
}

// Asks stop before each pass and returns its value, leaving the screen for the destructor to
// close. idle gets the number of quiet passes in a row, starting again at 1 after an event.
int VesaTest::run(const std::function<std::optional<int>()>& stop, const std::function<void(int)>& idle) {
    int idle_passes = 0;
    for (;;) {
        if (auto r = stop()) return *r;
        bool quit = false;
        if (poll(quit)) {
            idle_passes = 0;
        } else {
            if (idle) idle(++idle_passes);
            platform::bios::Idle();
        }
        if (quit) {
            // The engine's quit: the text screen back, the devices closed, status 0.
            if (psd_) psd_->Close(psd_);
            // Keeps the destructor from closing the screen a second time.
            psd_ = nullptr;
            return 0;
        }
    }
}

}  // namespace vesatest
