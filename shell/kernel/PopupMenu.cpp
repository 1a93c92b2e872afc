/*
 * Builds menus as linked chains of items and shows them modally, with an event loop of their own.
 * OpenMenu pushes a panel on the stack at gTop after keeping the screen beneath it;
 * FreeLastScrMenu pops the newest and puts that screen back, so panels close in reverse order of
 * opening. MenuLoop turns mouse, keys and timers into actions on the hovered item, held in CurMenu
 * and CurItem. Meanwhile HoverErase and HoverDraw stand in for the pointer procedures, so the
 * hover frame leaves and returns with the pointer. A chosen item's click runs after all panels are
 * closed, unless Ctrl keeps them open.
 */
#include "shell/kernel/PopupMenu.h"

#include <new>

#include "platform/Bios.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "platform/Script.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Mouse.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/BootScreen.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Hints.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/Messages.h"
#include "shell/kernel/Programs.h"
#include "shell/kernel/Screenshots.h"
#include "shell/kernel/UnitResources.h"
#include "shell/kernel/WinLooks.h"
#include "shell/kernel/Windows.h"

namespace kemra {

namespace {

namespace bios = platform::bios;

constexpr int kItemH = 18, kSeparatorH = 12;

// One menu on the screen; the stack's top is the menu opened last.
struct TOpenMenu {
    TRect Rect;  // with the shadow
    // The run of items now shown, both ends included. Last is the end of the chain unless the menu
    // had to be cut to the screen's height.
    PMenuItem First = nullptr, Last = nullptr;
    // The item whose submenu is open above this menu, or nil. DrawItem picks the arrow's picture
    // by it.
    PMenuItem OpenItem = nullptr;
    int16_t CapWidth = 0, ShortWidth = 0;
    // The screen beneath the menu. At most one of Saved and TempName is set; with neither, closing
    // the menu repaints what lay there.
    TPicture Saved = nullptr;
    // The pixels of OpenItem's row before its highlight was drawn.
    PImage SavedItem = nullptr;
    TOpenMenu* Next = nullptr;
    PString TempName = nullptr;
    // A menu taller than the screen shows a window of its chain, which the keys scroll: the chain's
    // first item and the drawn background without items.
    PMenuItem Chain = nullptr;
    TPicture Back = nullptr;
};

TOpenMenu* gTop = nullptr;
// The length of the stack at gTop, checked against kMaxMenuLevels before a menu is opened.
int gLevels = 0;
// CurMenu and CurItem are the hovered menu and item. SetHilite sets them together, and both are
// nil when nothing is hovered.
TOpenMenu* CurMenu = nullptr;
PMenuItem CurItem = nullptr;
TRect HiliteRect;
bool gHoverShown = false;
int16_t gHoverX = 0, gHoverY = 0;  // where the pointer was when the hover was last looked up
// The pixels under the four edges of the hover frame. They are allocated once for each ShowMenu,
// since only one frame is up at a time.
PImage gEdgeT = nullptr, gEdgeB = nullptr, gEdgeL = nullptr, gEdgeR = nullptr;

uint8_t Style = msNormal;
int16_t Shadow = 3;
int16_t BlurredFadeBy = -21;
int16_t PicWidth = 16;

TImageSet gArrow, gCheck, gRadio;
int16_t ArrowWidth = 1;
bool gSkinLoaded = false;

// The pointer procedures in force before the menu. The hover procedures call them for the pointer
// itself, and ShowMenu puts them back at the end.
TPointerProc gPrevErase = ErasePointer, gPrevDraw = DrawPointer;
TPointerHitTest gPrevHitTest = PointerOverlaps;
// Set from before the first panel opens until just before the final click, so a handler called in
// between cannot start a second menu.
bool gShowing = false;

// Stands in for a missing click handler, so that OnClick can be called without a test for nil.
void Unused(void*, TMenuItem*) {}

// ---- Items ---------------------------------------------------------------------------------------

PMenuItem NewItem() {
    void* mem = platform::mem::GetMem(sizeof(TMenuItem));
    if (!mem) {
        LogError("Popup", "NewItem", "Not enough memory");
        return nullptr;
    }
    // GetMem hands out raw memory, so the item is constructed in place; FreeItem has to run the
    // destructor by hand and give back the same size.
    return new (mem) TMenuItem;
}

void FreeItem(PMenuItem& it) {
    it->~TMenuItem();
    platform::mem::FreeMem(it, sizeof(TMenuItem));
    it = nullptr;
}

// Frees the items with their texts and, by recursion, their submenus. Next has to be read before
// FreeItem destroys the item. Pictures are not freed here and stay with whoever supplied them.
void FreeChain(PMenuItem first) {
    while (first) {
        PMenuItem next = first->Next;
        FreePStr(first->Caption, "Popup - FreeMenu");
        FreePStr(first->Shortcut, "Popup - FreeMenu");
        FreePStr(first->Hint, "Popup - FreeMenu");
        if (first->Kind == mkSubmenu || first->Items) FreeChain(first->Items);
        FreeItem(first);
        first = next;
    }
}

PMenuItem LastOf(PMenuItem head) {
    PMenuItem it = head->Items;
    while (it && it->Next) it = it->Next;
    return it;
}

int CountOf(PMenuItem head) {
    int n = 0;
    for (PMenuItem it = head->Items; it; it = it->Next) ++n;
    return n;
}

// Links a new item at the end of the head's chain, refusing it past the limit.
PMenuItem Append(PMenuItem head, const char* proc, int height) {
    if (!head) {
        LogError("Popup", proc, "No menu");
        return nullptr;
    }
    if (CountOf(head) >= kMaxMenuItems) {
        LogError("Popup", proc, "Too many items in one menu (at most " + IntToStr(kMaxMenuItems) + "): item refused");
        return nullptr;
    }
    PMenuItem it = NewItem();
    if (!it) return nullptr;
    PMenuItem last = LastOf(head);
    it->Prev = last;
    // Y is the lower edge of the item, counted from the top of the chain. Two normal items, a
    // separator and a normal item get 18, 36, 48 and 66; drawing and scrolling work with
    // differences of these values.
    it->Y = int16_t((last ? last->Y : 0) + height);
    if (last) last->Next = it;
    else head->Items = it;
    return it;
}

int HeightOf(PMenuItem it) { return it->Kind == mkSeparator ? kSeparatorH : kItemH; }

bool Selectable(PMenuItem it) {
    return it->Enabled && (it->Kind == mkNormal || it->Kind == mkSubmenu || it->Kind == mkCheck || it->Kind == mkRadio);
}

// ---- Skin -------------------------------------------------------------------------------------------

// One boot step a file.
void LoadSkinFile(const char* name, int pieces, TImageSet& set) {
    LoadSkinSet(name, set, pieces);
    BootStep();
}

// Gives nil for a piece that was not loaded; the callers then draw nothing.
const TImage* Piece(const TImageSet& s, int n) {
    switch (n) {
        case 0: return s.P0;
        case 1: return s.P1;
        case 2: return s.P2;
        default: return s.P3;
    }
}

// ---- Geometry ---------------------------------------------------------------------------------------

int ShownHeight(const TOpenMenu* m) { return m->Last->Y - m->First->Y + HeightOf(m->First); }

// The box in which an item takes the pointer.
bool InItemBox(const TOpenMenu* m, PMenuItem it, int x, int y) {
    return PointInBox(x, y, m->Rect.X1 + 2, it->ScreenY, m->Rect.X2 - Shadow - 2, it->ScreenY + kItemH - 1);
}

template <class F>
void ForShown(const TOpenMenu* m, F f) {
    for (PMenuItem it = m->First; it; it = it->Next) {
        f(it);
        if (it == m->Last) break;
    }
}

// Searches from the newest menu down, so where panels overlap the upper one gets the pointer. Rect
// includes the shadow, so a point on the shadow still counts as over the menu.
TOpenMenu* MenuAt(int x, int y) {
    for (TOpenMenu* m = gTop; m; m = m->Next)
        if (PointInRect(x, y, m->Rect)) return m;
    return nullptr;
}

void ItemAt(int x, int y, TOpenMenu*& menu, PMenuItem& item) {
    menu = MenuAt(x, y);
    item = nullptr;
    if (!menu) return;
    ForShown(menu, [&](PMenuItem it) {
        if (!item && Selectable(it) && InItemBox(menu, it, x, y)) item = it;
    });
    // Over a border, separator, comment or disabled item the menu is dropped too, so callers get
    // either both results or neither.
    if (!item) menu = nullptr;
}

// RemoveHover restores the frame at HiliteRect, so a frame on the screen has to be removed before
// this moves the rectangle. Clearing the hover leaves HiliteRect as it was.
void SetHilite(TOpenMenu* m, PMenuItem it) {
    CurMenu = m;
    CurItem = it;
    if (m && it) SetRect(m->Rect.X1 + 3, it->ScreenY, m->Rect.X2 - Shadow - 3, it->ScreenY + kItemH - 1, HiliteRect);
}

// ---- Hover frame -------------------------------------------------------------------------------------

void DrawHover() {
    if (gHoverShown || !CurMenu || !CurItem) return;
    const TRect& r = HiliteRect;
    // The edges are saved before the frame is drawn over them. gHoverShown keeps a second call
    // from saving the frame itself as background.
    SaveFrame(r.X1, r.Y1, r.X2, r.Y2, gEdgeT, gEdgeB, gEdgeL, gEdgeR);
    Frame3D(r.X1, r.Y1, r.X2, r.Y2, Accent, Accent);
    gHoverShown = true;
}

void RemoveHover() {
    if (!gHoverShown) return;
    const TRect& r = HiliteRect;
    RestoreFrame(r.X1, r.Y1, r.X2, r.Y2, gEdgeT, gEdgeB, gEdgeL, gEdgeR);
    gHoverShown = false;
}

// The pointer procedures while a menu is shown: the hover frame goes with the pointer.
void HoverErase(int16_t& X, int16_t& Y) {
    // The pointer is drawn last and may lie over the frame, so it is erased first; HoverDraw works
    // in the opposite order.
    gPrevErase(X, Y);
    RemoveHover();
}

// The hover goes to the item under the pointer at (X, Y), or nowhere.
void HoverAt(int X, int Y) {
    TOpenMenu* m;
    PMenuItem it;
    ItemAt(X, Y, m, it);
    SetHilite(m, it);
    gHoverX = int16_t(X);
    gHoverY = int16_t(Y);
}

void HoverDraw(int16_t& X, int16_t& Y) {
    // A hover placed by the keys stays until the pointer really moves.
    if (X != gHoverX || Y != gHoverY) HoverAt(X, Y);
    DrawHover();
    gPrevDraw(X, Y);
}

// The pointer and the hover off the screen for drawing, and back.
void HideAll() {
    // The procedures take their coordinates by reference, so they get copies and cannot change
    // MouseX and MouseY.
    if (PointerShown || gHoverShown) {
        int16_t x = MouseX, y = MouseY;
        HoverErase(x, y);
    }
}

void ShowAll() {
    int16_t x = MouseX, y = MouseY;
    HoverDraw(x, y);
}

// ---- Drawing -------------------------------------------------------------------------------------------

uint8_t TextColour(PMenuItem it) {
    // Being disabled outranks kind and style. In the blurred style the sign of BlurredFadeBy swaps
    // two colours: at -21 items get 15 and comments 224, at 21 items get 224 and comments 15.
    if (!it->Enabled) return TextDisabled;
    if (it->Kind == mkComment)
        return Style == msBlurred ? (BlurredFadeBy <= 0 ? uint8_t(224) : uint8_t(15)) : TextComment;
    if (Style == msBlurred) return BlurredFadeBy <= 0 ? 15 : 224;
    return Text;
}

void DrawHighlight(const TOpenMenu* m, PMenuItem it) {
    const int x1 = m->Rect.X1, x2 = m->Rect.X2 - Shadow, y = it->ScreenY;
    Bar(x1 + 5, y + 2, x2 - 5, y + 15, 9);
    switch (Style) {
        case msStriped:
        case msMetal:
        case msPapirus: BlendFrame3D(x1 + 4, y + 1, x2 - 4, y + 16, 9, 9, 50); break;
        case msBlurred: BlendFrame3D(x1 + 4, y + 1, x2 - 4, y + 16, 224, 15, 60); break;
        case msGradient:
            Rectangle(x1 + 4, y + 1, x2 - 4, y + 16, 235);
            Line(x1 + 5, y + 2, x1 + 5, y + 15, 248);
            Line(x2 - 5, y + 2, x2 - 5, y + 15, 254);
            // Seven bars of two rows each fill rows y + 2 to y + 15, in colours 248 to 254.
            for (int i = 0; i < 7; ++i) Bar(x1 + 6, y + 2 + 2 * i, x2 - 6, y + 3 + 2 * i, uint32_t(248 + i));
            break;
        default: Rectangle(x1 + 4, y + 1, x2 - 4, y + 16, 18); break;
    }
}

void DrawCheckPiece(const TOpenMenu* m, PMenuItem it) {
    const TImageSet& set = it->Kind == mkRadio ? gRadio : gCheck;
    // The picture's number is checked plus twice enabled: 0 is off and disabled, 1 on and
    // disabled, 2 off and enabled, 3 on and enabled.
    if (const TImage* p = Piece(set, (it->Checked ? 1 : 0) + 2 * (it->Enabled ? 1 : 0)))
        PutImageT(m->Rect.X1 + 4, it->ScreenY + 1, p);
}

void DrawItem(const TOpenMenu* m, PMenuItem it, bool highlighted) {
    // A separator is only a gap. Its ScreenY may even fall within the row of the item before it,
    // because ScreenY is worked out from lower edges.
    if (it->Kind == mkSeparator) return;
    const int x1 = m->Rect.X1, y = it->ScreenY;
    if (highlighted) DrawHighlight(m, it);
    switch (it->Kind) {
        case mkNormal:
            if (it->Picture) {
                if (it->Enabled) PutImageT(x1 + 4, y + 1, it->Picture);
                else BlendImage(x1 + 4, y + 1, 50, it->Picture);
            }
            break;
        case mkSubmenu:
            if (const TImage* p = Piece(gArrow, (it == m->OpenItem ? 1 : 0) + 2 * (it->Enabled ? 1 : 0)))
                PutImageT(x1 + PicWidth + m->CapWidth + m->ShortWidth + 21, y + 4, p);
            break;
        case mkCheck:
        case mkRadio: DrawCheckPiece(m, it); break;
        default: break;
    }
    if (DefaultFont.empty()) return;
    const uint8_t colour = TextColour(it);
    const std::string caption = PStr(it->Caption);
    // The columns start at PicWidth + 8 for the caption, PicWidth + CapWidth + 17 for the shortcut
    // and, with both widths added, + 21 for the arrow. OpenMenu's fixed width of 25 beside
    // picture, arrow and shadow has to agree with these offsets.
    OutText(x1 + PicWidth + 8, y + 2, colour,
            TextWidth(caption) > m->CapWidth ? FitText(caption, m->CapWidth) : caption);
    const std::string shortcut = PStr(it->Shortcut);
    if (!shortcut.empty())
        OutText(x1 + PicWidth + m->CapWidth + 17, y + 2, colour,
                TextWidth(shortcut) > m->ShortWidth ? FitText(shortcut, m->ShortWidth) : shortcut);
}

void DrawBackground(const TRect& r) {
    const int x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2;
    switch (Style) {
        case msTransparent:
            BlendFrame3D(x1, y1, x2, y2, ActWinLightPlus, ActWinDarkPlus, 80);
            BlendBar(x1 + 1, y1 + 1, x2 - 1, y2 - 1, WindowBG, 80);
            break;
        case msStriped:
            BlendFrame3D(x1, y1, x2, y2, 255, 245, 80);
            GlassStripesBar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
            break;
        case msBlurred:
            if (BlurredFadeBy <= 0) BlendFrame3D(x1, y1, x2, y2, WindowBG, 224, 80);
            else BlendFrame3D(x1, y1, x2, y2, 15, Dark3D, 80);
            BlurBarCyber(x1 + 1, y1 + 1, x2 - 1, y2 - 1, BlurredFadeBy);
            break;
        case msGradient:
            Panel3D(x1, y1, x2, y2, 255, 238, 252);
            Line(x1 + 1, y1 + 1, x1 + 1, y2 - 1, 247);
            Line(x2 - 1, y1 + 1, x2 - 1, y2 - 1, 245);
            // Thirteen bars of two columns, x1 + 2 to x1 + 27, in colours 239 to 251, lead up to
            // the 252 given to Panel3D.
            for (int i = 0; i < 13; ++i) Bar(x1 + 2 + 2 * i, y1 + 1, x1 + 3 + 2 * i, y2 - 1, uint32_t(239 + i));
            break;
        case msMetal:
            MetalBar(x1, y1, x2, y2, 80);
            BlendFrame3D(x1, y1, x2, y2, 255, 238, 80);
            BlendFrame3D(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 255, 242, 50);
            break;
        case msPapirus: PapirusBar(x1, y1, x2, y2, 83, 107); break;
        case msXP:
            BlendBar(x1, y1, x2, y2, Face3D, 25);
            BlendBar(x1, y1, x2, y2, Face3D, 33);
            BlendBar(x1, y1, x2, y2, Face3D, 50);
            Rectangle(x1, y1, x2, y2, 215);
            Bar(x1 + 1, y1 + 1, x1 + 2, y2 - 1, 192);
            Bar(x1 + 3, y1 + 1, x2 - 1, y2 - 1, 255);
            break;
        default:
            Frame3D(x1, y1, x2, y2, ActWinLightPlus, ActWinDarkPlus);
            Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1, WindowBG);
            break;
    }
}

// ---- Screen under the menus -----------------------------------------------------------------------

// Controls under an open menu must not draw over it (timers, blinking cursors).
void HideCtlsUnderMenus() {
    // Exposure is worked out afresh first, so that controls which only a closed menu had covered
    // are shown again; then those under the remaining menus are hidden.
    UpdateExposed();
    for (PProg p = ProgList; p; p = p->Next)
        for (PCtl c = p->Ctls; c; c = c->Next)
            for (TOpenMenu* m = gTop; m; m = m->Next)
                if (RectsOverlap(c->Rect, m->Rect)) c->Exposed = 0;
}

// Neither memory nor a temporary file could keep the screen: what lay below is painted again.
void RepaintBelow(const TRect& r) {
    // The desktop goes first, then the visible windows that touch the rectangle are gathered and
    // painted over it.
    FillDesktop(r);
    ZListClear();
    for (PProg p = ProgList; p; p = p->Next)
        if (p->Visible && p->Kind != wkNone && RectsOverlap(p->WinRect, r)) ZListAdd(p);
    RepaintZList(nullptr);
}

// Tries memory, then a PCX file in TempDir, and otherwise leaves both fields empty, which tells
// RestoreUnder to repaint. The caller must not have drawn any of the menu yet.
void SaveUnder(TOpenMenu* m) {
    const TRect& r = m->Rect;
    if (platform::mem::MaxAvail() >= PictureMemSize(r.X1, r.Y1, r.X2, r.Y2)) {
        LogDebug("Popup", "DrawMenu", "Memory OK");
        GetPicture(r.X1, r.Y1, r.X2, r.Y2, m->Saved);
        // The picture may still be refused although enough memory seemed free; the temporary file
        // is then tried.
        if (m->Saved) return;
    }
    LogDebug("Popup", "DrawMenu", "Memory low");
    std::string dir = TempDir;
    // The backslash is added again when the path is joined, so one at the end of TempDir is
    // dropped to avoid doubling it.
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    const std::string name = TempFileName(dir);
    if (name.empty()) {
        LogError("Popup", "DrawMenu", "No temporary file in " + TempDir + ": the screen below will be repainted");
        return;
    }
    const std::string path = dir.empty() ? name : dir + "\\" + name;
    if (!SavePCX(r.X1, r.Y1, r.X2, r.Y2, path)) {
        // A failed save may leave part of a file behind. TempName is set only after success, so
        // nothing would erase it later.
        platform::dos::EraseFile(path);
        LogError("Popup", "DrawMenu", "Cannot write " + path + ": the screen below will be repainted");
        return;
    }
    AssignPStr(path, m->TempName);
}

void RestoreUnder(TOpenMenu* m) {
    const TRect& r = m->Rect;
    if (m->TempName) {
        const std::string path = PStr(m->TempName);
        // If the file cannot be read back, the area is repainted instead. The file is erased in
        // both cases.
        if (!LoadPCX(r.X1, r.Y1, path)) RepaintBelow(r);
        platform::dos::EraseFile(path);
        FreePStr(m->TempName, "Popup - FreeLastScrMenu - FName");
    } else if (m->Saved) {
        PutPicture(r.X1, r.Y1, m->Saved);
        FreePicture(m->Saved);
    } else {
        RepaintBelow(r);
    }
}

// ---- Opening and closing -------------------------------------------------------------------------

void MeasureTexts(TOpenMenu* m, PMenuItem first) {
    // Measures the whole chain, not just the items that fit, so the columns keep their width when
    // the menu scrolls. The font the items are drawn in must already be set.
    int cap = 0, shortcut = 0;
    for (PMenuItem it = first; it; it = it->Next) {
        cap = Max(cap, TextWidth(PStr(it->Caption)));
        shortcut = Max(shortcut, TextWidth(PStr(it->Shortcut)));
    }
    m->CapWidth = int16_t(cap);
    m->ShortWidth = int16_t(shortcut);
}

// Opens a panel beside the anchor and draws it without a hover. Each refusal returns false before
// the font or the stack is touched, so the caller has only its own steps to undo.
bool OpenMenu(PMenuItem first, const TRect& anchor) {
    if (!first) {
        LogDebug("Popup", "OpenMenu", "Empty menu: nothing to show");
        return false;
    }
    if (gLevels >= kMaxMenuLevels) {
        LogError("Popup", "OpenMenu",
                 "Too many nested menus (at most " + IntToStr(kMaxMenuLevels) + "): submenu refused");
        return false;
    }
    void* mem = platform::mem::GetMem(sizeof(TOpenMenu));
    if (!mem) {
        LogError("Popup", "OpenMenu", "Not enough memory");
        return false;
    }
    TOpenMenu* m = new (mem) TOpenMenu;
    m->First = first;
    m->Last = first;
    while (m->Last->Next) m->Last = m->Last->Next;
    const TFontImage oldFont = GetFont();
    if (!DefaultFont.empty()) SetFont(DefaultFont);
    MeasureTexts(m, first);
    // Wider than the screen: the captions (and, past half the screen, the shortcuts) give way.
    const int fixed = PicWidth + ArrowWidth + Shadow + 25;
    // With MaxX 639, PicWidth 16, ArrowWidth 1 and Shadow 3, fixed is 45 and room 594. A caption
    // of 400 and a shortcut of 350 both become 297; a caption of 500 with a shortcut of 50 is left
    // alone.
    const int room = MaxX - fixed;
    if (m->ShortWidth > room / 2) m->ShortWidth = int16_t(room / 2);
    if (m->CapWidth + m->ShortWidth > room) m->CapWidth = int16_t(Max(room - m->ShortWidth, 0));
    int k = fixed + m->CapWidth + m->ShortWidth;
    // Opens to the right of the anchor, or to its left when fewer than k columns remain there.
    int x1 = MaxX - anchor.X2 - 2 < k ? anchor.X1 - k : anchor.X2 + 4;
    // The first item is drawn 4 rows below the panel's top, so it lines up with the anchor, which
    // for a submenu is its parent item.
    int y1 = anchor.Y1 - 4;
    // Taller than the screen: the items that fit are shown.
    const int maxH = (MaxY - 18) - 1 - Shadow - 8;
    while (m->Last != m->First && ShownHeight(m) > maxH) m->Last = m->Last->Prev;
    // The loop above moved Last back until the height fits. With MaxY 479 and Shadow 3 that is 449
    // rows, enough for 24 normal items (432) but not for 25 (450).
    if (m->Last->Next) {
        int shown = 0;
        ForShown(m, [&](PMenuItem) { ++shown; });
        LogDebug("Popup", "OpenMenu",
                 "Menu taller than the screen: " + IntToStr(shown) + " items shown, the keys scroll it");
    }
    int x2 = x1 + k, y2 = y1 + ShownHeight(m) + Shadow + 8;
    FitSpan(x1, x2, 0, MaxX);
    FitSpan(y1, y2, 1, MaxY - 18);
    SetRect(x1, y1, x2, y2, m->Rect);
    m->Next = gTop;
    gTop = m;
    ++gLevels;

    if (Style != msXP) {
        // The zoom starts at the corner for an anchor that is a single point, and for a submenu at
        // the edge nearest its parent item.
        TRect from;
        if (anchor.X1 == anchor.X2 && anchor.Y1 == anchor.Y2) SetRect(x1, y1, x1 + 1, y1 + 1, from);
        else if (x1 > anchor.X1) SetRect(x1, y1, x1 + 1, y2, from);
        else SetRect(x2 - 1, y1, x2, y2, from);
        ZoomRect(from, m->Rect);
    }
    // This has to come before the background is drawn, and it covers the shadow too, because
    // closing the menu puts back this whole rectangle.
    SaveUnder(m);
    const TRect inner{int16_t(x1), int16_t(y1), int16_t(x2 - Shadow), int16_t(y2 - Shadow)};
    DrawBackground(inner);
    if (Shadow > 0) {
        if (FastShadows) FastShadow(inner.X1, inner.Y1, inner.X2, inner.Y2, Shadow);
        else SmoothShadow(inner.X1, inner.Y1, inner.X2, inner.Y2, Shadow);
    }
    m->Chain = first;
    // Taken after the background and before the items, and only for a cut menu. Several styles
    // blend with the screen, so ScrollTo needs this copy to get the same background again.
    if (m->Last->Next) GetPicture(inner.X1, inner.Y1, inner.X2, inner.Y2, m->Back);
    // Items beyond Last get a row as well, outside the panel. ForShown keeps them from being drawn
    // or hit.
    for (PMenuItem it = first; it; it = it->Next) it->ScreenY = int16_t(y1 + 4 + it->Y - first->Y);
    ForShown(m, [&](PMenuItem it) { DrawItem(m, it, false); });
    if (!oldFont.empty()) SetFont(oldFont);
    HideCtlsUnderMenus();
    return true;
}

// Only the top menu may be closed, since the screen saved for it includes the menus below. The
// parent's OpenItem stays set until UnhighlightOpenItem is called.
void FreeLastScrMenu() {
    TOpenMenu* m = gTop;
    if (!m) return;
    RestoreUnder(m);
    if (m->SavedItem) FreeImage(m->SavedItem);
    m->SavedItem = nullptr;
    if (m->Back) FreePicture(m->Back);
    gTop = m->Next;
    --gLevels;
    // The hover must not go on pointing at a menu whose memory is about to be freed.
    if (CurMenu == m) SetHilite(nullptr, nullptr);
    m->~TOpenMenu();
    platform::mem::FreeMem(m, sizeof(TOpenMenu));
    HideCtlsUnderMenus();
}

// Closes every menu above M and leaves M on top; with nil it empties the stack.
void CloseUntil(TOpenMenu* m) {
    while (gTop && gTop != m) FreeLastScrMenu();
}

// The open item of M loses its highlight: its background comes back.
void UnhighlightOpenItem(TOpenMenu* m) {
    if (!m->OpenItem) return;
    PMenuItem it = m->OpenItem;
    // Cleared before DrawItem runs, which would otherwise still take the item for the open one.
    // The submenu must be closed already, or closing it later could put highlighted pixels back.
    m->OpenItem = nullptr;
    if (m->SavedItem) {
        PutImage(m->Rect.X1 + 4, it->ScreenY, m->SavedItem);
        FreeImage(m->SavedItem);
        m->SavedItem = nullptr;
    }
    const TFontImage oldFont = GetFont();
    if (!DefaultFont.empty()) SetFont(DefaultFont);
    // The arrow shows the closed state again.
    DrawItem(m, it, false);
    if (!oldFont.empty()) SetFont(oldFont);
}

// ---- Keys and activation --------------------------------------------------------------------------

bool IsShown(const TOpenMenu* m, PMenuItem item) {
    bool shown = false;
    ForShown(m, [&](PMenuItem it) { shown = shown || it == item; });
    return shown;
}

// A cut menu shows its chain from First on, as many items as its rectangle holds.
void ScrollTo(TOpenMenu* m, PMenuItem first) {
    // The height the items may take, as OpenMenu worked it out. The panel keeps its size, so fewer
    // items may show near the end of the chain.
    const int room = m->Rect.Y2 - m->Rect.Y1 - Shadow - 8;
    m->First = first;
    m->Last = first;
    while (m->Last->Next && m->Last->Next->Y - first->Y + HeightOf(first) <= room) m->Last = m->Last->Next;
    const TRect inner{m->Rect.X1, m->Rect.Y1, int16_t(m->Rect.X2 - Shadow), int16_t(m->Rect.Y2 - Shadow)};
    if (m->Back) PutPicture(inner.X1, inner.Y1, m->Back);
    else DrawBackground(inner);
    for (PMenuItem it = m->Chain; it; it = it->Next) it->ScreenY = int16_t(inner.Y1 + 4 + it->Y - first->Y);
    const TFontImage oldFont = GetFont();
    if (!DefaultFont.empty()) SetFont(DefaultFont);
    ForShown(m, [&](PMenuItem it) { DrawItem(m, it, false); });
    if (!oldFont.empty()) SetFont(oldFont);
}

// The hover steps through the top menu's whole chain, wrapping; a cut menu scrolls to show it.
void MoveHover(bool down) {
    TOpenMenu* top = gTop;
    if (!top) return;
    bool any = false;
    PMenuItem end = top->Chain;
    for (PMenuItem it = top->Chain; it; it = it->Next) {
        any = any || Selectable(it);
        end = it;
    }
    // Without an item that can be selected, the stepping loop below would not end.
    if (!any) {
        SetHilite(nullptr, nullptr);
        return;
    }
    // With no hover in the top menu, stepping down begins at the first item and stepping up at the
    // last.
    PMenuItem at = CurMenu == top ? CurItem : nullptr;
    auto step = [&](PMenuItem it) -> PMenuItem {
        if (down) return (!it || it == end) ? top->Chain : it->Next;
        return (!it || it == top->Chain) ? end : it->Prev;
    };
    PMenuItem it = step(at);
    while (!Selectable(it)) it = step(it);
    if (!IsShown(top, it)) {
        PMenuItem first = it;
        // With 24 rows of normal items and items 1 to 24 shown, a step to item 25 walks back to
        // item 2: 450 - 36 + 18 = 432 still fits, while item 1 would need 450. An item above the
        // window simply becomes the first one shown.
        if (it->Y > top->Last->Y) {
            // An item below the window becomes the last one shown.
            const int room = top->Rect.Y2 - top->Rect.Y1 - Shadow - 8;
            while (first->Prev && it->Y - first->Prev->Y + HeightOf(first->Prev) <= room) first = first->Prev;
        }
        ScrollTo(top, first);
    }
    SetHilite(top, it);
}

// Why the loop ended: an item was chosen, the user backed out of the first menu, a button was
// pressed off the menus, or a script exit or loop request is pending. Only Chosen leads to a
// click.
enum class Outcome { Running, Chosen, Left, Outside, Unwound };

struct LoopState {
    void* Sender = nullptr;
    Outcome Result = Outcome::Running;
    PMenuItem Chosen = nullptr;  // its OnClick runs once every menu is closed
};

bool CtrlHeld() { return (bios::ShiftFlags() & bios::kCtrl) != 0; }

// A check or radio item chosen with Ctrl: the menus stay open and the click runs at once.
void KeepOpenAndClick(LoopState& s, PMenuItem item) {
    TOpenMenu* m = CurMenu;
    CloseUntil(m);
    UnhighlightOpenItem(m);
    SetHilite(m, item);
    // The loop goes on using this chain after the handler returns, so the handler must not free
    // the menu. A ShowMenu called from it is refused.
    item->OnClick(s.Sender, item);
}

void OpenSubmenu(TOpenMenu* m, PMenuItem item, bool fromKeys) {
    if (m->OpenItem) UnhighlightOpenItem(m);
    if (!item->Items) {
        LogDebug("Popup", "OpenMenu", "Empty submenu: " + PStr(item->Caption));
        return;
    }
    // OpenMenu makes the same test, but here it comes before the item is highlighted.
    if (gLevels >= kMaxMenuLevels) {
        LogError("Popup", "OpenMenu",
                 "Too many nested menus (at most " + IntToStr(kMaxMenuLevels) + "): submenu refused");
        return;
    }
    m->OpenItem = item;
    const int x1 = m->Rect.X1 + 4, x2 = m->Rect.X2 - Shadow - 4;
    // The row is copied before the highlight is drawn. If there is no memory for it,
    // UnhighlightOpenItem only draws the item again.
    NewImage(x1, item->ScreenY, x2, item->ScreenY + kItemH - 1, m->SavedItem);
    if (m->SavedItem) GetImage(x1, item->ScreenY, x2, item->ScreenY + kItemH - 1, m->SavedItem);
    const TFontImage oldFont = GetFont();
    if (!DefaultFont.empty()) SetFont(DefaultFont);
    DrawItem(m, item, true);
    if (!oldFont.empty()) SetFont(oldFont);
    SetHilite(m, item);
    // HiliteRect ends 3 columns inside the parent's body, so with OpenMenu's offset of 4 a submenu
    // on the right starts one column past it.
    const TRect anchor = HiliteRect;
    if (!OpenMenu(item->Items, anchor)) {
        UnhighlightOpenItem(m);
        return;
    }
    if (fromKeys) {
        // Opened by key, the submenu gets its hover on the first item that can be selected; opened
        // by mouse, on whatever lies under the pointer.
        SetHilite(nullptr, nullptr);
        MoveHover(true);
    } else {
        HoverAt(MouseX, MouseY);
    }
}

// Acts on the hovered item. Check and radio states change before the click, so the handler sees
// the new state; a radio item chosen again stays checked.
void Activate(LoopState& s, bool fromKeys) {
    PMenuItem item = CurItem;
    TOpenMenu* m = CurMenu;
    if (!item || !m) return;
    const TFontImage oldFont = GetFont();
    if (!DefaultFont.empty()) SetFont(DefaultFont);
    switch (item->Kind) {
        case mkNormal:
            s.Chosen = item;
            s.Result = Outcome::Chosen;
            break;
        case mkCheck:
        case mkRadio:
            if (item->Kind == mkCheck) {
                item->Checked = item->Checked ? 0 : 1;
            } else {
                // The whole chain: in a menu that scrolls, the group may reach past the items shown.
                for (PMenuItem it = m->Chain; it; it = it->Next)
                    if (it->Kind == mkRadio && it->Group == item->Group) it->Checked = it == item ? 1 : 0;
            }
            ForShown(m, [&](PMenuItem it) {
                if (it == item || (item->Kind == mkRadio && it->Kind == mkRadio && it->Group == item->Group))
                    DrawCheckPiece(m, it);
            });
            if (CtrlHeld()) {
                KeepOpenAndClick(s, item);
            } else {
                s.Chosen = item;
                s.Result = Outcome::Chosen;
            }
            break;
        case mkSubmenu: {
            const bool wasOpen = m->OpenItem == item;
            // Deeper menus go first, as they may cover this one. Choosing an item whose submenu is
            // open just closes that submenu and leaves the hover on the item.
            CloseUntil(m);
            if (wasOpen) {
                UnhighlightOpenItem(m);
                SetHilite(m, item);
            } else {
                OpenSubmenu(m, item, fromKeys);
            }
            break;
        }
        default: break;
    }
    if (!oldFont.empty()) SetFont(oldFont);
}

void GoBack(LoopState& s) {
    if (!gTop) return;
    // The first menu is not closed here; Left ends the loop and ShowMenu closes it.
    if (!gTop->Next) {
        s.Result = Outcome::Left;
        return;
    }
    FreeLastScrMenu();
    TOpenMenu* m = gTop;
    PMenuItem item = m->OpenItem;
    UnhighlightOpenItem(m);
    SetHilite(m, item);
}

void HandleKey(LoopState& s) {
    char key = 0, ext = 0;
    ReadKeyPair(key, ext);
    if (key == 0 && ext == 67) {
        // Returns before HideAll, so the hover frame is still on the screen when the picture is
        // taken.
        SaveScreenshot();
        return;
    }
    HideAll();
    if (key == 0 && ext == 72) MoveHover(false);
    else if (key == 0 && ext == 80) MoveHover(true);
    else if (key == 13 || key == 10 || key == ' ') {
        Activate(s, true);
        // Drops keys typed ahead, so they do not act on a submenu that has just opened.
        bios::ClearKeys();
    } else if (key == 27) {
        GoBack(s);
    }
    if (s.Result == Outcome::Running) ShowAll();
}

// ---- The loop ----------------------------------------------------------------------------------------------

// At rest: the hint of the item under the hover frame, or, over no menu, the kernel's control
// hint; the pointer procedures of before the menu are in force while a hint is up.
void RestHint() {
    // Set even when no hint follows, so that MenuLoop does not call this again in each idle round.
    HintShown = true;
    const bool overMenu = MenuAt(MouseX, MouseY) != nullptr;
    // A hover placed by the keys may be far from the pointer, so the pointer has to lie in the
    // frame for its item's hint to count.
    const bool onHover = gHoverShown && CurItem && PointInRect(MouseX, MouseY, HiliteRect);
    const std::string hint = onHover ? PStr(CurItem->Hint) : std::string();
    if (overMenu && hint.empty()) return;
    SetPointerProcs(gPrevErase, gPrevDraw, gPrevHitTest);
    if (overMenu) ShowHint(hint);
    else ShowCtlHint();
    SetPointerProcs(HoverErase, HoverDraw, gPrevHitTest);
    // The motion that ended the hint moved the pointer alone: the hover follows it now.
    HideAll();
    ShowAll();
}

void MenuLoop(LoopState& s) {
    // A button already held when the menu opens is not a new press, and its release chooses
    // nothing, because armed needs a left press on a menu within this loop.
    uint16_t buttons = MouseButtons();
    bool armed = false;
    TIdleRound idle;
    ShiftState = bios::ShiftFlags();
    while (s.Result == Outcome::Running) {
        if ((platform::script::Active() && platform::script::ExitRequested()) || LoopRequestPending()) {
            s.Result = Outcome::Unwound;
            break;
        }
        bool busy = false;
        int16_t dx = 0, dy = 0;
        GetMouseMotion(dx, dy);
        if (dx || dy) {
            ApplyMouseMotion(dx, dy);
            busy = true;
        } else {
            // Hints, timers and idle work get their turn only in rounds without mouse motion.
            if (buttons == 0 && !HintShown && TickDiff(Now(), LastActivity) > HintShowTime) {
                RestHint();
                busy = true;
            }
            if (RunTimers()) busy = true;
            if (idle.Step()) busy = true;
        }
        uint16_t now = 0;
        int16_t wheel = 0;
        GetMouseButtonsWheel(now, wheel);
        if (now != buttons) {
            // Going from button mask 1 to 2 gives pressed 2 and released 1, so a change of both in
            // one round is not lost.
            const uint16_t pressed = uint16_t(now & ~buttons);
            const uint16_t released = uint16_t(buttons & ~now);
            buttons = now;
            busy = true;
            if (pressed) {
                if (!MenuAt(MouseX, MouseY)) {
                    s.Result = Outcome::Outside;
                    // The press that ends the menu is passed on, so it can still act on what was
                    // clicked.
                    RedispatchMouse(now);
                    break;
                }
                if (pressed & LeftButton) armed = true;
            }
            if ((released & LeftButton) && armed) {
                armed = false;
                TOpenMenu* m;
                PMenuItem it;
                // The item under the pointer at the release counts, so the user can press on one
                // item, drag and choose another.
                ItemAt(MouseX, MouseY, m, it);
                if (it) {
                    HideAll();
                    HoverAt(MouseX, MouseY);
                    Activate(s, false);
                    if (s.Result == Outcome::Running) ShowAll();
                }
            }
        }
        // Once the menu is done, keys still waiting are left unread.
        if (s.Result != Outcome::Running) break;
        // Every key typed ahead is taken in this pass.
        while (s.Result == Outcome::Running && bios::KeyPressed()) {
            HandleKey(s);
            busy = true;
        }
        ShiftState = bios::ShiftFlags();
        WaitForHost(busy);
    }
}

}  // namespace

// ---- Interface ---------------------------------------------------------------------------------------------

void PopupUnitInit() {
    // Forgets open menus without restoring the screen or freeing them, so it must not run while a
    // menu is shown.
    gTop = nullptr;
    gLevels = 0;
    CurMenu = nullptr;
    CurItem = nullptr;
    Style = msNormal;
    Shadow = 3;
    BlurredFadeBy = -21;
    PicWidth = 16;
    ArrowWidth = 1;
    RegUnitResources(upPopupMenus, "Popup", LoadPopupSkin, FreePopupSkin);
}

// The head is not shown itself: its Items field holds the chain, which is what ShowMenu opens. The
// caller frees the whole menu with FreeMenu.
PMenuItem NewMenu() {
    PMenuItem head = NewItem();
    if (!head) return nullptr;
    head->Kind = mkHead;
    head->Enabled = 1;
    head->OnClick = Unused;
    return head;
}

// On nil the menu is unchanged: it was nil itself, already full, or there was no memory for the
// item.
PMenuItem AddMenuItem(PMenuItem& Menu, std::string_view Caption, std::string_view Shortcut, std::string_view Hint,
                      PImage Picture, uint8_t Enabled, TMenuClick OnClick) {
    PMenuItem it = Append(Menu, "AddMenuItem", kItemH);
    if (!it) return nullptr;
    AssignPStr(Caption, it->Caption);
    AssignPStr(Shortcut, it->Shortcut);
    AssignPStr(Hint, it->Hint);
    it->Picture = Picture;
    it->Kind = mkNormal;
    it->Enabled = Enabled;
    it->OnClick = OnClick ? OnClick : Unused;
    return it;
}

PMenuItem AddSeparator(PMenuItem& Menu) {
    PMenuItem it = Append(Menu, "AddSeparator", kSeparatorH);
    if (!it) return nullptr;
    AssignPStr("", it->Caption);
    AssignPStr("", it->Shortcut);
    AssignPStr("", it->Hint);
    it->Kind = mkSeparator;
    it->Enabled = 0;
    it->OnClick = Unused;
    return it;
}

// Takes over Submenu in every case, also when the item is refused, and leaves the caller's pointer
// nil.
PMenuItem AddSubmenu(PMenuItem& Menu, std::string_view Caption, std::string_view Hint, PMenuItem& Submenu) {
    PMenuItem it = AddMenuItem(Menu, Caption, "", Hint, nullptr, 1, nullptr);
    if (!it) {
        FreeMenu(Submenu);
        return nullptr;
    }
    it->Kind = mkSubmenu;
    if (Submenu) {
        it->Items = Submenu->Items;
        // The chain now belongs to the new item. Without this, FreeMenu would free it along with
        // the old head.
        Submenu->Items = nullptr;
        FreeMenu(Submenu);
    }
    return it;
}

// Sets the caller's pointer to nil, so a second call does nothing. The menu must not be on the
// screen.
void FreeMenu(PMenuItem& Menu) {
    if (!Menu) return;
    FreeChain(Menu->Items);
    FreeItem(Menu);
}

uint8_t MenuStyleOf(std::string_view Name) {
    // The index is returned as the style, so the order must match the ms constants. Names are
    // compared in upper case, and an unknown one gives msNormal.
    static const char* const names[] = {"NORMAL",   "TRANSPARENT", "STRIPED", "BLURRED",
                                        "GRADIENT", "METAL",       "PAPIRUS", "XP"};
    const std::string up = UpperCase(Name);
    for (uint8_t i = 0; i < 8; ++i)
        if (up == names[i]) return i;
    return msNormal;
}

bool MenuShown() { return gTop != nullptr; }

// The settings are read at each call, so a changed style or shadow applies from the next menu on.
// The chain must stay alive until the final click has returned.
void ShowMenu(void* Sender, PMenuItem Menu, int X, int Y) {
    if (!Menu || !Menu->Items) {
        LogDebug("Popup", "ShowMenu", "Empty menu: nothing to show");
        return;
    }
    if (gShowing) {
        LogError("Popup", "ShowMenu", "A menu is already shown: the second one is refused");
        return;
    }
    SetFileSection("kemra.ini", "Menu");
    Style = MenuStyleOf(GetStr("Style", "NORMAL"));
    if (Style == msBlurred || Style == msPapirus) {
        BlurredFadeBy = int16_t(GetInt("BlurredFadeBy", -21));
        // These two styles are drawn without a shadow, whatever ShadowDepth says.
        Shadow = 0;
    } else {
        int depth = GetInt("ShadowDepth", 3);
        Clamp(depth, 0, 100);
        Shadow = int16_t(depth);
    }

    gShowing = true;
    const bool wasTracking = PointerTracking;
    // The pointer has to be gone before OpenMenu saves the screen, or closing the menu would put
    // its image back.
    if (PointerShown) {
        int16_t x = MouseX, y = MouseY;
        ErasePointer(x, y);
    }
    TRect anchor;
    // OpenMenu's offsets of 4 cancel these, so the panel's corner lands on (X, Y) when there is
    // room to the right and below.
    SetRect(X - 4, Y + 4, X - 4, Y + 4, anchor);
    LoopState s;
    s.Sender = Sender;
    if (!OpenMenu(Menu->Items, anchor)) {
        gShowing = false;
        return;
    }
    NewFrameSave(gEdgeT, gEdgeB, gEdgeL, gEdgeR);
    GetPointerProcs(gPrevErase, gPrevDraw, gPrevHitTest);
    SetPointerProcs(HoverErase, HoverDraw, gPrevHitTest);
    PointerTracking = true;
    // HoverDraw looks up the item only after the pointer has moved, so the first lookup is made
    // here.
    HoverAt(MouseX, MouseY);
    ShowAll();
    MenuLoop(s);
    // The hover frame has to go while its menu is still there; removed later, it would put menu
    // pixels on the restored screen.
    HideAll();
    CloseUntil(nullptr);
    SetHilite(nullptr, nullptr);
    SetPointerProcs(gPrevErase, gPrevDraw, gPrevHitTest);
    PointerTracking = wasTracking;
    UpdateExposed();
    FreeFrameSave(gEdgeT, gEdgeB, gEdgeL, gEdgeR);
    // The wait for the next hint starts anew, as if the user had just acted.
    LastActivity = Now();
    gShowing = false;
    // By now the screen, the pointer procedures and gShowing are back as before, so the handler
    // may open another menu.
    if (s.Result == Outcome::Chosen && s.Chosen) s.Chosen->OnClick(Sender, s.Chosen);
}

void LoadPopupSkin() {
    // Frees the old pictures first, so the skin can be loaded again while one is in use.
    FreePopupSkin();
    LoadSkinFile("btn_rght.bmp", 3, gArrow);
    // Piece 2 is the arrow of an enabled item with its submenu closed. If it is missing, the
    // column shrinks to one pixel.
    ArrowWidth = int16_t(gArrow.P2 ? gArrow.P2->Width : 1);
    LoadSkinFile("check.bmp", 4, gCheck);
    LoadSkinFile("radio.bmp", 4, gRadio);
    gSkinLoaded = true;
}

void FreePopupSkin() {
    if (!gSkinLoaded) return;
    FreeImage3(gArrow);
    FreeImage4(gCheck);
    FreeImage4(gRadio);
    // Empties the pointers, so menus shown without a skin leave out arrows and marks instead of
    // using freed pictures.
    gArrow = gCheck = gRadio = TImageSet{};
    gSkinLoaded = false;
}

}  // namespace kemra
