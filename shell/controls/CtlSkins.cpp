/*
 * Fills the shared CtlSkin from one table of picture files, and walks the same table again to free
 * it. LoadCtlSkin reads the pictures and cursors first, then works out the metrics and flags from
 * the pictures' sizes, and reads the two settings last. The metrics hold for the skin loaded at
 * that moment, so they must be taken again after another load. Drawing code picks the picture for
 * a control's state through SkinPiece.
 */
#include "shell/controls/CtlSkins.h"

#include <string>

#include "shell/graphics/Ini.h"
#include "shell/kernel/BootScreen.h"
#include "shell/kernel/Cursors.h"
#include "shell/kernel/WinLooks.h"

namespace kemra {

TCtlSkins CtlSkin;
// The starting values of the metrics are those that 1 x 1 pieces would give, so they also fit the
// time before a load.
int16_t InpArrowWidth = 1;
bool ThumbGripSkin = false, ThumbEndSkin = false;
int16_t MinThumbLength = 4;
bool ButtonSkin = false, ButtonMiddleSkin = false;
int16_t TrackHalfWidth = 0;
int16_t SpinArrowWidth = 1, SpinDragWidth = 1;
bool TabSkin = false;
int16_t TabLineHeight = 4;
bool InpLineSelectAllOnFocus = false;
bool InpLineArrowsRemoveSel = true;
PImage ScrollCursors[scCount] = {};

namespace {

// The pointer to member names the set in CtlSkin that a file fills, so loading and freeing can
// share one table.
struct TSkinFile {
    const char* Name;
    TImageSet TCtlSkins::*Set;
    // Either 3 or 4 in the table; FreeCtlSkin picks its free call by this number, so it must match
    // what was loaded.
    int Pieces;
};

// In loading order; each group ends with a boot step.
const TSkinFile kGroups[][4] = {
    {{"inp_left.bmp", &TCtlSkins::InpLeft, 3}, {"inp_rght.bmp", &TCtlSkins::InpRight, 3}},
    {{"scr_ver.bmp", &TCtlSkins::ScrVer, 4}, {"scr_hor.bmp", &TCtlSkins::ScrHor, 4}},
    {{"scr_up.bmp", &TCtlSkins::ScrUp, 3},
     {"scr_down.bmp", &TCtlSkins::ScrDown, 3},
     {"scr_left.bmp", &TCtlSkins::ScrLeft, 3},
     {"scr_rght.bmp", &TCtlSkins::ScrRight, 3}},
    {{"scr_hdrg.bmp", &TCtlSkins::ScrHGrip, 3}, {"scr_vdrg.bmp", &TCtlSkins::ScrVGrip, 3}},
    {{"scr_sldu.bmp", &TCtlSkins::ScrThumbUp, 3},
     {"scr_sldd.bmp", &TCtlSkins::ScrThumbDown, 3},
     {"scr_sldl.bmp", &TCtlSkins::ScrThumbLeft, 3},
     {"scr_sldr.bmp", &TCtlSkins::ScrThumbRight, 3}},
    {{"check.bmp", &TCtlSkins::Check, 4}},
    {{"radio.bmp", &TCtlSkins::Radio, 4}},
    {{"btn_up.bmp", &TCtlSkins::GlyphUp, 3},
     {"btn_down.bmp", &TCtlSkins::GlyphDown, 3},
     {"btn_rght.bmp", &TCtlSkins::GlyphRight, 3},
     {"btn_dlg.bmp", &TCtlSkins::GlyphDialog, 3}},
    {{"buttonl.bmp", &TCtlSkins::ButtonL, 4},
     {"buttonr.bmp", &TCtlSkins::ButtonR, 4},
     {"buttonc.bmp", &TCtlSkins::ButtonC, 4}},
    {{"button2l.bmp", &TCtlSkins::Button2L, 4},
     {"button2r.bmp", &TCtlSkins::Button2R, 4},
     {"button2c.bmp", &TCtlSkins::Button2C, 4}},
    {{"track.bmp", &TCtlSkins::Track, 3}},
    {{"spn_up.bmp", &TCtlSkins::SpinUp, 3},
     {"spn_down.bmp", &TCtlSkins::SpinDown, 3},
     {"spn_drag.bmp", &TCtlSkins::SpinDrag, 3}},
    {{"spl_up.bmp", &TCtlSkins::SplUp, 3},
     {"spl_down.bmp", &TCtlSkins::SplDown, 3},
     {"spl_left.bmp", &TCtlSkins::SplLeft, 3},
     {"spl_rght.bmp", &TCtlSkins::SplRight, 3}},
    {{"tab_linl.bmp", &TCtlSkins::TabLineL, 3}, {"tab_linr.bmp", &TCtlSkins::TabLineR, 3}},
    {{"tab_tabl.bmp", &TCtlSkins::TabL, 4}, {"tab_tabr.bmp", &TCtlSkins::TabR, 4}},
};

// Indexed by the sc constants, so the order must follow that enum: scUp (0) is scr_up.cur, scHor
// (5) is scr_hor.cur.
const char* const kCursorFiles[scCount] = {"scr_up.cur",   "scr_down.cur", "scr_left.cur",
                                           "scr_rght.cur", "scr_ver.cur",  "scr_hor.cur"};

// P2 is the piece for enabled and not pressed; its size stands for the whole set.
int W(const TImageSet& s) { return ImageWidth(s.P2); }
int H(const TImageSet& s) { return ImageHeight(s.P2); }

}  // namespace

const TImage* SkinPiece(const TImageSet& Set, bool Pressed, bool Enabled) {
    switch ((Pressed ? 1 : 0) + (Enabled ? 2 : 0)) {
        case 0: return Set.P0;
        case 1: return Set.P1;
        case 2: return Set.P2;
        default: return Set.P3;
    }
}

void LoadCtlSkin() {
    for (const auto& group : kGroups) {
        // Groups with fewer than four files are padded with zeroed entries, whose null Name marks
        // them as empty.
        for (const TSkinFile& f : group)
            if (f.Name) LoadSkinSet(f.Name, CtlSkin.*f.Set, f.Pieces);
        BootStep();
    }
    // The names are joined without a separator, so CursorsDir must end in one.
    for (int i = 0; i < scCount; ++i) ScrollCursors[i] = LoadCursor(CursorsDir + kCursorFiles[i]);

    InpArrowWidth = int16_t(W(CtlSkin.InpLeft));
    // A height of 1 is what an unreadable file leaves, so only a taller picture turns a flag on.
    ThumbGripSkin = H(CtlSkin.ScrHGrip) > 1;
    ThumbEndSkin = H(CtlSkin.ScrThumbLeft) > 1;
    // Room for both end pieces, the grip and one pixel more: with 1 x 1 pieces 1 + 1 + 1 + 1 = 4.
    MinThumbLength = int16_t(W(CtlSkin.ScrThumbRight) + W(CtlSkin.ScrThumbLeft) + W(CtlSkin.ScrHGrip) + 1);
    ButtonSkin = H(CtlSkin.ButtonL) > 1;
    ButtonMiddleSkin = H(CtlSkin.ButtonC) > 1;
    TrackHalfWidth = int16_t(W(CtlSkin.Track) / 2);
    SpinArrowWidth = int16_t(W(CtlSkin.SpinUp));
    SpinDragWidth = int16_t(W(CtlSkin.SpinDrag));
    TabSkin = H(CtlSkin.TabL) > 1;
    // Uses TabSkin, so it must come after the line that sets it.
    TabLineHeight = int16_t(TabSkin ? H(CtlSkin.TabLineL) : 4);

    // Selects the file and section that both GetBool calls read from.
    SetFileSection("kemra.ini", "Controls");
    InpLineSelectAllOnFocus = GetBool("InpLineSelectAllOnFocus", false);
    InpLineArrowsRemoveSel = GetBool("InpLineArrowsRemoveSel", true);
}

void FreeCtlSkin() {
    for (const auto& group : kGroups)
        for (const TSkinFile& f : group) {
            if (!f.Name) continue;
            if (f.Pieces == 4) FreeImage4(CtlSkin.*f.Set);
            else FreeImage3(CtlSkin.*f.Set);
        }
    for (PImage& c : ScrollCursors) {
        if (c) FreeCursor(c);
        // Cleared so that a second call does not free the same cursor again.
        c = nullptr;
    }
    // With the pictures gone the flags must drop too, or controls would go on choosing the skinned
    // look. The widths and the settings keep their values.
    ButtonSkin = ButtonMiddleSkin = ThumbGripSkin = ThumbEndSkin = TabSkin = false;
}

}  // namespace kemra
