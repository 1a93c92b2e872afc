// Writes win1251.kod and koi8.kod into the given folder: for every byte of Windows-1251 and of KOI8-U
// the code page 866 byte of the same character, or 0 where 866 has no such character.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// The character of one byte in one code page, converted into another; -1 when it has none there.
int Convert(const char* from, const char* to, unsigned char byte) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return -2;
    char in[1] = {char(byte)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1) || op - out != 1) return -1;
    return static_cast<unsigned char>(out[0]);
}

bool Write(const std::string& dir, const char* name, const char* charset) {
    std::string table(256, '\0');
    for (int i = 0; i < 256; ++i) {
        const int c = Convert(charset, "CP866", static_cast<unsigned char>(i));
        if (c == -2) {
            std::fprintf(stderr, "kodgen: the C library has no %s or CP866 converter\n", charset);
            return false;
        }
        table[i] = c < 0 ? '\0' : char(c);
    }
    const std::string path = dir + "/" + name, tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::perror(tmp.c_str());
        return false;
    }
    const bool ok = std::fwrite(table.data(), 1, 256, f) == 256;
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kodgen FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    return Write(dir, "win1251.kod", "CP1251") && Write(dir, "koi8.kod", "KOI8-U") ? 0 : 1;
}
