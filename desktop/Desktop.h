// The desktop qevo: the desk window with its icons, wallpaper, task bar and clock, the launch
// routine, the start menu and the network set-up.
#pragma once
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <string>
#include <vector>

#include "desktop/DesktopEntry.h"

namespace qevo {

class DeskWindow : public Fl_Double_Window {
public:
    using Fl_Double_Window::Fl_Double_Window;
};

class IconBox : public Fl_Box {
public:
    IconBox(int x, int y);
    ~IconBox() override;
    int handle(int event) override;
    // Fills the fields from an entry file; 1 (after an alert) when it cannot be read.
    int read_entry(const std::string& file);

    DesktopEntry entry;
    int saved_x = 0, saved_y = 0;
    static int live_count;
};

// Everything the start menu and the launch routine share with the desk.
struct Desk {
    DeskWindow* window = nullptr;
    Fl_Widget* start_button = nullptr;
    std::vector<IconBox*> icons;  // creation order, at most 200
    bool moved = false;           // an icon was dragged since the last save
};
Desk& desk();

// Sets up the drive map (C: is the toolkit tree above the desktop's folder) and the current folder.
void init_drives();
int run_desktop();
void load_desktop_icons(int area_w, int area_h);
void save_icon_positions();

// The launch routine: writes doit.bat and ends the desktop with status 0, or runs the command in
// place on the text screen. Returns only when the desktop goes on.
int write_launch_script(const char* command, const char* folder, const char* start_folder);
void run_in_place(const std::string& text);
void dispatch_file(const std::string& path);

void show_start_menu(Fl_Widget*, void*);
void start_menu_action(Fl_Widget* w, void* data);
void set_keyboard_layout(Fl_Widget* w, void* code);
void set_screen_mode(Fl_Widget* w, void* arguments);

void load_packet_driver(Fl_Widget*, void*);
void show_network_card_menu();
void install_packet_driver(Fl_Widget*, void* archive);
void show_tcp_info(Fl_Widget*, void*);
void ping_host(Fl_Widget*, void*);
// Empties the network driver folder: plain, hidden and system files directly in it, nothing else.
void empty_nic_folder();

class ShowTextWindow : public Fl_Double_Window {
public:
    ShowTextWindow(const char* file, int font);

private:
    std::string file_;
    Fl_Text_Buffer* buffer_;
    Fl_Text_Display* display_;
};

}  // namespace qevo
