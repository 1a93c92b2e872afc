/*
 * Builds a modal file chooser whose widgets stay in step through two callback lists. A new folder
 * or type goes out on `changes`, which makes the file list rescan and the entry show the folder. A
 * file picked or a name typed goes out on `selection`, which the entry hears too. The result is
 * read straight from the entry and the type choice by next_file() and type().
 */
#include "paint/FileDialog.h"

#include "paint/ImageFormat.h"
#include "paint/UiTools.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Tile.H>

namespace paint {

namespace {
void nothing(Fl_Widget*, void*) {}
}  // namespace

FileDialog::FileDialog(Directory* dir, const char* title, const char* button, Fl_Preferences* prefs, Fl_Output* status)
    : BrowsingDialog(dir, status) {
    window = new Fl_Double_Window(400, 300, title);
    window->callback(stop_modal);
    add_speedbar(5, 4, 391, 84, 2, 82, prefs);
    auto* tile = new Fl_Tile(4, 88, 392, 152);
    add_tree(4, 88, 140, 152);
    list = new FileBrowser(144, 88, 252, 152);
    list->listen_changes(&changes);
    list->announce_to(&selection);
    list->set_directory(directory);
    // Last, so that it is offered the middle and right buttons before the tree and the list take them.
    add_options(kFileDialog, 4, 88, 392, 152);
    tile->end();
    entry = new FileInputBox(3, 243, 393, 25);
    entry->box(FL_DOWN_BOX);
    // Replaces FLTK's default callback, which would queue the entry for Fl::readqueue().
    entry->callback(nothing);
    entry->listen_changes(&changes);
    entry->listen_selection(&selection);
    entry->set_directory(directory);
    entry->set_status(status);
    auto* room = new Fl_Box(4, 87, 392, 153);
    room->box(FL_NO_BOX);
    window->resizable(room);
    auto* row = new Fl_Group(0, 271, 400, 29);
    open = new Fl_Return_Button(326, 272, 70, 25, button);
    open->callback(stop_modal);
    cancel = new Fl_Button(252, 272, 70, 25, "Cancel");
    cancel->callback(stop_modal);
    types = new Fl_Choice(84, 272, 151, 24, "Type");
    types->textsize(14);
    // Element 0 of both vectors belongs to "From extension", so a menu index picks from either; a
    // format "bmp" adds "*.bmp" and "bmp".
    patterns_.push_back("*");
    extensions_.push_back("*");
    types->add("From extension");
    for (const std::string& ext : list_formats()) {
        patterns_.push_back("*." + ext);
        extensions_.push_back(ext);
        types->add(ext.c_str());
    }
    types->value(0);
    types->callback(type_chosen, this);
    row->resizable(types);
    row->end();
    window->end();
    // The entry has only stored the Directory so far; this first notification makes it show the
    // folder.
    changes.notify(nullptr);
}

FileDialog::~FileDialog() {
    // Before the file-selected list goes: the list and the entry leave it as they are deleted.
    delete window;
    window = nullptr;
}

void FileDialog::type_chosen(Fl_Widget*, void* self) {
    auto* d = static_cast<FileDialog*>(self);
    const int i = d->types->value();
    if (i < 0 || i >= static_cast<int>(d->patterns_.size())) return;
    d->list->set_pattern(d->patterns_[static_cast<size_t>(i)].c_str());
    // set_pattern() only stores the pattern; the list refills when it hears this.
    d->changes.notify(d->types);
}

bool FileDialog::run() { return run_modal(window, entry) == open; }

const char* FileDialog::next_file(int& counter) {
    if (counter++ != 0) return nullptr;
    // The copy keeps the returned pointer valid until the next call with counter 0.
    file_ = entry->value();
    return file_.c_str();
}

const char* FileDialog::type() const {
    const int i = types->value();
    if (i <= 0 || i >= static_cast<int>(extensions_.size())) return "*";
    return extensions_[static_cast<size_t>(i)].c_str();
}

}  // namespace paint
