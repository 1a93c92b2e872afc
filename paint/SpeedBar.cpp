/*
 * Keeps a scrolling row of folder buttons in step with a list of records, where a record's index
 * decides its button's x. Loading fills the list from preferences and saving writes it back;
 * inserting, removing, moving and editing change the records first and then rebuild the affected
 * buttons through place. A press finds its record by widget, asks for a name if the texts hold
 * "$?", changes the directory and notifies the listeners. Presses and inserts do nothing until a
 * directory is set, and nothing is saved before load has supplied a preferences group. The
 * built-in icons are drawn in code and registered before the first button looks one up.
 */
#include "paint/SpeedBar.h"

#include "paint/UiTools.h"
#include "paint/Util.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace paint {

namespace {

// ---- the built-in icons: a folder of 32 x 32 with a sign for home, new, floppy and CD-ROM, drawn here as
// XPM rows

constexpr int kIcon = 32;

// A 32 x 32 grid of characters, each the XPM colour key of one pixel. It starts as spaces, the key
// for transparent, and later shapes paint over earlier ones.
struct IconCanvas {
    std::vector<std::string> rows = std::vector<std::string>(kIcon, std::string(kIcon, ' '));
    // Both corners are included, and parts outside the grid are clipped, so shapes may reach over
    // the border.
    void rect(int x0, int y0, int x1, int y1, char c) {
        for (int y = std::max(0, y0); y <= std::min(kIcon - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kIcon - 1, x1); ++x) rows[y][x] = c;
    }
    // The edge colour fills the whole rectangle, then the fill covers all but a border one pixel
    // wide.
    void frame(int x0, int y0, int x1, int y1, char fill, char edge) {
        rect(x0, y0, x1, y1, edge);
        rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
    }
    void disc(double cx, double cy, double r, char c) {
        // Distances are taken from pixel centres, hence the 0.5: a centre of 22.5 lies exactly on
        // column 22.
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < kIcon; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) rows[y][x] = c;
    }
};

// The pointers in xpm lead into the strings in lines, so lines must not change once xpm is filled.
struct BuiltInIcon {
    const char* name;
    std::vector<std::string> lines;
    std::vector<const char*> xpm;
};

std::vector<BuiltInIcon> make_icons() {
    const char* kinds[] = {"dir", "dir-home", "dir-new", "dir-floppy", "dir-cdrom"};
    std::vector<BuiltInIcon> icons;
    for (const char* kind : kinds) {
        IconCanvas c;
        // The folder: its tab, the back, and the front flap a shade lighter.
        c.frame(3, 5, 13, 10, 'd', '.');
        c.frame(2, 8, 29, 27, 'd', '.');
        c.frame(2, 11, 29, 27, 'y', '.');
        c.rect(3, 12, 28, 12, 'l');
        const std::string k = kind;
        if (k == "dir-home") {
            // Row i is 2 * i + 1 pixels wide: from the single pixel 21 in row 14 to pixels 15 to
            // 27 in row 20.
            for (int i = 0; i < 7; ++i) c.rect(21 - i, 14 + i, 21 + i, 14 + i, 'r');  // the roof
            c.frame(16, 20, 26, 27, 'w', '.');
            c.rect(20, 23, 22, 27, 'b');  // the door
        } else if (k == "dir-new") {
            c.rect(22, 14, 24, 26, 'g');
            c.rect(17, 19, 29, 21, 'g');
        } else if (k == "dir-floppy") {
            c.frame(16, 15, 29, 28, 'b', '.');
            c.rect(19, 16, 26, 20, 's');  // the shutter
            c.rect(18, 23, 27, 27, 'w');  // the label
        } else if (k == "dir-cdrom") {
            c.disc(22.5, 21.5, 7.5, '.');
            c.disc(22.5, 21.5, 6.5, 's');
            c.disc(20.5, 19.5, 2.5, 'w');
            // Spaces punch the transparent hole, so this disc has to come last.
            c.disc(22.5, 21.5, 1.5, ' ');
        }
        BuiltInIcon icon{kind, {}, {}};
        // The header says 32 x 32 pixels, 10 colours and 1 character per pixel. A new colour needs
        // both its own line and a higher count here.
        icon.lines = {"32 32 10 1",  "  c None",    ". c #202020", "d c #C89A3C", "y c #F0CC70", "l c #FFE8A8",
                      "r c #C03028", "w c #FFFFFF", "b c #2850B0", "g c #20A040", "s c #B8B8C0"};
        icon.lines.insert(icon.lines.end(), c.rows.begin(), c.rows.end());
        icons.push_back(std::move(icon));
    }
    // The pointers are taken after the last push_back. Growing the vector moves the icons, and a
    // short string keeps its text inside itself, so earlier pointers could dangle.
    for (BuiltInIcon& icon : icons)
        for (const std::string& l : icon.lines) icon.xpm.push_back(l.c_str());
    return icons;
}

}  // namespace

void register_folder_icons() {
    // Static, so the icons are built once and their text stays valid until the program ends. An
    // icon already registered under one of these names is kept.
    static const std::vector<BuiltInIcon> icons = make_icons();
    for (const BuiltInIcon& icon : icons)
        if (!find_icon(icon.name)) register_icon(icon.name, icon.xpm.data());
}

// ---- Speedbar

Speedbar::Speedbar(int x, int y, int w, int h, const char* label) : Fl_Scroll(x, y, w, h, label) {
    // An Fl_Group makes itself the current group when constructed. Ending it here stops widgets
    // created later from landing in the bar.
    end();
    type(Fl_Scroll::HORIZONTAL_ALWAYS);
    box(FL_ENGRAVED_BOX);
    user_data(this);
    register_folder_icons();
    buttons_ = {{"Home", "dir-home", "", "~"},
                {"New", "dir-new", "mkdir $?", "$?"},
                {"Floppy", "dir-floppy", "", "/floppy"},
                {"CD-ROM", "dir-cdrom", "", "/cdrom"}};
    place_from(0);
}

Speedbar::~Speedbar() {
    // Saving comes first, while the records and the group still exist.
    save();
    clear_buttons();
    delete group_;
}

void Speedbar::clear_buttons() {
    for (SpeedButton& b : buttons_) {
        if (!b.button) continue;
        // The qualified name is needed because Speedbar's own remove(), without arguments, hides
        // the one inherited from the group.
        Fl_Scroll::remove(b.button);
        delete b.button;
    }
    buttons_.clear();
}

// Stored buttons replace the present ones; a group without any leaves the defaults in place. The
// root must outlive the bar, whose destructor still writes through it.
void Speedbar::load(Fl_Preferences* root) {
    delete group_;
    group_ = new Fl_Preferences(root, "Speedbar");
    if (group_->groups() == 0) return;
    clear_buttons();
    for (int i = 0;; ++i) {
        Fl_Preferences entry(group_, ("Button" + std::to_string(i)).c_str());
        char* text[4] = {};
        const char* keys[4] = {"Name", "Icon", "Command", "Dir"};
        // Opening a group by name creates it if it is absent, so the end of the list is recognised
        // by the missing "Name" instead.
        if (!entry.entryExists("Name")) break;
        for (int k = 0; k < 4; ++k) entry.get(keys[k], text[k], "");
        buttons_.push_back({text[0], text[1], text[2], text[3]});
        // Fl_Preferences allocates each text with malloc; the record holds its own copies by now.
        for (char* t : text) std::free(t);
        place(buttons_.back(), i);
    }
    redraw();
}

void Speedbar::save() {
    if (!group_) return;
    // Old groups go first. Otherwise, after shrinking from four buttons to three, the stale
    // "Button3" would come back at the next load.
    for (int i = 0; group_->groupExists(("Button" + std::to_string(i)).c_str()); ++i)
        group_->deleteGroup(("Button" + std::to_string(i)).c_str());
    for (int i = 0; i < count(); ++i) {
        Fl_Preferences entry(group_, ("Button" + std::to_string(i)).c_str());
        const SpeedButton& b = buttons_[static_cast<size_t>(i)];
        entry.set("Name", b.name.c_str());
        entry.set("Icon", b.icon.c_str());
        entry.set("Command", b.command.c_str());
        entry.set("Dir", b.dir.c_str());
    }
    group_->flush();
}

// Builds a new widget for the record at the given index, replacing the one it had, so the same
// method serves new, edited and moved buttons.
void Speedbar::place(SpeedButton& record, int index) {
    if (record.button) {
        Fl_Scroll::remove(record.button);
        delete record.button;
    }
    Fl_Group* open = Fl_Group::current();
    // A new widget joins the current group by itself. With none current, the button belongs to the
    // bar alone through add below, whatever group the caller has open.
    Fl_Group::current(nullptr);
    // Index 2 lies 128 pixels right of the box's inner edge. The scroll offset is subtracted
    // because children of an Fl_Scroll are stored at their scrolled position.
    auto* b = new Fl_Button(x() + Fl::box_dx(box()) + kButtonSize * index - xposition(), y() + Fl::box_dy(box()),
                            kButtonSize, kButtonSize);
    Fl_Group::current(open);
    b->copy_label(record.name.c_str());
    b->image(find_icon(record.icon.c_str()));
    b->align(FL_ALIGN_IMAGE_OVER_TEXT | FL_ALIGN_INSIDE);
    b->box(FL_FLAT_BOX);
    b->down_box(FL_DOWN_BOX);
    b->callback(pressed, this);
    b->clear_visible_focus();  // a press leaves the keys with the name field
    add(b);
    record.button = b;
    redraw();
}

// The buttons take the bar's colours and label size, whenever those were set.
void Speedbar::draw() {
    for (SpeedButton& b : buttons_) {
        if (!b.button) continue;
        b.button->color(color());
        b.button->selection_color(selection_color());
        b.button->labelsize(labelsize());
    }
    Fl_Scroll::draw();
}

void Speedbar::place_from(int i) {
    for (; i < count(); ++i) place(buttons_[static_cast<size_t>(i)], i);
}

int Speedbar::index_at(int mouse_x) const {
    const int rel = mouse_x - x() + xposition();
    // Tested before dividing, since -1 / 64 is 0 in C++ and would pass for the first button. With
    // the bar at x 5 and no scrolling, mouse x 69 gives 64 / 64 = 1.
    if (rel < 0) return -1;
    return std::min(rel / kButtonSize, count());
}

// Adds a button for the current folder: "/home/pics" is named "pics". The record is in place
// before its dialog opens, so cancelling that keeps the button with these texts.
void Speedbar::insert_at(int i) {
    if (i < 0 || !directory_) return;
    const std::string path = directory_->path();
    const size_t slash = path.rfind('/');
    SpeedButton record{slash == std::string::npos ? "name" : path.substr(slash + 1), "dir", "", path};
    buttons_.insert(buttons_.begin() + std::min(i, count()), std::move(record));
    place_from(i);
    edit_at(i);
}

void Speedbar::edit_at(int i) {
    if (i < 0 || i >= count()) return;
    if (edit_speed_button(buttons_[static_cast<size_t>(i)])) place(buttons_[static_cast<size_t>(i)], i);
}

void Speedbar::remove_at(int i) {
    if (i < 0 || i >= count()) return;
    SpeedButton& b = buttons_[static_cast<size_t>(i)];
    if (b.button) {
        Fl_Scroll::remove(b.button);
        Fl::delete_widget(b.button);  // the button may be the one whose menu is open
    }
    buttons_.erase(buttons_.begin() + i);
    // The records behind the gap have moved down by one, so their buttons are rebuilt one place
    // further left.
    place_from(i);
    redraw();
}

void Speedbar::move_left_at(int i) {
    if (i <= 0 || i >= count()) return;
    // The swap carries the widget pointers along with the texts, so each place call below deletes
    // its own record's old button.
    std::swap(buttons_[static_cast<size_t>(i)], buttons_[static_cast<size_t>(i - 1)]);
    place(buttons_[static_cast<size_t>(i - 1)], i - 1);
    place(buttons_[static_cast<size_t>(i)], i);
}

// Moving right is moving the right neighbour left. For the last button that neighbour is count(),
// and for -1 it is 0, both of which move_left_at refuses.
void Speedbar::move_right_at(int i) { move_left_at(i + 1); }

void Speedbar::pressed(Fl_Widget* w, void* self) {
    auto* bar = static_cast<Speedbar*>(self);
    // The callback carries the bar, not an index, because moves and removals change indices. It
    // returns straight after press, whose question can let the list change.
    for (int i = 0; i < bar->count(); ++i)
        if (bar->buttons_[static_cast<size_t>(i)].button == w) return bar->press(i);
}

void Speedbar::press(int i) {
    if (i < 0 || i >= count() || !directory_) return;
    const SpeedButton& b = buttons_[static_cast<size_t>(i)];
    StringBuffer command, dir;
    command.add(b.command.c_str());
    dir.add(b.dir.c_str());
    if (std::strstr(command.text(), "$?") || std::strstr(dir.text(), "$?")) {
        const std::string prompt = b.name;  // the button may go while the question is open
        const char* answer = fl_input("%s", nullptr, prompt.c_str());
        if (!answer) return;
        // fl_input returns a buffer that FLTK owns and may reuse, so the answer is copied. One
        // answer fills both texts: "pics" turns a dir of "$?" into "pics".
        const std::string copy = answer;
        command.replace_all("$?", copy.c_str());
        dir.replace_all("$?", copy.c_str());
    }
    directory_->cd(dir.text());
    if (changes_) changes_->notify(this);
}

// ---- "Speedbutton params"

bool edit_speed_button(SpeedButton& record) {
    auto window = std::make_unique<Fl_Double_Window>(356, 132, "Speedbutton params");
    Fl_Input* fields[4];
    const char* labels[4] = {"Name", "Icon", "cmd", "cd to"};
    const int ys[4] = {4, 28, 53, 78};
    std::string* texts[4] = {&record.name, &record.icon, &record.command, &record.dir};
    for (int k = 0; k < 4; ++k) {
        fields[k] = new Fl_Input(56, ys[k], 294, 18, labels[k]);
        fields[k]->value(texts[k]->c_str());
    }
    auto* cancel = new Fl_Button(212, 102, 64, 26, "Cancel");
    auto* ok = new Fl_Return_Button(288, 102, 64, 26, "OK");
    cancel->callback(stop_modal);
    ok->callback(stop_modal);
    window->callback(stop_modal);
    window->end();
    window->set_modal();
    // Cancel, Escape and the close box also end the loop, but with another widget than OK, and
    // then the record stays untouched.
    if (run_modal(window.get()) != ok) return false;
    for (int k = 0; k < 4; ++k) *texts[k] = fields[k]->value();
    return true;
}

}  // namespace paint
