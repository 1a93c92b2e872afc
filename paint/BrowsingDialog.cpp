/*
 * Builds the widgets that the browsing dialogs have in common and connects them to one Directory
 * and one change list. A menu callback finds its dialog through the menu's user_data, writes the
 * new setting to the Directory and then notifies the change list, on which the tree listens. The
 * add_ methods must run while the dialog's window is the open FLTK group, since new widgets join
 * the group that is open. Deleting the window then deletes them too.
 */
#include "paint/BrowsingDialog.h"

#include "paint/SpeedBar.h"
#include "paint/TreeBrowser.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Button.H>

#include <algorithm>
#include <iterator>
#include <cstdint>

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
        // Stored before the base class handles the push, because that call opens the menu and runs
        // the chosen action; by then the mouse has moved on to the menu item.
        if (event == FL_PUSH) pressed_x = Fl::event_x();
        return Fl_Menu_Button::handle(event);
    }
    int pressed_x = 0;
};

// The cast is unchecked: a menu using these callbacks must have its BrowsingDialog as user_data.
BrowsingDialog* dialog_of(Fl_Widget* w) { return static_cast<BrowsingDialog*>(w->user_data()); }

void show_hidden(Fl_Widget* w, void*) {
    auto* menu = static_cast<Fl_Menu_*>(w);
    // FLTK has already flipped the toggle when the callback runs, so value() is the new state. The
    // Directory is set before notify(), so that listeners read the new setting.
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

// Packs a sort code into the callback's data pointer; order_by() unpacks it the same way.
void* code(int c) { return reinterpret_cast<void*>(static_cast<intptr_t>(c)); }

// Counted from 0, with the submenu's title as an entry: "Show hidden files" 0, "Order by" 1,
// "Name" 2. It must follow changes to the table.
constexpr int kOrderByName = 2;  // the index of "Name" in the table

Fl_Menu_Item item(const char* text, Fl_Callback* callback = nullptr, void* data = nullptr, int flags = 0) {
    return {text, 0, callback, data, flags, 0, 0, 0, 0};
}

// A master copy, since ticks are stored in the items' flags. Of the two empty items at the end,
// the first closes the submenu and the second the menu.
const Fl_Menu_Item options_items[] = {
    item("Show hidden files", show_hidden, nullptr, FL_MENU_TOGGLE),
    item("Order by", nullptr, nullptr, FL_SUBMENU),
    item("Name", order_by, code(Directory::kByName), FL_MENU_RADIO),
    item("Extension", order_by, code(Directory::kByExtension), FL_MENU_RADIO),
    item("Last read", order_by, code(Directory::kByRead), FL_MENU_RADIO),
    item("Last written", order_by, code(Directory::kByWritten), FL_MENU_RADIO),
    item("Creation", order_by, code(Directory::kByCreation), FL_MENU_RADIO | FL_MENU_DIVIDER),
    item("Backwards", backwards, nullptr, FL_MENU_TOGGLE),
    item(nullptr),
    item(nullptr),
};

Speedbar* bar_of(Fl_Widget* w) { return dialog_of(w)->speedbar; }
// The cast holds because speedbar_menu is attached only to a Popup.
int at(Fl_Widget* w) { return bar_of(w)->index_at(static_cast<Popup*>(w)->pressed_x); }

Fl_Menu_Item speedbar_menu[] = {
    item("Insert", [](Fl_Widget* w, void*) { bar_of(w)->insert_at(at(w)); }),
    item("Edit", [](Fl_Widget* w, void*) { bar_of(w)->edit_at(at(w)); }),
    item("Remove", [](Fl_Widget* w, void*) { bar_of(w)->remove_at(at(w)); }),
    item("To Left", [](Fl_Widget* w, void*) { bar_of(w)->move_left_at(at(w)); }),
    item("To Right", [](Fl_Widget* w, void*) { bar_of(w)->move_right_at(at(w)); }),
    item(nullptr),
};

}  // namespace

// The change list is a member and so still exists while the window's widgets are destroyed. The
// Directory is not deleted.
BrowsingDialog::~BrowsingDialog() { delete window; }  // the speed bar saves its buttons here

void BrowsingDialog::add_speedbar(int x, int y, int w, int h, int popup_y, int popup_h, Fl_Preferences* prefs) {
    speedbar = new Speedbar(x, y, w, h);
    speedbar->color(39);
    speedbar->selection_color(49);
    speedbar->labelsize(14);
    speedbar->set_directory(directory);
    speedbar->set_changed_list(&changes);
    // Without preferences the bar keeps its default buttons.
    if (prefs) speedbar->load(prefs);
    // A popup of this type reacts to the middle and right buttons only, so left clicks still reach
    // the widgets in the same area.
    auto* popup = new Popup(x, popup_y, w, popup_h, "Speedbar");
    popup->menu(speedbar_menu);
    popup->user_data(this);
}

void BrowsingDialog::add_tree(int x, int y, int w, int h) {
    tree = new DirTreeBrowser(x, y, w, h);
    tree->set_directory(directory);
    tree->listen_changes(&changes);
}

void BrowsingDialog::add_options(Kind kind, int x, int y, int w, int h) {
    // menu() uses the array without copying it, so it has to outlive the dialog; being static, it
    // also keeps the ticks for the next dialog of the kind.
    static Fl_Menu_Item tables[2][std::size(options_items)];
    // Filled once, on the first call; copying again would wipe the ticks.
    static const bool filled = [] {
        for (Fl_Menu_Item* t : tables) std::copy(std::begin(options_items), std::end(options_items), t);
        return true;
    }();
    (void)filled;
    Fl_Menu_Item* table = tables[kind];
    auto* options = new Popup(x, y, w, h, "Options");
    options->menu(table);
    options->user_data(this);
    // Each dialog starts showing "Name" as the chosen order; the Directory keeps its own.
    table[kOrderByName].setonly();
}

}  // namespace paint
