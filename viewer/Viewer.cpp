/*
 * Builds the picture window and its menu, and turns menu choices into Viewer calls. The callbacks
 * find their Viewer through the window's user data. Opening and zooming both end in show_picture,
 * which reads the file again, scales a copy, places it and sets the title. The Viewer owns two
 * images: the decoded one and the scaled copy that the box only points to.
 */
#include "viewer/Viewer.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/fl_ask.H>

#include <cstdio>

#include "toolkit-dos/DosPath.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/PictureFile.h"
#include "viewer/Zoom.h"

namespace vimora {

namespace {

// The scroll area starts below the 25 pixel menu bar; 26 + 434 fills the window's 460.
constexpr int kTop = 26;

// Copies made by Fl_Shared_Image::copy are shared images themselves and go through release().
void free_image(Fl_Image* img) {
    if (!img) return;
    if (auto* shared = dynamic_cast<Fl_Shared_Image*>(img)) shared->release();
    else delete img;
}

Viewer* viewer_of(Fl_Widget* w) { return static_cast<Viewer*>(w->window()->user_data()); }

void cb_open(Fl_Widget* w, void*) { viewer_of(w)->open_picture(); }
// The command travels in the pointer value itself; data is never dereferenced.
void cb_zoom(Fl_Widget* w, void* data) {
    viewer_of(w)->zoom_step(static_cast<int>(reinterpret_cast<fl_intptr_t>(data)));
}
void cb_about(Fl_Widget* w, void*) { viewer_of(w)->about_viewer(); }
void cb_exit(Fl_Widget* w, void*) { viewer_of(w)->exit_viewer(); }

}  // namespace

Viewer::Viewer() {
    window_ = new Fl_Double_Window(600, 460, "Vimora");
    window_->user_data(this);
    menu_ = new Fl_Menu_Bar(0, 0, window_->w(), 25);
    menu_->add("&File/&Open", 0, cb_open);
    menu_->add("&File/&Zoom to 100", 0, cb_zoom, reinterpret_cast<void*>(fl_intptr_t{kZoomReset}));
    menu_->add("&File/E&xit", 0, cb_exit);
    menu_->add("Zoom+", 0, cb_zoom, reinterpret_cast<void*>(fl_intptr_t{kZoomIn}));
    menu_->add("Zoom-", 0, cb_zoom, reinterpret_cast<void*>(fl_intptr_t{kZoomOut}));
    menu_->add("&About", 0, cb_about);
    scroll_ = new Fl_Scroll(0, kTop, 600, 434);
    scroll_->color(FL_WHITE);
    // Created before scroll_->end(), so the box becomes a child of the scroll area and moves with
    // it.
    box_ = new Fl_Box(0, kTop, 600, 434);
    scroll_->end();
    window_->end();
    window_->resizable(window_);
}

// The picture goes first because release_picture still touches the box, which dies with the
// window.
Viewer::~Viewer() {
    release_picture();
    if (decoded_) decoded_->release();
    delete window_;
}

// The box lets go before the image is freed, so it never points at freed memory. Repeated calls do
// nothing more.
void Viewer::release_picture() {
    if (box_) box_->image(nullptr);
    free_image(picture_);
    picture_ = nullptr;
}

void Viewer::open_file(const std::string& file) {
    file_ = file;
    release_picture();
    zoom_ = 1.0f;
    show_picture(zoom_);
}

bool Viewer::show_picture(float zoom) {
    // Checked before any stock reader sees it: a damaged file is refused with its reason.
    std::string why;
    Fl_Shared_Image* img = tkdos::load_picture(file_, why);
    if (!img) {
        fl_alert("Could not load image\n%s", why.c_str());
        return false;
    }
    if (decoded_) decoded_->release();
    decoded_ = img;
    if (!zoom_fits(img->w(), img->h(), zoom)) return false;

    const Size s = scaled_size(img->w(), img->h(), zoom);
    Fl_Image* first = img->copy(s.w, s.h);
    Fl_Image* copy = first->copy(first->w(), first->h());
    free_image(first);
    // Must come before the assignment, since it frees and clears picture_.
    release_picture();
    picture_ = copy;

    scroll_->scroll_to(0, 0);
    box_->resize(0, kTop, copy->w(), copy->h());
    scroll_->color(FL_WHITE);
    // A 130x104 picture in the 600x434 area lands at x 235, y 191.
    const Place p = place_box(scroll_->w(), scroll_->h(), kTop, Size{copy->w(), copy->h()});
    box_->position(p.x, p.y);
    box_->image(copy);
    box_->redraw();
    scroll_->redraw();

    char zoom_text[32];
    // Padded to three characters: 0.9 gives " 90".
    std::snprintf(zoom_text, sizeof zoom_text, "%3.0f", zoom * 100);
    title_ = "Vimora Image Viewer --- Showing: " + file_ + " --- Zoom: " + zoom_text;
    window_->copy_label(title_.c_str());
    return true;
}

// A refused step leaves zoom_ alone, so after a refusal at 0.1 the next step up gives 0.2.
void Viewer::zoom_step(int command) {
    const float next = stepped_zoom(zoom_, command);
    if (file_.empty()) return;  // nothing shown yet: nothing to zoom
    // A step that would leave less than one pixel on a side is refused; the factor stays.
    if (decoded_ && !zoom_fits(decoded_->w(), decoded_->h(), next)) return;
    zoom_ = next;
    show_picture(zoom_);
}

void Viewer::open_picture() {
    const std::string chosen =
        tkdos::choose_file("Open ...", "*.{gif,GIF,bmp,BMP,jpg,JPG,png,PNG,xpm,XPM,pbm,PBM,pgm,PGM}", ".");
    // An empty answer leaves the current file, picture and zoom as they were.
    if (chosen.empty()) {
        fl_alert("Could not load image");
        return;
    }
    open_file(tkdos::host_file_name(chosen));
}

void Viewer::about_viewer() {
    fl_message(
        "Vimora Image Viewer\nShows one picture in a scrollable window.\n"
        "Zoom+ and Zoom- step the zoom by a tenth.");
}

void Viewer::exit_viewer() { tkdos::end_program(0); }

}  // namespace vimora
