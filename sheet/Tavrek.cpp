/*
 * Builds the program's main window around one sheet and runs it until it ends. run() reads the
 * options, sizes the grid, creates the widgets and then enters the event loop. The order matters,
 * as later steps and callbacks use globals set earlier, such as the_sheet and main_window. A start
 * program picked in the options works on the finished widgets before the window is shown.
 * Calculators requested by formulas wait behind a pending flag and a timeout until the loop can
 * run them.
 */
#include "sheet/Tavrek.h"

#include "sheet/Calculators.h"
#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Inserts.h"
#include "sheet/Menus.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/SheetText.h"
#include "sheet/Spreadsheet.h"
#include "sheet/Workbook.h"
#include "toolkit-dos/Keys.h"
#include "toolkit-dos/RunLoop.h"

#include <FL/Fl.H>
#include <FL/Fl_Counter.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/fl_ask.H>

#include <climits>
#include <cstdio>
#include <cstdlib>

Fl_Double_Window* main_window = nullptr;
Fl_Menu_Bar* menu_bar = nullptr;
Fl_Counter* precision_counter = nullptr;
Fl_Menu_Button* popup_menu = nullptr;

static const char* const kTitle = "tavrek v 1.2.2";

// FLTK calls this for events no widget took. Claiming a leftover shortcut stops FLTK's own
// fallback, in which an unused Esc runs the window's callback and closes it.
int shortcut_handler(int event) { return event == FL_SHORTCUT ? 1 : 0; }

static void precision_callback(Fl_Widget* w, void*) {
    set_selection_precision(*the_sheet, static_cast<Fl_Counter*>(w)->value());
}

void size_report() {
    trace("size of Cells is %zu; drawing struct is %zu; Spreadsheet is %zu\n", sizeof(Cells), sizeof(Drawing),
          sizeof(Spreadsheet));
    trace("short is %zu; int is %zu; long is %zu; double is %zu; string is %zu\n", sizeof(short), sizeof(int),
          sizeof(long), sizeof(double), sizeof(std::string));
    trace("RAND_MAX is %d\n", RAND_MAX);
    // A zero currency_char is traced as a blank, since %c would put a NUL byte in the output.
    trace("currency symbol is %c\n", currency_char ? currency_char : ' ');
}

// A calculator asked for from inside a formula runs here, after the redraw that evaluated the formula.
static bool home_loan_pending = false;
static void run_home_loan(void*) {
    // Cleared before the calculator runs, so a request raised during or after that run can
    // schedule another one.
    home_loan_pending = false;
    cold_start = 1;
    if (calculator) calculator(800);
    if (the_sheet) the_sheet->redraw();
}

void defer_calculators() {
    home_loan_request = [] {
        // Requests made while one is pending collapse into it: two formulas evaluated in the same
        // redraw give one run.
        if (home_loan_pending) return;
        home_loan_pending = true;
        Fl::add_timeout(0.0, run_home_loan);
    };
}

static int run(int argc, char** argv) {
    // Esc ends the program from the first window on, the usage box included; with changes not saved it takes
    // Quit's path (save, and stay when the save failed).
    tkdos::install_keys([] { return the_sheet && workbook_changed(*the_sheet); },
                        [] {
                            quiet_save = 1;
                            return save_workbook(*the_sheet) == 1;
                        });
    if (argc <= 1) {
        std::printf("%s", usage_text);
        // The box below blocks until it is dismissed, so text not ended by a newline would
        // otherwise sit in the buffer meanwhile.
        std::fflush(stdout);
        fl_message("%s", usage_text);
    }
    Options options = read_options(argc, argv);
    install_sheet_texts();
    install_workbooks();
    install_inserts();
    install_calculators();
    grid.resize_columns(col_count);
    grid.resize_rows(row_count);
    trace("sheets %d rows %d columns %d\n", sheet_count, row_count, col_count);
    Fl::visual(FL_DOUBLE | FL_INDEX);

    main_window = new Fl_Double_Window(window_w, window_h, kTitle);
    file_name_shown = [] {
        // Without a slash, rfind gives npos and the whole name is used; "data/example.tvk" is
        // shown as "example.tvk". The title is a local string, hence copy_label, which keeps its
        // own copy.
        const std::size_t slash = file_name.rfind('/');
        const std::string title =
            std::string(kTitle) + " - " + file_name.substr(slash == std::string::npos ? 0 : slash + 1);
        main_window->copy_label(title.c_str());
    };
    main_window->box(FL_THIN_DOWN_BOX);
    auto* sheet = new Spreadsheet(20, 55, window_w - 40, window_h - 100);
    the_sheet = sheet;
    sheet->when(FL_WHEN_CHANGED | FL_WHEN_RELEASE);
    sheet->table_box(FL_NO_BOX);
    sheet->col_resize_min(4);
    sheet->row_resize_min(4);
    clear_all(*sheet);
    sheet->clear_editor();
    sheet->row_header(1);
    sheet->row_header_width(40);
    sheet->row_header_color(45);
    sheet->row_resize(1);
    sheet->rows(row_count);
    sheet->row_height_all(25);
    sheet->cols(col_count);
    sheet->col_header(1);
    sheet->col_header_color(45);
    sheet->col_header_height(18);
    sheet->col_resize(1);
    sheet->col_width_all(80);
    // Makes the window the current group whatever the sheet's constructor left open, so the
    // widgets created below become its children and not the table's.
    main_window->begin();

    Fl::add_handler(shortcut_handler);
    menu_bar = new Fl_Menu_Bar(20, 0, window_w - 40, 30);
    menu_bar->copy(menubar_table);
    menu_bar->textsize(18);
    menu_bar->textcolor(136);
    menu_bar->textfont(0);
    menu_bar->box(FL_NO_BOX);
    menu_bar->callback(menu_callback, menu_bar);
    refresh_user_function_label(*menu_bar);

    sheet_texts.resize(sheet_count);
    sheet_names.resize(sheet_count);
    trace("adding sheet menu to menubar\n");
    add_sheet_menu(*sheet, *menu_bar);

    precision_counter = new Fl_Counter(window_w - 140, 25, 40, 15, "precision");
    precision_counter->align(FL_ALIGN_RIGHT);
    precision_counter->tooltip("sets significant digits for selection");
    precision_counter->labelsize(12);
    precision_counter->textsize(12);
    precision_counter->type(FL_SIMPLE_COUNTER);
    precision_counter->bounds(0, 62);
    precision_counter->step(1);
    precision_counter->precision(0);
    precision_counter->value(2);
    // Fires on release even when the value stays the same, so the precision shown can be applied
    // again to another selection; at 62 the up arrow still calls back.
    precision_counter->when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
    precision_counter->callback(precision_callback);

    popup_menu = new Fl_Menu_Button(20, 2 * (sheet->col_header_height() + 10), window_w - 40, window_h - 200);
    // Lies over the sheet without a box and reacts to the right button, so left clicks still reach
    // the cells.
    popup_menu->type(Fl_Menu_Button::POPUP3);
    popup_menu->box(FL_NO_BOX);
    popup_menu->menu(popup_table);
    popup_menu->callback(menu_callback);

    size_report();
    for (int k = 1; k < sheet_count; ++k)
        if (put_sheet) put_sheet(k);
    cold_start = 0;
    // The table's own selection and the sel_ globals are separate state, so both are reset.
    sheet->set_selection(-1, -1, -1, -1);
    sel_top = sel_left = sel_bottom = sel_right = -1;

    defer_calculators();

    // The window has no resizable widget yet, so the sheet must be sized by hand, with the margins
    // used at its creation: 1000 by 900 gives a sheet of 960 by 800.
    auto start_window = [&](int w, int h) {
        window_w = w;
        window_h = h;
        main_window->size(window_w, window_h);
        sheet->size(window_w - 40, window_h - 100);
    };
    switch (options.start_program) {
        case 1:
            current_function = 810;
            start_window(1000, 900);
            rename_sheet(*sheet, "pipeflow", 0);
            if (calculator) calculator(810);
            break;
        case 2:
            current_function = 812;
            start_window(1300, 900);
            rename_sheet(*sheet, "pipe network", 0);
            if (calculator) calculator(812);
            break;
        case 3:
            current_function = 812;
            start_window(window_w, window_h);
            if (calculator) calculator(812);
            file_name = example_workbook;
            if (load_workbook) load_workbook(file_name, 0);
            break;
        default: break;
    }

    main_window->end();
    // Comes after the start program, so what that put in the sheet does not count as a change when
    // Esc asks workbook_changed.
    mark_workbook_saved(*sheet);
    main_window->resizable(sheet);
    main_window->show();
    return tkdos::run();
}

int tavrek_main(int argc, char** argv) {
    // The trace is read as it happens (a terminal or a pipe), so each line goes out whole.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return run(argc, argv);
    } catch (...) {
        std::printf("error found in spreadsheet main\n");
        return 0;
    }
}
