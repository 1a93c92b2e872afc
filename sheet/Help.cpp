/*
 * Maps Help-menu codes to page files and shows the page in one window that is built on first use
 * and reused afterwards; unknown codes do nothing.
 */
#include "sheet/Help.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>

Fl_Double_Window* help_window = nullptr;
Fl_Help_View* help_view = nullptr;

const char* help_page(int code) {
    switch (code) {
        case 710: return "doc/intro.html";
        case 720: return "doc/quickguide.html";
        case 730: return "doc/file.html";
        case 740: return "doc/edit.html";
        case 745: return "doc/view.html";
        case 750: return "doc/format.html";
        case 760: return "doc/tools.html";
        case 765: return "doc/inserts.html";
        case 770: return "doc/rightmouseclick.html";
        case 799: return "doc/about.html";
        default: return nullptr;
    }
}

void show_help(int code) {
    const char* page = help_page(code);
    if (!page) return;
    if (!help_window) {
        // A window of its own, never a child of whatever group is being built.
        Fl_Group* building = Fl_Group::current();
        Fl_Group::current(nullptr);
        help_window = new Fl_Double_Window(0, 0, 550, 650, "tavrek help");
        help_view = new Fl_Help_View(0, 0, 550, 620);
        // A new window makes itself the current group, so the view above became its child; end()
        // closes it to further widgets.
        help_window->end();
        help_window->resizable(help_window);
        // Restores the group that was open, so widgets being built elsewhere still land in it.
        Fl_Group::current(building);
    }
    // A missing page is reported by the view itself.
    help_view->load(page);
    help_window->show();
}
