// The 8-character key of the program's maps (formula results, constants, functions, formats, inserts):
// at most the first 8 characters of a text, so names that agree in those share one entry.
#pragma once

#include <array>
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
    auto operator<=>(const CellKey&) const = default;
};
