// The program's one main window and its list of open images: menus, tool buttons, the canvas with its
// scrollbars, the zoom slider and the status output; every menu command acts on the current image.
#pragma once

#include "paint/Canvas.h"
#include "paint/Directory.h"
#include "paint/Image.h"

#include <vector>

class Fl_Double_Window;
class Fl_Preferences;
class Fl_Menu_Bar;
class Fl_Button;
class Fl_Scrollbar;
class Fl_Group;
class Fl_Output;
class Fl_Scroll;
class Fl_Hor_Slider;
struct Fl_Menu_Item;

namespace paint {

class MainBase {
public:
    virtual ~MainBase();
    virtual void select(int index) = 0;
    Image* current() const;
    void add(Image* image);
    void remove(Image* image);
    int count() const { return static_cast<int>(images.size()); }
    int current_index = -1;
    std::vector<Image*> images;
};

class MainWindow : public MainBase {
public:
    MainWindow();
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void select(int index) override;
    // Shows the window and returns when the user has quit and every image is closed.
    void run();
    // Closes the current image, asking first when it was changed; false when the user cancelled.
    bool close_image();
    // Closes every image in turn; false (the rest stay open) when one was cancelled.
    bool close_all();
    bool has_unsaved() const;
    void rebuild_views();

    // The menu commands.
    void new_image();
    void open_files();
    // The Browser: every picture selected there is opened in turn.
    void browse();
    void save();
    void save_as();
    void undo();
    void edit(void (*operation)(Image*, int, int));
    void resize();
    void roll();

    Directory* directory;
    // The program's preferences root (the Browser's speed bar keeps its buttons there); none in tests.
    Fl_Preferences* prefs = nullptr;
    Fl_Double_Window* window;
    Fl_Menu_Bar* menu;
    Fl_Menu_Bar* info_menu;
    Fl_Button* tool_buttons[7];
    Fl_Button* hidden_radio;
    W_Canvas* canvas;
    Fl_Scrollbar* vscroll;
    Fl_Scrollbar* hscroll;
    Fl_Group* right;
    Fl_Button* fg;
    Fl_Button* bg;
    Fl_Scroll* options;
    Fl_Hor_Slider* zoom;
    Fl_Button* one_to_one;
    Fl_Output* status;

private:
    // save_image with the progress shown in the status field and the windows kept drawn while it writes.
    bool save_file(Image* image, const char* path, const char* type);
    static void show_save_progress(double done);
    void free_views();
    Fl_Menu_Item* views_ = nullptr;
    int views_count_ = 0;
};

// "Size of new image ?": true when ended with "&OK"; the fields hold the texts.
class Win_AskSize {
public:
    Win_AskSize(const char* width, const char* height);
    ~Win_AskSize();
    bool run();
    Fl_Double_Window* window;
    Pattern_Input* width;
    Pattern_Input* height;
    Fl_Button* ok;
    Fl_Button* cancel;
};

// Where save_image's failures go: the question box with an "OK" button.
void report_in_question_box(const char* title, const char* text);

}  // namespace paint
