/*
 * Lets the user edit one pen and choose a paint in a modal window. The constructor builds the
 * widgets and fills them from the given pen and paint; while the window is open, the callbacks
 * keep fields, sliders and previews in step with the two values in colours. The pen and the choice
 * of paint stay untouched until OK, when finish reads the widgets back, changes the pen in place
 * and creates a new paint. The canvas then takes the new paint over if the pointer differs from
 * the one it had.
 */
#include "paint/PenPaintDialog.h"

#include "paint/Canvas.h"
#include "paint/UiTools.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Value_Slider.H>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace paint {

namespace {

// The kind buttons' pictures: a plain colour, a gradient and a mix of two colours, 48 x 48.
std::vector<unsigned char> icon_data[3];

// Fl_RGB_Image keeps a pointer to the pixels and does not copy them, so they live in icon_data,
// which outlasts the dialog. A later dialog refills the same buffers with the same bytes, because
// the noise starts from a fixed seed.
Fl_RGB_Image* make_icon(int which) {
    std::vector<unsigned char>& d = icon_data[which];
    d.resize(48 * 48 * 3);
    uint32_t noise = 12345;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            unsigned char* p = &d[static_cast<size_t>(y * 48 + x) * 3];
            if (which == 0) {
                p[0] = 40, p[1] = 90, p[2] = 200;
            } else if (which == 1) {
                // The last column gives 47·5 = 235, which still fits in a byte.
                p[0] = static_cast<unsigned char>(x * 5), p[1] = static_cast<unsigned char>(x * 5), p[2] = 230;
            } else {
                noise = noise * 1103515245u + 12345u;
                // Bit 16 is used because the lowest bit of such a generator merely alternates,
                // which would draw stripes.
                const bool first = (noise >> 16) & 1;
                p[0] = first ? 220 : 30, p[1] = first ? 200 : 30, p[2] = first ? 40 : 30;
            }
        }
    return new Fl_RGB_Image(d.data(), 48, 48, 3);
}

// An FLTK callback carries a single pointer, so this bundles the dialog with the colour and
// channel a widget edits.
struct Slot {
    PenPaintDialog* dialog;
    int colour, channel;
};
// Shared by all dialogs: constructing one points every slot at it, so only one dialog may be in
// use at a time.
Slot slots[2][4];

void on_slider(Fl_Widget*, void* data) {
    auto* s = static_cast<Slot*>(data);
    s->dialog->slider_moved(s->colour, s->channel);
}
void on_field(Fl_Widget*, void* data) {
    auto* s = static_cast<Slot*>(data);
    s->dialog->field_edited(s->colour, s->channel);
}
void on_kind(Fl_Widget* w, void* self) {
    auto* d = static_cast<PenPaintDialog*>(self);
    for (int i = 0; i < 5; ++i)
        if (d->kinds[i] == w) d->show_kind(i);
}

// Channel 0 is the lowest byte, red, then green, blue and transparency. In 0x001000FF channel 0 is
// 255 and channel 2 is 16.
int byte_of(Pixel p, int channel) { return static_cast<int>((p >> (8 * channel)) & 0xFF); }
// Replaces one byte and keeps the other three: 0x000000FF with channel 2 set to 16 becomes
// 0x001000FF.
Pixel with_byte(Pixel p, int channel, int value) {
    const Pixel mask = Pixel(0xFF) << (8 * channel);
    return (p & ~mask) | (Pixel(value & 0xFF) << (8 * channel));
}

}  // namespace

// FLTK adds each new widget to the group that is open at that moment, so the end() calls decide
// the nesting. Radio buttons switch each other off within one parent only, which is why kinds,
// directions and shapes each get a group of their own.
PenPaintDialog::PenPaintDialog(Pen* p, Paint* pt) : pen(p), paint(pt) {
    for (int i = 0; i < 3; ++i) icons_[i] = make_icon(i);
    window = new Fl_Double_Window(600, 400, "Select a pen and a paint");
    // Closing the window, Cancel and OK share this callback; run tells them apart by the widget
    // that run_modal returns.
    window->callback(stop_modal);
    auto* tabs = new Fl_Tabs(0, 8, 596, 354);
    auto* colour_page = new Fl_Group(0, 34, 596, 328, "Color");
    auto* kind_scroll = new Fl_Scroll(6, 40, 86, 310);
    const char* kind_labels[5] = {nullptr, nullptr, "Copy", "Convert", nullptr};
    // Indexed by Kind; -1 means the button shows its text label instead of a picture.
    const int icon_of[5] = {0, 1, -1, -1, 2};
    for (int i = 0; i < 5; ++i) {
        kinds[i] = new Fl_Button(8, 42 + 64 * i, 64, 64, kind_labels[i]);
        kinds[i]->type(FL_RADIO_BUTTON);
        if (icon_of[i] >= 0) kinds[i]->image(icons_[icon_of[i]]);
        kinds[i]->callback(on_kind, this);
    }
    kind_scroll->end();
    static const char* channel_labels[4] = {"Red", "Green", "Blue", "Alpha"};
    static const int field_y[2][4] = {{42, 66, 90, 114}, {150, 173, 196, 220}};
    for (int c = 0; c < 2; ++c) {
        colour_groups[c] = new Fl_Group(96, c == 0 ? 40 : 146, 484, 98);
        for (int k = 0; k < 4; ++k) {
            slots[c][k] = {this, c, k};
            fields[c][k] = new Pattern_Input(144, field_y[c][k], 56, 18, channel_labels[k]);
            // Typed values 0 to 255 are taken (a pattern with round brackets would never accept one).
            fields[c][k]->set_pattern("%[0,255]d");
            // on_field casts its data to a Slot, so the slot has to be attached before the field
            // callback is set at the end.
            fields[c][k]->user_data(&slots[c][k]);
            sliders[c][k] = new Fl_Slider(214, field_y[c][k], 255, 18);
            sliders[c][k]->type(FL_HOR_SLIDER);
            sliders[c][k]->bounds(0, 255);
            sliders[c][k]->step(1);
            sliders[c][k]->callback(on_slider, &slots[c][k]);
        }
        previews[c] = new Fl_Box(506, c == 0 ? 46 : 158, 64, 64, "@UpArrow");
        previews[c]->box(FL_BORDER_BOX);
        colour_groups[c]->end();
    }
    // Covers the same area as the colour and direction groups, so show_kind has to hide one side
    // or the other.
    clone_hint = new Fl_Group(96, 40, 484, 310);
    const char* hint[3] = {"On the image, press SHIFT and click somewhere to mark",
                           "the source pixel. This may even be done on an other image",
                           "than the one you are drawing on."};
    for (int i = 0; i < 3; ++i) {
        auto* line = new Fl_Box(116, 64 + 20 * i, 384, 18, hint[i]);
        line->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
    clone_hint->end();
    direction_group = new Fl_Group(96, 252, 484, 100);
    const char* dir_labels[4] = {"Horizontal", "Vertical", "Diagonal1", "Diagonal2"};
    const int dir_pos[4][2] = {{107, 256}, {107, 281}, {107, 306}, {106, 328}};
    for (int i = 0; i < 4; ++i) {
        directions[i] = new Fl_Round_Button(dir_pos[i][0], dir_pos[i][1], 120, 22, dir_labels[i]);
        directions[i]->type(FL_RADIO_BUTTON);
    }
    direction_group->end();
    colour_page->end();

    auto* pen_page = new Fl_Group(0, 36, 596, 324, "Pen");
    auto* shape_scroll = new Fl_Scroll(6, 40, 85, 310);
    const char* shape_labels[4] = {"@circle", "@square", "@1line", "@+"};
    for (int i = 0; i < 4; ++i) {
        shapes[i] = new Fl_Button(8, 42 + 64 * i, 64, 64, shape_labels[i]);
        shapes[i]->type(FL_RADIO_BUTTON);
    }
    shape_scroll->end();
    size = new Fl_Value_Slider(136, 60, 432, 28, "Pen Size");
    size->type(FL_HOR_SLIDER);
    size->bounds(1, 128);
    size->step(1);
    pressure = new Fl_Value_Slider(136, 112, 432, 28, "Pressure");
    pressure->type(FL_HOR_SLIDER);
    // The slider works in fractions from 0 to 1, while the pen stores 0 to 255; the constructor
    // and finish convert between them.
    pressure->bounds(0, 1);
    falloff = new Fl_Value_Slider(136, 164, 432, 28, "Fall off");
    falloff->type(FL_HOR_SLIDER);
    falloff->bounds(0, 1);
    pen_page->end();
    tabs->end();
    cancel = new Fl_Button(412, 364, 80, 28, "C&ancel");
    cancel->callback(stop_modal);
    ok = new Fl_Return_Button(512, 364, 80, 28, "OK");
    ok->callback(stop_modal);
    window->end();

    // Filled from the pen and the paint.
    shapes[std::clamp(pen->shape(), 0, 3)]->setonly();
    size->value(pen->size());
    pressure->value(pen->pressure() / 255.0);
    falloff->value(pen->falloff() / 255.0);
    // Stays -1 for a paint of none of the five classes. Then no kind button is set here, and
    // unless the user presses one, finish keeps the given paint.
    int kind = -1;
    if (auto* c = dynamic_cast<ColorPaint*>(paint)) {
        // Only the first colour is taken over; the second keeps its initial white, ready for a
        // switch to a kind with two colours.
        colours[0] = c->colour;
        kind = kColour;
    } else if (auto* g = dynamic_cast<GradientPaint*>(paint)) {
        colours[0] = g->colour1;
        colours[1] = g->colour2;
        directions[std::clamp(g->direction, 0, 3)]->setonly();
        kind = kGradient;
    } else if (dynamic_cast<CopyPaint*>(paint)) {
        kind = kCopy;
    } else if (auto* v = dynamic_cast<ConvertPaint*>(paint)) {
        colours[0] = v->from;
        colours[1] = v->to;
        kind = kConvert;
    } else if (auto* m = dynamic_cast<MultiPaint*>(paint)) {
        colours[0] = m->colour1;
        colours[1] = m->colour2;
        kind = kMulti;
    }
    if (kind >= 0) {
        kinds[kind]->setonly();
        // setonly does not run the button's callback, so the matching groups have to be shown
        // explicitly.
        show_kind(kind);
    }
    show_colours();
    // Set last, so that filling the fields above cannot run field_edited on a half-prepared
    // dialog.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 4; ++k) fields[c][k]->set_callback(on_field);
}

// Deleting the window deletes its child widgets too. The buttons only point at the icons, so these
// are freed separately, once no button is left to use them.
PenPaintDialog::~PenPaintDialog() {
    delete window;
    for (Fl_RGB_Image* i : icons_) delete i;
}

// kind indexes the table directly and must be 0 to 4. The columns follow groups: a gradient, row
// 1, shows both colours and the directions but not the clone hint.
void PenPaintDialog::show_kind(int kind) {
    const bool shown[5][4] = {{true, false, false, false},
                              {true, true, false, true},
                              {false, false, true, false},
                              {true, true, false, false},
                              {true, true, false, false}};
    Fl_Group* groups[4] = {colour_groups[0], colour_groups[1], clone_hint, direction_group};
    for (int i = 0; i < 4; ++i) {
        if (shown[kind][i]) groups[i]->show();
        else groups[i]->hide();
    }
    window->redraw();
}

// Setting a slider's value from code does not run its callback, so slider_moved can call this
// without looping. The preview uses channels 0 to 2 and leaves the transparency out.
void PenPaintDialog::show_colours() {
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 4; ++k) {
            fields[c][k]->value_printf_raw("%d", byte_of(colours[c], k));
            sliders[c][k]->value(byte_of(colours[c], k));
        }
        previews[c]->color(fl_rgb_color(static_cast<uchar>(byte_of(colours[c], 0)),
                                        static_cast<uchar>(byte_of(colours[c], 1)),
                                        static_cast<uchar>(byte_of(colours[c], 2))));
        previews[c]->redraw();
    }
}

void PenPaintDialog::slider_moved(int c, int k) {
    colours[c] = with_byte(colours[c], k, static_cast<int>(sliders[c][k]->value()));
    show_colours();
}

// Updates the slider and the preview but not the field itself, since show_colours would replace
// the text while it is being typed. Text that does not fit the pattern leaves the colour as it
// was.
void PenPaintDialog::field_edited(int c, int k) {
    if (!fields[c][k]->valid()) return;
    int v = 0;
    std::sscanf(fields[c][k]->value(), "%d", &v);
    colours[c] = with_byte(colours[c], k, v);
    sliders[c][k]->value(v);
    previews[c]->color(fl_rgb_color(static_cast<uchar>(byte_of(colours[c], 0)),
                                    static_cast<uchar>(byte_of(colours[c], 1)),
                                    static_cast<uchar>(byte_of(colours[c], 2))));
    previews[c]->redraw();
}

// Writes the pen in place but never alters or deletes the old paint; only the pointer moves on to
// a new object, which the caller of run owns.
void PenPaintDialog::finish() {
    pen->set_size(static_cast<int>(size->value()));
    // The cast drops the fraction: 0.5 gives 127.5 and so 127.
    pen->set_pressure(static_cast<int>(pressure->value() * 255));
    pen->set_falloff(static_cast<int>(falloff->value() * 255));
    for (int i = 0; i < 4; ++i)
        if (shapes[i]->value()) pen->set_shape(i);
    // Stays 0 when no direction button is on, as happens when the dialog opened on a paint other
    // than a gradient.
    int direction = 0;
    for (int i = 0; i < 4; ++i)
        if (directions[i]->value()) direction = i;
    // A chosen kind gives a new object even if nothing was edited. A clone therefore starts over
    // with the default mark and no source.
    if (kinds[kColour]->value()) paint = new ColorPaint(colours[0]);
    else if (kinds[kGradient]->value()) paint = new GradientPaint(colours[0], colours[1], direction);
    else if (kinds[kCopy]->value()) paint = new CopyPaint;
    else if (kinds[kConvert]->value()) paint = new ConvertPaint(colours[0], colours[1]);
    else if (kinds[kMulti]->value()) paint = new MultiPaint(colours[0], colours[1]);
}

// Any ending other than OK skips finish, so the pen keeps its settings and the caller gets back
// the pointer it passed in.
Paint* PenPaintDialog::run() {
    if (run_modal(window) == ok) finish();
    return paint;
}

void edit_pen_and_paint(W_Canvas* canvas, int index) {
    PenPaintDialog dialog(canvas->pen(index), canvas->paint(index));
    Paint* result = dialog.run();
    // An equal pointer means that no new paint was made, so the canvas keeps its own. The pen
    // needs no such step, having been changed in place.
    if (result != canvas->paint(index)) canvas->replace_paint(index, result);
}

}  // namespace paint
