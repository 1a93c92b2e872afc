// The 8-character key of the program's maps (formula results, constants, functions, formats, inserts):
// at most the first 8 characters of a text, so names that agree in those share one entry.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

struct CellKey {
    std::array<char, 8> k{};

    CellKey() = default;
    CellKey(std::string_view text) {
        for (std::size_t i = 0; i < k.size() && i < text.size(); ++i) {
            if (text[i] == '\0') break;
            k[i] = text[i];
        }
    }
    CellKey(const char* text) : CellKey(std::string_view(text ? text : "")) {}
    CellKey(const std::string& text) : CellKey(std::string_view(text)) {}

    std::string text() const {
        std::size_t n = 0;
        while (n < k.size() && k[n] != '\0') ++n;
        return std::string(k.data(), n);
    }
    // The 8 bytes read as one little-endian signed 64-bit number: this order is the order of the inserts
    // and formats in sheet texts ("b1" sorts before "a2"), and files written by other builds rely on it.
    std::int64_t number() const {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(k[std::size_t(i)]);
        return static_cast<std::int64_t>(v);
    }
    std::strong_ordering operator<=>(const CellKey& o) const { return number() <=> o.number(); }
    bool operator==(const CellKey& o) const { return k == o.k; }
};
