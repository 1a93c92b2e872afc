// Code page 866, the DOS Cyrillic code page the shell keeps its texts in.
// Sources are UTF-8; "Текст"_cp866 turns a literal into code page 866 bytes at compile time,
// so no text is ever typed as byte escapes. A character that code page 866 lacks stops the build.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode of code page 866 bytes 128..255.
inline constexpr std::array<char16_t, 128> kCp866High = {
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■', u'\u00A0',
};

// Code page 866 byte of a Unicode code point; -1 when the code page has none.
constexpr int Cp866FromUnicode(char32_t c) {
    if (c < 128) return static_cast<int>(c);
    for (std::size_t i = 0; i < kCp866High.size(); ++i)
        if (kCp866High[i] == c) return static_cast<int>(128 + i);
    return -1;
}

constexpr char32_t UnicodeFromCp866(unsigned char b) { return b < 128 ? char32_t(b) : char32_t(kCp866High[b - 128]); }

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed input yields U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        unsigned char d = static_cast<unsigned char>(s[i++]);
        if ((d & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (d & 0x3F);
    }
    return cp;
}

// Run-time conversions, for texts that come from outside (host file names, test output).
std::string Utf8ToCp866(std::string_view utf8, char missing = '?');
std::string Cp866ToUtf8(std::string_view cp866);

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <std::size_t N>
struct Cp866Text {
    std::array<char, N> bytes{};
    std::size_t length = 0;
    constexpr std::string_view view() const { return {bytes.data(), length}; }
    constexpr operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
};

void Cp866Unmapped();  // never defined: reached only for a character the code page lacks

template <Utf8Literal S>
consteval auto ToCp866() {
    constexpr std::size_t n = sizeof(S.text);
    Cp866Text<n> out;
    std::string_view in(S.text, n - 1);
    std::size_t i = 0;
    while (i < in.size()) {
        int b = Cp866FromUnicode(DecodeUtf8(in, i));
        if (b < 0) Cp866Unmapped();
        out.bytes[out.length++] = static_cast<char>(b);
    }
    return out;
}

namespace literals {
template <Utf8Literal S>
consteval auto operator""_cp866() {
    return ToCp866<S>();
}
}  // namespace literals

}  // namespace platform
