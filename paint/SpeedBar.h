// The row of large folder buttons across the top of the browser dialogs: each goes to its folder (asking for a
// name first when its texts hold "$?"); they are kept in the preferences group "Speedbar" and edited in the
// small "Speedbutton params" dialog.
#pragma once

#include "paint/Directory.h"
#include "paint/Image.h"

#include <FL/Fl.H>
#include <FL/Fl_Scroll.H>

#include <string>
#include <vector>

class Fl_Button;
class Fl_Preferences;

namespace paint {

struct SpeedButton {
    std::string name, icon, command, dir;
    Fl_Button* button = nullptr;  // owned by the bar
};

// Registers the built-in folder icons ("dir", "dir-home", "dir-new", "dir-floppy", "dir-cdrom").
void register_folder_icons();

class Speedbar : public Fl_Scroll {
public:
    static constexpr int kButtonSize = 64;

    Speedbar(int x, int y, int w, int h, const char* label = nullptr);
    ~Speedbar() override;
    void set_directory(Directory* directory) { directory_ = directory; }
    void set_changed_list(CallbackList* list) { changes_ = list; }
    void load(Fl_Preferences* root);
    // Writes the buttons to the preferences group given to load (nothing without one).
    void save();
    void place(SpeedButton& record, int index);

    // The button index under the mouse (-1 left of the first, at most the count: the append position).
    int index_at_mouse() const { return index_at(Fl::event_x()); }
    int index_at(int mouse_x) const;
    // The popup menu's actions on the button under the mouse.
    void insert() { insert_at(index_at_mouse()); }
    void edit() { edit_at(index_at_mouse()); }
    void remove() { remove_at(index_at_mouse()); }
    void move_left() { move_left_at(index_at_mouse()); }
    void move_right() { move_right_at(index_at_mouse()); }
    void insert_at(int i);
    void edit_at(int i);
    void remove_at(int i);
    void move_left_at(int i);
    void move_right_at(int i);

    int count() const { return static_cast<int>(buttons_.size()); }
    const SpeedButton& button(int i) const { return buttons_[static_cast<size_t>(i)]; }
    // What a press of button i does.
    void press(int i);
    void draw() override;

private:
    static void pressed(Fl_Widget* w, void* self);
    void clear_buttons();
    void place_from(int i);
    std::vector<SpeedButton> buttons_;
    Fl_Preferences* group_ = nullptr;  // "Speedbar", owned
    Directory* directory_ = nullptr;
    CallbackList* changes_ = nullptr;
};

// The "Speedbutton params" dialog on one button: true (and the texts replaced) when ended with OK.
bool edit_speed_button(SpeedButton& record);

}  // namespace paint
