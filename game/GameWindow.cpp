/*
 * Builds the windows from FLTK widgets, passes clicks on to the game, and paints what the game
 * reports back through the show functions. A click on a colour or hole travels through a static
 * callback to Game, which decides whether it counts and then calls this object as its view.
 * Construction only makes the widgets; start() must follow to show them, draw the first secret and
 * hand out the images. Holes and pegs share one flat index, row times kColumns plus column. The
 * pixmaps belong to this object and the widgets merely point at them.
 */
#include "game/GameWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdio>

#include "toolkit-dos/Keys.h"

namespace tarnix {

namespace {

// Indexes into FLTK's colour map: 49 is the default background grey, 56 black and 255 white.
constexpr Fl_Color kEmptyPeg = 49, kBlackPeg = 56, kWhitePeg = 255;

// The popup's items carry trailing blanks that widen the menu.
void cb_about(Fl_Widget*, void* v) { static_cast<GameWindow*>(v)->show_about(); }
void cb_rules(Fl_Widget*, void* v) { static_cast<GameWindow*>(v)->show_rules(); }
void cb_reset(Fl_Widget*, void* v) { static_cast<GameWindow*>(v)->game().new_game(); }
void cb_quit(Fl_Widget*, void*) { tkdos::end_program(0); }

// An FLTK callback gets a single pointer, so owner and index travel together in a slot. The button
// keeps only the address, so slots must outlive it. The tables serve one GameWindow at a time,
// since building another overwrites the owners.
struct Slot {
    GameWindow* owner;
    int index;
};
// One callback per kind of button; user data says which one.
std::array<Slot, kColours> g_palette_slots;
std::array<Slot, kHoles> g_hole_slots;

void cb_color(Fl_Widget*, void* v) {
    auto* s = static_cast<Slot*>(v);
    s->owner->game().select_color(s->index);
}
// Holes of every row arrive here; place_peg ignores those outside the current row, so no button
// needs to be deactivated.
void cb_hole(Fl_Widget*, void* v) {
    auto* s = static_cast<Slot*>(v);
    s->owner->game().place_peg(s->index);
}

}  // namespace

// game_ receives this object before any widget exists, which works because Game's constructor only
// stores the reference. Nothing may call the view until both make functions have run.
GameWindow::GameWindow(std::function<int()> random6) : game_(*this, std::move(random6)) {
    for (int i = 0; i < kPegImages; ++i) images_[i] = std::make_unique<Fl_Pixmap>(kPegXpm[i]);
    make_game_window();
    make_rules_window();
}

// Deleting a window deletes its child widgets too. This body runs before images_ is destroyed, so
// no widget is left pointing at a freed pixmap. about_ is still null if that window was never
// opened, and deleting null does nothing.
GameWindow::~GameWindow() {
    delete about_;
    delete rules_;
    delete main_;
}

// Each new widget joins the group that is open at that moment, so every group needs its end()
// before the next begins. Children are drawn in order of creation, which is why each background
// box is made before the buttons lying on it.
void GameWindow::make_game_window() {
    main_ = new Fl_Double_Window(228, 417, "Tarnique");
    main_->box(FL_BORDER_BOX);
    main_->color(40);
    main_->labelcolor(63);
    main_->callback([](Fl_Widget*, void*) { tkdos::end_program(0); });

    auto* title = new Fl_Box(5, 5, 220, 30, "FLTK Tarnique 1.1");
    title->box(FL_THIN_UP_BOX);
    title->color(0);
    title->labelfont(1);
    title->labelsize(12);
    title->labelcolor(10);

    for (int r = 0; r < kRows; ++r) {
        arrows_[r] = new Fl_Box(0, 120 + 30 * r, 15, 15, "@->");
        arrows_[r]->labelcolor(159);
        if (r > 0) arrows_[r]->hide();
    }

    new Fl_Box(FL_THIN_UP_BOX, 5, 40, 220, 35, nullptr);
    const int px[kColours] = {5, 40, 75, 110, 145, 185};
    for (int k = 0; k < kColours; ++k) {
        palette_[k] = new Fl_Button(px[k], 45, k == 5 ? 40 : 35, 25);
        palette_[k]->box(FL_NO_BOX);
        g_palette_slots[k] = {this, k};
        palette_[k]->callback(cb_color, &g_palette_slots[k]);
    }

    for (int c = 0; c < kColumns; ++c) {
        secret_[c] = new Fl_Button(20 + 30 * c, 80, 25, 25);
        secret_[c]->box(FL_NO_BOX);
        secret_[c]->color(15);
        secret_[c]->labelcolor(3);
        secret_[c]->deactivate();
    }

    auto* board = new Fl_Group(15, 110, 125, 305);
    board->color(41);
    new Fl_Box(FL_THIN_UP_BOX, 15, 110, 125, 305, nullptr);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Row 2, column 3 gives 2 * 4 + 3 = 11, placed at x 110, y 175. place_peg divides the
            // same 11 back into row and column.
            const int i = r * kColumns + c;
            holes_[i] = new Fl_Button(20 + 30 * c, 115 + 30 * r, 25, 25);
            holes_[i]->box(FL_ROUND_DOWN_BOX);
            g_hole_slots[i] = {this, i};
            holes_[i]->callback(cb_hole, &g_hole_slots[i]);
        }
    board->end();

    auto* pegs = new Fl_Group(140, 110, 85, 305);
    pegs->color(41);
    new Fl_Box(FL_THIN_UP_BOX, 140, 110, 85, 305, nullptr);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int i = r * kColumns + c;
            pegs_[i] = new Fl_Round_Button(140 + 20 * c, 115 + 30 * r, i == 0 ? 30 : 25, 25);
            pegs_[i]->down_box(FL_ROUND_DOWN_BOX);
            pegs_[i]->selection_color(kEmptyPeg);
        }
    pegs->end();

    // Created last, the menu lies above everything and sees presses first. As a POPUP3 it draws
    // nothing and answers only the right button, so left clicks still reach the buttons below.
    menu_ = new Fl_Menu_Button(0, 0, 230, 415);
    menu_->type(Fl_Menu_Button::POPUP3);
    menu_->textsize(14);
    menu_->add("About              ", 0, cb_about, this);
    menu_->add("Rules               ", 0, cb_rules, this);
    menu_->add("Reset               ", 0, cb_reset, this);
    menu_->add("Quit                 ", 0, cb_quit, this);
    menu_->hide();
    main_->end();
}

void GameWindow::make_rules_window() {
    rules_ = new Fl_Window(366, 236, "FLTK Tarnique Rules");
    auto* g = new Fl_Group(0, 0, 365, 235);
    g->box(FL_THIN_DOWN_BOX);
    g->color(7);
    auto* head = new Fl_Box(5, 10, 50, 25, "Rules");
    head->labelfont(1);
    head->labelcolor(13);
    head->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    auto* text = new Fl_Box(5, 30, 360, 95,
                            "The computer makes a secret code with four colors picked from six colors at the top "
                            "of the window. Note: the same color can repeat.\nYour goal is to find the secret code. "
                            "You start by guessing four colors. The computer will give a score for your guess with "
                            "black and white pegs at the right side of the window\n\n.");
    text->labelsize(12);
    text->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    auto* black = new Fl_Box(5, 125, 360, 25, "black peg -  right color and right position");
    black->labelfont(1);
    black->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    auto* white = new Fl_Box(5, 150, 355, 25, "white peg -  right color but wrong position");
    white->labelfont(1);
    white->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    g->end();
    auto* note =
        new Fl_Box(5, 185, 360, 40, "Note: the scoring pegs do not indicate the order of your guessed colors.");
    note->labelsize(12);
    note->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    rules_->end();
}

void GameWindow::init_board_tables() {
    for (int i = 0; i < kHoles; ++i) {
        show_hole(i, -1);
        show_peg(i, PegMark::Empty);
    }
}

void GameWindow::set_palette_images() {
    for (int k = 0; k < kColours; ++k) palette_[k]->image(images_[2 * k].get());
    show_secret(nullptr);
}

// The first row's arrow is already visible from construction. The frame on the first colour must
// come last, because set_palette_images gives every button its unframed image.
void GameWindow::start() {
    main_->show();
    menu_->show();
    game_.make_secret();
    init_board_tables();
    set_palette_images();
    palette_[0]->image(images_[1].get());
}

// The position is worked out on each call, so the window follows a moved main window: with that at
// x 300 and 228 wide, this one opens at 538.
void GameWindow::show_rules() {
    rules_->position(main_->x() + main_->w() + 10, main_->y());
    rules_->show();
}

// Built on the first call and kept; later calls only move and show it.
void GameWindow::show_about() {
    if (!about_) {
        about_ = new Fl_Window(300, 100, "About tarnix");
        auto* b = new Fl_Box(2, 2, 296, 96,
                             "tarnix 1.1\nA code-breaking game:\nfour colours out of six, ten guesses.\n"
                             "(for Linux/Unix and MS Windows)");
        b->box(FL_THIN_DOWN_BOX);
        b->color(7);
        b->labelfont(4);
        b->labelsize(12);
        b->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
        about_->end();
    }
    about_->position(main_->x() + main_->w() + 10, main_->y());
    about_->show();
}

// A negative colour empties the hole. Otherwise colour 2, for example, takes image 4, its unframed
// ball.
void GameWindow::show_hole(int hole, int colour) {
    holes_[hole]->image(images_[colour < 0 ? kEmptyImage : 2 * colour].get());
    holes_[hole]->redraw();
}

// Black and empty pegs are set buttons, filled with the selection colour; a white peg is the unset
// state.
void GameWindow::show_peg(int peg, PegMark mark) {
    Fl_Round_Button* b = pegs_[peg];
    const Fl_Color c = mark == PegMark::Black ? kBlackPeg : mark == PegMark::White ? kWhitePeg : kEmptyPeg;
    b->color(c);
    b->selection_color(c);
    b->value(mark != PegMark::White);
    b->redraw();
}

void GameWindow::show_arrow(int row, bool shown) {
    if (shown) arrows_[row]->show();
    else arrows_[row]->hide();
    main_->redraw();
}

// A null code covers all four places with the tile; otherwise the code's own balls are shown.
void GameWindow::show_secret(const Code* code) {
    for (int c = 0; c < kColumns; ++c) {
        secret_[c]->image(images_[code ? 2 * (*code)[c] : kTileImage].get());
        secret_[c]->redraw();
    }
}

// The old button loses its frame before the new one gains it, so equal indexes would still end
// framed. Nothing is redrawn here; the caller has to call redraw().
void GameWindow::select_palette(int previous, int now) {
    palette_[previous]->image(images_[2 * previous].get());
    palette_[now]->image(images_[2 * now + 1].get());
}

void GameWindow::redraw() { main_->redraw(); }

void GameWindow::beep() {
    fl_open_display();
    if (fl_display) {
        // Xlib buffers requests, so without the flush the bell could sound late.
        XBell(fl_display, 100);
        XFlush(fl_display);
    } else {
        std::fputc('\a', stdout);
        std::fflush(stdout);
    }
}

// fl_choice blocks until answered, so the board is flushed to the screen first. Yes is button 1;
// No and Escape both return 0. The "%s" keeps percent signs in the question from being read as
// formats.
bool GameWindow::ask(const std::string& question) {
    main_->redraw();
    Fl::flush();
    return fl_choice("%s", fl_no, fl_yes, nullptr, question.c_str()) == 1;
}

void GameWindow::quit() { tkdos::end_program(0); }

}  // namespace tarnix
