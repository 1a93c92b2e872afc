#include "toolkit-dos/DosInput.h"

#include "platform/Bios.h"
#include "platform/DosConsole.h"
#include "platform/MouseDriver.h"

namespace tkdos {

namespace eng = tkdos::engine;
namespace bios = platform::bios;

// Every code page 850 character that ISO 8859-1 has goes to its code; the box-drawing, shading and
// block characters and the three others it lacks go, in code order, to 80h-9Eh.
const uint8_t cp850_to_latin1[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,  //
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,  //
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,  //
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,  //
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,  //
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,  //
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,  //
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,  //
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  //
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x9F,  //
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  //
    0x80, 0x81, 0x82, 0x83, 0x84, 0xC1, 0xC2, 0xC0, 0xA9, 0x85, 0x86, 0x87, 0x88, 0xA2, 0xA5, 0x89,  //
    0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0xE3, 0xC3, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0xA4,  //
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x97, 0xCD, 0xCE, 0xCF, 0x98, 0x99, 0x9A, 0x9B, 0xA6, 0xCC, 0x9C,  //
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  //
    0xAD, 0xB1, 0x9D, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x9E, 0xA0,  //
};

int alt_scan_to_char(int scan) {
    static const char row1[] = "QWERTYUIOP{}";   // 16-27
    static const char row2[] = "ASDFGHJKL:\"~";  // 30-41
    static const char row3[] = "|ZXCVBNM<>?";    // 43-53
    if (scan >= 16 && scan <= 27) return row1[scan - 16];
    if (scan == 28 || scan == 29 || scan == 42) return 0;
    if (scan >= 30 && scan <= 41) return row2[scan - 30];
    if (scan >= 43 && scan <= 53) return row3[scan - 43];
    if (scan >= 120 && scan <= 128) return '1' + (scan - 120);
    if (scan == 129) return '0';
    if (scan == 130) return '-';
    if (scan == 131) return '=';
    return scan;
}

eng::Key special_key(int scan) {
    if (scan >= 59 && scan <= 68) return eng::Key(eng::kKeyF1 + (scan - 59));
    switch (scan) {
        case 133: return eng::kKeyF11;
        case 134: return eng::kKeyF12;  // F827h: the key symbol table of the X11 layer takes it as F12
        case 71: return eng::kKeyHome;
        case 72: return eng::kKeyUp;
        case 73: return eng::kKeyPageUp;
        case 75: return eng::kKeyLeft;
        case 77: return eng::kKeyRight;
        case 79: return eng::kKeyEnd;
        case 80: return eng::kKeyDown;
        case 81: return eng::kKeyPageDown;
        case 82: return eng::kKeyInsert;
        case 83: return eng::kKeyDelete;
        default: return eng::Key(scan);
    }
}

eng::Modifiers modifiers_from_shift_flags(uint16_t f) {
    eng::Modifiers m = 0;
    if (f & 0x0001) m |= eng::kModRightShift;
    if (f & 0x0002) m |= eng::kModLeftShift;
    if (f & 0x1010) m |= eng::kModScrollLock;
    if (f & 0x2020) m |= eng::kModNumLock;
    if (f & 0x4040) m |= eng::kModCapsLock;
    if (f & 0x0100) m |= eng::kModLeftCtrl;
    if (f & 0x0200) m |= eng::kModLeftAlt;
    if (f & 0x0400) m |= eng::kModRightCtrl;
    if (f & 0x0800) m |= eng::kModRightAlt | eng::kModAltGr;
    return m;
}

namespace {

// ---- Keyboard -------------------------------------------------------------------------------
eng::Modifiers g_mods = 0;
eng::Key g_last = 0;
uint8_t g_last_scan = 0;
bool g_owed = false;

eng::Modifiers ReadModifiers() { return g_mods = modifiers_from_shift_flags(bios::ShiftFlags()); }

bool KbdOpen(eng::KeyboardDevice*) {
    g_last = 0, g_last_scan = 0, g_owed = false;
    ReadModifiers();
    return true;
}
void KbdClose() {}
void KbdModifierInfo(eng::Modifiers* supported, eng::Modifiers* current) {
    if (supported) *supported = 0x03C3;
    if (current) *current = g_mods;
}

// E0h is the prefix of the grey cursor-block keys only when the scan code is one of them; with any
// other scan code it is a typed character (code page 850 "Ó", or a layout's letter).
bool Extended(int ch, int scan) { return ch == 0 || (ch == 0xE0 && scan != 0 && special_key(scan) != eng::Key(scan)); }

int ReadKeyT(bool releases, eng::Key* key, eng::Modifiers* mods, uint8_t* scan_out) {
    if (bios::KeyPressed()) {
        g_owed = releases;
        ReadModifiers();
        const uint16_t word = bios::PeekKey();
        const int ch = word & 0xFF, scan = word >> 8;
        int dos = platform::dos::DirectConsoleInput();
        if (dos == 0) platform::dos::DirectConsoleInput();  // the second byte of an extended key
        if (dos < 0) dos = ch;
        eng::Key k;
        if (!Extended(ch, scan)) {
            k = cp850_to_latin1[dos & 0xFF];
        } else {
            k = special_key(scan);
            if (g_mods & eng::kModAlt) k = eng::Key(alt_scan_to_char(k));
        }
        if ((g_mods & eng::kModAlt) && scan == 51) vesa_suspend_toggle();
        if (g_mods & eng::kModCtrl) k &= 0x1F;
        *key = k, *mods = g_mods, *scan_out = uint8_t(scan);
        g_last = releases ? k : 0;
        g_last_scan = uint8_t(scan);
        if (k == 0) g_owed = false, g_last = 0;  // a key of value 0 gets no release report
        return k == 27 ? eng::kKeyQuit : eng::kKeyPressed;
    }
    if (g_last != 0) {
        *key = g_last, *mods = ReadModifiers(), *scan_out = uint8_t(g_last_scan | 0x80);
        g_last = 0, g_owed = false;
        return eng::kKeyReleased;
    }
    return eng::kKeyNone;
}

int KbdRead(eng::Key* k, eng::Modifiers* m, uint8_t* s) { return ReadKeyT(true, k, m, s); }
int KbdReadGame(eng::Key* k, eng::Modifiers* m, uint8_t* s) { return ReadKeyT(false, k, m, s); }
bool KbdPoll() { return bios::KeyPressed() || g_owed; }
bool KbdPollGame() { return bios::KeyPressed(); }

// ---- Mouse ----------------------------------------------------------------------------------
int g_poll = 0;

bool MouseOpen(eng::MouseDevice*) {
    using platform::mouse::Regs;
    Regs r;
    platform::mouse::Int33(r);  // reset
    r = {};
    r.ax = 0x000F, r.cx = 16, r.dx = 32;  // mickeys per 8 pixels
    platform::mouse::Int33(r);
    r = {};
    r.ax = 0x000B;  // clears the motion counters
    platform::mouse::Int33(r);
    g_poll = 0;
    return true;  // also without a driver: the engine then sees no motion
}
void MouseClose() {}
int MouseButtons() { return eng::kButtonLeft | eng::kButtonMiddle | eng::kButtonRight; }
void MouseAccel(int* scale, int* threshold) {
    *scale = 1;
    *threshold = 10;
}
int MouseRead(int* dx, int* dy, int* dz, int* buttons) {
    platform::mouse::Regs r;
    r.ax = 0x000B;
    platform::mouse::Int33(r);
    *dx = int16_t(r.cx), *dy = int16_t(r.dx), *dz = 0;
    r = {};
    r.ax = 0x0003;
    platform::mouse::Int33(r);
    int b = 0;
    if (r.bx & 1) b |= eng::kButtonLeft;
    if (r.bx & 2) b |= eng::kButtonRight;
    if (r.bx & 4) b |= eng::kButtonMiddle;
    *buttons = b;
    return 1;
}
bool MousePoll() {
    const bool now = g_poll == 0;
    g_poll = (g_poll + 1) % 6;
    return now;
}
bool MousePollGame() { return true; }

}  // namespace

eng::MouseDevice dos_mouse_device(VesaVariant variant) {
    eng::MouseDevice d;
    d.Open = MouseOpen, d.Close = MouseClose, d.GetButtonInfo = MouseButtons, d.GetDefaultAccel = MouseAccel;
    d.Read = MouseRead;
    d.Poll = variant == VesaVariant::GameCalc ? MousePollGame : MousePoll;
    return d;
}

eng::KeyboardDevice dos_keyboard_device(VesaVariant variant) {
    eng::KeyboardDevice d;
    const bool game = variant == VesaVariant::GameCalc;
    d.Open = KbdOpen, d.Close = KbdClose, d.GetModifierInfo = KbdModifierInfo;
    d.Read = game ? KbdReadGame : KbdRead;
    d.Poll = game ? KbdPollGame : KbdPoll;
    return d;
}

}  // namespace tkdos
