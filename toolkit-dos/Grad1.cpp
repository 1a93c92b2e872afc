/*
 * Paints the grad1 look for FLTK boxes and switches the toolkit to it or away from it. set_scheme
 * records the choice in two file-wide variables and puts the drawing functions into FLTK's box
 * table, from where the toolkit calls them. The small box functions lead through fl_gradient_box
 * to gradient_box, which does all the drawing through a Grad1Painter. Because FLTK can refill its
 * box table when it applies a scheme of its own, the grad1 boxes have to be installed after such a
 * step.
 */
#include "toolkit-dos/Grad1.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace tkdos {

namespace {

std::string g_scheme;
bool g_grad1 = false;

const Fl_Color kBlack = 56;
const Fl_Color kWhite = 255;

// t is the share of the first colour: 1 gives a, 0 gives b.
Fl_Color avg(Fl_Color a, Fl_Color b, double t) { return fl_color_average(a, b, static_cast<float>(t)); }
Fl_Color inactive(Fl_Color c) { return grad1_inactive_color(c); }

class FlPainter : public Grad1Painter {
public:
    void color(Fl_Color c) override { fl_color(c); }
    // Only horizontal and vertical lines are handled. The ends are sorted because gradient_box
    // draws some edges from right to left or from bottom to top.
    void line(int x0, int y0, int x1, int y1) override {
        if (y0 == y1) fl_xyline(std::min(x0, x1), y0, std::max(x0, x1));
        else fl_yxline(x0, std::min(y0, y1), std::max(y0, y1));
    }
    void arc(int x, int y, int w, int h, double a1, double a2) override { fl_arc(x, y, w, h, a1, a2); }
    void pie(int x, int y, int w, int h, double a1, double a2) override { fl_pie(x, y, w, h, a1, a2); }
    void rectf(int x, int y, int w, int h) override { fl_rectf(x, y, w, h); }
};

// Shapes come in up and down pairs: 1 and 2 are frames without a face, 3 and 4 boxes, 5 and 6
// round boxes. The odd one is up.
bool is_round(int shape) { return shape == 5 || shape == 6; }
bool is_up(int shape) { return shape == 1 || shape == 3 || shape == 5; }

void install_boxes() {
    // The last four numbers are the room the border takes: the offsets of the contents from the
    // left and top, then the total taken from width and height. They are twice the offsets, so
    // contents stay centred.
    Fl::set_boxtype(FL_UP_FRAME, grad1_up_frame, 2, 2, 4, 4);
    Fl::set_boxtype(FL_DOWN_FRAME, grad1_down_frame, 2, 2, 4, 4);
    Fl::set_boxtype(FL_THIN_UP_FRAME, grad1_thin_up_frame, 1, 1, 2, 2);
    Fl::set_boxtype(FL_THIN_DOWN_FRAME, grad1_thin_down_frame, 1, 1, 2, 2);
    Fl::set_boxtype(FL_UP_BOX, grad1_up_box, 2, 2, 4, 4);
    Fl::set_boxtype(FL_DOWN_BOX, grad1_down_box, 2, 2, 4, 4);
    Fl::set_boxtype(FL_THIN_UP_BOX, grad1_thin_up_box, 1, 1, 2, 2);
    Fl::set_boxtype(FL_THIN_DOWN_BOX, grad1_thin_down_box, 1, 1, 2, 2);
    Fl::set_boxtype(static_cast<Fl_Boxtype>(22), grad1_round_up_box, 4, 4, 8, 8);
    Fl::set_boxtype(static_cast<Fl_Boxtype>(23), grad1_round_down_box, 4, 4, 8, 8);
}

void redraw_all() {
    for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) w->redraw();
}

}  // namespace

void set_scheme(const char* name) {
    // Null, "none" and "base" all become the empty name, which stands for the default look.
    std::string n = name ? name : "";
    if (n == "none" || n == "base") n.clear();
    g_scheme = n;
    g_grad1 = strcasecmp(n.c_str(), "grad1") == 0;
    if (g_grad1) {
        // The toolkit's default look first: it drops any tile image an earlier scheme loaded.
        Fl::scheme("none");
        // This must follow Fl::scheme, which puts the default boxes back into the same table
        // entries.
        install_boxes();
        Fl::scrollbar_size(15);
        redraw_all();
    } else {
        Fl::scheme(n.empty() ? "none" : n.c_str());
        Fl::scrollbar_size(16);
    }
    setenv("FLTK_SCHEME", n.c_str(), 1);  // after the toolkit, which sets it from its own idea
}

const char* scheme_name() { return g_scheme.c_str(); }
bool grad1_active() { return g_grad1; }

// Does nothing unless grad1 is the current scheme, so it can be called after any step in which the
// toolkit may have reset its boxes.
void reinstall_grad1() {
    if (!g_grad1) return;
    install_boxes();
    Fl::scrollbar_size(15);
}

// The loop stops one short of the end because an option needs a value after it. "-s" and "-sch"
// count as well as "-scheme", a lone "-" does not, and the last match wins. Schemes other than
// grad1 return false and change nothing here.
bool apply_scheme_option(int argc, char** argv) {
    const char* wanted = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") break;
        // The toolkit takes any unique start of an option name.
        if (a.size() >= 2 && a[0] == '-' && std::string("-scheme").compare(0, a.size(), a) == 0) wanted = argv[i + 1];
    }
    if (!wanted || strcasecmp(wanted, "grad1") != 0) return false;
    set_scheme("grad1");
    return true;
}

void show_with_args(Fl_Window* w, int argc, char** argv) {
    // The window is shown first, since FLTK reads the same arguments there and may apply a scheme;
    // grad1 then goes on top.
    w->show(argc, argv);
    if (!apply_scheme_option(argc, argv)) reinstall_grad1();
}

// The colour is dimmed only while FLTK draws the box of an inactive widget.
Fl_Color grad1_inactive_color(Fl_Color c) { return Fl::draw_box_active() ? c : fl_inactive(c); }

Grad1Corners grad1_corners(int w, int h, int radius, int shape, int mode) {
    Grad1Corners g;
    g.mode = mode;
    int r = radius;
    if (is_round(shape)) {
        r = std::max(w, h);
        g.mode = 0;
    } else {
        r = std::clamp(r, 0, 4);
    }
    // A corner may take at most a third of the shorter side. Width 10, height 30 and radius 4 give
    // r 3, S 9 and U 1. A round shape of 60 by 20 starts from r 60 and ends with r 6, S 18 and U
    // 3.
    if (3 * r > w || 3 * r > h) r = std::min(w, h) / 3;
    g.r = r;
    g.S = r == 1 ? 4 : 3 * r;
    g.U = r / 2;
    return g;
}

Fl_Color grad1_face_color(Fl_Color col, int k, int h, double shade) {
    // The face starts as a mix with white and reaches the full colour partway. With h 21 and shade
    // 0.45, row 0 has 45 percent of the colour, row 5 has 70, and from row 11 on it is pure. The
    // test on h avoids a division by zero.
    double t = h > 1 ? shade + static_cast<double>(k) / (h - 1) : 1.0;
    if (t > 1.0) t = 1.0;
    return avg(inactive(col), kWhite, t);
}

// Paints in the order face, outline, bevel, each over the one before. The second colour is
// accepted but not used.
void gradient_box(Grad1Painter& p, int x, int y, int w, int h, Fl_Color col, Fl_Color, int radius, int bevel, int shape,
                  double shade, int mode, int corner_mask) {
    if (w < 1 || h < 1) return;
    Grad1Corners g = grad1_corners(w, h, radius, shape, mode);
    const int r = g.r, S = g.S, U = g.U;
    // Which corners are rounded: bottom-left, top-left, top-right, bottom-right.
    static const bool kMasks[15][4] = {
        {1, 1, 1, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1},
        {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1},
    };
    // Radius 0 gives S 0 and so square corners whatever the mask; a mask outside 0 to 14 does the
    // same. Mask 0 rounds all four corners, mask 6 only the two at the top.
    bool corner[4] = {false, false, false, false};
    if (S != 0 && corner_mask >= 0 && corner_mask < 15)
        for (int i = 0; i < 4; ++i) corner[i] = kMasks[corner_mask][i];
    const bool rounded = corner[0] || corner[1] || corner[2] || corner[3];

    // Face.
    if (shape >= 3) {
        if (g.mode == 0 && is_round(shape)) {
            p.color(inactive(avg(col, kWhite, 0.82)));
            // The face is a rectangle between two half discs as wide as the shorter side. At 60 by
            // 20 the discs measure 20 and the rectangle 40, starting at x + 10.
            if (h < w) {
                p.pie(x, y, h, h, 90, 270);
                p.rectf(x + h / 2, y, w - h, h);
                p.pie(x + w - h, y, h, h, 0, 90);
                p.pie(x + w - h, y, h, h, 270, 360);
            } else {
                p.pie(x, y, w, w, 0, 180);
                p.rectf(x, y + w / 2, w, h - w);
                p.pie(x, y + h - w, w, w, 180, 360);
            }
        } else {
            for (int row = y + 1; row <= y + h - 1; ++row) {
                // Row 0 of the gradient is the lightest. Mode 7 counts from the bottom, so a
                // pressed box is light below where a raised one is light above.
                int k = g.mode == 7 ? (y + h - 1 - row) : (row - (y + 1));
                if (g.mode == 3 || g.mode == 7) p.color(grad1_face_color(col, k, h, shade));
                else p.color(inactive(col));
                if (w > 1) p.line(x + 1, row, x + w - 1, row);
            }
        }
    }

    // Outline: bottom, right, top, left.
    Fl_Color top, bottom, side;
    if (is_round(shape)) {
        top = bottom = side = inactive(avg(avg(col, kWhite, 0.88), kBlack, 0.97));
    } else if (is_up(shape)) {
        top = inactive(avg(col, kBlack, 0.95));
        bottom = inactive(avg(col, kBlack, 0.88));
        side = inactive(avg(col, kBlack, 0.85));
    } else {
        top = inactive(avg(col, kBlack, 0.88));
        bottom = inactive(avg(col, kBlack, 0.95));
        side = inactive(avg(col, kBlack, 0.85));
    }
    // Straight edges stop where the arcs take over. With r 4 and U 2 they end 6 pixels early, half
    // of the 12-pixel square S that holds the arc.
    const int e = rounded ? r + U : 0;
    const int bl = corner[0] ? e : 0, tl = corner[1] ? e : 0, tr = corner[2] ? e : 0, br = corner[3] ? e : 0;
    p.color(bottom);
    p.line(x + w - 1 - br, y + h - 1, x + bl, y + h - 1);
    p.color(side);
    p.line(x + w - 1, y + tr, x + w - 1, y + h - 1 - br);
    p.color(top);
    p.line(x + tl, y, x + w - 1 - tr, y);
    p.color(side);
    p.line(x, y + h - 1 - bl, x, y + tl);
    if (rounded) {
        p.color(side);
        // FLTK measures angles in degrees counterclockwise from the right, so 180 to 270 is the
        // lower left quarter.
        if (corner[0]) p.arc(x, y + h - S, S, S, 180, 270);
        if (corner[1]) p.arc(x, y, S, S, 90, 180);
        if (corner[2]) p.arc(x + w - S, y, S, S, 0, 90);
        if (corner[3]) p.arc(x + w - S, y + h - S, S, S, 270, 360);
    }

    // Inner bevel.
    if (bevel != 2) return;
    if (!is_round(shape)) {
        Fl_Color T, L, R, B;
        if (is_up(shape)) {
            T = L = R = inactive(avg(col, kWhite, 0.5));
            B = inactive(avg(col, kBlack, 0.8));
        } else {
            T = inactive(avg(col, kBlack, 0.8));
            L = R = inactive(avg(col, kBlack, 0.94));
            B = inactive(avg(col, kWhite, 0.5));
        }
        // Below 3 pixels there is no room inside the outline.
        if (w < 3 || h < 3) return;
        p.color(T);
        p.line(x + 1, y + 1, x + w - 2, y + 1);
        p.color(L);
        p.line(x + 1, y + h - 2, x + 1, y + 2);
        p.color(R);
        p.line(x + w - 2, y + 2, x + w - 2, y + h - 2);
        p.color(B);
        // The raised bottom line runs over the ends of both side lines, while the sunken one stops
        // a pixel inside them and leaves the sides whole.
        if (is_up(shape)) p.line(x + w - 2, y + h - 2, x + 1, y + h - 2);
        else p.line(x + w - 3, y + h - 2, x + 2, y + h - 2);
        return;
    }
    Fl_Color light = inactive(avg(col, kWhite, 0.5)), dark = inactive(avg(col, kBlack, 0.94));
    const bool up = shape == 5;
    Fl_Color upper = up ? light : dark, lower = up ? dark : light;
    p.color(upper);
    p.line(x + 1, y + h - 1 - bl, x + 1, y + tl);
    p.arc(x + 1, y + 1, S, S, 90, 180);
    p.line(x + tl, y + 1, x + w - 1 - tr, y + 1);
    p.arc(x + w - S - 1, y + 1, S, S, 0, 90);
    p.line(x + w - 2, y + tr, x + w - 2, y + h - 1 - br);
    // The upper colour reaches 20 degrees into both lower corners, so the change between light and
    // dark lies below the middle. The lower colour must continue from the same angles, 200 and
    // 340.
    p.arc(x + 1, y + h - S - 1, S, S, 180, 200);
    p.arc(x + w - S - 1, y + h - S - 1, S, S, 340, 360);
    // A second arc, one pixel larger, thickens the dark side: the top when sunken, the bottom when
    // raised.
    if (!up) {
        p.arc(x + 1, y + 1, S + 1, S + 1, 90, 180);
        p.arc(x + w - S - 1, y + 1, S + 1, S + 1, 0, 90);
    }
    p.color(lower);
    p.arc(x + 1, y + h - S - 1, S, S, 200, 270);
    p.arc(x + w - S - 1, y + h - S - 1, S, S, 270, 340);
    p.line(x + w - 1 - br, y + h - 2, x + bl, y + h - 2);
    if (up) {
        p.arc(x + 1, y + h - S - 1, S + 1, S + 1, 200, 270);
        p.arc(x + w - S - 1, y + h - S - 1, S + 1, S + 1, 270, 340);
    }
}

void fl_gradient_box(int x, int y, int w, int h, Fl_Color col, Fl_Color col2, int radius, int bevel, int shape,
                     double shade, int mode, int corner_mask) {
    FlPainter p;
    gradient_box(p, x, y, w, h, col, col2, radius, bevel, shape, shade, mode, corner_mask);
}

// All of these pass radius 0, so the plain shapes get square corners, while the round ones take
// their radius from the box size. Mode 3 goes with raised gradient boxes, 7 with sunken ones, and
// 1 gives a flat face.
#define GRAD1_BOX(name, bevel, shape, mode)                                \
    void name(int x, int y, int w, int h, Fl_Color c) {                    \
        fl_gradient_box(x, y, w, h, c, c, 0, bevel, shape, 0.45, mode, 0); \
    }
GRAD1_BOX(grad1_up_box, 2, 3, 3)
GRAD1_BOX(grad1_down_box, 2, 4, 7)
GRAD1_BOX(grad1_up_frame, 2, 1, 3)
GRAD1_BOX(grad1_down_frame, 2, 2, 7)
GRAD1_BOX(grad1_thin_up_box, 0, 3, 3)
GRAD1_BOX(grad1_thin_down_box, 0, 4, 7)
GRAD1_BOX(grad1_thin_up_frame, 0, 1, 3)
GRAD1_BOX(grad1_thin_down_frame, 0, 2, 7)
GRAD1_BOX(grad1_round_up_box, 2, 5, 3)
GRAD1_BOX(grad1_round_down_box, 2, 6, 7)
GRAD1_BOX(grad1_flat_up_box, 2, 3, 1)
GRAD1_BOX(grad1_flat_down_box, 2, 4, 1)
#undef GRAD1_BOX

Fl_Boxtype fl_define_FL_GRAD1_UP_BOX() {
    // The order sets the box numbers from 48 up. FLTK derives the down box and the frame from an
    // up box by number, so up, down, up frame, down frame must stay together in this order.
    Fl_Box_Draw_F* const fns[12] = {grad1_up_box,         grad1_down_box,        grad1_up_frame,
                                    grad1_down_frame,     grad1_thin_up_box,     grad1_thin_down_box,
                                    grad1_thin_up_frame,  grad1_thin_down_frame, grad1_round_up_box,
                                    grad1_round_down_box, grad1_flat_up_box,     grad1_flat_down_box};
    for (int i = 0; i < 12; ++i) {
        // Entries 4 to 7 are the thin ones with a one-pixel border.
        int d = i >= 4 && i < 8 ? 1 : 2;
        Fl::set_boxtype(static_cast<Fl_Boxtype>(48 + i), fns[i], d, d, 2 * d, 2 * d);
    }
    return static_cast<Fl_Boxtype>(48);
}

}  // namespace tkdos
