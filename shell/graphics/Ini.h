// Settings files of sections and key lines, held in memory. A missing key is added with its default
// and the file is rewritten at once, so a fresh installation gains every key the first time it is read.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "shell/graphics/Helpers.h"

namespace kemra {

struct TIniKey {
    PString Name = nullptr;
    PString Value = nullptr;
    TIniKey* Next = nullptr;
};

struct TIniSection {
    PString Name = nullptr;
    TIniKey* FirstKey = nullptr;
    TIniKey* LastKey = nullptr;
    TIniSection* Next = nullptr;
};

struct TIniFile {
    PString Name = nullptr;
    TIniSection* FirstSection = nullptr;
    TIniSection* CurSection = nullptr;
    TIniFile* Next = nullptr;
    // The list's end and the first section of each name, so that reading or adding a section does not walk the
    // whole list (a file may hold many thousands).
    TIniSection* LastSection = nullptr;
    std::unordered_map<std::string, TIniSection*> SectionIndex;
};

extern TIniFile* CurFile;
extern bool IniUpCase;
extern const bool IniAutoSave;

namespace Ini {
void Load(std::string_view fileName);
// Parses ini text into a new current file record named fileName (what Load does after reading).
void LoadText(std::string_view fileName, std::string_view text);
}  // namespace Ini

void SetFile(std::string_view fileName);
// True when the file is held in memory already (loaded or made by someone).
bool IniLoaded(std::string_view fileName);
void NewIniFile(std::string_view fileName);
void FreeFile(std::string_view fileName);
void FreeAllIni();
void SetSection(std::string_view name);
void SetFileSection(std::string_view fileName, std::string_view section);
TIniKey* FindRec(std::string_view key);
std::string GetStr(std::string_view key, std::string_view def);
int GetInt(std::string_view key, int def);
bool GetBool(std::string_view key, bool def);
void SetStr(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int n);
void SetBool(std::string_view key, bool b);
// Rewrites the current file (a temporary file renamed over it); a failed write is logged.
void SaveIni();
// The text SaveIni writes for the current file.
std::string IniText();

// A program's own settings file: File is loaded, or, when it is missing, started empty with the folders
// on its way made so that SaveIni keeps it; Section is selected. CloseProgIni frees it and selects
// kemra.ini again.
void OpenProgIni(std::string_view File, std::string_view Section);
void CloseProgIni(std::string_view File);
// Makes the missing folders on the way to File (a path from the current folder); false when one
// cannot be made.
bool MakeFoldersFor(std::string_view File);

}  // namespace kemra
