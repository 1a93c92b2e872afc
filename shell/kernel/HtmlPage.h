// The shell's help pages: a small subset of HTML read into source lines and broken into chunks
// (texts and tags with their attributes). The layout (HtmlLayout.h) walks the chunks; the HTML view
// draws what the layout made. There is one current page for the whole shell: loading a file into
// any view replaces it.
//
// Every step logs at debug level (module "HTML"), so a page can be traced line by line.
#pragma once
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "platform/Memory.h"
#include "shell/graphics/Helpers.h"

namespace kemra {

// A name of at most 18 characters (tag and attribute names), held in the record like a short string.
struct THtmlName {
    uint8_t Len = 0;
    char Ch[18] = {};
    std::string_view View() const { return std::string_view(Ch, Len); }
    void Set(std::string_view s);
};

struct THtmlLine {
    PString Text = nullptr;
    THtmlLine* Next = nullptr;
};

struct THtmlParam {
    THtmlName Name;           // upper case
    PString Value = nullptr;  // upper case, one enclosing double quote removed at each end
    THtmlParam* Next = nullptr;
};

enum : uint8_t { hcTag = 0, hcText = 1 };
// Text chunk flags: blanks before the text, blanks after it.
enum : uint8_t { htBlankBefore = 1, htBlankAfter = 2 };

struct THtmlChunk {
    THtmlChunk* Next = nullptr;
    uint8_t Kind = hcText;
    THtmlName Name;                // tag: upper case, without "/"
    PString Text = nullptr;        // text: trimmed, entities replaced
    uint8_t IsOpening = 0;         // tag: 1 opening, 0 closing
    THtmlParam* Params = nullptr;  // tag: newest first
    uint8_t TextFlags = 0;         // text: htBlankBefore, htBlankAfter
};

extern THtmlLine* HtmlSrcHead;
extern THtmlLine* HtmlSrcTail;
extern THtmlChunk* HtmlChunkHead;
extern THtmlChunk* HtmlChunkTail;
extern bool PendingBlank;

// Reads the file into source lines (the old lines are freed first).
void LoadHTML(const std::string& FileName);
// The same from the file's bytes.
void LoadHTMLText(std::string_view Data);
void BreakToChunks();
// The attribute's value, "" when the tag has none of that name or the chunk is text.
std::string GetParam(const THtmlChunk* Chunk, std::string_view Name);
void FreeSrcLines();
void FreeChunks();

// Palette index of a colour value: a few names, #RRGGBB through the colour cube, or a decimal index.
uint8_t HtmlColor(std::string_view Value);

// The page part of loading a file into a view: frees the page (lines, chunks, items), then reads
// and chunks the file when it exists, else logs it and leaves the page empty.
void HtmlLoadPage(const std::string& FileName);

// The page's records live on the shell's heap, so a page too large for it fails like the shell does.
template <class T>
T* NewHtmlRec() {
    void* p = platform::mem::GetMem(sizeof(T));
    return p ? new (p) T() : nullptr;
}
template <class T>
void FreeHtmlRec(T* p) {
    if (!p) return;
    p->~T();
    platform::mem::FreeMem(p, sizeof(T));
}

}  // namespace kemra
