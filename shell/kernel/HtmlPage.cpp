/*
 * Turns the text of an HTML file into two linked lists: source lines of at most 255 characters,
 * and chunks, each a tag with its attributes or a run of text. LoadHTMLText fills the first list,
 * BreakToChunks walks it with the cursor gLine and gCol and fills the second, and HtmlLoadPage
 * does both for a file. Blanks around a text are not stored but kept as flags, and PendingBlank
 * carries a blank across tags to the next text. A record that gets no memory is left out and the
 * work goes on.
 */
#include "shell/kernel/HtmlPage.h"

#include <algorithm>
#include <optional>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/HtmlLayout.h"

namespace kemra {

THtmlLine* HtmlSrcHead = nullptr;
THtmlLine* HtmlSrcTail = nullptr;
THtmlChunk* HtmlChunkHead = nullptr;
THtmlChunk* HtmlChunkTail = nullptr;
bool PendingBlank = false;

// A longer name is cut to the size of Ch. Len tells how much of Ch is valid, as no end mark is
// written.
void THtmlName::Set(std::string_view s) {
    Len = uint8_t(std::min<std::size_t>(s.size(), sizeof(Ch)));
    std::copy_n(s.data(), Len, Ch);
}

namespace {

constexpr std::size_t kChunkMax = 255;  // a text chunk, like every heap string
constexpr std::size_t kLineMax = 255;
constexpr std::size_t kLineBreakAt = 200;  // a blank after this many characters ends the line
constexpr std::size_t kLogTextMax = 255;

// Character 255 counts as a blank too; the cast is needed because a signed char would hold it as
// -1.
bool IsBlank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 255; }

// Texts from a broken page can be as long as the file; the log keeps a line's worth of them.
std::string ForLog(std::string_view s) { return std::string(s.substr(0, kLogTextMax)); }

void AddLine(const std::string& text) {
    THtmlLine* l = NewHtmlRec<THtmlLine>();
    if (!l) {
        LogError("HTML", "LoadHTML", "Not enough memory for the page's lines");
        return;
    }
    std::string t = text;
    Trim(t);
    AssignPStr(t, l->Text);
    // A record whose Text is still null is given back before it is linked.
    if (!l->Text) {
        FreeHtmlRec(l);
        return;
    }
    if (HtmlSrcTail) HtmlSrcTail->Next = l;
    else HtmlSrcHead = l;
    HtmlSrcTail = l;
}

// ---- Reading chunks from the source lines ---------------------------------------------------------

THtmlLine* gLine = nullptr;  // current line; nullptr at the end of the input
std::size_t gCol = 0;        // 0-based column in it
bool gCutAtLineEnd = false;  // the text chunk just read stopped at a line end, which is a blank
bool gTagStored = false;     // the tag whose attributes are being read has a chunk

std::string LineText(const THtmlLine* l) { return PStr(l->Text); }
bool LineEmpty(const THtmlLine* l) { return !l->Text || l->Text[0] == 0; }

std::string Rest() {
    std::string s = LineText(gLine);
    return gCol < s.size() ? s.substr(gCol) : std::string();
}

void NextLine() {
    gLine = gLine->Next;
    gCol = 0;
}

// The next non-empty line after L, or nullptr.
THtmlLine* NextFilled(THtmlLine* l) {
    l = l->Next;
    while (l && LineEmpty(l)) l = l->Next;
    return l;
}

// One chunk from the current position; empty at the end of the input.
std::string GetChunk() {
    while (gLine && Rest().empty()) NextLine();
    if (!gLine) return {};
    std::string s = Rest();
    if (s[0] == '<') {
        std::size_t lineStart = 0;  // where the current line's part begins in S
        std::size_t colBase = gCol;
        std::size_t p = s.find('>');
        while (p == std::string::npos) {
            THtmlLine* n = NextFilled(gLine);
            if (!n) {  // the tag runs to the end of the file
                gLine = nullptr;
                return s;
            }
            gLine = n;
            gCol = 0;
            colBase = 0;
            lineStart = s.size() + 1;
            s += ' ';
            s += LineText(n);
            p = s.find('>', lineStart);
        }
        // Turns the place of the closing bracket in S into a column of the current line. If a tag
        // has 2 characters on one line and 7 on the next, the joined text has 10, lineStart is 3
        // and p is 9, so gCol becomes 0 + 10 - 3 = 7, the end of the second line.
        gCol = colBase + (p + 1 - lineStart);
        if (gCol >= PStr(gLine->Text).size()) {
            NextLine();
            PendingBlank = true;
        }
        return s.substr(0, p + 1);
    }
    std::size_t p = s.find('<');
    if (p != std::string::npos) {
        gCol += p;
        return s.substr(0, p);
    }
    std::string acc = s;
    for (;;) {
        THtmlLine* n = NextFilled(gLine);
        if (!n) {
            gLine = nullptr;
            return acc;
        }
        std::string t = LineText(n);
        gLine = n;
        gCol = 0;
        // The joined text with its blank must fit into one heap string. The next line is already
        // current, so the following chunk starts with it.
        if (acc.size() + 1 + t.size() > kChunkMax) {
            gCutAtLineEnd = true;
            return acc;
        }
        std::size_t q = t.find('<');
        // The line end becomes a blank. If the next line begins with a tag, this blank stays last
        // in the text and AddTextChunk turns it into htBlankAfter.
        acc += ' ';
        if (q != std::string::npos) {
            acc += t.substr(0, q);
            gCol = q;
            return acc;
        }
        acc += t;
    }
}

void ReplaceEntities(std::string& s) {
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    // Each replacement makes the text shorter, so the passes come to an end. A pass replaces at
    // most one of each entity.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [from, to] : kEntities) {
            std::size_t at = s.find(from);
            if (at == std::string::npos) continue;
            s.replace(at, from.size(), to);
            found = true;
        }
    }
}

void AppendChunk(THtmlChunk* c) {
    if (HtmlChunkTail) HtmlChunkTail->Next = c;
    else HtmlChunkHead = c;
    HtmlChunkTail = c;
}

void AddTextChunk(const std::string& text) {
    LogDebug("HTML", "AddTextChunk", "\"" + ForLog(text) + "\"");
    if (std::all_of(text.begin(), text.end(), IsBlank)) {
        LogCont("Empty string, ignoring");
        PendingBlank = true;
        return;
    }
    THtmlChunk* c = NewHtmlRec<THtmlChunk>();
    if (!c) {
        LogError("HTML", "AddTextChunk", "Not enough memory for the chunk");
        return;
    }
    c->Kind = hcText;
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b > 0) c->TextFlags |= htBlankBefore;
    if (PendingBlank) {
        c->TextFlags |= htBlankBefore;
        PendingBlank = false;
    }
    if (e < text.size()) c->TextFlags |= htBlankAfter;
    std::string t = text.substr(b, e - b);
    // Entities are replaced after the outer blanks are cut, so a non-breaking space at either end
    // stays in the text.
    ReplaceEntities(t);
    AssignPStr(t, c->Text);
    AppendChunk(c);
}

void AddTagChunk(std::string_view name) {
    LogDebug("HTML", "AddTagChunk", "\"" + ForLog(name) + "\"");
    THtmlChunk* c = NewHtmlRec<THtmlChunk>();
    // AddParam hangs attributes on the last chunk. Without this flag, those of a tag that got no
    // memory would land on the tag before it.
    gTagStored = c != nullptr;
    if (!c) {
        LogError("HTML", "AddTagChunk", "Not enough memory for the chunk");
        return;
    }
    c->Kind = hcTag;
    c->IsOpening = 1;
    if (!name.empty() && name[0] == '/') {
        c->IsOpening = 0;
        name.remove_prefix(1);
    }
    c->Name.Set(UpperCase(name.substr(0, sizeof(c->Name.Ch))));
    AppendChunk(c);
}

void AddParam(std::string_view name, std::string_view value) {
    // An attribute with no tag to hold it (its tag could not be stored) is dropped.
    if (!gTagStored || !HtmlChunkTail || HtmlChunkTail->Kind != hcTag) return;
    THtmlParam* a = NewHtmlRec<THtmlParam>();
    if (!a) return;
    a->Name.Set(UpperCase(name.substr(0, sizeof(a->Name.Ch))));
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    AssignPStr(UpperCase(value), a->Value);
    // Putting the newest attribute first makes GetParam return the last one when a tag repeats a
    // name.
    a->Next = HtmlChunkTail->Params;
    HtmlChunkTail->Params = a;
}

void AddWord(std::string_view word, std::size_t eq) {
    if (word.empty()) return;
    if (eq == std::string_view::npos) AddParam(word, "");
    else AddParam(word.substr(0, eq), word.substr(eq + 1));
}

void AddTag(std::string chunk) {
    LogDebug("HTML", "BreakToChunks", "Tag found: " + ForLog(chunk));
    std::string_view in(chunk);
    in.remove_prefix(1);  // "<"
    if (!in.empty() && in.back() == '>') in.remove_suffix(1);
    std::size_t sp = in.find(' ');
    AddTagChunk(in.substr(0, sp));
    if (sp == std::string_view::npos) return;
    std::string_view rest = in.substr(sp + 1);
    // Words between blanks; a double quote toggles quoting, so blanks and "=" inside quotes belong
    // to the word.
    bool quoted = false;
    // Both positions count from the start of rest, while AddWord wants the equals sign relative to
    // the word. In align=left width=50% the second word starts at 11 and its sign is at 16, so 5
    // is passed on. The loop runs one step past the end to close the last word.
    std::size_t start = 0, eq = std::string_view::npos;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || (rest[i] == ' ' && !quoted)) {
            AddWord(rest.substr(start, i - start), eq == std::string_view::npos ? eq : eq - start);
            start = i + 1;
            eq = std::string_view::npos;
            continue;
        }
        if (rest[i] == '"') quoted = !quoted;
        else if (rest[i] == '=' && !quoted && eq == std::string_view::npos) eq = i;
    }
}

}  // namespace

void LoadHTMLText(std::string_view data) {
    FreeSrcLines();
    AddLine("");
    std::string cur;
    char prev = 0;
    for (char c : data) {
        if (c == '\r' || c == '\n') {
            const bool prevBreak = prev == '\r' || prev == '\n';
            // CR LF makes one line end: the LF differs from the CR before it and is skipped
            // without changing prev. The CR of a second pair then equals prev and ends a line
            // again, so empty lines are counted correctly.
            if (!prevBreak || prev == c) {
                AddLine(cur);
                cur.clear();
                prev = c;
            }
            // else: the second half of CR LF or LF CR, which does not count as the previous one.
            continue;
        }
        prev = c;
        // The blank itself is dropped, since a line end is read as one.
        if (c == ' ' && cur.size() > kLineBreakAt) {
            AddLine(cur);
            cur.clear();
            continue;
        }
        if (cur.size() < kLineMax) cur += c;
    }
    AddLine(cur);
}

void LoadHTML(const std::string& FileName) {
    // Returning early leaves the source lines as they were; HtmlLoadPage has already freed them
    // when it calls this.
    if (platform::mem::MaxAvail() < 8192) {
        LogError("HTML", "LoadHTML", "Not enough memory to allocate buffer");
        LogCont("Ignoring load request :(");
        return;
    }
    std::optional<std::string> data = platform::dos::ReadFile(FileName);
    if (!data) {
        LogError("HTML", "LoadHTML", "Cannot read " + FileName);
        return;
    }
    LoadHTMLText(*data);
}

void BreakToChunks() {
    LogDebug("HTML", "HTML_BreakToChunks", "Entering...");
    FreeChunks();
    PendingBlank = false;
    gCutAtLineEnd = false;
    gLine = HtmlSrcHead;
    gCol = 0;
    while (gLine) {
        std::string chunk = GetChunk();
        if (chunk.empty()) continue;
        // This has to come before PendingBlank is set for a cut text: AddTextChunk would use that
        // blank up for the text that ends there instead of the one that follows.
        if (chunk[0] != '<') AddTextChunk(chunk);
        else AddTag(std::move(chunk));
        // The line end between a cut text and the next one is a blank too.
        if (gCutAtLineEnd) PendingBlank = true;
        gCutAtLineEnd = false;
    }
    LogDebug("HTML", "HTML_BreakToChunks", "Done!");
}

// A missing attribute and one without a value both give an empty string.
std::string GetParam(const THtmlChunk* Chunk, std::string_view Name) {
    if (!Chunk || Chunk->Kind != hcTag) return {};
    const std::string key = UpperCase(Name);
    for (const THtmlParam* a = Chunk->Params; a; a = a->Next)
        if (a->Name.View() == key) return PStr(a->Value);
    return {};
}

void FreeSrcLines() {
    while (HtmlSrcHead) {
        THtmlLine* n = HtmlSrcHead->Next;
        if (HtmlSrcHead->Text) FreePStr(HtmlSrcHead->Text, "HTML - FreeSrcLines");
        FreeHtmlRec(HtmlSrcHead);
        HtmlSrcHead = n;
    }
    HtmlSrcTail = nullptr;
    // The reading cursor may still point into the freed list.
    gLine = nullptr;
}

void FreeChunks() {
    while (HtmlChunkHead) {
        THtmlChunk* n = HtmlChunkHead->Next;
        if (HtmlChunkHead->Text) FreePStr(HtmlChunkHead->Text, "HTML - FreeChunks");
        while (THtmlParam* a = HtmlChunkHead->Params) {
            HtmlChunkHead->Params = a->Next;
            if (a->Value) FreePStr(a->Value, "HTML - FreeChunks");
            FreeHtmlRec(a);
        }
        FreeHtmlRec(HtmlChunkHead);
        HtmlChunkHead = n;
    }
    HtmlChunkTail = nullptr;
}

uint8_t HtmlColor(std::string_view Value) {
    if (!Value.empty() && Value[0] == '#') Value.remove_prefix(1);
    const std::string v = UpperCase(Value);
    if (v == "BLACK") return 0;
    if (v == "RED") return 12;
    if (v == "GREEN") return 10;
    if (v == "BLUE") return 9;
    if (v == "SILVER") return 7;
    auto hex = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    // The first digit of each pair is the index into the cube, 16 steps per colour: 00FF00 gives 0
    // * 256 + 15 * 16 + 0 = 240. Six decimal digits are read this way too, not as a palette index.
    if (v.size() == 6 &&
        std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }))
        return ColorCube[hex(v[0]) * 256 + hex(v[2]) * 16 + hex(v[4])];
    return uint8_t(StrToInt(v));
}

void HtmlLoadPage(const std::string& FileName) {
    // The old page goes first, so a missing file leaves empty lists; the drive is set even then.
    FreeSrcLines();
    FreeChunks();
    FreePageItems();
    const std::string full = platform::dos::FullPath(FileName);
    HtmlPageDrive = full.empty() ? char(0) : full[0];
    if (!FileExists(FileName)) {
        LogError("HTML", "HTML_LoadFile", "File not found: " + FileName);
        return;
    }
    LoadHTML(FileName);
    BreakToChunks();
}

}  // namespace kemra
