// The small "Open file ..." / "Save file as ..." window: the file list of the shared Directory, the path
// entry and the type choice, tied together by the dialog's two observer lists.
#pragma once

#include "paint/Directory.h"
#include "paint/FileWidgets.h"
#include "paint/Image.h"

#include <string>
#include <vector>

class Fl_Double_Window;
class Fl_Choice;
class Fl_Button;

namespace paint {

class FileDialog {
public:
    FileDialog(Directory* directory, const char* title, const char* button);
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;
    // Modal; true when ended with the dialog's own button.
    bool run();
    // The path entry's text for counter 0 (counting up); null afterwards.
    const char* next_file(int& counter);
    // "*" for "From extension", else the chosen extension.
    const char* type() const;

    Directory* directory;
    CallbackList changes, selection;
    Fl_Double_Window* window;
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
