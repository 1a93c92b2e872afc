/*
 * Builds the picture browser window and keeps its path field, type filter and thumbnail grid in
 * step with one shared directory. User actions change the directory or the grid's pattern and then
 * notify the change list, passing the widget that caused it. Listeners use that sender to avoid
 * overwriting their own input. The window runs modally, and the selected pictures are read from
 * the grid afterwards.
 */
#include "paint/BrowserDialog.h"

#include "paint/FileWidgets.h"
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
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Tile.H>

namespace paint {

BrowserDialog::BrowserDialog(Directory* dir, Fl_Preferences* prefs, Fl_Output* status) : BrowsingDialog(dir, status) {
    // FLTK adds each new widget to the group that is open, so the order of construction and the
    // end() calls decide the parents.
    window = new Fl_Double_Window(640, 480, "Browser");
    window->callback(stop_modal);
    add_speedbar(5, 4, 630, 84, 4, 82, prefs);
    auto* tile = new Fl_Tile(4, 88, 611, 357);
    add_tree(5, 90, 135, 355);
    grid = new W_Preview(140, 90, 475, 355);
    grid->box(FL_DOWN_FRAME);
    add_options(kBrowser, 4, 92, 608, 352);
    tile->end();

    scrollbar = new Fl_Scrollbar(618, 90, 18, 355);
    grid->set_scrollbar(scrollbar);
    grid->set_directory(directory);
    grid->listen_changes(&changes);

    path = new Fl_Input(5, 450, 345, 25);
    // Enter must call back even when the text is unchanged.
    path->when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);
    path->callback(path_entered, this);
    changes.add(folder_changed, this);

    open = new Fl_Return_Button(565, 450, 70, 25, "Open");
    open->callback(stop_modal);
    cancel = new Fl_Button(490, 450, 70, 25, "Cancel");
    cancel->callback(stop_modal);
    // An invisible box that marks the area which takes up the window's resizing.
    auto* room = new Fl_Box(16, 96, 468, 344);
    room->box(FL_NO_BOX);
    window->resizable(room);

    types = new Fl_Choice(390, 450, 95, 25, "Type");
    types->textsize(14);
    // patterns_ runs parallel to the menu: entry 0 is "*" for All, and each format adds one to
    // both.
    patterns_.push_back("*");
    types->add(" All");
    for (const std::string& ext : list_formats()) {
        patterns_.push_back("*." + ext);
        types->add(ext.c_str());
    }
    types->value(0);
    types->callback(type_chosen, this);
    window->end();
    // A null sender matches no widget, so the path field gets its first text here.
    changes.notify(nullptr);
}

// Unregisters the pointer given to changes.add in the constructor, so no later notice reaches a
// destroyed dialog.
BrowserDialog::~BrowserDialog() { changes.remove(folder_changed, this); }

void BrowserDialog::type_chosen(Fl_Widget*, void* self) {
    auto* d = static_cast<BrowserDialog*>(self);
    const int i = d->types->value();
    if (i < 0 || i >= static_cast<int>(d->patterns_.size())) return;
    d->grid->set_pattern(d->patterns_[static_cast<size_t>(i)].c_str());
    d->changes.notify(d->types);
}

void BrowserDialog::path_entered(Fl_Widget*, void* self) {
    auto* d = static_cast<BrowserDialog*>(self);
    cd_typed(d->directory, d->path->value(), d->status);
    d->changes.notify(d->path);
}

void BrowserDialog::folder_changed(void* self, void* sender) {
    auto* d = static_cast<BrowserDialog*>(self);
    // After typing, the sender is the path field itself, and its text is left as entered.
    if (sender != d->path) d->path->value(d->directory->path());
}

// Ending with Cancel gives false.
bool BrowserDialog::run() { return run_modal(window) == open; }

const char* BrowserDialog::next_selected(int& index) const { return grid->next_selected(index); }

}  // namespace paint
