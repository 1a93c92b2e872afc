// ctlskingen RUNDIR [LOOK]: draws the controls' skin of a look into RUNDIR/skin/LOOK (buttons, scroll
// bars, sliders, spin edits, splitters, tab sets, input line arrows; the check box, the radio button
// and the right arrow that popup menus share come from skingen) and, for the default look, the six
// shared button pictures into RUNDIR/pic. LOOK is "default" (blue highlights, rounded buttons) or
// "graphite" (amber highlights, square buttons, grey thumbs).
// Every skin file holds its state pieces side by side, left to right: normal, disabled, pressed (or
// checked) and, in four-piece files, the fourth state; pixel values are shell palette indices and
// 0 is transparent.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/picgen/PicWriter.h"

namespace {

using picgen::IndexedImage;

// Palette indices: the grey ramp runs 224 (black) .. 255 (white); 16..31 are the interface colours.
constexpr uint8_t G(int k) { return uint8_t(224 + k); }
constexpr uint8_t kWhite = 15;

// The inks of a look: an outline, the highlight and its deep, pale and light tints, the thumbs'
// faces, and whether button ends are rounded.
struct Look {
    uint8_t slate, blue, deep, pale, mist;
    uint8_t thumbLight, thumbFace, thumbDark;
    bool rounded;
};
constexpr Look kDefaultLook{16, 18, 23, 29, 21, 21, 29, 18, true};
// Graphite: dark grey outlines, amber highlights, grey thumbs.
constexpr Look kGraphiteLook{G(6), 89, 6, 107, 24, G(29), G(26), G(22), false};
Look L = kDefaultLook;  // the look being drawn

enum State { kNormal = 0, kDisabled = 1, kPressed = 2, kFourth = 3 };

// A file of N equal pieces; piece(state, image, left x of the piece) draws one.
IndexedImage Pieces(int n, int w, int h, const std::function<void(State, IndexedImage&, int)>& piece) {
    IndexedImage img(w * n, h);
    // The file order is normal, disabled, pressed, fourth.
    for (int s = 0; s < n; ++s) piece(State(s), img, s * w);
    return img;
}

// ---- Shared shapes -------------------------------------------------------------------------------------

// The vertical shading of a raised face, row y of h.
uint8_t FaceShade(State s, int y, int h) {
    const double t = h > 1 ? double(y) / (h - 1) : 0;
    switch (s) {
        case kDisabled: return G(27);
        case kPressed: return t < 0.15 ? L.blue : t < 0.6 ? L.pale : L.mist;
        default: return y <= 1 ? G(31) : t < 0.5 ? G(30) : t < 0.8 ? G(29) : G(27);
    }
}

uint8_t Outline(State s) { return s == kDisabled ? G(20) : s == kPressed ? L.deep : s == kFourth ? L.deep : L.slate; }

// A rounded raised box (corners cut) filling (x0, y0) .. (x1, y1).
void RaisedBox(IndexedImage& img, int x0, int y0, int x1, int y1, State s) {
    const int h = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) img.Set(x, y, FaceShade(s, y - y0, h));
    const uint8_t o = Outline(s);
    for (int x = x0 + 1; x < x1; ++x) img.Set(x, y0, o), img.Set(x, y1, o);
    for (int y = y0 + 1; y < y1; ++y) img.Set(x0, y, o), img.Set(x1, y, o);
    img.Set(x0, y0, 0), img.Set(x1, y0, 0), img.Set(x0, y1, 0), img.Set(x1, y1, 0);
}

// A filled triangle pointing dir ('u', 'd', 'l', 'r') with its tip at (tx, ty) and `size` rows.
void Arrow(IndexedImage& img, int tx, int ty, int size, char dir, uint8_t c) {
    for (int i = 0; i < size; ++i)
        for (int j = -i; j <= i; ++j) {
            if (dir == 'u') img.Set(tx + j, ty + i, c);
            if (dir == 'd') img.Set(tx + j, ty - i, c);
            if (dir == 'l') img.Set(tx + i, ty + j, c);
            if (dir == 'r') img.Set(tx - i, ty + j, c);
        }
}

uint8_t Ink(State s) { return s == kDisabled ? G(19) : s == kPressed ? L.deep : L.slate; }

// ---- Buttons -------------------------------------------------------------------------------------------

constexpr int kButtonH = 21;  // a button spans Y1 .. Y1 + 20

// One end (left or right) or the middle tile of a button, four pieces: normal, disabled, pressed,
// default. The middle tile repeats, so each of its rows is one colour.
IndexedImage ButtonPart(char part, bool tool) {
    const int w = part == 'c' ? 4 : 4;
    return Pieces(4, w, kButtonH, [&](State s, IndexedImage& img, int x0) {
        for (int y = 0; y < kButtonH; ++y) {
            uint8_t face = FaceShade(s, y, kButtonH);
            // Tool buttons (style 1) are flatter: one light face with a soft lower edge.
            if (tool && s != kPressed && s != kDisabled) face = y <= 1 ? G(31) : y >= kButtonH - 3 ? G(28) : G(30);
            for (int x = x0; x < x0 + w; ++x) img.Set(x, y, face);
        }
        const uint8_t o = Outline(s);
        for (int x = x0; x < x0 + w; ++x) img.Set(x, 0, o), img.Set(x, kButtonH - 1, o);
        // The default button has a second, blue ring inside its outline.
        if (s == kFourth)
            for (int x = x0; x < x0 + w; ++x) img.Set(x, 1, L.blue), img.Set(x, kButtonH - 2, L.blue);
        if (part == 'c') return;
        const int edge = part == 'l' ? x0 : x0 + w - 1, inner = part == 'l' ? x0 + 1 : x0 + w - 2;
        for (int y = 0; y < kButtonH; ++y) img.Set(edge, y, o);
        if (s == kFourth)
            for (int y = 1; y < kButtonH - 1; ++y) img.Set(inner, y, L.blue);
        if (!L.rounded) return;
        // Rounded corners: the corner pixel transparent, its neighbours softened.
        const int c1 = part == 'l' ? x0 + 1 : x0 + w - 2;
        img.Set(edge, 0, 0), img.Set(edge, kButtonH - 1, 0);
        img.Set(c1, 1, o), img.Set(c1, kButtonH - 2, o);
        if (!tool) img.Set(c1, 0, G(tool ? 18 : 16)), img.Set(c1, kButtonH - 1, G(16));
    });
}

// The small glyphs at a button's right end: 9 x 7, three pieces.
IndexedImage ButtonGlyph(char kind) {
    return Pieces(3, 9, 7, [&](State s, IndexedImage& img, int x0) {
        const uint8_t c = Ink(s);
        switch (kind) {
            case 'd': Arrow(img, x0 + 4, 5, 4, 'd', c); break;
            case 'u': Arrow(img, x0 + 4, 1, 4, 'u', c); break;
            case 'g':  // dialog: three dots
                for (int k = 0; k < 3; ++k) img.Fill(x0 + 1 + 3 * k, 4, x0 + 2 + 3 * k, 5, c);
                break;
        }
    });
}

// ---- Scroll bar ----------------------------------------------------------------------------------------

constexpr int kBar = 16;     // bar thickness
constexpr int kArrowL = 15;  // arrow button length along the bar
constexpr int kEnd = 4;      // thumb end length

// An arrow button: three pieces; vertical bars have 16 x 15 buttons, horizontal ones 15 x 16.
IndexedImage ScrollArrow(char dir) {
    const bool vertical = dir == 'u' || dir == 'd';
    const int w = vertical ? kBar : kArrowL, h = vertical ? kArrowL : kBar;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        RaisedBox(img, x0, 0, x0 + w - 1, h - 1, s);
        const int shift = s == kPressed ? 1 : 0, cx = x0 + w / 2 + shift - (vertical ? 1 : 0),
                  cy = h / 2 + shift - (vertical ? 0 : 1);
        const uint8_t c = Ink(s);
        if (dir == 'u') Arrow(img, cx, cy - 2, 4, 'u', c);
        if (dir == 'd') Arrow(img, cx, cy + 2, 4, 'd', c);
        if (dir == 'l') Arrow(img, cx - 2, cy, 4, 'l', c);
        if (dir == 'r') Arrow(img, cx + 2, cy, 4, 'r', c);
    });
}

// The track, one row (vertical) or column (horizontal) per piece: first pattern, disabled, second
// pattern, disabled second pattern; the two patterns alternate into a fine dither.
IndexedImage ScrollTrack(bool vertical) {
    const int w = vertical ? kBar : 1, h = vertical ? 1 : kBar;
    return Pieces(4, w, h, [&](State s, IndexedImage& img, int x0) {
        const bool second = s == kPressed || s == kFourth, disabled = s == kDisabled || s == kFourth;
        for (int i = 0; i < kBar; ++i) {
            uint8_t v = ((i + (second ? 1 : 0)) % 2) ? G(28) : G(26);
            if (disabled) v = G(27);
            if (i == 0 || i == kBar - 1) v = G(23);
            if (vertical) img.Set(x0 + i, 0, v);
            else img.Set(x0, i, v);
        }
    });
}

// The thumb's face colour across its thickness (i of kBar), so that the ends' last row or column
// stretches into the body.
uint8_t ThumbFace(State s, int i) {
    if (i == 0 || i == kBar - 1) return s == kDisabled ? G(20) : L.deep;
    if (s == kDisabled) return G(26);
    if (s == kPressed) return i <= 2 ? L.pale : L.blue;
    return i <= 1 ? G(31) : i <= 4 ? L.thumbLight : i >= kBar - 3 ? L.thumbDark : L.thumbFace;
}

// A thumb end: 'u' top and 'd' bottom of a vertical thumb, 'l' and 'r' of a horizontal one.
IndexedImage ThumbEnd(char end) {
    const bool vertical = end == 'u' || end == 'd';
    const int w = vertical ? kBar : kEnd, h = vertical ? kEnd : kBar;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        for (int a = 0; a < kEnd; ++a)        // along the bar, from the outer tip inwards
            for (int i = 0; i < kBar; ++i) {  // across the bar
                uint8_t v = ThumbFace(s, i);
                if (a == 0 && i > 0 && i < kBar - 1) v = s == kDisabled ? G(20) : L.deep;  // the cap
                if (a == 0 && (i == 0 || i == kBar - 1)) v = 0;                            // rounded
                if (a == 1 && i > 1 && i < kBar - 2 && s != kDisabled) v = s == kPressed ? L.pale : G(31);
                const int along = (end == 'u' || end == 'l') ? a : kEnd - 1 - a;
                if (vertical) img.Set(x0 + i, along, v);
                else img.Set(x0 + along, i, v);
            }
    });
}

// The grip in the middle of a thumb: three ridges across the bar.
IndexedImage ThumbGrip(bool vertical) {
    const int w = vertical ? 8 : 7, h = vertical ? 7 : 8;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        const uint8_t light = s == kDisabled ? G(30) : kWhite, dark = s == kDisabled ? G(22) : L.deep;
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 8; ++i) {
                if (vertical) img.Set(x0 + i, 2 * k, light), img.Set(x0 + i, 2 * k + 1, dark);
                else img.Set(x0 + 2 * k, i, light), img.Set(x0 + 2 * k + 1, i, dark);
            }
    });
}

// ---- Slider, spin edit, splitter, input line -----------------------------------------------------------

// The slider thumb: 11 x 21, a raised tab with a pointed foot.
IndexedImage SliderThumb() {
    const int w = 11, h = 21;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        const uint8_t o = Outline(s);
        for (int y = 0; y < h; ++y) {
            const int inset = y < h - 5 ? 0 : y - (h - 6);  // the foot narrows to a point
            for (int x = inset; x < w - inset; ++x) {
                uint8_t v = ThumbFace(s, std::min(kBar - 1, 1 + x * (kBar - 2) / (w - 1)));
                if (x == inset || x == w - 1 - inset || y == 0) v = o;
                img.Set(x0 + x, y, v);
            }
        }
        img.Set(x0, 0, 0), img.Set(x0 + w - 1, 0, 0);
        for (int y = 5; y <= 11; y += 3) img.Fill(x0 + 3, y, x0 + 7, y, s == kDisabled ? G(22) : L.deep);
    });
}

IndexedImage SpinArrow(bool up) {
    const int w = 13, h = up ? 11 : 10;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        RaisedBox(img, x0, 0, x0 + w - 1, h - 1, s);
        const int shift = s == kPressed ? 1 : 0;
        if (up) Arrow(img, x0 + 6 + shift, 3 + shift, 4, 'u', Ink(s));
        else Arrow(img, x0 + 6 + shift, 6 + shift, 4, 'd', Ink(s));
    });
}

IndexedImage SpinDrag() {
    const int w = 8, h = 21;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        RaisedBox(img, x0, 0, x0 + w - 1, h - 1, s);
        const uint8_t dark = s == kDisabled ? G(22) : L.deep, light = kWhite;
        for (int y = 4; y <= 16; y += 3) {
            img.Set(x0 + 3, y, dark), img.Set(x0 + 4, y, dark);
            img.Set(x0 + 3, y + 1, light), img.Set(x0 + 4, y + 1, light);
        }
    });
}

// Splitter collapse arrows: 5 x 9 for vertical bars (left, right), 9 x 5 for horizontal ones.
IndexedImage SplitterArrow(char dir) {
    const bool vertical = dir == 'l' || dir == 'r';
    const int w = vertical ? 5 : 9, h = vertical ? 9 : 5;
    return Pieces(3, w, h, [&](State s, IndexedImage& img, int x0) {
        const uint8_t c = s == kDisabled ? G(20) : s == kPressed ? L.blue : L.deep;
        if (dir == 'l') Arrow(img, x0, 4, 5, 'l', c);
        if (dir == 'r') Arrow(img, x0 + 4, 4, 5, 'r', c);
        if (dir == 'u') Arrow(img, x0 + 4, 0, 5, 'u', c);
        if (dir == 'd') Arrow(img, x0 + 4, 4, 5, 'd', c);
    });
}

// The input line's scroll arrows, 8 x 17, drawn over the edit background.
IndexedImage InputArrow(bool left) {
    return Pieces(3, 8, 17, [&](State s, IndexedImage& img, int x0) {
        const uint8_t c = s == kDisabled ? G(22) : s == kPressed ? L.blue : L.deep;
        if (left) Arrow(img, x0 + 2, 8, 4, 'l', c);
        else Arrow(img, x0 + 5, 8, 4, 'r', c);
    });
}

// ---- Tab set ---------------------------------------------------------------------------------------------

constexpr int kTabH = 19;

// A tab's end, four pieces: normal, disabled, pressed, selected. Its last column stretches across
// the tab, so the face shading runs down the rows.
IndexedImage TabEnd(bool left) {
    const int w = 4;
    return Pieces(4, w, kTabH, [&](State s, IndexedImage& img, int x0) {
        const uint8_t o = s == kDisabled ? G(21) : s == kFourth ? L.deep : G(18);
        for (int y = 0; y < kTabH; ++y) {
            uint8_t face = s == kFourth ? (y <= 2 ? L.blue : G(31)) : FaceShade(s, y, kTabH + 4);
            if (s == kNormal) face = y == 0 ? o : y <= 2 ? G(30) : G(28);
            for (int x = x0; x < x0 + w; ++x) img.Set(x, y, face);
        }
        for (int x = x0; x < x0 + w; ++x) img.Set(x, 0, o);
        const int edge = left ? x0 : x0 + w - 1, next = left ? x0 + 1 : x0 + w - 2;
        for (int y = 2; y < kTabH; ++y) img.Set(edge, y, o);
        img.Set(edge, 0, 0), img.Set(edge, 1, 0), img.Set(next, 0, 0), img.Set(next, 1, o);
    });
}

// The page line under the tab row: 4 x 4 pieces, three states.
IndexedImage TabLine(bool left) {
    return Pieces(3, 4, 4, [&](State s, IndexedImage& img, int x0) {
        const uint8_t rows[4] = {s == kDisabled ? G(21) : L.deep, s == kDisabled ? G(28) : L.blue,
                                 s == kDisabled ? G(26) : L.pale, G(20)};
        for (int y = 0; y < 4; ++y)
            for (int x = x0; x < x0 + 4; ++x) img.Set(x, y, rows[y]);
        if (left) img.Set(x0, 3, 0);
        else img.Set(x0 + 3, 3, 0);
    });
}

// ---- The six shared button pictures (16 x 16) ------------------------------------------------------------

// Legends shared by the pictures: '.' transparent, 'k' black, 'w' white, greys, greens, reds, browns.
const char* const kLegend =
    ". = 0\nk = 224\nw = 15\nl = 252\nm = 244\nd = 236\ng = 40\nG = 36\nh = 61\nr = 12\nR = 4\n"
    "b = 18\nB = 23\np = 29\nn = 106\nN = 84\no = 83\ny = 14\n----\n";

const char* const kOk =
    "................\n"
    "..............G.\n"
    ".............Ggh\n"
    "............Gghh\n"
    "...........Gggh.\n"
    "..........Gggh..\n"
    ".G.......Gggh...\n"
    "Ggh.....Gggh....\n"
    "Gggh...Gggh.....\n"
    ".Gggh.Gggh......\n"
    "..GgghGgh.......\n"
    "...Gggggh.......\n"
    "....Gggh........\n"
    ".....Gh.........\n"
    "................\n"
    "................\n";

const char* const kApply =
    "................\n"
    ".dddddddddd.....\n"
    ".dwwwwwwwwd.....\n"
    ".dwmmmmmmwd.....\n"
    ".dwwwwwwwwd.....\n"
    ".dwmmmmmwwd.....\n"
    ".dwwwwwwwwd...G.\n"
    ".dwmmmmmmwd..Ggh\n"
    ".dwwwwwwwwd.Gggh\n"
    ".dwmmmmwwG.Gggh.\n"
    ".dwwwwwwGghggh..\n"
    ".dwmmmmwwGgggh..\n"
    ".dwwwwwwwwGgh...\n"
    ".dddddddddd.....\n"
    "................\n"
    "................\n";

const char* const kCancel =
    "................\n"
    "................\n"
    "..RR........RR..\n"
    "..RrR......RrR..\n"
    "...RrR....RrR...\n"
    "....RrR..RrR....\n"
    ".....RrRRrR.....\n"
    "......RrrR......\n"
    "......RrrR......\n"
    ".....RrRRrR.....\n"
    "....RrR..RrR....\n"
    "...RrR....RrR...\n"
    "..RrR......RrR..\n"
    "..RR........RR..\n"
    "................\n"
    "................\n";

const char* const kCut =
    "................\n"
    "....m......m....\n"
    "....dm....md....\n"
    ".....dm..md.....\n"
    ".....dm..md.....\n"
    "......dmmd......\n"
    ".......dd.......\n"
    ".......md.......\n"
    "......m..d......\n"
    "....RRR..RRR....\n"
    "...R..rR.R..rR..\n"
    "..R....rR....rR.\n"
    "..R....rR....rR.\n"
    "..R....rR....rR.\n"
    "...RrrrR.RrrrR..\n"
    "....RRR...RRR...\n";

const char* const kCopy =
    "................\n"
    "dddddddd........\n"
    "dwwwwwwd........\n"
    "dwmmmmwd........\n"
    "dwwwwwwd........\n"
    "dwmmmBBBBBBBB...\n"
    "dwwwwBppppppB...\n"
    "dwmmmBpbbbbpB...\n"
    "dwwwwBppppppB...\n"
    "dddddBpbbbbpB...\n"
    ".....BppppppB...\n"
    ".....BpbbbppB...\n"
    ".....BppppppB...\n"
    ".....BBBBBBBB...\n"
    "................\n"
    "................\n";

const char* const kPaste =
    ".....dkkkd......\n"
    "..oooklllkooo...\n"
    ".oNNNkkkkkNNNo..\n"
    ".oNnnnnnnnnnNo..\n"
    ".oNnBBBBBBBBBB..\n"
    ".oNnBwwwwwwwwB..\n"
    ".oNnBwmmmmmmwB..\n"
    ".oNnBwwwwwwwwB..\n"
    ".oNnBwmmmmmwwB..\n"
    ".oNnBwwwwwwwwB..\n"
    ".oNnBwmmmmmmwB..\n"
    ".oNnBwwwwwwwwB..\n"
    ".oNnBwmmmwwwwB..\n"
    ".oNNBwwwwwwwwB..\n"
    "..ooBBBBBBBBBB..\n"
    "................\n";

bool Save(const std::string& path, const std::string& data) {
    if (picgen::SaveFile(path, data)) return true;
    std::fprintf(stderr, "ctlskingen: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string look = argc == 3 ? argv[2] : "default";
    if ((argc != 2 && argc != 3) || (look != "default" && look != "graphite")) {
        std::fprintf(stderr, "usage: ctlskingen RUNDIR [default|graphite]\n");
        return 2;
    }
    L = look == "graphite" ? kGraphiteLook : kDefaultLook;
    const std::string run = argv[1], skin = run + "/skin/" + look + "/", pic = run + "/pic/";
    struct File {
        const char* name;
        IndexedImage image;
    } skins[] = {
        {"inp_left.bmp", InputArrow(true)},
        {"inp_rght.bmp", InputArrow(false)},
        {"scr_ver.bmp", ScrollTrack(true)},
        {"scr_hor.bmp", ScrollTrack(false)},
        {"scr_up.bmp", ScrollArrow('u')},
        {"scr_down.bmp", ScrollArrow('d')},
        {"scr_left.bmp", ScrollArrow('l')},
        {"scr_rght.bmp", ScrollArrow('r')},
        {"scr_hdrg.bmp", ThumbGrip(false)},
        {"scr_vdrg.bmp", ThumbGrip(true)},
        {"scr_sldu.bmp", ThumbEnd('u')},
        {"scr_sldd.bmp", ThumbEnd('d')},
        {"scr_sldl.bmp", ThumbEnd('l')},
        {"scr_sldr.bmp", ThumbEnd('r')},
        {"btn_up.bmp", ButtonGlyph('u')},
        {"btn_down.bmp", ButtonGlyph('d')},
        {"btn_dlg.bmp", ButtonGlyph('g')},
        {"buttonl.bmp", ButtonPart('l', true)},
        {"buttonr.bmp", ButtonPart('r', true)},
        {"buttonc.bmp", ButtonPart('c', true)},
        {"button2l.bmp", ButtonPart('l', false)},
        {"button2r.bmp", ButtonPart('r', false)},
        {"button2c.bmp", ButtonPart('c', false)},
        {"track.bmp", SliderThumb()},
        {"spn_up.bmp", SpinArrow(true)},
        {"spn_down.bmp", SpinArrow(false)},
        {"spn_drag.bmp", SpinDrag()},
        {"spl_up.bmp", SplitterArrow('u')},
        {"spl_down.bmp", SplitterArrow('d')},
        {"spl_left.bmp", SplitterArrow('l')},
        {"spl_rght.bmp", SplitterArrow('r')},
        {"tab_linl.bmp", TabLine(true)},
        {"tab_linr.bmp", TabLine(false)},
        {"tab_tabl.bmp", TabEnd(true)},
        {"tab_tabr.bmp", TabEnd(false)},
    };
    for (const File& f : skins)
        if (!Save(skin + f.name, picgen::WriteBmp8(f.image))) return 1;
    if (look != "default") return 0;  // the shared pictures belong to no skin
    const struct {
        const char* name;
        const char* rows;
    } pictures[] = {{"b_ok.bmp", kOk},   {"b_apply.bmp", kApply}, {"b_cancel.bmp", kCancel},
                    {"b_cut.bmp", kCut}, {"b_copy.bmp", kCopy},   {"b_paste.bmp", kPaste}};
    for (const auto& p : pictures)
        if (!Save(pic + p.name, picgen::WriteBmp8(picgen::ParsePicText(std::string(kLegend) + p.rows)))) return 1;
    return 0;
}
