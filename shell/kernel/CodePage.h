// Code pages of text files: Windows-1251 and KOI8 texts are recognised by their letter frequencies,
// translated into code page 866 for editing and back into their own code page when saved.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/kernel/Programs.h"

namespace kemra {

// The memo's CodePage values.
enum : int { cpDos866 = 0, cpWin1251 = 1, cpKoi8 = 2 };

// Block 0 belongs to code page 0 and is never used; blocks 1 and 2 translate Windows-1251 and KOI8
// into 866, blocks 3 and 4 translate 866 back. Reading code page c uses block c, writing block c + 2.
extern uint8_t CodePageTables[5][256];

// Fills blocks 1 and 2 from the bytes of the two table files (a short table keeps zeros where
// nothing was given) and builds the inverses.
void SetCodePageTables(std::string_view win1251Kod, std::string_view koi8Kod);
// Reads win1251.kod and koi8.kod from the current folder; missing files leave zero tables.
void LoadCodePages();

// 0 (866), 1 (Windows-1251) or 2 (KOI8), from the first 7000 bytes at most.
int DetectCodePage(const uint8_t* buffer, std::size_t count);

// Translates Count bytes read from a file in CodePage into 866, in place.
void Memo_Recode(PCtl ctl, char* buffer, std::size_t count, int codePage);
// One 866 character as it is written to a file in CodePage.
uint8_t RecodeForSave(uint8_t ch, int codePage);

}  // namespace kemra
