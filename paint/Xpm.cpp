// XPM: the program's own text format for icons and drawings, C source with one string per colour and row.
#include "paint/CCodeLexer.h"
#include "paint/ImageFormat.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace paint {

namespace {

// The position in this list is the offset from kKeyword: read_xpm expects 0 for "static" and 1 for
// "char", so the order matters.
const char* const kXpmKeywords[] = {"static", "char", nullptr};

// The fields " %d %d %d %d %d %d %c" would find; values too large for an int saturate.
int scan_header(const char* s, long long* numbers) {
    int found = 0;
    const char* p = s;
    for (; found < 6; ++found) {
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
        const char* q = p;
        bool negative = false;
        if (*q == '+' || *q == '-') negative = *q++ == '-';
        if (*q < '0' || *q > '9') return found;
        long long value = 0;
        while (*q >= '0' && *q <= '9') {
            // Digits stop counting once the value reaches 2^40. It therefore stays far inside a
            // long long, yet well above every limit read_xpm checks, so an oversized number is
            // still refused.
            if (value < (1LL << 40)) value = value * 10 + (*q - '0');
            ++q;
        }
        numbers[found] = negative ? -value : value;
        p = q;
    }
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    // Text after six numbers counts as a seventh field, which read_xpm rejects. After four
    // numbers, trailing words merely end the scan and the result stays 4.
    return *p ? 7 : 6;
}

// Packs a code of one to four characters, first character highest: "ab" gives 97 * 256 + 98 =
// 24930. Four bytes fill the key exactly, so codes of equal length cannot collide. The unsigned
// cast keeps characters above 127 from turning negative.
uint32_t pack_key(const char* s, int cpp) {
    uint32_t key = 0;
    for (int i = 0; i < cpp; ++i) key = key * 256 + static_cast<unsigned char>(s[i]);
    return key;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#%2x%2x%2x%2x%2x%2x": how many two-digit fields were read.
int scan_hex_fields(const char* p, int* fields) {
    if (*p != '#') return 0;
    ++p;
    int found = 0;
    while (found < 6) {
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
        int d1 = hex_digit(*p);
        if (d1 < 0) break;
        int value = d1;
        ++p;
        // A second digit is optional: a digit standing alone is a field with its own value.
        int d2 = hex_digit(*p);
        if (d2 >= 0) {
            value = value * 16 + d2;
            ++p;
        }
        fields[found++] = value;
    }
    return found;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Reads the declaration, the header string, the colour lines and then the rows, each through the
// lexer's current token. Returns null on failure. Problems found here are reported on the stream
// directly, while those the lexer throws are caught at the end and raised on the stream as a copy.
Image* read_xpm(InputStream* stream) {
    CCodeLexer lexer(stream, kXpmKeywords, false);
    lexer.set_handler(throw_error);
    lexer.skip_carriage_returns(true);
    Image* image = nullptr;
    try {
        lexer.expect(CCodeLexer::kKeyword + 0);
        // "static const char *", as ImageMagick and most tools write it.
        if (lexer.token() == CCodeLexer::kIdentifier && std::strcmp(lexer.text(), "const") == 0) lexer.next();
        lexer.expect(CCodeLexer::kKeyword + 1);
        lexer.expect('*');
        while (lexer.token() == CCodeLexer::kIdentifier || (lexer.token() < 256 && lexer.token() != '[')) lexer.next();
        lexer.expect('[');
        lexer.expect(']');
        lexer.expect('=');
        lexer.expect('{');
        // expect moves on once its token matches, so it is called only on a mismatch, to report
        // it. A matching string must remain current for text().
        if (lexer.token() != CCodeLexer::kString) lexer.expect(CCodeLexer::kString);
        std::string header = lexer.text();
        long long n[6] = {0, 0, 0, 0, 0, 0};
        int fields = scan_header(header.c_str(), n);
        // Four numbers are the size, the colour count and the characters per code; two more are
        // accepted but not used.
        if (fields != 4 && fields != 6) {
            stream->error("decoding XPM", "bad header string");
            return nullptr;
        }
        const long long width = n[0], height = n[1], colours = n[2], cpp = n[3];
        // At most four characters per code keeps pack_key within 32 bits, and the size limits keep
        // width * height * cpp far from overflowing 64 bits.
        if (width < 0 || width > 65535 || height < 0 || height > 65535 || colours < 1 || colours > 0x2000000 ||
            cpp < 1 || cpp > 4) {
            stream->error("decoding XPM", "invalid value in header");
            return nullptr;
        }
        // Every colour line takes at least 7 bytes and every row cpp × width: a header that promises more than the
        // file holds is refused before anything is allocated for it.
        int64_t left = stream->remaining();
        // A negative remaining count skips this test. The 64 bytes are leeway: a 100 by 100 image
        // with one character per pixel needs at least 9936 bytes left.
        if (left >= 0 && (colours * 7 > left + 64 || width * height * cpp > left + 64)) {
            stream->error("decoding XPM", "invalid value in header");
            return nullptr;
        }
        lexer.next();
        // The first line of a repeated code wins, as in a probed table.
        std::unordered_map<uint32_t, Pixel> table;
        // The cap keeps a huge colour count in the header from reserving a huge table up front;
        // beyond it the table grows as lines are really read.
        table.reserve(static_cast<size_t>(std::min<long long>(colours, 1 << 20)));
        for (long long i = 0; i < colours; ++i) {
            lexer.expect(',');
            if (lexer.token() != CCodeLexer::kString) lexer.expect(CCodeLexer::kString);
            std::string line = lexer.text();
            const char* s = line.c_str();
            // Four characters are the least accepted, so even the longest code lies wholly inside
            // the string.
            if (std::strlen(s) <= 3) {
                stream->error("decoding XPM color", "color identity too short");
                return nullptr;
            }
            if (std::strlen(s) < static_cast<size_t>(cpp)) {
                stream->error("decoding XPM color", "color is not of type 'c'");
                return nullptr;
            }
            uint32_t key = pack_key(s, static_cast<int>(cpp));
            const char* p = s + cpp;
            while (is_blank(*p)) ++p;
            // At the end of the string type becomes 0 and p stays on the terminator, so the later
            // scans cannot run past it.
            char type = *p ? *p++ : 0;
            while (is_blank(*p)) ++p;
            // Skips symbolic names: in "a s body c #FF0000" the type is first 's', "body" is
            // passed over, and the next type is 'c'. Any other type ahead of 'c' is refused below.
            while (type == 's') {
                while (*p && !is_blank(*p)) ++p;
                while (is_blank(*p)) ++p;
                type = *p ? *p++ : 0;
                while (is_blank(*p)) ++p;
            }
            if (type != 'c') {
                stream->error("decoding XPM color", "color is not of type 'c'");
                return nullptr;
            }
            Pixel pixel;
            if (std::strncmp(p, "None", 4) == 0 || std::strncmp(p, "none", 4) == 0) {
                // The top byte 0xFF is what write_xpm takes for transparent, so such pixels are
                // written as None again.
                pixel = 0xFFFF00FF;
            } else {
                int f[6] = {0, 0, 0, 0, 0, 0};
                // Up to three fields are one byte per channel. More mean two per channel, of which
                // the first, the high byte, is kept: "#FFFF80800000" uses fields 0, 2 and 4 and
                // gives 255, 128, 0, with red in the pixel's lowest byte.
                int got = scan_hex_fields(p, f);
                if (got == 0) {
                    stream->error("decoding XPM color", "bad format for %s", s);
                    return nullptr;
                }
                // Fields the text leaves out count as 0.
                if (got <= 3) pixel = Pixel(f[0]) | Pixel(f[1]) << 8 | Pixel(f[2]) << 16;
                else pixel = Pixel(f[0]) | Pixel(f[2]) << 8 | Pixel(f[4]) << 16;
            }
            // Code 0 marks an empty slot of the table: such a colour is never found.
            if (key != 0) table.emplace(key, pixel);
            lexer.next();
        }
        // Created only after the whole colour table was read, so the error returns above have no
        // image to delete.
        image = create_image_or_error(*stream, width, height);
        if (!image) return nullptr;
        for (int y = 0; y < height; ++y) {
            lexer.expect(',');
            if (lexer.token() != CCodeLexer::kString) lexer.expect(CCodeLexer::kString);
            // The row is decoded from the lexer's own text without a copy, so the lexer must not
            // advance until the row is finished. Characters beyond cpp * width are ignored.
            const char* s = lexer.text();
            if (static_cast<long long>(std::strlen(s)) < cpp * width) {
                stream->error("decoding XPM data", "not enough data for line y=%d", y);
                delete image;
                return nullptr;
            }
            Pixel* row = image->pixel(0, y);
            for (int x = 0; x < width; ++x) {
                auto hit = table.find(pack_key(s + x * cpp, static_cast<int>(cpp)));
                if (hit == table.end()) {
                    stream->error("decoding XPM data", "unhashed color found at (%d,%d)", x, y);
                    delete image;
                    return nullptr;
                }
                row[x] = hit->second;
            }
            // The lexer reads on only when another row follows: what comes after the last one is not looked at.
            if (y + 1 < height) lexer.next();
        }
        return image;
    } catch (StreamError* error) {
        // Declared outside the try so that a partly filled image can be freed here; it is still
        // null if the error came earlier.
        delete image;
        stream->raise(error->clone());
        return nullptr;
    }
}

namespace {

// Writes index in base 93, lowest digit first, with the characters 32 to 124. Digit 2 would be a
// quote and digit 60 a backslash, which C strings must escape, so they become '~' and '}', both
// outside that range and thus unique. Index 95 with two characters gives digits 2 and 1, hence
// "~!".
std::string pixel_code(long index, int cpp) {
    std::string code;
    for (int i = 0; i < cpp; ++i) {
        int d = static_cast<int>(index % 93);
        index /= 93;
        char c = static_cast<char>(32 + d);
        if (d == 2) c = '~';
        if (d == 60) c = '}';
        code += c;
    }
    return code;
}

}  // namespace

// Numbers the colours in order of first appearance while storing one index per pixel, then writes
// the header, the colour lines and the rows from those indexes. The colour count has to be known
// first, because it decides the code length printed in the header.
void write_xpm(OutputStream* stream, Image* image) {
    const int W = image->width(), H = image->height();
    std::unordered_map<Pixel, long> index_of;
    // Entry 0 is reserved for None and is not in index_of, so opaque black gets an index of its
    // own.
    std::vector<Pixel> colours{0};
    std::vector<uint32_t> indexes(static_cast<size_t>(W) * static_cast<size_t>(H));
    for (int y = 0; y < H; ++y) {
        const Pixel* row = image->pixel(0, y);
        for (int x = 0; x < W; ++x) {
            long n = 0;
            if ((row[x] >> 24) < 128) {
                Pixel c = row[x] & 0xFFFFFF;
                // The new index is the current size of colours, which keeps map and list in step;
                // for a known colour emplace changes nothing and returns the existing entry.
                auto [it, fresh] = index_of.emplace(c, static_cast<long>(colours.size()));
                if (fresh) colours.push_back(c);
                n = it->second;
            }
            indexes[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(n);
        }
    }
    const long N = static_cast<long>(colours.size());
    int cpp = 1;
    // 93 entries still fit one character, 94 need two. With 24-bit colours plus None there are at
    // most 16,777,217 entries, fewer than 93^4, so four characters suffice.
    for (long reach = 93; reach < N; reach *= 93) ++cpp;
    if (cpp > 4) {
        errno = EOVERFLOW;
        stream->sys_error("file:internal error:cpp>4 is not possible");
        return;
    }
    // The variable is named after the last part of the path with other characters replaced:
    // "icons/my-icon.xpm" becomes my_icon_xpm.
    std::string name = stream->name();
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) c = '_';
    if (name.empty()) name = "image";
    stream->printf("/* XPM */\nstatic char* %s[]={\n\"%d %d %ld %d\",\n", name.c_str(), W, H, N, cpp);
    stream->printf("\"%s c None\",\n", pixel_code(0, cpp).c_str());
    for (long n = 1; n < N && !stream->has_error(); ++n) {
        Pixel c = colours[static_cast<size_t>(n)];
        // The lowest byte, red, goes first, matching the order read_xpm expects: 0x0080FF is
        // written as #ff8000.
        stream->printf("\"%s c #%2.2x%2.2x%2.2x\",\n", pixel_code(n, cpp).c_str(), c & 255, (c >> 8) & 255,
                       (c >> 16) & 255);
    }
    // Each code is built once here, so that the rows only append ready strings.
    std::vector<std::string> codes(static_cast<size_t>(N));
    for (long n = 0; n < N; ++n) codes[static_cast<size_t>(n)] = pixel_code(n, cpp);
    std::string line;
    for (int y = 0; y < H && !stream->has_error(); ++y) {
        line.assign(1, '"');
        for (int x = 0; x < W; ++x)
            line += codes[static_cast<size_t>(
                indexes[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)])];
        line += y + 1 < H ? "\",\n" : "\"};\n";
        stream->write_exact(line.data(), line.size());
    }
}

}  // namespace paint
