#include "paint/BrowserDialog.h"

#include "paint/ImageFormat.h"
#include "paint/Preview.h"
#include "paint/SpeedBar.h"
#include "paint/TreeBrowser.h"
#include "paint/UiTools.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Tile.H>

namespace paint {

namespace {

// A popup that opens with the middle or right button and remembers where it was opened: the speed bar's
// actions work on the button under that place, not under the menu.
class Popup : public Fl_Menu_Button {
public:
    Popup(int x, int y, int w, int h, const char* label) : Fl_Menu_Button(x, y, w, h, label) {
        type(Fl_Menu_Button::POPUP23);
    }
    int handle(int event) override {
        if (event == FL_PUSH) pressed_x = Fl::event_x();
        return Fl_Menu_Button::handle(event);
    }
    int pressed_x = 0;
};

BrowserDialog* dialog_of(Fl_Widget* w) { return static_cast<BrowserDialog*>(w->user_data()); }

void show_hidden(Fl_Widget* w, void*) {
    auto* menu = static_cast<Fl_Menu_*>(w);
    dialog_of(w)->directory->show_hidden = menu->mvalue()->value() != 0;
    dialog_of(w)->changes.notify(dialog_of(w));
}

void order_by(Fl_Widget* w, void* code) {
    dialog_of(w)->directory->sort_code = static_cast<int>(reinterpret_cast<intptr_t>(code));
    dialog_of(w)->changes.notify(dialog_of(w));
}

void backwards(Fl_Widget* w, void*) {
    auto* menu = static_cast<Fl_Menu_*>(w);
    dialog_of(w)->directory->backwards = menu->mvalue()->value() != 0;
    dialog_of(w)->changes.notify(dialog_of(w));
}

void* code(int c) { return reinterpret_cast<void*>(static_cast<intptr_t>(c)); }

// One table for every Browser, so the ticks stay from one dialog to the next.
Fl_Menu_Item options_menu[] = {
    {"Show hidden files", 0, show_hidden, nullptr, FL_MENU_TOGGLE},
    {"Order by", 0, nullptr, nullptr, FL_SUBMENU},
    {"Name", 0, order_by, code(Directory::kByName), FL_MENU_RADIO},
    {"Extension", 0, order_by, code(Directory::kByExtension), FL_MENU_RADIO},
    {"Last read", 0, order_by, code(Directory::kByRead), FL_MENU_RADIO},
    {"Last written", 0, order_by, code(Directory::kByWritten), FL_MENU_RADIO},
    {"Creation", 0, order_by, code(Directory::kByCreation), FL_MENU_RADIO | FL_MENU_DIVIDER},
    {"Backwards", 0, backwards, nullptr, FL_MENU_TOGGLE},
    {nullptr},
    {nullptr},
};

Speedbar* bar_of(Fl_Widget* w) { return static_cast<BrowserDialog*>(w->user_data())->speedbar; }
int at(Fl_Widget* w) { return bar_of(w)->index_at(static_cast<Popup*>(w)->pressed_x); }

Fl_Menu_Item speedbar_menu[] = {
    {"Insert", 0, [](Fl_Widget* w, void*) { bar_of(w)->insert_at(at(w)); }},
    {"Edit", 0, [](Fl_Widget* w, void*) { bar_of(w)->edit_at(at(w)); }},
    {"Remove", 0, [](Fl_Widget* w, void*) { bar_of(w)->remove_at(at(w)); }},
    {"To Left", 0, [](Fl_Widget* w, void*) { bar_of(w)->move_left_at(at(w)); }},
    {"To Right", 0, [](Fl_Widget* w, void*) { bar_of(w)->move_right_at(at(w)); }},
    {nullptr},
};

}  // namespace

BrowserDialog::BrowserDialog(Directory* dir, Fl_Preferences* prefs) : directory(dir) {
    window = new Fl_Double_Window(640, 480, "Browser");
    window->callback(stop_modal);
    speedbar = new Speedbar(5, 4, 630, 84);
    speedbar->color(39);
    speedbar->selection_color(49);
    speedbar->labelsize(14);
    speedbar->set_directory(directory);
    speedbar->set_changed_list(&changes);
    if (prefs) speedbar->load(prefs);
    auto* bar_popup = new Popup(5, 4, 630, 82, "Speedbar");
    bar_popup->menu(speedbar_menu);
    bar_popup->user_data(this);

    auto* tile = new Fl_Tile(4, 88, 611, 357);
    tree = new DirTreeBrowser(5, 90, 135, 355);
    grid = new W_Preview(140, 90, 475, 355);
    grid->box(FL_DOWN_FRAME);
    auto* options = new Popup(4, 92, 608, 352, "Options");
    options->menu(options_menu);
    options->user_data(this);
    tile->end();
    // Each dialog starts showing "Name" as the chosen order; the Directory keeps its own.
    options_menu[2].setonly();

    scrollbar = new Fl_Scrollbar(618, 90, 18, 355);
    grid->set_scrollbar(scrollbar);
    tree->set_directory(directory);
    tree->listen_changes(&changes);
    grid->set_directory(directory);
    grid->listen_changes(&changes);

    path = new Fl_Input(5, 450, 345, 25);
    path->when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);
    path->callback(path_entered, this);
    changes.add(folder_changed, this);

    open = new Fl_Return_Button(565, 450, 70, 25, "Open");
    open->callback(stop_modal);
    cancel = new Fl_Button(490, 450, 70, 25, "Cancel");
    cancel->callback(stop_modal);
    auto* room = new Fl_Box(16, 96, 468, 344);
    room->box(FL_NO_BOX);
    window->resizable(room);

    types = new Fl_Choice(390, 450, 95, 25, "Type");
    types->textsize(14);
    patterns_.push_back("*");
    types->add(" All");
    for (const std::string& ext : list_formats()) {
        patterns_.push_back("*." + ext);
        types->add(ext.c_str());
    }
    types->value(0);
    types->callback(type_chosen, this);
    window->end();
    changes.notify(nullptr);
}

BrowserDialog::~BrowserDialog() {
    changes.remove(folder_changed, this);
    delete window;  // the speed bar saves its buttons here
}

void BrowserDialog::type_chosen(Fl_Widget*, void* self) {
    auto* d = static_cast<BrowserDialog*>(self);
    const int i = d->types->value();
    if (i < 0 || i >= static_cast<int>(d->patterns_.size())) return;
    d->grid->set_pattern(d->patterns_[static_cast<size_t>(i)].c_str());
    d->changes.notify(d->types);
}

void BrowserDialog::path_entered(Fl_Widget*, void* self) {
    auto* d = static_cast<BrowserDialog*>(self);
    d->directory->cd(d->path->value());
    d->changes.notify(d->path);
}

void BrowserDialog::folder_changed(void* self, void* sender) {
    auto* d = static_cast<BrowserDialog*>(self);
    if (sender != d->path) d->path->value(d->directory->path());
}

bool BrowserDialog::run() { return run_modal(window) == open; }

const char* BrowserDialog::next_selected(int& index) const { return grid->next_selected(index); }

}  // namespace paint
