// vimora: one picture in a scrollable window, zoomed in steps of a tenth.
#pragma once
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Shared_Image.H>

#include <string>

namespace vimora {

class Viewer {
public:
    Viewer();
    ~Viewer();

    Fl_Double_Window* window() const { return window_; }
    Fl_Scroll* scroll() const { return scroll_; }
    Fl_Box* box() const { return box_; }
    const Fl_Image* picture() const { return picture_; }
    float zoom() const { return zoom_; }
    const std::string& file() const { return file_; }
    const std::string& title() const { return title_; }

    // Takes the file as the current one and shows it at 1.0.
    void open_file(const std::string& file);
    // Shows the current file at the factor; false (after the alert) when it cannot be read.
    bool show_picture(float zoom);
    void zoom_step(int command);
    void open_picture();
    void about_viewer();
    [[noreturn]] void exit_viewer();

private:
    void release_picture();

    Fl_Double_Window* window_ = nullptr;
    Fl_Menu_Bar* menu_ = nullptr;
    Fl_Scroll* scroll_ = nullptr;
    Fl_Box* box_ = nullptr;
    Fl_Image* picture_ = nullptr;         // the scaled copy shown in the box
    Fl_Shared_Image* decoded_ = nullptr;  // held so the cache keeps the decoded file
    std::string file_;
    std::string title_;
    float zoom_ = 1.0f;
};

}  // namespace vimora
