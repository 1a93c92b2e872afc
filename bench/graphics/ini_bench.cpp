// Reads ini files of 25,000, 50,000 and 100,000 sections (three keys each) as the shell does: the text parsed, then
// every section selected and one key read. The reference parses the same text into a hash of section and key names
// and looks up the same keys.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Memory.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"

using namespace kemra;

namespace {

std::string MakeText(int sections) {
    std::string text;
    for (int i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Program " + n + "]\r\nTitle=Program number " + n + "\r\nIcon=icons\\p" + n +
                ".ico\r\nDir=c:\\programs\\" + n + "\r\n\r\n";
    }
    return text;
}

template <class F>
double BestMs(int rounds, F&& f) {
    double best = 1e30;
    // A slow round is not repeated: one is enough to show a cost that grows with the square of the size.
    for (int i = 0; i < rounds && (i == 0 || best < 2000); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// The reference: sections and keys in hashes, upper-cased key names as the shell compares them.
std::size_t HashRead(std::string_view text, int sections) {
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> ini;
    std::unordered_map<std::string, std::string>* cur = &ini[""];
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            cur = &ini[std::string(line.substr(1, line.size() - 2))];
        } else if (auto eq = line.find('='); eq != std::string_view::npos) {
            std::string key(line.substr(0, eq));
            for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
            cur->emplace(std::move(key), std::string(line.substr(eq + 1)));
        }
    }
    std::size_t total = 0;
    for (int i = 0; i < sections; ++i) total += ini["Program " + std::to_string(i)]["ICON"].size();
    return total;
}

std::size_t ShellRead(std::string_view text, int sections) {
    Ini::LoadText("bench.ini", text);
    std::size_t total = 0;
    IniUpCase = false;
    for (int i = 0; i < sections; ++i) {
        SetSection("Program " + std::to_string(i));
        total += GetStr("Icon", "").size();
    }
    FreeAllIni();
    return total;
}

}  // namespace

int main() {
    // The shell's heap is a budget; these files need more than its default.
    platform::mem::SetBudget(std::size_t(1) << 30);
    Log::Init("ini-bench.log", false);
    std::printf("%-10s %12s %12s %8s\n", "sections", "shell", "hash", "ratio");
    int status = 0;
    for (int sections : {25000, 50000, 100000}) {
        const std::string text = MakeText(sections);
        std::size_t a = 0, b = 0;
        const double shell = BestMs(3, [&] { a = ShellRead(text, sections); });
        const double hash = BestMs(3, [&] { b = HashRead(text, sections); });
        std::printf("%-10d %9.1f ms %9.1f ms %8.2f%s\n", sections, shell, hash, shell / hash,
                    a == b ? "" : "   (VALUES DIFFER)");
        std::fflush(stdout);
        if (a != b) status = 1;
    }
    Log::Done();
    return status;
}
