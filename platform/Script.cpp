#include "platform/Script.h"

#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Bios.h"
#include "platform/Cp866.h"

namespace platform::script {
namespace {

struct Entry {
    Handler run;
    Handler validate;
};

std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;
    return r;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string gName = "script";
std::vector<Command> gCommands;
std::size_t gNext = 0;
bool gActive = false;
bool gExit = false;
uint32_t gPending = 0;
std::string gRunError;
KeyFinder gKeyFinder;
std::function<bool()> gButtonsPending;
// Steps a key has waited for the buttons: a shell that reads no mouse (a DOS program's screen)
// must not hold the script for ever.
int gKeyWaits = 0;
constexpr int kMaxKeyWaits = 1000;
// Keys of a "type" still to go into the keyboard buffer, which holds only 15: the script goes on
// once every one is in.
std::deque<keys::Key> gTyping;
// A `key` line with Shift, Ctrl or Alt holds them down until the shell has read the key, as a person
// holds Shift while pressing an arrow: the program sees the flags when it handles the key.
bool gHolding = false;
uint16_t gFlagsBefore = 0;

// The text of a "type" command in code page 866; false with the character code page 866 lacks.
bool TypedText(const std::string& utf8, std::string& cp866, std::string& error) {
    cp866.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const char32_t u = DecodeUtf8(utf8, i);
        // Code page 866 has no Ukrainian i: its texts write the Latin letter, as UA.KBD types it.
        const int b = u == U'і' ? 'i' : u == U'І' ? 'I' : Cp866FromUnicode(u);
        if (b < 0) {
            error = "type: code page 866 has no '" + utf8.substr(at, i - at) + "'";
            return false;
        }
        cp866 += char(b);
    }
    return true;
}

std::string Where(const Command& c) { return gName + ":" + std::to_string(c.line) + ": "; }

bool ParseCount(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The modifiers "hold" may keep down, by name (matched without case).
std::optional<uint16_t> HeldFlag(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "lshift") return bios::kLeftShift;
    if (n == "rshift") return bios::kRightShift;
    if (n == "ctrl") return uint16_t(bios::kCtrl | bios::kLeftCtrl);
    if (n == "alt") return uint16_t(bios::kAlt | bios::kLeftAlt);
    return std::nullopt;
}
constexpr uint16_t kHoldable =
    bios::kLeftShift | bios::kRightShift | bios::kCtrl | bios::kLeftCtrl | bios::kAlt | bios::kLeftAlt;

// The commands of the scripted run itself; later units add theirs.
std::string CheckBuiltin(const Command& c, bool& known) {
    known = true;
    long n;
    if (c.name == "tick") {
        if (c.args.size() != 1 || !ParseCount(c.args[0], 0, 100000000, n)) return "tick takes one count of ticks";
        return {};
    }
    if (c.name == "key") {
        if (c.args.size() != 1) return "key takes one key name";
        if (!ParseKey(c.args[0])) return "unknown key: " + c.args[0];
        return {};
    }
    if (c.name == "type") {
        std::string text, error;
        return TypedText(c.rest, text, error) ? std::string() : error;
    }
    if (c.name == "hold") {
        for (const std::string& a : c.args)
            if (!HeldFlag(a)) return "hold takes LShift, RShift, Ctrl or Alt: " + a;
        return {};
    }
    if (c.name == "exit") return c.args.empty() ? std::string() : "exit takes no arguments";
    known = false;
    return {};
}

void PushKey(const keys::Key& k) {
    uint16_t old = bios::ShiftFlags();
    bios::SetShiftFlags(old | k.shift);
    bios::PushKey(k.scan, k.ch);
    bios::SetShiftFlags(old);
}

void FeedTyping() {
    while (!gTyping.empty() && bios::KeysWaiting() < bios::kKeyBufferSize) {
        PushKey(gTyping.front());
        gTyping.pop_front();
    }
}

std::string Execute(const Command& c) {
    if (c.name == "tick") {
        gPending = static_cast<uint32_t>(std::strtol(c.args[0].c_str(), nullptr, 10));
        return {};
    }
    if (c.name == "key") {
        const keys::Key k = *ParseKey(c.args[0]);
        if (k.shift == 0) {
            PushKey(k);
            return {};
        }
        gFlagsBefore = bios::ShiftFlags();
        bios::SetShiftFlags(gFlagsBefore | k.shift);
        bios::PushKey(k.scan, k.ch);
        gHolding = true;
        return {};
    }
    if (c.name == "type") {
        std::string text, error;
        TypedText(c.rest, text, error);
        for (char ch : text) {
            const uint8_t b = uint8_t(ch);
            // The key that gives the character in the active layout; where none does, the character
            // comes by its code alone (scan code 0), as Alt with the keypad's digits gives it.
            std::optional<uint8_t> key;
            if (gKeyFinder) key = gKeyFinder(b);
            else if (b < 128) key = b;
            std::optional<keys::Key> k;
            if (key) k = keys::KeyOfChar(char(*key));
            if (!k) k = keys::Key{0, b, 0};
            gTyping.push_back(*k);
        }
        FeedTyping();
        return {};
    }
    if (c.name == "hold") {
        uint16_t held = 0;
        for (const std::string& a : c.args) held |= *HeldFlag(a);
        bios::SetShiftFlags(uint16_t((bios::ShiftFlags() & ~kHoldable) | held));
        return {};
    }
    if (c.name == "exit") {
        gExit = true;
        return {};
    }
    auto it = Registry().find(c.name);
    if (it == Registry().end()) return "unknown command: " + c.name;
    return it->second.run(c);
}

}  // namespace

void RegisterCommand(const std::string& name, Handler handler, Handler validator) {
    Registry()[Lower(name)] = Entry{std::move(handler), std::move(validator)};
}

bool LoadText(const std::string& text, std::string& error, const std::string& name) {
    gName = name;
    gCommands.clear();
    gNext = 0;
    gExit = false;
    gPending = 0;
    gRunError.clear();
    gTyping.clear();
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#') continue;
        Command c;
        c.line = no;
        std::size_t e = line.find_first_of(" \t", b);
        c.name = Lower(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e != std::string::npos) {
            std::size_t r = e + 1;  // "type" keeps its text as written after one separator
            c.rest = line.substr(r);
            std::istringstream words(line.substr(e));
            std::string w;
            while (words >> w) c.args.push_back(w);
        }
        bool known;
        std::string err = CheckBuiltin(c, known);
        if (!err.empty()) {
            error = gName + ":" + std::to_string(no) + ": " + err;
            return false;
        }
        gCommands.push_back(std::move(c));
    }
    gActive = true;
    return true;
}

void SetKeyFinder(KeyFinder finder) { gKeyFinder = std::move(finder); }
void SetButtonsPending(std::function<bool()> pending) { gButtonsPending = std::move(pending); }

bool Load(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot read the script";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return LoadText(ss.str(), error, path);
}

bool Start(std::string& error) {
    for (const Command& c : gCommands) {
        bool known;
        std::string err = CheckBuiltin(c, known);
        if (!known) {
            auto it = Registry().find(c.name);
            if (it == Registry().end()) err = "unknown command: " + c.name;
            else if (it->second.validate) err = it->second.validate(c);
        }
        if (!err.empty()) {
            error = Where(c) + err;
            return false;
        }
    }
    bios::UseVirtualClock(true);
    bios::SetInputPump([] { Step(); });
    return true;
}

bool Active() { return gActive; }

void Reset() {
    gActive = false;
    gTyping.clear();
    gHolding = false;
    gCommands.clear();
    gNext = 0;
    gExit = false;
    gPending = 0;
    gKeyWaits = 0;
    gRunError.clear();
}

void ShellWaits() {
    if (!gHolding || bios::KeysWaiting() > 0) return;
    bios::SetShiftFlags(gFlagsBefore);
    gHolding = false;
}

void Step() {
    // A command's own polls (the shift flags a key press reads) pump input again: the next command
    // waits until this one is done, or keys would land in the buffer in reverse order.
    static bool inStep = false;
    if (!gActive || gExit || gPending > 0 || inStep) return;
    struct Guard {
        Guard() { inStep = true; }
        ~Guard() { inStep = false; }
    } guard;
    if (gHolding) return;  // the next line waits until the held key is handled
    if (!gTyping.empty()) {
        FeedTyping();
        return;
    }
    if (gNext >= gCommands.size()) {
        gExit = true;
        return;
    }
    // A key waits for room in the BIOS buffer, as typed text does: a full buffer drops it. A press
    // of a mouse button waits until the keys typed before it are read, as a hand is slower than the
    // shell: a control tracking the press drops the keys that still wait.
    const std::string& next = gCommands[gNext].name;
    if (next == "key" && bios::KeysWaiting() >= bios::kKeyBufferSize) return;
    if ((next == "click" || next == "down") && bios::KeysWaiting() > 0) return;
    // Keys and modifiers come once the buttons before them are read, as a hand types after it let go.
    if ((next == "key" || next == "type" || next == "hold") && gButtonsPending && gButtonsPending() &&
        ++gKeyWaits < kMaxKeyWaits)
        return;
    gKeyWaits = 0;
    const Command& c = gCommands[gNext++];
    std::string err = Execute(c);
    if (!err.empty()) {
        gRunError = Where(c) + err;
        gExit = true;
    }
}

uint32_t PendingTicks() { return gPending; }
void ConsumeTick() {
    if (gPending > 0) --gPending;
}
const std::string& RunError() { return gRunError; }
bool ExitRequested() { return gExit; }
void RequestExit() { gExit = true; }

std::optional<keys::Key> ParseKey(const std::string& name) {
    uint16_t flags = 0;
    std::string rest = name;
    for (;;) {
        std::string l = Lower(rest);
        if (l.rfind("shift+", 0) == 0) {
            flags |= bios::kLeftShift;
            rest = rest.substr(6);
        } else if (l.rfind("ctrl+", 0) == 0) {
            flags |= bios::kCtrl | bios::kLeftCtrl;
            rest = rest.substr(5);
        } else if (l.rfind("alt+", 0) == 0) {
            flags |= bios::kAlt | bios::kLeftAlt;
            rest = rest.substr(4);
        } else break;
    }
    auto scan = keys::ScanOfName(rest);
    if (!scan) return std::nullopt;
    return keys::BiosKeyFor(*scan, flags);
}

}  // namespace platform::script
