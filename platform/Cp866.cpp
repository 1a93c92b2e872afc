/*
 * Converts whole texts between UTF-8 and code page 866 at run time, using the header's table and
 * decoder.
 */
#include "platform/Cp866.h"

namespace platform {

std::string Utf8ToCp866(std::string_view utf8, char missing) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // DecodeUtf8 moves i on. Malformed input yields U+FFFD, which the table lacks, so it
        // becomes the missing character.
        int b = Cp866FromUnicode(DecodeUtf8(utf8, i));
        out.push_back(b < 0 ? missing : static_cast<char>(b));
    }
    return out;
}

std::string Cp866ToUtf8(std::string_view cp866) {
    std::string out;
    for (unsigned char b : cp866) {
        char32_t c = UnicodeFromCp866(b);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes suffice, as the table holds char16_t values: U+2500 becomes E2 94 80.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace platform
