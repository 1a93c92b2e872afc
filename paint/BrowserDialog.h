// The large "Browser" window: the speed bar, the folder tree and the thumbnail grid of the shared Directory,
// from which several pictures are opened at once.
#pragma once

#include "paint/BrowsingDialog.h"

#include <string>
#include <vector>

class Fl_Choice;
class Fl_Button;
class Fl_Input;
class Fl_Preferences;
class Fl_Scrollbar;
class Fl_Widget;

namespace paint {

class W_Preview;

class BrowserDialog : public BrowsingDialog {
public:
    // prefs: the program's preferences root, where the speed bar keeps its buttons (none: the defaults);
    // status: where a path typed into a missing folder is told of.
    explicit BrowserDialog(Directory* directory, Fl_Preferences* prefs = nullptr, Fl_Output* status = nullptr);
    ~BrowserDialog();
    // Modal; true when ended with Open.
    bool run();
    // The next selected picture from index on (index moves past it); null when there is none.
    const char* next_selected(int& index) const;

    W_Preview* grid;
    Fl_Scrollbar* scrollbar;
    Fl_Input* path;
    Fl_Button* open;
    Fl_Button* cancel;
    Fl_Choice* types;

private:
    static void type_chosen(Fl_Widget*, void* self);
    static void path_entered(Fl_Widget*, void* self);
    static void folder_changed(void* self, void* sender);
    std::vector<std::string> patterns_;
};

}  // namespace paint
