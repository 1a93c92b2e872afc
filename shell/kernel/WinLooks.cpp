/*
 * Draws window frames and handles presses on them, through looks that SetupWinLooks registers by
 * name. Setup fills the shared Skin and the two colour sets from the skin folder and the ini
 * files, drawing substitutes for unreadable pictures. Each skinned window gets a TSkinData block
 * at attach. Layout writes edge-relative rectangles into it, and drawing and press handling turn
 * these into screen rectangles. A press tracks a button or drags an outline, with state in
 * file-level variables because the wait's callbacks receive only a position. DoneWinLooks releases
 * what setup took.
 */
#include "shell/kernel/WinLooks.h"

#include <algorithm>
#include <new>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/Memory.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Notices.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/Cursors.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Hints.h"
#include "shell/kernel/Placement.h"
#include "shell/kernel/ResourceCache.h"
#include "shell/kernel/Windows.h"

namespace kemra {

TSkin Skin;
TTitleColors ActColors{}, InActColors{};
// Must end with a backslash, because file names are appended to it directly.
std::string SkinDir = "skin\\default\\";

namespace {

using platform::bios::ShiftFlags;
using namespace platform::literals;

// The upper bound first: a lower bound above it wins.
int Clamp2(int v, int lo, int hi) {
    // Clamp2(50, 30, 20) goes down to 20 and then up to 30. BandFor relies on this to put the
    // least window size before the work area.
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// ---- Skin files ---------------------------------------------------------------------------------------

void LoadSet(const char* name, TImageSet& set) { LoadSkinSet(name, set, 3); }

// A picture of one pixel is the mark of a failed load, so a set counts as read only when its P2 is
// larger than that in at least one direction.
bool Unread(const TImageSet& s) { return !s.P2 || (s.P2->Width <= 1 && s.P2->Height <= 1); }

// A title button drawn by the shell in place of a skin picture that could not be read: its sign on
// a transparent ground (the panel under it is drawn as for skin pictures), in the title colours.
enum class Sign { Min, Max, Close, Help, Slide, Tack, None };

void DrawnSet(TImageSet& set, int w, int h, Sign sign) {
    // The set may still hold the pieces of the failed load. They are released before new ones take
    // their place.
    FreeImage3(set);
    PImage img = nullptr;
    // All three states are drawn side by side in one image of 3 * w columns, which SplitImage3
    // then cuts up like a skin picture.
    NewImage(0, 0, 3 * w - 1, h - 1, img);
    if (!img) {
        SplitImage3(img, set);
        return;
    }
    std::fill(img->Pixels(), img->Pixels() + std::size_t(3) * w * h, uint8_t(0));
    // Parts: active, inactive, pressed (moved a pixel right and down).
    const uint8_t colour[3] = {ActColors.Font, InActColors.Font, ActColors.Font};
    for (int part = 0; part < 3; ++part) {
        // The third part is shifted by one pixel to look pushed in.
        const int ox = part * w + (part == 2), oy = (part == 2);
        auto dot = [&](int x, int y) {
            // The last column and row of each part are left out even when it is not shifted. For
            // the pressed part this keeps the shifted dots inside: with h = 18 the lowest y is 16,
            // drawn in row 17, the last one.
            if (x >= 0 && y >= 0 && x < w - 1 && y < h - 1) img->Row(oy + y)[ox + x] = colour[part];
        };
        // The sign keeps a quarter of the size free on each side. For 18 x 18 it spans columns and
        // rows 4 to 13.
        const int x1 = w / 4, x2 = w - 1 - w / 4, y1 = h / 4, y2 = h - 1 - h / 4;
        switch (sign) {
            case Sign::Min:
                for (int x = x1; x <= x2; ++x) dot(x, y2), dot(x, y2 - 1);
                break;
            case Sign::Max:
                for (int x = x1; x <= x2; ++x) dot(x, y1), dot(x, y1 + 1), dot(x, y2);
                for (int y = y1; y <= y2; ++y) dot(x1, y), dot(x2, y);
                break;
            case Sign::Close:
                for (int i = 0; i <= x2 - x1; ++i) {
                    // Both diagonals are walked by column, and the row is scaled to the height so
                    // that buttons that are not square still get a full cross. The max avoids a
                    // division by zero on very narrow ones.
                    const int y = y1 + i * (y2 - y1) / std::max(1, x2 - x1);
                    dot(x1 + i, y), dot(x1 + i + 1, y), dot(x2 - i, y), dot(x2 - i - 1, y);
                }
                break;
            case Sign::Help: {
                // A question mark of 5 x 7 dots, centred: on an 18 x 18 button it starts at column
                // 6, row 5.
                static const char* const q[] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
                for (int y = 0; y < 7; ++y)
                    for (int x = 0; x < 5; ++x)
                        if (q[y][x] == '#') dot((w - 5) / 2 + x, (h - 7) / 2 + y);
                break;
            }
            case Sign::Slide:
                // Two arms open to the right from a tip at the left. With rows 4 to 13 the tip is
                // at (4, 8) and the arms end at (8, 4) and (8, 12).
                for (int i = 0; i <= (y2 - y1) / 2; ++i) dot(x1 + i, (y1 + y2) / 2 - i), dot(x1 + i, (y1 + y2) / 2 + i);
                break;
            case Sign::Tack:
                for (int y = h / 2 - 1; y <= h / 2; ++y)
                    for (int x = w / 2 - 1; x <= w / 2; ++x) dot(x, y);
                break;
            // Leaves the image fully transparent. The corners use this, so only the ground under
            // them is seen.
            case Sign::None: break;
        }
    }
    SplitImage3(img, set);
}

// Title buttons and resize corners that could not be read are drawn instead, at the size of the
// skin's readable ones, so that every window keeps buttons to close, minimise and maximise it and
// corners to size it. A title bar without its pictures is drawn as a panel anyway.
void DrawMissingParts() {
    struct Button {
        TImageSet* set;
        Sign sign;
    } buttons[] = {{&Skin.Min, Sign::Min},   {&Skin.Max, Sign::Max},     {&Skin.Close, Sign::Close},
                   {&Skin.Help, Sign::Help}, {&Skin.Slide, Sign::Slide}, {&Skin.Tack, Sign::Tack}};
    // Used when no button picture could be read. Otherwise the first readable set in the table
    // gives the size for all the substitutes.
    int w = 18, h = 18;
    for (const Button& b : buttons)
        if (!Unread(*b.set)) {
            w = b.set->P2->Width;
            h = b.set->P2->Height;
            break;
        }
    for (const Button& b : buttons)
        if (Unread(*b.set)) DrawnSet(*b.set, w, h, b.sign);
    TImageSet* corners[] = {&Skin.LSiz, &Skin.RSiz};
    // The substitute corner follows the border width, with at least 2 rows: a width of 4 gives a
    // corner of 16 x 4.
    int cw = 16, ch = std::max<int>(Skin.BorderWidth, 2);
    for (TImageSet* c : corners)
        if (!Unread(*c)) {
            cw = c->P2->Width;
            ch = c->P2->Height;
            break;
        }
    for (TImageSet* c : corners)
        if (Unread(*c)) DrawnSet(*c, cw, ch, Sign::None);
}

// The part for a state: P2 active, P3 active pressed, P0 inactive (also inactive pressed).
const TImage* Part(const TImageSet& s, bool active, bool pressed) {
    if (active) return pressed ? s.P3 : s.P2;
    return pressed ? s.P1 : s.P0;
}

void ReadColors() {
    SetFileSection("kemra.ini", "Graphics");
    // kemra.ini only names the scheme; the colours come from that second file. The closing SetFile
    // goes back to kemra.ini, so later reads do not land in the scheme.
    const std::string scheme = GetStr("ColorScheme", "colors\\default.ini");
    SetFile(scheme);
    SetSection("Colors");
    const uint8_t wbg = uint8_t(GetInt("WindowBG", 7));
    // Both sets use the same keys with a different prefix, such as ActWinBG and InActWinBG. The
    // numbers in the calls are the defaults for missing keys.
    auto read = [&](TTitleColors& c, const char* pre, int bg, int font, int shadow, int light, int lightPlus, int dark,
                    int darkPlus) {
        const std::string p = pre;
        c.WindowBG = wbg;
        c.BG = uint8_t(GetInt(p + "WinBG", bg));
        c.Font = uint8_t(GetInt(p + "WinFont", font));
        c.FontShadow = uint8_t(GetInt(p + "WinFontShadow", shadow));
        // Needs Skin.DrawHole, so ReadSkinIni has to run before. With the setting off the hole
        // takes the title ground and its key is not read.
        c.Hole = Skin.DrawHole ? uint8_t(GetInt(p + "WinHole", wbg)) : c.BG;
        c.Light = uint8_t(GetInt(p + "WinLight", light));
        c.LightPlus = uint8_t(GetInt(p + "WinLightPlus", lightPlus));
        c.Dark = uint8_t(GetInt(p + "WinDark", dark));
        c.DarkPlus = uint8_t(GetInt(p + "WinDarkPlus", darkPlus));
    };
    read(InActColors, "InAct", 8, 224, 8, 7, 15, 230, 224);
    read(ActColors, "Act", 9, 15, 1, 11, 15, 1, 224);
    SetFile("kemra.ini");
}

void ReadSkinIni() {
    const std::string file = SkinDir + "skin.ini";
    Ini::Load(file);
    SetSection("Skin");
    Skin.HoleWidth = int16_t(GetInt("HoleWidth", 10));
    Skin.BorderWidth = int16_t(GetInt("BorderWidth", 4));
    const std::string under = GetStr("DrawUnderSkin", "BUTTONS");
    // 0 puts a raised or sunken panel under a button picture, 1 a flat bar in the title colour,
    // and any other word gives 2, which draws nothing under it.
    Skin.DrawUnderSkin = under == "BUTTONS" ? 0 : under == "BACKGROUND" ? 1 : 2;
    Skin.DrawHole = GetBool("DrawHole", false);
    Skin.HeaderFontName = GetStr("WinHeaderFont", "fonts\\default.raf");
    FreeFile(file);
    SetFile("kemra.ini");
}

bool Active(PProg Me) { return Me == ActiveProg; }
const TTitleColors& ColorsOf(PProg Me) { return Active(Me) ? ActColors : InActColors; }
// Valid only for windows with a skinned look. The two pan looks keep a single byte in the same
// field.
TSkinData* Data(PProg Me) { return static_cast<TSkinData*>(Me->LookData); }

// On failure the window stays without look data. The skinned layout, drawing and press routines
// each return early in that case.
void* NewLookData(std::size_t size) {
    void* p = platform::mem::GetMem(size);
    if (!p) LogError("WinLook", "Attach", "Not enough memory");
    return p;
}

// ---- Drawing parts -----------------------------------------------------------------------------------------

void DrawZone(PProg Me, const TRect& r, bool skinned, bool pressed) {
    const TTitleColors& c = ColorsOf(Me);
    if (skinned) {
        // Swapping the light and dark edges makes the same panel look pushed in.
        if (pressed) Panel3D(r.X1, r.Y1, r.X2, r.Y2, c.Dark, c.Light, c.BG);
        else Panel3D(r.X1, r.Y1, r.X2, r.Y2, c.Light, c.Dark, c.BG);
    } else {
        // A zone that cannot be dragged gets the program's own background, so it does not look
        // like a handle.
        DrawProgBG(Me, r.X1, r.Y1, r.X2, r.Y2);
    }
}

void DrawButton(PProg Me, const TRect& r, const TImageSet& set, bool skinned, bool pressed) {
    if (!skinned) {
        DrawProgBG(Me, r.X1, r.Y1, r.X2, r.Y2);
        return;
    }
    if (Skin.DrawUnderSkin == 0) DrawZone(Me, r, true, pressed);
    else if (Skin.DrawUnderSkin == 1) Bar(r.X1, r.Y1, r.X2, r.Y2, ColorsOf(Me).BG);
    // The picture goes on top with its transparent pixels left out, so the ground drawn before
    // shows through.
    if (const TImage* img = Part(set, Active(Me), pressed)) PutImageT(r.X1, r.Y1, img);
}

void DrawTitleText(PProg Me, const TRect& t) {
    int x = t.X1;
    const int y0 = Me->WinRect.Y1;
    if (Me->Icon) {
        const int ih = PictureHeight(Me->Icon);
        PutPictureT(t.X1 + 4, (Skin.TitleH - ih) / 2 + y0 + 1, Me->Icon);
        // Moves the text start past the icon. With a title from column 10 and an icon 16 wide, the
        // icon covers 14 to 29, x becomes 30 and the text starts at 33.
        x += PictureWidth(Me->Icon) + 4;
    }
    if (Skin.HeaderFont.empty()) return;
    const TFontImage old = GetFont();
    SetFont(Skin.HeaderFont);
    // The title is cut to the room left after the icon, so a long one does not run into the
    // buttons.
    const std::string title = FitText(PStr(Me->WinTitle), (t.X2 - x) - 3);
    const int y = (Skin.TitleH - FontHeight(Skin.HeaderFont)) / 2 + y0;
    const TTitleColors& c = ColorsOf(Me);
    if (Data(Me)->Movable) {
        // The shadow goes first, one pixel right and down, so the text itself covers it where they
        // overlap.
        OutText(x + 4, y + 1, c.FontShadow, title);
        OutText(x + 3, y, c.Font, title);
    } else {
        // A title that cannot be moved stands on the program's background and not on the title
        // colour, so it takes the general text colours.
        OutText(x + 3, y, Active(Me) ? Text : TextDisabled, title);
    }
    if (!old.empty()) SetFont(old);
}

void DrawTitleBar(PProg Me, bool pressed) {
    TSkinData* d = Data(Me);
    const TRect t = SkinRect(Me, d->TitleRect);
    // Without a readable title picture, or on a fixed window, the bar is a plain zone. Otherwise
    // it is built from left and right pieces, with a tiled middle when the skin has one.
    if (!d->Movable || !Skin.TitleSkinned) {
        DrawZone(Me, t, d->Movable, pressed);
    } else {
        const bool a = Active(Me);
        const TImage* l = Part(Skin.MovL, a, pressed);
        const TImage* r = Part(Skin.MovR, a, pressed);
        if (Skin.MidSkinned) SkinBarTiled(t.X1, t.Y1, t.X2, l, Part(Skin.MovC, a, pressed), r);
        else SkinBarH(t.X1, t.Y1, t.X2, l, r);
    }
    DrawTitleText(Me, t);
}

// Ties a button's bit to its rectangle in the window's data and its pictures in the skin, so that
// drawing and pressing can loop over a table.
struct ButtonRef {
    uint8_t bit;
    TRect TSkinData::*rect;
    TImageSet TSkin::*set;
};
const ButtonRef kDrawOrder[] = {
    {wbHelp, &TSkinData::HelpRect, &TSkin::Help},    {wbMin, &TSkinData::MinRect, &TSkin::Min},
    {wbMax, &TSkinData::MaxRect, &TSkin::Max},       {wbClose, &TSkinData::CloseRect, &TSkin::Close},
    {wbSlide, &TSkinData::SlideRect, &TSkin::Slide}, {wbTack, &TSkinData::TackRect, &TSkin::Tack},
};
const ButtonRef kPressOrder[] = {
    {wbMin, &TSkinData::MinRect, &TSkin::Min},       {wbMax, &TSkinData::MaxRect, &TSkin::Max},
    {wbClose, &TSkinData::CloseRect, &TSkin::Close}, {wbHelp, &TSkinData::HelpRect, &TSkin::Help},
    {wbSlide, &TSkinData::SlideRect, &TSkin::Slide}, {wbTack, &TSkinData::TackRect, &TSkin::Tack},
};

void SkinnedDrawFrame(PProg Me) {
    TSkinData* d = Data(Me);
    const TRect& w = Me->WinRect;
    const TTitleColors& c = ColorsOf(Me);
    if (!d) return;
    // A window with no width or height, such as a collapsed panel, has no room for parts and is
    // drawn as plain lines in the title colour.
    if (w.X1 == w.X2 || w.Y1 == w.Y2) {
        Line(w.X1, w.Y1, w.X2, w.Y1, c.BG);
        Line(w.X1, w.Y2, w.X2, w.Y2, c.BG);
        Line(w.X1, w.Y1, w.X1, w.Y2, c.BG);
        Line(w.X2, w.Y1, w.X2, w.Y2, c.BG);
        return;
    }
    Frame3D(w.X1, w.Y1, w.X2, w.Y2, c.LightPlus, c.DarkPlus);
    if (Skin.TitleSkinned)
        if (const TImage* r = Part(Skin.Rght, Active(Me), false)) PutImageT(w.X2 - Skin.RightW, w.Y1 + 1, r);
    DrawTitleBar(Me, false);
    for (const ButtonRef& b : kDrawOrder)
        if (Me->Buttons & b.bit) DrawButton(Me, SkinRect(Me, d->*b.rect), Skin.*b.set, true, false);
    if (d->HasHole && Skin.HoleWidth > 0) {
        const TRect h = SkinRect(Me, d->HoleRect);
        if (Skin.DrawHole) DrawProgBG(Me, h.X1, h.Y1, h.X2, h.Y2);
        else Bar(h.X1, h.Y1, h.X2, h.Y2, c.Hole);
    }
    if (d->HasBorders) {
        DrawZone(Me, SkinRect(Me, d->LeftEdgeRect), d->LeftSizable, false);
        DrawZone(Me, SkinRect(Me, d->RightEdgeRect), d->RightSizable, false);
        DrawZone(Me, SkinRect(Me, d->BottomEdgeRect), d->BottomSizable, false);
        // A corner works only when both edges that meet there can be dragged. Otherwise it is
        // filled with the background.
        DrawButton(Me, SkinRect(Me, d->BottomLeftRect), Skin.LSiz, d->LeftSizable && d->BottomSizable, false);
        DrawButton(Me, SkinRect(Me, d->BottomRightRect), Skin.RSiz, d->RightSizable && d->BottomSizable, false);
    }
}

// Works from the right end to the left in offsets, negative ones counting from the right or bottom
// edge. With no right piece, 18 x 18 buttons, a hole of 10 and close, maximise and minimise
// present, close takes -18 to -1, the hole -28 to -19, maximise -46 to -29, minimise -64 to -47,
// and the title runs from 1 to -65.
void SkinnedLayout(PProg Me) {
    TSkinData* d = Data(Me);
    if (!d) return;
    const int th = Skin.TitleH, bw = Skin.ButtonW;
    int x = Skin.TitleSkinned ? -Skin.RightW : 0;
    auto place = [&](TRect& r) {
        x -= bw;
        SetRect(x, 1, x + bw - 1, th, r);
    };
    if (Me->Buttons & wbClose) place(d->CloseRect);
    if (Me->Buttons & wbSlide) place(d->SlideRect);
    // Cleared each time, because the layout may run again after the buttons have changed.
    d->HasHole = 0;
    if (Me->Buttons & (wbMin | wbMax | wbHelp | wbTack | 64 | 128)) {
        x -= Skin.HoleWidth;
        SetRect(x, 1, x + Skin.HoleWidth - 1, th, d->HoleRect);
        d->HasHole = 1;
    }
    if (Me->Buttons & wbTack) place(d->TackRect);
    if (Me->Buttons & wbMax) place(d->MaxRect);
    if (Me->Buttons & wbMin) place(d->MinRect);
    if (Me->Buttons & wbHelp) place(d->HelpRect);
    SetRect(1, 1, x - 1, th, d->TitleRect);
    if (d->HasBorders) {
        const int b = Skin.BorderWidth, bh = Skin.BottomH, cw = Skin.CornerW;
        // The side edges stop above the bottom strip and the bottom edge lies between the corners,
        // so the zones do not overlap. With a corner 16 wide the bottom edge runs from 17 to -17.
        SetRect(1, th + 1, b, -(bh + 1), d->LeftEdgeRect);
        SetRect(-b, th + 1, -1, -(bh + 1), d->RightEdgeRect);
        SetRect(1, -bh, cw, -1, d->BottomLeftRect);
        SetRect(cw + 1, -bh, -(cw + 1), -1, d->BottomEdgeRect);
        SetRect(-cw, -bh, -1, -1, d->BottomRightRect);
    }
}

void BlueWinAttach(PProg Me) {
    void* mem = NewLookData(sizeof(TSkinData));
    if (!mem) return;
    TSkinData* d = new (mem) TSkinData;
    d->HasBorders = 1;
    if (Me->Kind == wkNormal) {
        d->Movable = 1;
        d->LeftSizable = d->RightSizable = d->BottomSizable = 1;
    } else if (Me->Kind == wkPanel) {
        // A docked panel can be sized only on the edge that faces the work area: one at the right
        // by its left edge, one at the top by its bottom edge. A bottom panel gets none, since
        // there is no zone along the top.
        d->LeftSizable = Me->Side == sdRight;
        d->RightSizable = Me->Side == sdLeft;
        d->BottomSizable = Me->Side == sdTop;
    }
    Me->LookData = d;
}

void BlueDlgAttach(PProg Me) {
    void* mem = NewLookData(sizeof(TSkinData));
    if (!mem) return;
    TSkinData* d = new (mem) TSkinData;
    // HasBorders is not set here. Where it is 0, drawing skips the edges and a press ends before
    // the sizing zones are tested.
    d->Movable = Me->Kind == wkNormal;
    Me->LookData = d;
}

void SkinnedDetach(PProg Me) {
    if (!Me->LookData) return;
    // Both skinned attach routines allocate a TSkinData, so one detach with that size serves them
    // both.
    platform::mem::FreeMem(Me->LookData, sizeof(TSkinData));
    Me->LookData = nullptr;
}

// ---- Presses on the frame ---------------------------------------------------------------------------------------

// Waits until every button is up, taking F9 screenshots meanwhile; returns the pointer routines' say.
void WaitRelease(TPointerProc erase, TPointerProc draw, TPointerHitTest hit) {
    while (MouseWait(erase, draw, hit) != 0) PollScreenshotKey();
    // One more look after the last wait, for a key pressed just before the release.
    PollScreenshotKey();
}

// Tracking a title button.
PProg gTrackProg = nullptr;
TRect gTrackRect;
const TImageSet* gTrackSet = nullptr;
bool gTrackInside = false;

// Serves as the drawing callback while the button is held. The button is redrawn only when the
// pointer crosses its edge, and before the pointer, so the pointer ends up on top.
void TrackDraw(int16_t& X, int16_t& Y) {
    if (!gTrackProg) return DrawPointer(X, Y);
    const bool inside = PointInRect(X, Y, gTrackRect);
    if (inside != gTrackInside) {
        gTrackInside = inside;
        DrawButton(gTrackProg, gTrackRect, *gTrackSet, true, inside);
    }
    DrawPointer(X, Y);
}

// Shows the button pressed until the release and tells whether the release came inside it.
// Dragging off the button before letting go therefore cancels the action.
bool TrackButton(PProg Me, const TRect& r, const TImageSet& set) {
    gTrackProg = Me;
    gTrackRect = r;
    gTrackSet = &set;
    gTrackInside = true;
    // Taken before the wait, because afterwards Me may no longer be a living program and must not
    // be read until ProgAlive has confirmed it.
    const uint32_t serial = Me->Serial;
    DrawButton(Me, r, set, true, true);
    WaitRelease(ErasePointer, TrackDraw, PointerOverlaps);
    gTrackProg = nullptr;
    // A timer or an idle step may have closed the program while the button was held.
    if (!ProgAlive(Me, serial)) return false;
    DrawButton(Me, r, set, true, false);
    return PointInRect(MouseX, MouseY, r);
}

// Dragging a rubber band.
struct Drag {
    // Bits for the edges that follow the pointer: 1 left, 2 right, 4 top, 8 bottom. So 9 is the
    // lower left corner, 10 the lower right, and 15 moves the whole window.
    int mode = 0;
    // start is the window as it was when pressed, r the outline now. Each new outline is worked
    // out from start, so limits and rounding do not add up along the way.
    TRect start, r;
    int16_t startX = 0, startY = 0;
    int minX = 0, minY = 0;
    TRect area;
    // The screen contents under the four sides of the outline, put back when it moves.
    PImage top = nullptr, bottom = nullptr, left = nullptr, right = nullptr;
    bool shown = false;
} gDrag;

void BandHide() {
    if (!gDrag.shown) return;
    // Uses the r the outline was drawn with, so r must not change until this has run. The shown
    // flag makes a second call do nothing.
    RestoreFrame(gDrag.r.X1, gDrag.r.Y1, gDrag.r.X2, gDrag.r.Y2, gDrag.top, gDrag.bottom, gDrag.left, gDrag.right);
    gDrag.shown = false;
}

void BandShow() {
    const TRect& r = gDrag.r;
    // The ground is saved before the frame is drawn; the other way round the frame itself would be
    // saved and left behind.
    SaveFrame(r.X1, r.Y1, r.X2, r.Y2, gDrag.top, gDrag.bottom, gDrag.left, gDrag.right);
    Frame3D(r.X1, r.Y1, r.X2, r.Y2, 15, 224);
    gDrag.shown = true;
}

// The band for the pointer at (X, Y): the edges of the mode follow the pointer's travel.
TRect BandFor(int X, int Y) {
    const Drag& g = gDrag;
    const int dx = X - g.startX, dy = Y - g.startY;
    int x1 = g.start.X1, y1 = g.start.Y1, x2 = g.start.X2, y2 = g.start.Y2;
    const TRect& a = g.area;
    if (g.mode == 15) {
        x1 += dx, x2 += dx, y1 += dy, y2 += dy;
        // Moving keeps the size, and a window pushed past the area is shifted back whole. In an
        // area ending at 639, a window from 100 to 299 moved by 400 would be at 500 to 699 and
        // comes back to 440 to 639.
        if (x2 > a.X2) x1 -= x2 - a.X2, x2 = a.X2;
        if (x1 < a.X1) x2 += a.X1 - x1, x1 = a.X1;
        // The bottom is corrected before the top, so a window taller than the area keeps its top
        // edge in view.
        if (y2 > a.Y2) y1 -= y2 - a.Y2, y2 = a.Y2;
        if (y1 < a.Y1) y2 += a.Y1 - y1, y1 = a.Y1;
    } else {
        if (g.mode & 1) x1 = Clamp2(x1 + dx, a.X1, x2 - g.minX);
        // The least size wins over the area here. With x1 = 500, a least width of 260 and an area
        // ending at 639, x2 becomes 760, and the correction below turns this into 379 to 639.
        if (g.mode & 2) x2 = Clamp2(x2 + dx, x1 + g.minX, a.X2);
        if (g.mode & 4) y1 = Clamp2(y1 + dy, a.Y1, y2 - g.minY);
        if (g.mode & 8) y2 = Clamp2(y2 + dy, y1 + g.minY, a.Y2);
        // The least size can push an edge out of the work area: the opposite edge gives way, or a
        // window off the screen's edge would leave its old place unpainted.
        if (x2 > a.X2) x1 = std::max<int>(a.X1, x1 - (x2 - a.X2)), x2 = a.X2;
        if (x1 < a.X1) x2 = std::min<int>(a.X2, x2 + (a.X1 - x1)), x1 = a.X1;
        if (y2 > a.Y2) y1 = std::max<int>(a.Y1, y1 - (y2 - a.Y2)), y2 = a.Y2;
        if (y1 < a.Y1) y2 = std::min<int>(a.Y2, y2 + (a.Y1 - y1)), y1 = a.Y1;
    }
    TRect r;
    SetRect(x1, y1, x2, y2, r);
    return r;
}

void DragDraw(int16_t& X, int16_t& Y) {
    const TRect r = BandFor(X, Y);
    // Nothing is redrawn while the outline stays the same, which avoids flicker. The shown flag
    // covers the case where it is not on the screen.
    if (!RectsEqual(r, gDrag.r) || !gDrag.shown) {
        BandHide();
        gDrag.r = r;
        BandShow();
    }
    DrawPointer(X, Y);
}

void RunDrag(PProg Me, int mode, int cursor) {
    if (Me->Kind == wkChild) return;
    SelectKernelCursor(cursor);
    Drag& g = gDrag;
    // Clears everything left from the previous drag, the saved sides included, before the new
    // values go in.
    g = Drag{};
    g.mode = mode;
    g.start = g.r = Me->WinRect;
    g.startX = MouseX;
    g.startY = MouseY;
    g.minX = Me->MinX;
    g.minY = Me->MinY;
    if (Me->Kind == wkPanel) {
        switch (Me->Side) {
            // The work area leaves out the strip a docked panel occupies. It is given back for the
            // drag, or the outline could not cover the panel's own place. A left panel at 0 to 99
            // moves X1 from 100 to 0.
            case sdLeft: WorkArea.X1 = Me->WinRect.X1; break;
            case sdRight: WorkArea.X2 = Me->WinRect.X2; break;
            case sdTop: WorkArea.Y1 = Me->WinRect.Y1; break;
            default: WorkArea.Y2 = Me->WinRect.Y2; break;
        }
    }
    const TRect panelArea = WorkArea;
    g.area = WorkArea;
    if (PProg c = Me->Child; c && c->Kind == wkChild) {
        const int cw = c->WinRect.X2 - c->WinRect.X1 + 1;
        // A child window attached at the side needs room too, so the area shrinks by its width.
        // One 120 wide at the right turns a limit of 639 into 519.
        if (c->Side == sdRight) g.area.X2 = int16_t(g.area.X2 - cw);
        else g.area.X1 = int16_t(g.area.X1 + cw);
        if (c->WinRect.Y2 > Me->WinRect.Y2) g.area.Y2 = int16_t(g.area.Y2 - (c->WinRect.Y2 - Me->WinRect.Y2));
    }
    const uint32_t serial = Me->Serial;
    NewFrameSave(g.top, g.bottom, g.left, g.right);
    // Without memory for all four sides there is no outline and no wait. The rectangle is then
    // still the old one, and the window is placed where it was.
    if (g.top && g.bottom && g.left && g.right) {
        HideMouseRect(Me->WinRect);
        BandShow();
        WaitRelease(ErasePointer, DragDraw, PointerOverlaps);
        BandHide();
    }
    FreeFrameSave(g.top, g.bottom, g.left, g.right);
    SelectKernelCursor(crDefault);
    WorkArea = panelArea;
    if (!ProgAlive(Me, serial)) return;  // closed by a timer or an idle step during the drag
    const TRect r = g.r;
    if (Me->Kind == wkPanel) {
        switch (Me->Side) {
            // The area now begins just past the panel's new edge: a left panel dropped with X2 =
            // 149 gives X1 = 150. The other windows are fitted to this before the panel itself
            // moves.
            case sdLeft: WorkArea.X1 = int16_t(r.X2 + 1); break;
            case sdRight: WorkArea.X2 = int16_t(r.X1 - 1); break;
            case sdTop: WorkArea.Y1 = int16_t(r.Y2 + 1); break;
            default: WorkArea.Y2 = int16_t(r.Y1 - 1); break;
        }
        FitAllWindows(true);
    }
    MoveWindow(Me, r.X1, r.Y1, r.X2, r.Y2);
}

void SkinnedFrameMouse(PProg Me, int16_t X, int16_t Y) {
    TSkinData* d = Data(Me);
    if (!d) return;
    const uint16_t shift = ShiftFlags();
    const bool alt = shift & platform::bios::kAlt, ctrl = shift & platform::bios::kCtrl;
    // A collapsed panel has no parts to aim at. Any press released on it opens it again at
    // RestoreRect, after the work area has made room.
    if (Me->Kind == wkPanel && Collapsed(Me)) {
        WaitRelease(ErasePointer, DrawPointer, PointerOverlaps);
        if (!PointInRect(MouseX, MouseY, Me->WinRect)) return;
        const int w = Me->RestoreRect.X2 - Me->RestoreRect.X1;
        if (Me->Side == sdLeft) WorkArea.X1 = int16_t(WorkArea.X1 + w);
        else if (Me->Side == sdRight) WorkArea.X2 = int16_t(WorkArea.X2 - w);
        FitAllWindows(true);
        MoveWindow(Me, Me->RestoreRect.X1, Me->RestoreRect.Y1, Me->RestoreRect.X2, Me->RestoreRect.Y2);
        return;
    }
    // Alt without Ctrl moves the window from any point that reaches this routine, even one whose
    // title is not movable.
    if ((d->Movable && PointInRect(X, Y, SkinRect(Me, d->TitleRect))) || (alt && !ctrl)) {
        if (Me->Kind == wkChild) return;
        DrawTitleBar(Me, true);
        RunDrag(Me, 15, crMove);
        return;
    }
    for (const ButtonRef& b : kPressOrder) {
        if (!(Me->Buttons & b.bit)) continue;
        const TRect r = SkinRect(Me, d->*b.rect);
        if (!PointInRect(X, Y, r)) continue;
        // False means the button was left before the release or the program is gone, and in either
        // case Me is not touched again.
        if (!TrackButton(Me, r, Skin.*b.set)) return;
        switch (b.bit) {
            case wbMin: MinimizeWindow(Me); break;
            case wbMax: MaximizeWindow(Me); break;
            case wbClose: RequestCloseProg(Me); break;
            case wbSlide:
                if (Me->Kind == wkChild) CloseProg(Me);
                else if (Me->Kind == wkPanel) SlidePanel(Me);
                break;
            default: break;  // help and tack: no action
        }
        // The action may have closed the program, so nothing after the switch may use Me.
        return;
    }
    if (!d->HasBorders) return;
    struct Zone {
        TRect TSkinData::*rect;
        bool on;
        int mode, cursor;
        bool corner;
        const TImageSet* set;
    };
    const Zone zones[] = {
        {&TSkinData::LeftEdgeRect, bool(d->LeftSizable), 1, crSizeHor, false, nullptr},
        {&TSkinData::RightEdgeRect, bool(d->RightSizable), 2, crSizeHor, false, nullptr},
        {&TSkinData::BottomLeftRect, d->LeftSizable && d->BottomSizable, 9, crSizeD1, true, &Skin.LSiz},
        {&TSkinData::BottomEdgeRect, bool(d->BottomSizable), 8, crSizeVer, false, nullptr},
        {&TSkinData::BottomRightRect, d->RightSizable && d->BottomSizable, 10, crSizeD2, true, &Skin.RSiz},
    };
    for (const Zone& z : zones) {
        const TRect r = SkinRect(Me, d->*z.rect);
        // Alt with Ctrl sizes a normal window by its lower right corner from any point. This zone
        // is last in the table, so a press right on another active edge still takes that edge.
        const bool anywhere = z.mode == 10 && alt && ctrl && Me->Kind == wkNormal;
        if (!anywhere && !(z.on && PointInRect(X, Y, r))) continue;
        // The part is shown pressed before the drag starts, so the user sees which edge was
        // caught.
        if (z.corner) DrawButton(Me, r, *z.set, true, true);
        else DrawZone(Me, r, true, true);
        RunDrag(Me, z.mode, z.cursor);
        return;
    }
}

// ---- The plain looks
// --------------------------------------------------------------------------------------------------

void GrayBoxFrame(PProg Me) {
    // Three nested rectangles, each one pixel thick, fill exactly the 3 pixels the look registers
    // as insets.
    const TRect& w = Me->WinRect;
    Frame3D(w.X1, w.Y1, w.X2, w.Y2, 7, 224);
    Frame3D(w.X1 + 1, w.Y1 + 1, w.X2 - 1, w.Y2 - 1, 15, 8);
    Rectangle(w.X1 + 2, w.Y1 + 2, w.X2 - 2, w.Y2 - 2, 7);
}

void PanAttach(PProg Me, uint8_t v) {
    auto* b = static_cast<uint8_t*>(NewLookData(1));
    if (b) *b = v;
    Me->LookData = b;
}
void UpperPanAttach(PProg Me) { PanAttach(Me, 2); }
void LowerPanAttach(PProg Me) { PanAttach(Me, 3); }
void PanDetach(PProg Me) {
    // The size of 1 must match what PanAttach allocated.
    if (Me->LookData) platform::mem::FreeMem(Me->LookData, 1);
    Me->LookData = nullptr;
}
void UpperPanFrame(PProg Me) { Line(Me->WinRect.X1, Me->WinRect.Y2, Me->WinRect.X2, Me->WinRect.Y2, 224); }
void LowerPanFrame(PProg Me) { Line(Me->WinRect.X1, Me->WinRect.Y1, Me->WinRect.X2, Me->WinRect.Y1, 15); }
// The plain looks have nothing to press on their frames, so the press is dropped.
void NoFrameMouse(PProg, int16_t, int16_t) {}

void Register(const char* name, TRect insets, TProgProc attach, TProgProc draw, void (*mouse)(PProg, int16_t, int16_t),
              TProgProc layout, TProgProc detach) {
    TWinLook l;
    AssignPStr(name, l.Name);
    l.Insets = insets;
    l.Attach = attach;
    l.DrawFrame = draw;
    l.FrameMouse = mouse;
    l.Layout = layout;
    l.Detach = detach;
    RegWinLook(l);
    FreePStr(l.Name, "Kernel - SetupWinLooks");
}

}  // namespace

// The rectangles are turned into screen places at each use from the current WinRect, so a window
// that only moves needs no new layout.
TRect SkinRect(PProg P, const TRect& Rel) {
    TRect r;
    AnchorRect(P->WinRect, Rel, r);
    return r;
}

void LoadSkinSet(std::string_view Name, TImageSet& Set, int Pieces) {
    TPicture pic = nullptr;
    LoadBMP(SkinDir + std::string(Name), pic);
    PImage img = nullptr;
    if (pic && IsStrip(pic)) {
        FreePicture(pic);  // a skin part is never that tall: treat it as unreadable
        NewBlackPixel(img);
    } else {
        img = reinterpret_cast<PImage>(pic);
    }
    // What could not be read comes as the 1 x 1 substitute, too small to cut in pieces.
    if (!img || img->Width < Pieces) {
        const std::string file = SkinDir + std::string(Name);
        const bool missing = !FileExists(file);
        LogError("WinLook", "LoadSkinSet", (missing ? "Skin picture not found: " : "Skin picture damaged: ") + file);
        LogCont("Drawing without it");
        // The key is the folder and not the file, so a skin with many bad pictures is reported on
        // the screen once, while the log names each.
        NoticeOnce("skin:" + UpperCase(SkinDir),
                   (missing ? "Файл не знайдено: "_cp866.str() : "Файл пошкоджено: "_cp866.str()) + file);
    }
    if (Pieces == 4) SplitImage4(img, Set);
    else SplitImage3(img, Set);
}

void SetupWinLooks() {
    ReadSkinIni();
    struct File {
        const char* name;
        TImageSet TSkin::*set;
    };
    const File files[] = {
        {"win_min.bmp", &TSkin::Min},   {"win_max.bmp", &TSkin::Max},    {"win_clos.bmp", &TSkin::Close},
        {"win_help.bmp", &TSkin::Help}, {"win_lsld.bmp", &TSkin::Slide}, {"win_tach.bmp", &TSkin::Tack},
        {"win_lsiz.bmp", &TSkin::LSiz}, {"win_rsiz.bmp", &TSkin::RSiz},  {"win_movl.bmp", &TSkin::MovL},
        {"win_movc.bmp", &TSkin::MovC}, {"win_movr.bmp", &TSkin::MovR},  {"win_rght.bmp", &TSkin::Rght},
    };
    for (const File& f : files) LoadSet(f.name, Skin.*f.set);
    // The colours must be read before the substitutes are drawn, since those take their signs'
    // colour from them. The substitutes in turn must exist before the sizes below are measured.
    ReadColors();
    DrawMissingParts();
    // The minimise picture gives the button width and the title height for the whole skin, and the
    // left corner gives the bottom strip.
    Skin.ButtonW = int16_t(ImageWidth(Skin.Min.P2));
    Skin.TitleH = int16_t(ImageHeight(Skin.Min.P2));
    Skin.CornerW = int16_t(ImageWidth(Skin.LSiz.P2));
    Skin.BottomH = int16_t(ImageHeight(Skin.LSiz.P2));
    Skin.RightW = int16_t(ImageWidth(Skin.Rght.P2));
    // A height of 1 is the substitute for an unreadable picture, and the title is then drawn as a
    // panel.
    Skin.TitleSkinned = ImageHeight(Skin.MovL.P2) != 1;
    Skin.MidSkinned = ImageHeight(Skin.MovC.P2) != 1;
    Skin.HeaderFont = UsableFontRes(Skin.HeaderFontName, "SetupWinLooks", Skin.HeaderFontCached);

    // One pixel is added for the outer frame line. A border of 4, a title of 18 and a bottom of 4
    // give a client inset by 5, 19, 5 and 5.
    const int b = Skin.BorderWidth + 1, th = Skin.TitleH + 1, bh = Skin.BottomH + 1;
    Register("GrayBox", TRect{3, 3, -3, -3}, EmptyProc, GrayBoxFrame, NoFrameMouse, EmptyProc, EmptyProc);
    Register("UpperPan", TRect{0, 0, 0, -1}, UpperPanAttach, UpperPanFrame, NoFrameMouse, EmptyProc, PanDetach);
    Register("LowerPan", TRect{0, 1, 0, 0}, LowerPanAttach, LowerPanFrame, NoFrameMouse, EmptyProc, PanDetach);
    Register("BlueWin", TRect{int16_t(b), int16_t(th), int16_t(-b), int16_t(-bh)}, BlueWinAttach, SkinnedDrawFrame,
             SkinnedFrameMouse, SkinnedLayout, SkinnedDetach);
    Register("BlueDlg", TRect{1, int16_t(th), -1, -1}, BlueDlgAttach, SkinnedDrawFrame, SkinnedFrameMouse,
             SkinnedLayout, SkinnedDetach);
    Register("EmptyWin", TRect{0, 0, 0, 0}, EmptyProc, EmptyProc, NoFrameMouse, EmptyProc, EmptyProc);
}

void DoneWinLooks() {
    TImageSet* sets[] = {&Skin.Min,  &Skin.Max,  &Skin.Close, &Skin.Help, &Skin.Slide, &Skin.Tack,
                         &Skin.LSiz, &Skin.RSiz, &Skin.MovL,  &Skin.MovC, &Skin.MovR,  &Skin.Rght};
    for (TImageSet* s : sets) {
        FreeImage3(*s);
        *s = TImageSet{};
    }
    // Released only when the cache holds the file; a font built into the shell has no entry there
    // if its file was missing. The name is the key for the release, so it is cleared afterwards.
    if (Skin.HeaderFontCached) FreeRes(Skin.HeaderFontName);
    Skin.HeaderFontCached = false;
    Skin.HeaderFont = {};
    Skin.HeaderFontName.clear();
}

}  // namespace kemra
