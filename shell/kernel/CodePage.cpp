/*
 * Translates text between code page 866 and two other code pages through 256-byte lookup blocks,
 * and guesses which of the three a text is written in. LoadCodePages passes the table files to
 * SetCodePageTables, which fills the two reading blocks and derives the two writing blocks from
 * them. Detection and recoding read these shared blocks, so they must be filled first: a zero
 * block turns every byte into 0.
 */
#include "shell/kernel/CodePage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Cp866.h"
#include "platform/DosFs.h"

namespace kemra {

using namespace platform::literals;

uint8_t CodePageTables[5][256] = {};

namespace {

// The most frequent letters of Ukrainian and Russian text.
constexpr auto kReferenceLetters = "оеаин"_cp866;

void Fill(uint8_t* block, std::string_view bytes) {
    std::memset(block, 0, 256);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    // Bytes past 256 are ignored.
    if (!bytes.empty()) std::memcpy(block, bytes.data(), std::min<std::size_t>(bytes.size(), 256));
}

void Invert(const uint8_t* from, uint8_t* to) {
    std::memset(to, 0, 256);
    for (int i = 0; i < 256; ++i) to[from[i]] = uint8_t(i);  // the larger index wins
}

}  // namespace

void SetCodePageTables(std::string_view win1251Kod, std::string_view koi8Kod) {
    Fill(CodePageTables[cpWin1251], win1251Kod);
    Fill(CodePageTables[cpKoi8], koi8Kod);
    Invert(CodePageTables[cpWin1251], CodePageTables[cpWin1251 + 2]);
    Invert(CodePageTables[cpKoi8], CodePageTables[cpKoi8 + 2]);
}

void LoadCodePages() {
    const std::optional<std::string> win = platform::dos::ReadFile("win1251.kod");
    const std::optional<std::string> koi = platform::dos::ReadFile("koi8.kod");
    SetCodePageTables(win ? std::string_view(*win) : std::string_view(),
                      koi ? std::string_view(*koi) : std::string_view());
}

int DetectCodePage(const uint8_t* buffer, std::size_t count) {
    struct Entry {
        uint8_t ch;
        uint32_t count;
    };
    Entry table[3][256];
    for (auto& t : table)
        for (int i = 0; i < 256; ++i) t[i] = {uint8_t(i), 0};
    const std::size_t n = buffer ? std::min<std::size_t>(count, 7000) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t b = buffer[i];
        ++table[0][b].count;
        // Counts the byte as the 866 character it would stand for if the text were Windows-1251.
        ++table[1][CodePageTables[cpWin1251][b]].count;
        ++table[2][CodePageTables[cpKoi8][b]].count;
    }
    uint32_t score[3] = {0, 0, 0};
    for (int t = 0; t < 3; ++t) {
        Entry* e = table[t];
        for (int i = 0; i < 255; ++i)
            for (int k = i + 1; k < 256; ++k)
                if (e[i].count < e[k].count) std::swap(e[i], e[k]);
        for (char letter : std::string_view(kReferenceLetters)) {
            // A letter ranked at position 0 adds 255, at position 3 adds 252. The search stops
            // before the last position, so a letter there keeps 255 and adds 0.
            int p = 255;
            for (int i = 0; i < 255; ++i)
                if (e[i].ch == uint8_t(letter)) {
                    p = i;
                    break;
                }
            score[t] += uint32_t(255 - p);
        }
    }
    // Code page 866 must beat both others outright; a tie between the other two goes to KOI8.
    if (score[0] > score[1] && score[0] > score[2]) return cpDos866;
    return score[1] > score[2] ? cpWin1251 : cpKoi8;
}

void Memo_Recode(PCtl, char* buffer, std::size_t count, int codePage) {
    if (codePage != cpWin1251 && codePage != cpKoi8) return;  // code page 0 is never translated
    const uint8_t* block = CodePageTables[codePage];
    // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
    for (std::size_t i = 0; i < count; ++i) buffer[i] = char(block[uint8_t(buffer[i])]);
}

uint8_t RecodeForSave(uint8_t ch, int codePage) {
    if (codePage != cpWin1251 && codePage != cpKoi8) return ch;
    return CodePageTables[codePage + 2][ch];
}

}  // namespace kemra
