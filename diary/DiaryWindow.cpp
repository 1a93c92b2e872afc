// make_window(): both windows of the diary, every widget in order with its looks and callback.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Clock.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Text_Editor.H>

#include "diary/CMultiTabs.h"
#include "diary/Diary.h"

namespace diary {

namespace {

// Hiding keeps the window object alive, so alert_window and alert_output stay valid and the same
// window can be shown again.
void cb_alert_ok(Fl_Widget*, void*) { alert_window->hide(); }

// FLTK adds a newly built widget to the group that is current, and constructing a window makes it
// current. The output and the button therefore land in this window without an add() call, and
// end() closes it to later widgets.
void make_alert_window() {
    alert_window = new Fl_Double_Window(349, 104, "The Mirrowen - Appointment");
    alert_window->color(93);
    alert_output = new Fl_Output(15, 25, 320, 40, "Alert!");
    // The label is drawn above the output, in the 25 pixels left free at the top of the window.
    alert_output->align(FL_ALIGN_TOP);
    alert_output->type(FL_MULTILINE_OUTPUT);
    alert_output->color(255);
    alert_output->labelfont(1);
    alert_output->labelcolor(4);
    alert_output->textfont(9);
    alert_output->textcolor(4);
    alert_output->tooltip("This is your next Appointment");
    Fl_Button* ok = new Fl_Button(130, 70, 90, 30, "&OK");
    ok->tooltip("Click to close this window");
    ok->color(94);
    ok->labelcolor(4);
    ok->callback(cb_alert_ok);
    alert_window->end();
}

// The four arrows share one callback and are given no user data, so the widget pointer passed to
// it is what tells them apart. The caller has to keep the returned pointer for that.
Fl_Button* arrow(int x, int y, const char* label, const char* tip, int key) {
    Fl_Button* b = new Fl_Button(x, y, 20, 20, label);
    b->tooltip(tip);
    b->shortcut(key);
    b->color(8);
    b->selection_color(50);
    b->labelcolor(50);
    b->callback(cb_month_year_nav);
    return b;
}

// Child positions in FLTK count from the window's corner, not the group's, so the numbers here are
// window coordinates.
void make_left_panel() {
    left_panel = new Fl_Group(0, 5, 150, 315);
    left_panel->box(FL_FLAT_BOX);

    panel_clock = new Fl_Clock(45, 5, 60, 60);
    panel_clock->tooltip("Time marches on");
    panel_clock->box(FL_ROUND_UP_BOX);
    panel_clock->color(52);
    panel_clock->selection_color(0);

    year_box = new Fl_Box(25, 70, 100, 20);
    year_box->tooltip("Year which is being viewed");
    year_box->box(FL_EMBOSSED_BOX);
    year_box->color(48);
    year_box->align(FL_ALIGN_INSIDE);
    // FLTK takes a capital letter in a shortcut as needing Shift: Alt+y goes back a year,
    // Alt+Shift+y goes forward. The month arrows follow the same rule.
    prev_year_button = arrow(5, 70, "@<", "Previous year", FL_ALT + 'y');
    next_year_button = arrow(125, 70, "@>", "Next year", FL_ALT + 'Y');

    month_box = new Fl_Box(25, 90, 100, 20);
    month_box->tooltip("Month which is being viewed");
    month_box->color(51);
    prev_month_button = arrow(5, 90, "@<", "Previous month", FL_ALT + 'm');
    next_month_button = arrow(125, 90, "@>", "Next month", FL_ALT + 'M');

    static const char* const letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    static const char* const names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int c = 0; c < 7; ++c) {
        Fl_Box* head = new Fl_Box(5 + 20 * c, 115, 20, 20, letters[c]);
        head->tooltip(names[c]);
        head->box(FL_EMBOSSED_BOX);
        head->color(50);
        head->labelsize(12);
    }
    // Buttons count from 1, row by row from the Sunday column, and day_button[0] is not set here.
    // Button 10 gets c = 2 and r = 1, so it stands at x 45, y 160, under Tuesday. The number is a
    // place in the grid, not a day of the month: when the 1st is a Wednesday, it falls on button
    // 4.
    for (int j = 1; j <= kDayButtons; ++j) {
        int c = (j - 1) % 7, r = (j - 1) / 7;
        Fl_Button* b = new Fl_Button(5 + 20 * c, 140 + 20 * r, 20, 20);
        b->selection_color(50);
        b->labelfont(8);
        // The button number itself travels in the user data pointer; nothing is allocated, and the
        // callback must cast it back to an integer rather than follow it.
        b->callback(cb_day_button, reinterpret_cast<void*>(static_cast<long>(j)));
        day_button[j] = b;
    }

    date_box = new Fl_Box(5, 265, 140, 20);
    date_box->box(FL_DOWN_BOX);
    date_box->color(54);
    date_box->labelfont(8);
    date_box->labelsize(12);

    // The ampersand in the label makes x the Alt shortcut, so no shortcut() call is needed.
    exit_button = new Fl_Button(5, 300, 55, 20, "E&xit!");
    exit_button->labelsize(12);
    exit_button->tooltip("Close and exit The Mirrowen - Alt+x");
    exit_button->callback(cb_exit_or_search);
    help_button = new Fl_Button(90, 300, 55, 20, "Help");
    help_button->labelsize(12);
    help_button->callback(cb_exit_or_search);
    help_button->hide();

    // With no resizable child, FLTK leaves the widgets at their sizes when the panel itself is
    // stretched along with the window.
    left_panel->resizable(nullptr);
    left_panel->end();
}

// The returned group is still open: widgets built from here on become its children until
// finish_page() closes it.
Fl_Group* page(const char* label) {
    Fl_Group* g = new Fl_Group(160, 30, 575, 260, label);
    g->labelsize(13);
    return g;
}

// Closing the page makes its parent, the tab widget, current again, so the next page becomes a
// sibling and not a child of this one. Pages other than About are hidden, which leaves About as
// the page seen at the start. This needs page_about to be assigned before it is passed in here.
void finish_page(Fl_Group* g) {
    g->end();
    if (g != page_about) g->hide();
}

void make_journal_page() {
    page_journal = page("Journal");
    prev_note_button = new Fl_Button(165, 35, 25, 20, "@<");
    prev_note_button->tooltip("Previous day with a note");
    prev_note_button->callback(cb_note_day_nav);
    next_note_button = new Fl_Button(190, 35, 25, 20, "@>");
    next_note_button->tooltip("Next day with a note");
    next_note_button->callback(cb_note_day_nav);
    auto day_box_look = [](Fl_Box* b) {
        b->box(FL_EMBOSSED_BOX);
        b->color(214);
        b->labelfont(1);
        b->labelsize(12);
        b->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    };
    // The box has room for one line, while its alignment wraps text that is too wide, so a long
    // date needs a smaller label size to stay readable.
    journal_day_box = new Fl_Box(220, 35, 200, 20);
    day_box_look(journal_day_box);
    journal_holiday_box = new Fl_Box(425, 35, 310, 20);
    day_box_look(journal_holiday_box);
    journal_holiday_box->hide();
    // No text buffer is attached here; the editor needs one before it can show or take text. The
    // same goes for licence_display.
    journal_editor = new Fl_Text_Editor(220, 60, 515, 230);
    journal_editor->box(FL_DOWN_BOX);
    journal_editor->color(214);
    journal_editor->textfont(8);
    journal_editor->textsize(12);
    finish_page(page_journal);
}

void make_help_page() {
    page_help = page("Help");
    help_view = new Fl_Help_View(220, 35, 515, 255);
    finish_page(page_help);
}

// The group is built directly because page() has a fixed width of 575 and this one is 585 wide.
void make_about_page() {
    page_about = new Fl_Group(160, 30, 585, 260, "About");
    page_about->labelsize(13);
    auto line = [](int x, int y, int w, const char* text) {
        Fl_Box* b = new Fl_Box(x, y, w, 30, text);
        b->tooltip("Name and version number");
        b->box(FL_FLAT_BOX);
        b->labelfont(1);
        b->labelsize(12);
        b->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
    };
    line(220, 35, 515, "The Mirrowen 0.7 - diary and appointment book");
    line(335, 70, 290, "Newer versions come with the QIRAL distribution.");
    licence_display = new Fl_Text_Display(220, 110, 515, 180);
    licence_display->box(FL_FLAT_BOX);
    licence_display->color(46);
    licence_display->labelfont(1);
    licence_display->labelsize(12);
    licence_display->textfont(8);
    licence_display->textsize(12);
    licence_display->tooltip("The licence of The Mirrowen: the MIT License");
    finish_page(page_about);
}

// The tab widget stays the current group throughout, so the pages become its children in the order
// they are built here. The make_..._page() calls between page() and finish_page() run with that
// page open.
void make_tabs() {
    // The tab widget stretches its pages over its own width less 4; at 590 they reached 3 pixels past
    // the 740-wide window and cut the editors' scroll bars and borders, so it ends at the window's edge.
    tabs = new CMultiTabs(155, 2, 585, 293);
    tabs->box(FL_UP_BOX);
    tabs->color(49);
    tabs->selection_color(49);
    tabs->labeltype(FL_NORMAL_LABEL);
    tabs->labelfont(0);
    tabs->labelsize(14);
    tabs->labelcolor(0);
    tabs->align(FL_ALIGN_TOP);
    tabs->when(FL_WHEN_RELEASE);
    tabs->callback(cb_tab_changed);

    make_journal_page();
    page_appointments = page("Appointments");
    page_appointments->align(FL_ALIGN_TOP_LEFT);
    make_appointments_page();
    finish_page(page_appointments);
    page_contacts = page("Contacts");
    make_contacts_page();
    finish_page(page_contacts);
    page_todo = page("ToDo");
    page_todo->color(29);
    make_todo_page();
    finish_page(page_todo);
    page_holidays = page("Holidays");
    make_holidays_page();
    finish_page(page_holidays);
    page_search = page("Global Search");
    make_search_page();
    finish_page(page_search);
    page_preferences = page("Preferences");
    make_preferences_page();
    finish_page(page_preferences);
    make_help_page();
    make_about_page();
    tabs->end();
}

void make_search_bar() {
    search_bar = new Fl_Group(150, 299, 593, 22);
    // This callback also serves the Exit and Help buttons, so it has to look at the widget it is
    // given.
    search_button = new Fl_Button(155, 300, 75, 20, "&Search for:");
    search_button->labelsize(12);
    search_button->tooltip("Click to find text entered on the right - Alt+s");
    search_button->callback(cb_exit_or_search);
    search_input = new Fl_Input(235, 300, 505, 20);
    search_input->tooltip("Type the word or phrase you are looking for");
    search_input->labelfont(8);
    search_input->textfont(8);
    search_input->textsize(12);
    search_bar->resizable(nullptr);
    search_bar->end();
}

}  // namespace

// Builds the windows but shows neither; the caller does that, and loads the diary after this call,
// once the widgets exist. The panel, tabs and search bar must be made between the construction of
// main_window and its end() to become its children.
void make_window() {
    make_alert_window();
    main_window = new Fl_Double_Window(740, 320, "The Mirrowen");
    main_window->labelfont(1);
    // This replaces FLTK's default of hiding the window on close, so the callback can ask first
    // and leave the window open.
    main_window->callback(cb_close_main);
    make_left_panel();
    make_tabs();
    // Extra space goes to the tabs: widening the window from 740 to 840 takes them from 585 to
    // 685. It has to follow make_tabs(), which sets the pointer.
    main_window->resizable(tabs);
    make_search_bar();
    main_window->end();
}

}  // namespace diary
