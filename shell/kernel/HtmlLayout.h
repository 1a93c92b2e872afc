// Layout of the current HTML page (HtmlPage.h) for a view size: page items (text runs, pictures,
// frames and filled bars) in page coordinates, and the page height. Text is drawn with one stroked
// font, the page font, in ten sizes. Like the chunks, the items are unit-wide: one laid-out page.
//
// Coordinates are kept to the 16-bit range of the items: an item that would lie beyond it is not
// made, so a page never grows past 32767 pixels whatever its numbers say.
#pragma once
#include <cstdint>
#include <string>

#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"

namespace kemra {

// Item kinds; 1 is reserved and never made.
enum : uint8_t { hiText = 0, hiReserved = 1, hiPicture = 2, hiFrame = 3, hiBar = 4, hiPlaceholder = 5 };
// Text alignment.
enum : uint8_t { haLeft = 0, haRight = 1, haCentre = 2 };

struct THtmlTextState {
    int16_t Size = 1;    // 1 .. 10, drawn at HtmlSizeScale[Size]
    int16_t Colour = 0;  // palette index
    int16_t Face = 0;    // 0 none, 1 TRIPLEX, 2 SMALL, 3 SANSSERIF, 4 GOTHIC: recorded, not drawn
    uint8_t Flags = 0;   // fsBold, fsItalic, fsUnderline
    uint8_t Align = haLeft;
};

struct THtmlItem {
    uint8_t Kind = hiText;
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // page coordinates, inclusive
    PString Text = nullptr;                  // text
    PString Link = nullptr;                  // text inside a link: the HREF it leads to
    THtmlTextState State;                    // text: the state it was laid out with
    TPicture Picture = nullptr;              // picture: freed with the page
    uint8_t Colour = 0;                      // frame, bar
    uint8_t Extra = 0;
    THtmlItem* Prev = nullptr;
    THtmlItem* Next = nullptr;
};

extern THtmlItem* HtmlItemHead;
extern THtmlItem* HtmlItemTail;
extern int16_t HtmlPageHeight;  // the largest Y2 of all items
extern uint8_t HtmlPageBG, HtmlPageText, HtmlPageLink;
extern std::string HtmlTitle;           // stored, not shown
extern const double HtmlSizeScale[11];  // index 1 .. 10

// The page font (kemra.ini [Controls] HTMLFont), loaded at kernel start-up through the cache.
extern TFontImage HtmlFont;
extern std::string HtmlFontName;
void HtmlInit();
// Releases the page font and the page.
void HtmlDone();

// Lays out the current chunks for a view of W x H pixels.
void ParseChunks(int W, int H);
void FreePageItems();
void TagBR();

// The page's pictures are loaded here (GIF files, SRC names relative to the current folder).
TPicture HtmlLoadPicture(const std::string& FileName);
// The drive a page's pictures must lie on (that of the page file; the current drive before any).
extern char HtmlPageDrive;
// True when an IMG SRC names a file on HtmlPageDrive: no "..", no other drive, no host path
// beginning with "/". A page cannot reach outside its own drive through its pictures.
bool HtmlPictureAllowed(std::string_view Src);
// The link text item at page point (X, Y) (its underline included), or nullptr.
const THtmlItem* HtmlLinkAt(int X, int Y);

// Draws the items that lie wholly inside the visible part of the page, for a view whose inner
// rectangle is (X1, Y1)-(X2, Y2) on the screen and whose top Offset page pixels are scrolled away.
// The page font is made current for the drawing and the previous font set back.
void DrawPage(int X1, int Y1, int X2, int Y2, int Offset);

}  // namespace kemra
