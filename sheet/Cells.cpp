/*
 * Holds the two shared grids and converts between cell positions and their text forms. An address
 * is split into letters and digits, which go on to col_from_letters and to_long; address_text and
 * col_letters lead back from indexes to text. The split parts are handed over in two globals, so
 * they have to be read before the next successful split. Column lookups also depend on the current
 * width of grid.
 */
#include "sheet/Cells.h"

#include <cctype>
#include <climits>
#include <cstdio>

CellGrid grid(1, 1);
CellGrid clip_grid(1, 1);
std::string address_letters;
std::string address_digits;

void Cells::reset() {
    // The text is moved aside first, since assigning a fresh cell overwrites every member.
    std::string keep = std::move(text);
    *this = Cells{};
    text = std::move(keep);
}

// The index order must stay the same as in set_byte, or settings read by one and written by the
// other would change places. An index outside 0 .. 7 reads as 0 and is ignored on writing.
uint8_t Cells::byte(int i) const {
    switch (i) {
        case 0: return align;
        case 1: return font;
        case 2: return size;
        case 3: return text_colour;
        case 4: return flagsA;
        case 5: return flagsB;
        case 6: return background;
        case 7: return precision;
        default: return 0;
    }
}

void Cells::set_byte(int i, uint8_t v) {
    switch (i) {
        case 0: align = v; break;
        case 1: font = v; break;
        case 2: size = v; break;
        case 3: text_colour = v; break;
        case 4: flagsA = v; break;
        case 5: flagsB = v; break;
        case 6: background = v; break;
        case 7: precision = v; break;
        default: break;
    }
}

std::string col_letters(long index, char base) {
    std::string s;
    if (index < 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%ld", index);
        return buf;
    }
    if (index < 26) {
        s += char(base + index);
    } else if (index < 702) {
        // Two-letter names start at 26, hence the -1: 27 gives 27 / 26 - 1 = 0 and 27 % 26 = 1, so
        // "AB".
        s += char(base + index / 26 - 1);
        s += char(base + index % 26);
    } else if (index <= 18277) {
        // 702 names have one or two letters. Index 1378 leaves n = 676, which splits into 1, 0, 0:
        // "BAA".
        long n = index - 702;
        s += char(base + n / 676);
        s += char(base + (n / 26) % 26);
        s += char(base + n % 26);
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%ld", index);
        s = buf;
    }
    return s;
}

int col_from_letters(std::string_view letters) {
    auto v = [&](std::size_t i) { return std::toupper((unsigned char)letters[i]) - 'A'; };
    long r = 0;
    switch (letters.size()) {
        case 1: r = v(0); break;
        case 2: r = 26L * v(0) + v(1) + 26; break;
        case 3: r = 676L * v(0) + 26L * v(1) + v(2) + 702; break;
        default: r = 0; break;
    }
    if (r < 0) r = 0;
    // The upper limit is one past the last index, so a column beyond the grid stays distinct from
    // the last one until grid.at clamps it.
    if (r > grid.columns()) r = grid.columns();
    return int(r);
}

int split_address(std::string_view t) {
    // The empty test must come first, as front() and back() need a character.
    if (t.empty() || !std::isalpha((unsigned char)t.front()) || !std::isdigit((unsigned char)t.back())) return 0;
    for (char c : t)
        if (!std::isalnum((unsigned char)c)) return 0;
    std::size_t n = 0;
    while (n < t.size() && std::isalpha((unsigned char)t[n])) ++n;
    // Reached only after the checks, so a refused text leaves both globals alone.
    address_letters.assign(t.substr(0, n));
    address_digits.assign(t.substr(n));
    return int(t.size());
}

int is_address(std::string_view t) { return split_address(t); }

long to_long(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && std::isspace((unsigned char)t[i])) ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    long v = 0;
    for (; i < t.size() && std::isdigit((unsigned char)t[i]); ++i) {
        int d = t[i] - '0';
        // Tests before multiplying, because signed overflow is undefined. The value stops at
        // LONG_MAX, which can also be negated.
        if (v > (LONG_MAX - d) / 10) {
            v = LONG_MAX;
            break;
        }
        v = v * 10 + d;
    }
    return neg ? -v : v;
}

int to_int(std::string_view t) {
    long v = to_long(t);
    if (v > INT_MAX) return INT_MAX;
    // The lower limit is -INT_MAX, so INT_MIN is not returned.
    if (v < -INT_MAX) return -INT_MAX;
    return int(v);
}

std::string address_text(long row, long col) { return col_letters(col, 'a') + std::to_string(row + 1); }
