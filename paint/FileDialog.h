// The small "Open file ..." / "Save file as ..." window: the speed bar, the folder tree and the file list of the
// shared Directory, the path entry and the type choice, tied together by the dialog's two observer lists.
#pragma once

#include "paint/BrowsingDialog.h"
#include "paint/FileWidgets.h"

#include <string>
#include <vector>

class Fl_Choice;
class Fl_Button;

namespace paint {

class FileDialog : public BrowsingDialog {
public:
    // prefs: the program's preferences root, where the speed bar keeps its buttons (none: the defaults);
    // status: where a path typed into a missing folder is told of.
    FileDialog(Directory* directory, const char* title, const char* button, Fl_Preferences* prefs = nullptr,
               Fl_Output* status = nullptr);
    ~FileDialog();
    // Modal; true when ended with the dialog's own button.
    bool run();
    // The path entry's text for counter 0 (counting up); null afterwards.
    const char* next_file(int& counter);
    // "*" for "From extension", else the chosen extension.
    const char* type() const;

    CallbackList selection;
    FileBrowser* list;
    FileInputBox* entry;
    Fl_Button* open;
    Fl_Button* cancel;
    Fl_Choice* types;

private:
    static void type_chosen(Fl_Widget*, void* self);
    std::vector<std::string> patterns_;
    std::vector<std::string> extensions_;
    std::string file_;
};

}  // namespace paint
