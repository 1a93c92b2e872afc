#include "platform/MouseDriver.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/Bios.h"
#include "platform/Script.h"
#include "platform/Vesa.h"

namespace platform::mouse {
namespace {

struct Driver {
    bool initialised = false;
    bool installed = true;
    int x = 0, y = 0;
    int mickeyX = 0, mickeyY = 0;
    int wheel = 0;
    uint8_t buttons = 0;
    // A queued state, the motion reports given before it came and the motion summed up to then.
    struct Change {
        uint8_t state;
        uint32_t motions;
        long sumX, sumY;
    };
    std::deque<Change> queued;
    // Motion reports given, and those a program has had the chance to read.
    uint32_t motions = 0, motionsRead = 0;
    // All the motion ever given, from which the part not yet read is the mickey counters.
    long sumX = 0, sumY = 0;
};

Driver& D() {
    static Driver d;
    return d;
}

void Init() {
    if (!D().initialised) Reset();
}

// The pointer range: the screen of the current mode (640 x 200 in text mode, as drivers count it).
void Limits(int& w, int& h) {
    w = vesa::GraphicsMode() ? vesa::Width() : 640;
    h = vesa::GraphicsMode() ? vesa::Height() : 200;
}

void Clamp(Driver& d) {
    int w, h;
    Limits(w, h);
    d.x = std::clamp(d.x, 0, w - 1);
    d.y = std::clamp(d.y, 0, h - 1);
}

int16_t Take(int& counter) {
    const int v = std::clamp(counter, -32768, 32767);
    counter = 0;
    return int16_t(v);
}

// Takes AMOUNT of the counter: the part of the motion read now, the rest stays for a later read.
int16_t TakePart(int& counter, long amount) {
    const int v = int(std::clamp(amount, -32768L, 32767L));
    counter -= v;
    return int16_t(v);
}

bool ParseInt(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return *end == '\0';
}

// A button word: L, R or M (left, right and middle spelled out are taken too).
bool ButtonWord(std::string n, uint8_t& b) {
    for (char& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (n == "l" || n == "left") b = kLeft;
    else if (n == "r" || n == "right") b = kRight;
    else if (n == "m" || n == "middle") b = kMiddle;
    else return false;
    return true;
}

// "down [L|R|M]", "up [L|R|M]": the left button when none is named.
bool ButtonOf(const script::Command& c, uint8_t& b) {
    b = kLeft;
    if (c.args.empty()) return true;
    return c.args.size() == 1 && ButtonWord(c.args[0], b);
}

// "click [X Y] [L|R|M]": where to click first (when given) and with which button.
bool ClickOf(const script::Command& c, bool& moves, long& x, long& y, uint8_t& b) {
    b = kLeft;
    moves = false;
    std::size_t n = c.args.size();
    if (n >= 2 && ParseInt(c.args[0], x) && ParseInt(c.args[1], y)) {
        moves = true;
        if (n == 2) return true;
        return n == 3 && ButtonWord(c.args[2], b);
    }
    if (n == 0) return true;
    return n == 1 && ButtonWord(c.args[0], b);
}

// The state after the queued ones: what a new queued change builds on.
uint8_t LastState() {
    const Driver& d = D();
    return d.queued.empty() ? d.buttons : d.queued.back().state;
}

}  // namespace

void Reset() {
    Driver& d = D();
    d = Driver{};
    d.initialised = true;
    int w, h;
    Limits(w, h);
    d.x = w / 2;  // where the driver puts the pointer when it is installed
    d.y = h / 2;
    const char* no = std::getenv("KEMRA_NOMOUSE");
    d.installed = !(no && *no && std::string(no) != "0");
}

void SetInstalled(bool on) {
    Init();
    D().installed = on;
}

void Int33(Regs& r) {
    Init();
    Driver& d = D();
    if (!d.installed) {
        // No driver: the interrupt vector points at an IRET and the registers come back unchanged,
        // so reset finds AX still 0.
        return;
    }
    switch (r.ax) {
        case 0x0000: {
            int w, h;
            Limits(w, h);
            d.x = w / 2;
            d.y = h / 2;
            d.mickeyX = d.mickeyY = d.wheel = 0;
            r.ax = 0xFFFF;
            r.bx = 3;
            break;
        }
        case 0x0003:
            bios::PumpInput();
            if (!d.queued.empty()) {
                // A press or release that came after a motion nobody has read yet waits for one
                // read: a program that reads the motion first then sees the click where it was
                // made, not at the old place.
                Driver::Change& c = d.queued.front();
                if (int32_t(c.motions - d.motionsRead) > 0) {
                    d.motionsRead = c.motions;  // one read of waiting is enough
                } else {
                    d.buttons = c.state;
                    d.queued.pop_front();
                }
            }
            r.bx = uint16_t(uint8_t(Take(d.wheel) & 0xFF) << 8 | d.buttons);
            r.cx = uint16_t(d.x);
            r.dx = uint16_t(d.y);
            break;
        case 0x0004:
            d.x = int16_t(r.cx);
            d.y = int16_t(r.dx);
            Clamp(d);
            break;
        case 0x000B:
            bios::PumpInput();
            if (!d.queued.empty() && (d.queued.front().state & ~d.buttons) != 0) {
                // Motion that came after a press nobody has read yet waits for that read: a press
                // followed by a move is seen where it was made, not at the end of the move.
                const Driver::Change& c = d.queued.front();
                if (int32_t(c.motions - d.motionsRead) > 0) d.motionsRead = c.motions;
                r.cx = uint16_t(TakePart(d.mickeyX, c.sumX - (d.sumX - d.mickeyX)));
                r.dx = uint16_t(TakePart(d.mickeyY, c.sumY - (d.sumY - d.mickeyY)));
                break;
            }
            d.motionsRead = d.motions;
            r.cx = uint16_t(Take(d.mickeyX));
            r.dx = uint16_t(Take(d.mickeyY));
            break;
        case 0x0011:
            r.ax = 0x574D;
            r.bx = 0;
            r.cx = 1;  // a wheel
            break;
        default: break;
    }
}

void InputMotion(int dx, int dy) {
    Init();
    Driver& d = D();
    d.mickeyX += dx;
    d.mickeyY += dy;
    d.sumX += dx;
    d.sumY += dy;
    if (dx || dy) ++d.motions;
    d.x += dx;
    d.y += dy;
    Clamp(d);
}

void InputButtons(uint8_t buttons) {
    Init();
    D().queued.clear();
    D().buttons = buttons & 7;
}

void InputButtonsQueued(uint8_t buttons) {
    Init();
    Driver& d = D();
    d.queued.push_back(Driver::Change{uint8_t(buttons & 7), d.motions, d.sumX, d.sumY});
}

void InputWheel(int steps) {
    Init();
    D().wheel = std::clamp(D().wheel + steps, -128, 127);
}

void InputButtonChange(uint8_t button, bool down) {
    Init();
    const uint8_t s = LastState(), now = down ? uint8_t(s | button) : uint8_t(s & ~button);
    if (now != s) InputButtonsQueued(now);
}

uint8_t Buttons() {
    Init();
    return D().queued.empty() ? D().buttons : D().queued.front().state;
}

void PointerPosition(int& x, int& y) {
    Init();
    x = D().x;
    y = D().y;
}

// Moves the pointer to a screen position (clamped to the screen), as the hand would.
static void MoveTo(long x, long y) {
    Driver& d = D();
    int w, h;
    Limits(w, h);
    const int tx = std::clamp(int(x), 0, w - 1), ty = std::clamp(int(y), 0, h - 1);
    InputMotion(tx - d.x, ty - d.y);
}

void RegisterScriptCommands() {
    script::SetButtonsPending([] { return !D().queued.empty(); });
    script::RegisterCommand(
        "move",
        [](const script::Command& c) {
            long x = 0, y = 0;
            ParseInt(c.args[0], x);
            ParseInt(c.args[1], y);
            MoveTo(x, y);
            return std::string();
        },
        [](const script::Command& c) {
            long v;
            if (c.args.size() != 2 || !ParseInt(c.args[0], v) || !ParseInt(c.args[1], v))
                return std::string("move takes two numbers: X Y");
            return std::string();
        });
    auto check = [](const char* name) {
        return [name](const script::Command& c) {
            uint8_t b;
            if (!ButtonOf(c, b)) return std::string(name) + " takes L, R or M";
            return std::string();
        };
    };
    script::RegisterCommand(
        "down",
        [](const script::Command& c) {
            uint8_t b;
            ButtonOf(c, b);
            InputButtonChange(b, true);
            return std::string();
        },
        check("down"));
    script::RegisterCommand(
        "up",
        [](const script::Command& c) {
            uint8_t b;
            ButtonOf(c, b);
            InputButtonChange(b, false);
            return std::string();
        },
        check("up"));
    script::RegisterCommand(
        "click",
        [](const script::Command& c) {
            bool moves;
            long x = 0, y = 0;
            uint8_t b;
            ClickOf(c, moves, x, y, b);
            if (moves) MoveTo(x, y);
            InputButtonChange(b, true);
            InputButtonChange(b, false);
            return std::string();
        },
        [](const script::Command& c) {
            bool moves;
            long x, y;
            uint8_t b;
            if (!ClickOf(c, moves, x, y, b)) return std::string("click takes [X Y] [L|R|M]");
            return std::string();
        });
    script::RegisterCommand(
        "wheel",
        [](const script::Command& c) {
            long n = 0;
            ParseInt(c.args[0], n);
            InputWheel(int(n));
            return std::string();
        },
        [](const script::Command& c) {
            long v;
            if (c.args.size() != 1 || !ParseInt(c.args[0], v)) return std::string("wheel takes a number of steps");
            return std::string();
        });
}

}  // namespace platform::mouse
