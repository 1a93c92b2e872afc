// The "grad1" look: gradient faces, tinted outlines and a second inner bevel for the standard up,
// down, thin, frame and round box types. Stock FLTK forgets scheme names it does not know and any
// scheme change or show(argc, argv) puts its own box types back, so the look keeps its own flag and
// reinstalls its box types when asked.
#pragma once
#include <FL/Enumerations.H>

class Fl_Window;

namespace tkdos {

// Selects a scheme: "none", "base" or an empty name the default; "grad1" (any letter case) the
// gradient look; other names go to the toolkit. The name is put into FLTK_SCHEME.
void set_scheme(const char* name);
// The name last selected ("" for the default).
const char* scheme_name();
// True while "grad1" is the current scheme.
bool grad1_active();
// Puts the gradient box types back after something reset them (Fl::scheme(), show(argc, argv)).
void reinstall_grad1();

// Shows a window with the toolkit's command-line options; a "-scheme grad1" (or "-s grad1") among
// them, which the toolkit itself would drop, selects the gradient look.
void show_with_args(::Fl_Window* w, int argc, char** argv);
// Selects the gradient look when the command line asks for it ("-scheme grad1", before any "--"),
// for a program that shows its windows without the toolkit's options; true when it did.
bool apply_scheme_option(int argc, char** argv);

// Where the renderer draws: the toolkit's drawing calls, or a recorder in tests.
class Grad1Painter {
public:
    virtual ~Grad1Painter() = default;
    virtual void color(Fl_Color c) = 0;
    virtual void line(int x0, int y0, int x1, int y1) = 0;  // horizontal or vertical
    virtual void arc(int x, int y, int w, int h, double a1, double a2) = 0;
    virtual void pie(int x, int y, int w, int h, double a1, double a2) = 0;
    virtual void rectf(int x, int y, int w, int h) = 0;
};

// Radius, corner size and the half radius after the renderer's rules.
struct Grad1Corners {
    int r = 0, S = 0, U = 0, mode = 0;
};
Grad1Corners grad1_corners(int w, int h, int radius, int shape, int mode);

// Colour of face row k (0 = the row nearest the shading edge) of a face with h box rows.
Fl_Color grad1_face_color(Fl_Color col, int k, int h, double shade);

// The face or outline colour as the box's widget shows it: greyed when it is inactive.
Fl_Color grad1_inactive_color(Fl_Color c);

// The renderer. shape: 1 up frame, 2 down frame, 3 up box, 4 down box, 5 round up, 6 round down;
// mode: 3 shade from the top, 7 from the bottom, 0 flat.
void gradient_box(Grad1Painter& p, int x, int y, int w, int h, Fl_Color col, Fl_Color col2, int radius, int bevel,
                  int shape, double shade, int mode, int corner_mask);
// The same on the toolkit's current drawing surface.
void fl_gradient_box(int x, int y, int w, int h, Fl_Color col, Fl_Color col2, int radius, int bevel, int shape,
                     double shade, int mode, int corner_mask);

void grad1_up_box(int x, int y, int w, int h, Fl_Color c);
void grad1_down_box(int x, int y, int w, int h, Fl_Color c);
void grad1_up_frame(int x, int y, int w, int h, Fl_Color c);
void grad1_down_frame(int x, int y, int w, int h, Fl_Color c);
void grad1_thin_up_box(int x, int y, int w, int h, Fl_Color c);
void grad1_thin_down_box(int x, int y, int w, int h, Fl_Color c);
void grad1_thin_up_frame(int x, int y, int w, int h, Fl_Color c);
void grad1_thin_down_frame(int x, int y, int w, int h, Fl_Color c);
void grad1_round_up_box(int x, int y, int w, int h, Fl_Color c);
void grad1_round_down_box(int x, int y, int w, int h, Fl_Color c);
void grad1_flat_up_box(int x, int y, int w, int h, Fl_Color c);
void grad1_flat_down_box(int x, int y, int w, int h, Fl_Color c);

// Registers the twelve as box types 48-59 and returns 48 (nothing in the system uses them).
Fl_Boxtype fl_define_FL_GRAD1_UP_BOX();

}  // namespace tkdos
