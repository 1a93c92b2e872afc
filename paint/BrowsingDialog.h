// What the Browser and the Open/Save dialogs share: the speed bar across their top with its popup, the folder
// tree, and the Options popup (hidden files, sort order) over the tree and the list, all on the one Directory
// and the dialog's directory-changed list.
#pragma once

#include "paint/Directory.h"
#include "paint/Image.h"

class Fl_Double_Window;
class Fl_Menu_Item;
class Fl_Output;
class Fl_Preferences;

namespace paint {

class Speedbar;
class DirTreeBrowser;

class BrowsingDialog {
public:
    BrowsingDialog(const BrowsingDialog&) = delete;
    BrowsingDialog& operator=(const BrowsingDialog&) = delete;

    Directory* directory;
    CallbackList changes;
    Fl_Double_Window* window = nullptr;
    Speedbar* speedbar = nullptr;
    DirTreeBrowser* tree = nullptr;
    Fl_Output* status;  // the main window's status line, or null

protected:
    // The kinds of dialog, each with an Options table of its own, so that its ticks carry over from one dialog
    // of that kind to the next.
    enum Kind { kBrowser, kFileDialog };
    BrowsingDialog(Directory* directory, Fl_Output* status) : directory(directory), status(status) {}
    ~BrowsingDialog();
    // The speed bar (its buttons from the preferences root prefs, the defaults without) and, over the area
    // given, its popup.
    void add_speedbar(int x, int y, int w, int h, int popup_y, int popup_h, Fl_Preferences* prefs);
    void add_tree(int x, int y, int w, int h);
    void add_options(Kind kind, int x, int y, int w, int h);
};

}  // namespace paint
