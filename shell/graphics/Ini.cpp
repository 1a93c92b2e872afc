/*
 * Keeps settings files in memory as linked records of files, sections and keys, and writes them
 * back as text. Callers first select a file and a section; reads and writes then go to CurFile and
 * its CurSection. After loading, key values change through SetStr, which rewrites the whole file
 * when IniAutoSave is on, and a getter that misses its key stores the default the same way, so
 * even a read can write to disk. Damage met while loading is remembered until SaveIni has put the
 * old contents aside.
 */
#include "shell/graphics/Ini.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/graphics/Notices.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;

// Null until a file is selected and again after the current one is freed; the getters then return
// their defaults and SetStr does nothing.
TIniFile* CurFile = nullptr;
// Changes only what GetStr returns; the stored text, and so the saved file, keeps its own case.
bool IniUpCase = true;
const bool IniAutoSave = true;

namespace {

// Head of the list of loaded files, newest first. The list owns the records.
TIniFile* gFiles = nullptr;

// Files that were damaged (lines that could not be read, keys before any section, a file that could
// not be read at all) and are not yet written again: their text as it was on disk, or nothing when
// it could not be read. The first save keeps that text beside the file as NAME.bad, so rewriting a
// damaged file never loses what the user had in it.
std::map<const TIniFile*, std::optional<std::string>> gDamaged;

// Names are stored upper-cased, so "a.ini" finds "A.INI". They are compared as text: the same file
// reached by another path spelling counts as a different one.
TIniFile* Find(std::string_view fileName) {
    std::string up = UpperCase(fileName);
    for (TIniFile* f = gFiles; f; f = f->Next)
        if (PStr(f->Name) == up) return f;
    return nullptr;
}

TIniSection* NewSection(std::string_view name) {
    auto* s = new TIniSection;
    OthersHeap iniHeap;  // settings are the ini unit's, whichever program reads or writes them
    AssignPStr(name, s->Name);
    return s;
}

// The list and SectionIndex must change together: SetSection looks only in the index, while
// IniText walks only the list.
TIniSection* AppendSection(TIniFile* f, std::string_view name) {
    TIniSection* s = NewSection(name);
    if (f->LastSection) f->LastSection->Next = s;
    else f->FirstSection = s;
    f->LastSection = s;
    f->SectionIndex.emplace(PStr(s->Name), s);  // an earlier section of the same name stays the one found
    return s;
}

// Does not look for an existing key of that name. After a load with duplicates, FindRec returns
// the first, and the later ones are still written back.
void AppendKey(TIniSection* s, std::string_view name, std::string_view value) {
    auto* k = new TIniKey;
    OthersHeap iniHeap;
    AssignPStr(name, k->Name);
    AssignPStr(value, k->Value);
    if (s->LastKey) s->LastKey->Next = k;
    else s->FirstKey = k;
    s->LastKey = k;
}

void FreeText(PString& p) {
    OthersHeap iniHeap;
    if (p) FreePStr(p, "Ini - IntFreeFile");
    p = nullptr;
}

// Frees the record and everything under it, but neither unlinks it from gFiles nor clears CurFile;
// the callers do both.
void Release(TIniFile* f) {
    for (TIniSection* s = f->FirstSection; s;) {
        for (TIniKey* k = s->FirstKey; k;) {
            TIniKey* nk = k->Next;
            FreeText(k->Name);
            FreeText(k->Value);
            delete k;
            k = nk;
        }
        TIniSection* ns = s->Next;
        FreeText(s->Name);
        delete s;
        s = ns;
    }
    FreeText(f->Name);
    // The map is keyed by address, and a later record may be allocated at the same one; an entry
    // left behind would mark that file as damaged.
    gDamaged.erase(f);
    delete f;
}

// Parses text into the file record; false when some of it could not be read.
bool Parse(TIniFile* f, std::string_view text) {
    bool whole = true;
    // Relies on NewFileRecord having added the unnamed first section, which takes the keys that
    // stand before any header.
    TIniSection* cur = f->FirstSection;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // 255 is the most a PString can hold. The cut comes before the comment is removed, so an
        // overlong comment line also marks the file as damaged.
        if (line.size() > 255) {
            line.resize(255);
            whole = false;
        }
        // A semicolon starts a comment anywhere in the line, inside a value too. Comments are not
        // stored, so they are gone after the next save, and they do not count as damage.
        if (auto c = line.find(';'); c != std::string::npos) line.resize(c);
        Trim(line);
        if (line.empty()) continue;
        if (line[0] == '[') {
            std::string name;
            if (line.back() == ']' && line.size() >= 2) {
                name = line.substr(1, line.size() - 2);
            } else {
                LogError("Ini", "Load", "Ini file section header has no closing \"]\"");
                LogCont("Treating it as " + line + "]");
                name = line.substr(1);
                whole = false;
            }
            cur = AppendSection(f, name);
        } else if (auto eq = line.find('='); eq != std::string::npos) {
            // The first "=" divides the line, and blanks around it stay: "K = v" gives the name "K
            // " and the value " v", while "a=b=c" gives "a" and "b=c".
            AppendKey(cur, line.substr(0, eq), line.substr(eq + 1));
            if (cur == f->FirstSection) whole = false;  // never written back
        } else {
            LogError("Ini", "Load", "Ini line have no \"[\" nor \"=\": \"" + line + "\"");
            LogCont("Ignoring this line");
            whole = false;
        }
    }
    f->CurSection = f->FirstSection;
    return whole;
}

// Before a damaged file is written again, what it held is kept beside it; false when that failed
// (the file is then not written, so nothing is lost).
bool KeepDamaged(const TIniFile* f) {
    auto it = gDamaged.find(f);
    if (it == gDamaged.end()) return true;
    const std::string name = PStr(f->Name), bad = name + ".bad";
    platform::dos::EraseFile(bad);
    // With the text at hand a copy is written and the original stays in place until SaveIni
    // replaces it. A file that could not be read is moved aside itself, so its bytes survive
    // without being read.
    const bool kept =
        it->second ? platform::dos::WriteFileAtomic(bad, *it->second) : platform::dos::RenameFile(name, bad) == 0;
    if (!kept) {
        LogError("Ini", "SaveIni", "Cannot keep the damaged INI file as " + bad);
        LogCont("Not writing " + name + ", so that nothing of it is lost");
        return false;
    }
    LogSystem("Ini", "SaveIni", "Damaged INI file kept as: " + bad);
    // Forgetting the damage here keeps later saves from replacing the kept copy.
    gDamaged.erase(it);
    return true;
}

// Makes the record current and puts it in front of the list without checking for one of the same
// name; Load and SetFile call Find first.
TIniFile* NewFileRecord(std::string_view fileName) {
    auto* f = new TIniFile;
    {
        OthersHeap iniHeap;
        AssignPStr(UpperCase(fileName), f->Name);
    }
    // The unnamed section makes CurSection valid from the start. IniText leaves this first section
    // out.
    f->CurSection = AppendSection(f, "");
    f->Next = gFiles;
    gFiles = f;
    CurFile = f;
    return f;
}

void NotFoundLines(std::string_view proc, std::string_view key) {
    LogError("Ini", proc, "Key not found: " + std::string(key));
    if (CurFile)
        LogCont("Cur file = " + PStr(CurFile->Name) +
                ", cur section = " + (CurFile->CurSection ? PStr(CurFile->CurSection->Name) : std::string()));
}

void Blank(std::string& s) { Trim(s); }

}  // namespace

namespace Ini {

void LoadText(std::string_view fileName, std::string_view text) { Parse(NewFileRecord(fileName), text); }

void Load(std::string_view fileName) {
    LogSystem("Ini", "Load", "Loading INI file: " + std::string(fileName));
    if (!FileExists(fileName)) {
        LogError("Ini", "Load", "File not found, ignoring");
        LogCont("Ignoring load request");
        return;
    }
    // A loaded file is not read again: the copy in memory wins over whatever the disk holds now.
    if (Find(fileName)) {
        LogError("Ini", "Load", "File already loaded");
        LogCont("Selecting this file indtead");
        SetFile(fileName);
        return;
    }
    auto data = platform::dos::ReadFile(fileName);
    TIniFile* f = NewFileRecord(fileName);
    if (!data) {
        LogError("Ini", "Load", "Cannot read INI file: " + std::string(fileName));
        LogCont("Using the defaults; the file is kept as " + std::string(fileName) + ".bad when settings are saved");
        // An entry without text tells KeepDamaged to rename the file instead of writing a copy.
        gDamaged[f] = std::nullopt;
    } else if (!Parse(f, *data)) {
        LogError("Ini", "Load", "Damaged INI file: " + std::string(fileName));
        LogCont("Using the keys that could be read; the file is kept as " + std::string(fileName) +
                ".bad when settings are saved");
        gDamaged[f] = std::move(*data);
    }
}

}  // namespace Ini

void SetFile(std::string_view fileName) {
    LogSystem("Ini", "Select", "Selecting INI file: " + std::string(fileName));
    if (TIniFile* f = Find(fileName)) {
        CurFile = f;
        // Selecting a file goes back to its unnamed section, so a SetSection has to follow before
        // named keys can be reached.
        f->CurSection = f->FirstSection;
        return;
    }
    LogError("Log", "SetFile", "Requested file not found among loaded files");
    LogCont("Creating empty file");
    NewIniFile(fileName);
}

bool IniLoaded(std::string_view fileName) { return Find(fileName) != nullptr; }

void NewIniFile(std::string_view fileName) { NewFileRecord(fileName); }

void FreeFile(std::string_view fileName) {
    LogSystem("Ini", "FreeFile", "Freeing file: " + std::string(fileName));
    TIniFile* f = Find(fileName);
    if (!f) {
        LogError("Ini", "FreeFile", "File not found among loaded");
        return;
    }
    // Walks the links rather than the records, so the head and a middle record are unlinked by the
    // same assignment.
    for (TIniFile** p = &gFiles; *p; p = &(*p)->Next) {
        if (*p == f) {
            *p = f->Next;
            break;
        }
    }
    if (CurFile == f) CurFile = nullptr;
    Release(f);
}

void FreeAllIni() {
    while (gFiles) {
        TIniFile* f = gFiles;
        gFiles = f->Next;
        Release(f);
    }
    CurFile = nullptr;
}

// Section names are matched with their case, unlike file and key names. Selecting a missing
// section creates it and, with IniAutoSave, writes the file at once.
void SetSection(std::string_view name) {
    if (!CurFile) {
        LogError("Ini", "SetSection", "No Ini file loaded, ignoring");
        return;
    }
    if (auto found = CurFile->SectionIndex.find(std::string(name)); found != CurFile->SectionIndex.end()) {
        CurFile->CurSection = found->second;
        return;
    }
    LogError("Ini", "SetSection", "Section not found: " + std::string(name));
    LogCont("Creating empty section");
    CurFile->CurSection = AppendSection(CurFile, name);
    if (IniAutoSave) SaveIni();
}

void SetFileSection(std::string_view fileName, std::string_view section) {
    SetFile(fileName);
    SetSection(section);
}

// Searches only the current section. The record returned belongs to the file and is gone once that
// file is freed.
TIniKey* FindRec(std::string_view key) {
    if (!CurFile) {
        LogError("Ini", "FindRec", "No Ini file loaded, ignoring");
        return nullptr;
    }
    std::string up = UpperCase(key);
    for (TIniKey* k = CurFile->CurSection ? CurFile->CurSection->FirstKey : nullptr; k; k = k->Next)
        if (UpperCase(PStr(k->Name)) == up) return k;
    return nullptr;
}

std::string GetStr(std::string_view key, std::string_view def) {
    if (TIniKey* k = FindRec(key)) return IniUpCase ? UpperCase(PStr(k->Value)) : PStr(k->Value);
    NotFoundLines("GetStr", key);
    LogCont("Returning default string: " + std::string(def));
    SetStr(key, def);
    // The default comes back as given, even with IniUpCase on; the next read finds the stored key
    // and returns it upper-cased.
    return std::string(def);
}

int GetInt(std::string_view key, int def) {
    if (TIniKey* k = FindRec(key)) {
        int v;
        // A value that is present but not a 16-bit number yields the default and stays in the file
        // as it is; only a missing key has the default stored.
        if (ParseInt16(PStr(k->Value), v)) return v;
        LogError("Ini", "GetInt", "Key value is not valid integer: " + std::string(key) + "=" + PStr(k->Value));
        LogCont("Returning default value: " + IntToStr(def));
        return def;
    }
    NotFoundLines("GetInt", key);
    LogCont("Returning default value: " + IntToStr(def));
    SetInt(key, def);
    return def;
}

bool GetBool(std::string_view key, bool def) {
    if (TIniKey* k = FindRec(key)) {
        std::string v = UpperCase(PStr(k->Value));
        // A key that exists never falls back on def: "On" or an empty value is simply false.
        return v == "YES" || v == "TRUE" || v == "1";
    }
    NotFoundLines("GetBool", key);
    LogCont(def ? "Returning default value: True" : "Returning default value: False");
    SetBool(key, def);
    return def;
}

void SetStr(std::string_view key, std::string_view value) {
    if (!CurFile || !CurFile->CurSection) return;
    std::string up = UpperCase(key);
    TIniKey* found = nullptr;
    for (TIniKey* k = CurFile->CurSection->FirstKey; k; k = k->Next)
        if (UpperCase(PStr(k->Name)) == up) {
            found = k;
            break;
        }
    // A known key keeps its place and the spelling of its name, and only its value changes; a new
    // one goes to the end of the section.
    if (found) {
        OthersHeap iniHeap;
        ReassignPStr(value, found->Value);
    } else AppendKey(CurFile->CurSection, key, value);
    if (IniAutoSave) SaveIni();
}

void SetInt(std::string_view key, int n) { SetStr(key, IntToStr(n)); }
void SetBool(std::string_view key, bool b) { SetStr(key, b ? "True" : "False"); }

std::string IniText() {
    std::string out;
    if (!CurFile) return out;
    // Starts at the second section, skipping the unnamed one.
    for (TIniSection* s = CurFile->FirstSection ? CurFile->FirstSection->Next : nullptr; s; s = s->Next) {
        out += "[" + PStr(s->Name) + "]\r\n";
        for (TIniKey* k = s->FirstKey; k; k = k->Next) out += PStr(k->Name) + "=" + PStr(k->Value) + "\r\n";
        out += "\r\n";
    }
    return out;
}

void SaveIni() {
    // The damaged contents must be put aside before the write below replaces them; if that fails,
    // nothing is written.
    if (!CurFile || !KeepDamaged(CurFile)) return;
    // Written beside the old file and renamed over it, so a failed write never loses the settings.
    errno = 0;
    if (!platform::dos::WriteFileAtomic(PStr(CurFile->Name), IniText())) {
        // errno was cleared before the write, so a value here comes from this attempt and not from
        // an older failure.
        const std::string why = errno ? std::strerror(errno) : "";
        LogError("Ini", "SaveIni", "Cannot write INI file: " + PStr(CurFile->Name) + (why.empty() ? "" : ": " + why));
        LogCont("The file on disk is left as it was");
        // Said once on the screen: a drive that takes no writes keeps no setting.
        NoticeOnce("settings", "Налаштування не вдається зберегти: "_cp866.str() + PStr(CurFile->Name) +
                                   (why.empty() ? "" : " (" + why + ")"));
    }
}

// Tries each prefix that ends before a backslash: for "C:\A\B\x.ini" these are "C:", "C:\A" and
// "C:\A\B". The part after the last backslash is the file and is never made. A path without
// backslashes needs nothing and succeeds.
bool MakeFoldersFor(std::string_view File) {
    for (std::size_t bs = File.find('\\'); bs != std::string_view::npos; bs = File.find('\\', bs + 1)) {
        const std::string_view dir = File.substr(0, bs);
        // An empty prefix comes from a leading backslash, and a bare drive is no folder to make.
        if (dir.empty() || (dir.size() == 2 && dir[1] == ':') || DirExists(dir)) continue;
        if (platform::dos::MakeDir(dir) != 0) {
            LogError("Ini", "MakeFoldersFor", "Cannot make the folder " + std::string(dir));
            return false;
        }
    }
    return true;
}

void OpenProgIni(std::string_view File, std::string_view Section) {
    if (FileExists(File)) {
        Ini::Load(File);
    } else {
        // Has to come before SetSection, which saves the new section at once and needs the folders
        // by then. A failure is only logged, and the settings still work in memory.
        MakeFoldersFor(File);
        NewIniFile(File);
    }
    SetSection(Section);
}

void CloseProgIni(std::string_view File) {
    FreeFile(File);
    // FreeFile leaves no current file if File was the one in use. The unnamed section of kemra.ini
    // is current afterwards, so callers must select their section again.
    SetFile("kemra.ini");
}

}  // namespace kemra
