// kbdgen SOURCE.txt OUT.kbd: a keyboard layout file from its text source (lines "KEY LETTER";
// other lines starting with "#" are comments). The file holds 96 bytes,
// byte i being the code page 866 character typed by the key whose US character is 32 + i.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Cp866.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kbdgen SOURCE.txt OUT.kbd\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kbdgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string table(96, ' ');
    for (int i = 0; i < 96; ++i) table[std::size_t(i)] = char(32 + i);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const unsigned char key = static_cast<unsigned char>(line[0]);
        const std::string typed = platform::Utf8ToCp866(line.size() > 2 ? line.substr(2) : std::string(), '\0');
        const bool mapping = line.size() >= 3 && line[1] == ' ' && typed.size() == 1;
        // "#" is a key too: a line starting with it is a comment unless it maps that key.
        if (!mapping && line[0] == '#') continue;
        if (line.size() < 3 || line[1] != ' ' || key < 32 || key > 127 || typed.size() != 1 || typed[0] == '\0') {
            std::fprintf(stderr, "kbdgen: %s:%d: expected a key, a blank and one letter of code page 866\n", argv[1],
                         no);
            return 1;
        }
        table[key - 32] = typed[0];
    }
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << table;
        if (!out) {
            std::fprintf(stderr, "kbdgen: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "kbdgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
