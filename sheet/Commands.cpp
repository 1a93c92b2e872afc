// The command dispatcher: every menu item ends here with its code.
#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Help.h"
#include "sheet/Menus.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/fl_ask.H>
#include <FL/fl_show_colormap.H>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// While this is null run_command returns at once and menu_callback stores no edit.
Spreadsheet* the_sheet = nullptr;
// The hooks used here may stay empty: run_command tests each one before calling it.
std::function<void(int)> file_command;
std::function<void(int)> put_sheet;
std::function<void(int)> get_sheet;
std::function<void(int)> insert_command;
std::function<void(int)> calculator;
std::function<void(const std::string&, int)> load_workbook;

// copy_top and copy_left hold the corner of the last cut or copy, from which command 112 works out
// how far references must shift.
static int copy_top = 0, copy_left = 0, copy_bottom = 0, copy_right = 0;
static Fl_Menu_Bar* the_bar = nullptr;

void rename_sheet(Spreadsheet&, const char* name, int index) {
    // A null name becomes an empty one, and a std::string cannot be built from a null pointer.
    // Names are cut to 64 bytes.
    std::string n = name ? name : "";
    sheet_names.at(index) = n.substr(0, 64);
}

void add_sheet_menu(Spreadsheet&, Fl_Menu_Bar& bar) {
    // Kept so that command 807 can relabel its item later, so the bar has to outlive the commands.
    the_bar = &bar;
    // With no callback of its own the item falls back on the callback of the bar. The code travels
    // in the user data.
    bar.add("Sheet/Change name", 0, nullptr, reinterpret_cast<void*>(intptr_t(17)));
    // Sheets count from 1 here because the number is also the command code, and run_command
    // subtracts 1 to get the index.
    for (int n = 1; n <= sheet_count; ++n) {
        std::string label = "Sheet/Sheet " + std::to_string(n);
        bar.add(label.c_str(), 0, menu_callback, reinterpret_cast<void*>(intptr_t(n)), FL_MENU_RADIO);
    }
}

void refresh_user_function_label(Fl_Menu_Bar& bar) {
    for (int i = 0; i < bar.size(); ++i) {
        const Fl_Menu_Item& it = bar.menu()[i];
        // The item is found by its code, since its label is what changes. Entries without a label,
        // such as the ends of submenus, are passed over.
        if (it.label() && reinterpret_cast<intptr_t>(it.user_data()) == 803) {
            bar.replace(i, user_function_label.c_str());
            return;
        }
    }
}

template <typename F>
static void each_selected(F f) {
    // Commands may call this without testing for a selection first. The bounds are inclusive and
    // are read again at each step, so f must not move the selection.
    if (!has_selection()) return;
    for (int r = sel_top; r <= sel_bottom; ++r)
        for (int c = sel_left; c <= sel_right; ++c) f(grid.at(r, c), r, c);
}

// A number asked with fl_input; false when cancelled.
static bool ask_number(const char* prompt, const char* deflt, long& out) {
    // The prompt goes in as an argument to "%s", so a percent sign in it is shown as it stands. On
    // cancel out keeps its old value.
    const char* t = fl_input("%s", deflt, prompt);
    if (!t) return false;
    out = to_long(t);
    return true;
}

// Commands that filled the selection show its first cell in the editor. The editor moves there first: the
// edited cell may lie anywhere, and writing the text into it would overwrite an unrelated cell.
static void show_first_cell() {
    Spreadsheet& s = *the_sheet;
    // Command 431 comes here without needing a selection; a sel_top or sel_left of -1 then means
    // row or column 0.
    s.edit_row = std::max(sel_top, 0);
    s.edit_col = std::max(sel_left, 0);
    s.editor->value(grid.at(s.edit_row, s.edit_col).text.c_str());
}

// Only the top left corner of the selection counts; the size comes from the clipboard. Two rows by
// three columns pasted at row 4, column 1 reach rows 4 to 5 and columns 1 to 3, whatever was
// selected. Locked targets keep their content.
static void paste(bool whole) {
    for (int i = 0; i < clip_grid.rows(); ++i)
        for (int j = 0; j < clip_grid.columns(); ++j) {
            Cells& target = grid.at(sel_top + i, sel_left + j);
            if (target.bitB(FB_LOCKED)) continue;
            // A whole paste replaces the complete cell, the other kind just its text.
            if (whole) target = clip_grid.at(i, j);
            else target.text = clip_grid.at(i, j).text;
        }
    show_first_cell();
}

// Cuts the text into runs between delimiters and passes each run that is an address to
// shift_reference; function names, numbers and the delimiters themselves are copied unchanged.
static std::string shifted_formula(const std::string& text, long dr, long dc) {
    std::string out, run;
    // The added signs split ranges and argument lists, so both ends of "A1:B2" are shifted one by
    // one.
    std::string delims = std::string(number_delimiters) + ":,;";
    auto flush = [&] {
        out += is_address(run) ? shift_reference(run, dr, dc) : run;
        run.clear();
    };
    for (char c : text) {
        // strchr also finds the terminating zero of its string, so without the first test a zero
        // byte in the text would count as a delimiter.
        if (c != '\0' && std::strchr(delims.c_str(), c)) {
            flush();
            out += c;
        } else {
            run += c;
        }
    }
    // The last run has no delimiter after it: without this call "=A1+B2" would lose its "B2".
    flush();
    return out;
}

static void resize_count(bool rows_cmd) {
    Spreadsheet& s = *the_sheet;
    int current = rows_cmd ? s.rows() : s.cols();
    int other = rows_cmd ? s.cols() : s.rows();
    long n;
    if (!ask_number(rows_cmd ? "rows " : "cols ", std::to_string(current).c_str(), n)) return;
    if (n < 1) n = 1;
    // The new count is limited so that rows times columns stays within max_grid_cells. Were that
    // 1000, with 300 in the other direction, 5 would be cut to 1000 / 300 = 3.
    if (other > 0 && n * other > max_grid_cells) n = max_grid_cells / other;
    // The widget and the grid are set to the same count, so that what is drawn matches what is
    // stored.
    if (rows_cmd) {
        s.rows(int(n));
        grid.resize_rows(int(n));
    } else {
        s.cols(int(n));
        grid.resize_columns(int(n));
        // Adding columns empties and resets every cell of the table, not just the new ones; fewer
        // columns or another row count does not.
        if (n > current)
            for (int r = 0; r < s.rows(); ++r)
                for (int c = 0; c < n; ++c) {
                    grid.at(r, c).clear_text();
                    grid.at(r, c).reset();
                }
    }
}

static void goto_cell() {
    const char* t = fl_input("%s", "x24", "cell address");
    // split_address leaves its two parts in address_digits and address_letters, which are read
    // below.
    if (!t || !split_address(t)) return;
    Spreadsheet& s = *the_sheet;
    // Addresses count rows from 1 and the table from 0, so "x24" means row 23. Rows past either
    // end go to the nearest one.
    int row = to_int(address_digits) - 1;
    if (row < 0) row = 0;
    if (row >= s.rows()) row = s.rows() - 1;
    int col = col_from_letters(address_letters);
    if (col >= s.cols()) col = s.cols() - 1;
    s.row_position(row);
    s.redraw();
    s.set_selection(row, col, row, col);
    s.col_position(col);
}

// start and target are separate because command 166 opens the colour map at the colour the header
// widget shows but stores the choice in header_colour.
static void pick_colour(int start, int& target, const char* what) {
    target = fl_show_colormap(Fl_Color(start));
    trace("%s%d\n", what, target);
}

// Codes 1 to 18 deal with sheets and names and return early; the others go through the switch and
// end in one common redraw, even when a dialog was cancelled. Codes without a case of their own
// are sorted by range under default.
void run_command(int code) {
    if (!the_sheet) return;
    Spreadsheet& s = *the_sheet;
    if (code >= 1 && code <= 16) {
        selected_sheet = code - 1;
        // Choosing the sheet already in the grid does nothing, so its cells are neither put away
        // nor fetched again.
        if (selected_sheet == grid_sheet) return;
        // The old sheet has to be put away under its own index before grid_sheet changes and
        // get_sheet brings in the next one.
        if (put_sheet) put_sheet(grid_sheet);
        grid_sheet = selected_sheet;
        if (get_sheet) get_sheet(selected_sheet);
        s.redraw();
        return;
    }
    if (code == 17) {
        const char* t = fl_input("%s", sheet_names.at(selected_sheet).c_str(), "change current sheet name ");
        if (t) rename_sheet(s, t, selected_sheet);
        return;
    }
    if (code == 18) {
        // The pointer passed leads into the very string being replaced, which works because
        // rename_sheet copies the name before it assigns. The effect is to cut the name to 64
        // bytes.
        rename_sheet(s, sheet_names.at(selected_sheet).c_str(), selected_sheet);
        return;
    }
    trace("Current function is %d\n", code);
    long n = 0;
    switch (code) {
        // A selection of -1 on all sides stands for none.
        case 0: s.set_selection(-1, -1, -1, -1); break;
        case 20:
        case 23:
        case 24:
        case 25:
        case 27:
        case 28:
        case 32:
        case 34:
        case 40:
        case 50:
        case 152:
        case 153:
            if (file_command) file_command(code);
            break;
        case 45: clear_all(s); break;
        case 60: goto_cell(); break;
        case 62:
            each_selected([](Cells& c, int, int) {
                if (c.bitB(FB_LOCKED)) return;
                // Clears the low five bits of flagsA and the low two of flagsB and keeps the rest:
                // 0xff would become 0xe0 and 0xfc.
                c.flagsA &= uint8_t(~0x1f);
                c.flagsB &= uint8_t(~0x03);
            });
            break;
        case 67:
            s.row_header(1);
            s.row_header_width(80);
            s.row_resize(1);
            s.rows(100);
            s.row_height_all(25);
            s.cols(50);
            s.col_header(1);
            s.col_header_height(25);
            s.col_resize(1);
            s.col_width_all(80);
            each_selected([](Cells& c, int, int) { c.reset(); });
            break;
        case 68:
            if (clear_inserts) clear_inserts();
            each_selected([](Cells& c, int, int) { c.clear_bitB(FB_ANCHOR); });
            break;
        case 71: s.set_zoom(40); break;
        case 72: s.set_zoom(60); break;
        case 73: s.set_zoom(80); break;
        case 74: s.set_zoom(90); break;
        case 76: s.set_zoom(110); break;
        case 77: s.set_zoom(120); break;
        case 78: s.set_zoom(140); break;
        case 75:
        case 80: s.default_zoom(); break;
        case 79: {
            const char* t = fl_input("%s", "100", "view size pc");
            // Cancelling sets the zoom to 100, while an entry of 0 or below leaves it as it is.
            int p = t ? to_int(t) : 100;
            if (p > 0) s.set_zoom(p);
            break;
        }
        case 105:
        case 110:
            if (!has_selection()) break;
            // Both bounds belong to the selection, hence the + 1: rows 2 to 4 make three rows.
            clip_grid.reshape(sel_bottom - sel_top + 1, sel_right - sel_left + 1);
            copy_top = sel_top, copy_left = sel_left, copy_bottom = sel_bottom, copy_right = sel_right;
            each_selected([](Cells& c, int r, int col) { clip_grid.at(r - sel_top, col - sel_left) = c; });
            // Cutting is copying followed by clearing, in that order, as the clipboard would
            // otherwise receive empty cells. Locked cells are copied but keep their text.
            if (code == 105) {
                each_selected([](Cells& c, int, int) {
                    if (!c.bitB(FB_LOCKED)) c.clear_text();
                });
                s.clear_editor();
            }
            break;
        case 115:
        case 120:
            if (has_selection()) paste(code == 120);
            break;
        case 112:
            if (!has_selection()) break;
            // The first clipboard cell decides for the whole block whether references are shifted.
            if (clip_grid.at(0, 0).is_formula())
                for (int k = 0; k < clip_grid.cells().count(); ++k) {
                    Cells& c = clip_grid.cells().at(k);
                    // A block copied from row 2, column 0 and pasted at row 5, column 1 is shifted
                    // by 3 rows and 1 column.
                    c.text = shifted_formula(c.text, sel_top - copy_top, sel_left - copy_left);
                }
            paste(true);
            break;
        case 121: s.undo_input(); break;
        case 122: s.redo_input(); break;
        case 125:
            each_selected([](Cells& c, int, int) {
                if (c.bitB(FB_LOCKED)) return;
                c.clear_text();
                c.reset();
            });
            break;
        case 134:
            // Unlike 125 this takes only the text and does not reset the cells.
            each_selected([](Cells& c, int, int) {
                if (!c.bitB(FB_LOCKED)) c.clear_text();
            });
            s.clear_editor();
            break;
        case 130: add_rows(s); break;
        case 131: add_columns(s); break;
        case 136: delete_rows(s); break;
        case 138: delete_columns(s); break;
        case 140: toggle_sel_evaluation(); break;
        case 141: toggle_sel_zeros(); break;
        case 142: toggle_sel_plus(); break;
        case 144: toggle_sel_negative_colour(); break;
        case 146: toggle_sel_grouping(); break;
        case 147: toggle_sel_significant(); break;
        case 148: toggle_sel_currency(); break;
        case 149: toggle_sel_format(); break;
        case 150: resize_count(true); break;
        case 151: resize_count(false); break;
        case 156:
            // The box offers the height of row 0, but the answer is applied to all rows, with
            // negative entries raised to 0.
            if (ask_number("row height ", std::to_string(s.row_height(0)).c_str(), n))
                s.row_height_all(int(n < 0 ? 0 : n));
            break;
        case 157:
            if (ask_number("col width ", std::to_string(s.col_width(0)).c_str(), n))
                s.col_width_all(int(n < 0 ? 0 : n));
            break;
        case 158:
            if (ask_number("row header width ", std::to_string(s.row_header_width()).c_str(), n))
                s.row_header_width(int(n < 1 ? 1 : n));
            break;
        case 160:
            if (ask_number("col headerheight", std::to_string(s.col_header_height()).c_str(), n))
                s.col_header_height(int(n < 1 ? 1 : n));
            break;
        case 162:
        case 164: {
            // The reference picks the factor once, so a single dialog can show and change either
            // of them.
            double& f = code == 162 ? width_scale : height_scale;
            const char* t = fl_input(
                "%s", fixed_text(f, 18),
                code == 162 ? "width scale factor for auto cell size" : "height scale factor for auto cell size");
            if (t) f = std::atof(t);
            break;
        }
        case 166:
            pick_colour(s.row_header_color(), header_colour, "hdr colour no ");
            // header_colour alone does not recolour the widget; both headers have to be told.
            s.row_header_color(Fl_Color(header_colour));
            s.col_header_color(Fl_Color(header_colour));
            break;
        case 168: pick_colour(header_text_colour, header_text_colour, "hdr text colour no "); break;
        case 170: pick_colour(background_colour, background_colour, "local background colour no "); break;
        case 172: pick_colour(selection_colour, selection_colour, "selection colour no "); break;
        case 174:
            selection_colour = 95;
            background_colour = 255;
            header_text_colour = 255;
            header_colour = 45;
            s.row_header_color(45);
            s.col_header_color(45);
            break;
        case 176: column_letters = !column_letters; break;
        case 200:
            each_selected([](Cells& c, int, int) { c.reset(); });
            s.row_height_all(25);
            s.col_width_all(80);
            break;
        case 206: {
            const char* t = fl_input("%s", "%12.4f", "format string");
            if (!t) break;
            // fl_input returns its own buffer, so the text is copied before it is stored for each
            // cell.
            std::string f = t;
            each_selected([&](Cells& c, int r, int col) {
                // A cell with its own format string has FA_FORMAT cleared and an entry in fmtmap
                // under its address. Command 207 reverses both, leaving an empty entry rather than
                // erasing it.
                c.clear_bitA(FA_FORMAT);
                fmtmap[CellKey(address_text(r, col))] = f;
            });
            break;
        }
        case 207:
            each_selected([](Cells& c, int r, int col) {
                fmtmap[CellKey(address_text(r, col))].clear();
                c.set_bitA(FA_FORMAT);
            });
            break;
        case 208:
            // The selection is tested first, so without one no question is asked.
            if (has_selection() && ask_number("col width ", "1", n))
                for (int c = sel_left; c <= sel_right && c < s.cols(); ++c) s.col_width(c, int(n));
            break;
        case 210:
        case 214:
            if (has_selection())
                for (int c = sel_left; c <= sel_right && c < s.cols(); ++c) auto_width(s, c);
            // 210 sets widths only and 212 heights only; 214 does both by running on into the next
            // case.
            if (code == 210) break;
            [[fallthrough]];
        case 212:
            if (has_selection())
                for (int r = sel_top; r <= sel_bottom && r < s.rows(); ++r) auto_height(s, r);
            break;
        case 245:
            if (ask_number("font", "0", n)) set_sel_font(uint8_t(n));
            break;
        case 279:
            if (ask_number("font size", "26", n)) set_sel_size(uint8_t(n));
            break;
        case 295: {
            int colour = fl_show_colormap(Fl_Color(136));
            set_sel_text_colour(uint8_t(colour));
            break;
        }
        case 296:
            if (ask_number("colour no ", "0", n)) set_sel_text_colour(uint8_t(n));
            break;
        case 302:
            // The colour picked here is also remembered in background_colour, which a number typed
            // under 303 is not.
            background_colour = fl_show_colormap(Fl_Color(136));
            set_sel_background(uint8_t(background_colour));
            break;
        case 303:
            if (ask_number("colour no ", "0", n)) set_sel_background(uint8_t(n));
            break;
        case 317:
            if (ask_number("precision", "14", n)) set_sel_precision(uint8_t(n));
            break;
        case 400: {
            const char* t = fl_input("%s", "user,0", "uservar , val");
            if (!t) break;
            std::string in = t;
            // The first comma separates name from value: "rate,1,5" stores "1,5" under "rate".
            // Without a comma nothing is stored.
            std::size_t comma = in.find(',');
            if (comma == std::string::npos) break;
            constmap[CellKey(in.substr(0, comma))] = in.substr(comma + 1);
            break;
        }
        case 402: set_sel_lock(); break;
        case 403: clear_sel_lock(); break;
        case 404: set_sel_hide(); break;
        case 405: clear_sel_hide(); break;
        case 408:
            set_sel_nodraw();
            set_sel_lock();
            break;
        case 409:
            clear_sel_nodraw();
            // Undoes both halves of 408, and so also releases a lock that was set by 402.
            clear_sel_lock();
            break;
        case 411: {
            int colour = fl_show_colormap(Fl_Color(0));
            fl_message("%s", std::to_string(colour).c_str());
            break;
        }
        case 430: {
            FILE* f = std::fopen(file_name.c_str(), "rb");
            if (!f) {
                trace("cannot open %s\n", file_name.c_str());
                break;
            }
            char buf[4096];
            std::size_t k;
            while ((k = std::fread(buf, 1, sizeof buf, f)) > 0) std::fwrite(buf, 1, k, stdout);
            std::fclose(f);
            break;
        }
        case 431:
            // fl_choice gives 1 for its second button, so Cancel leaves the cells alone.
            if (fl_choice("%s", "Cancel", "OK", nullptr, "about to write over all cells") == 1) {
                // Numbers the cells row by row from 1, locked ones included: with 50 columns, row
                // 2, column 3 gets 2 * 50 + 3 + 1 = 104.
                for (int r = 0; r < grid.rows(); ++r)
                    for (int c = 0; c < grid.columns(); ++c)
                        grid.at(r, c).text = int_text(long(r) * grid.columns() + c + 1);
                show_first_cell();
            }
            break;
        case 432: {
            if (!has_selection()) break;
            // Start and step are read before the loop, which may overwrite both cells. With 10 in
            // the first cell and 5 below it the series runs 10, 15, 20 along the rows; a step
            // below 1 counts as 1.
            long start = to_long(grid.at(sel_top, sel_left).text);
            long step = to_long(grid.at(sel_top + 1, sel_left).text);
            if (step < 1) step = 1;
            long k = 0;
            for (int r = sel_top; r <= sel_bottom; ++r) {
                for (int c = sel_left; c <= sel_right; ++c) {
                    Cells& cell = grid.at(r, c);
                    if (cell.bitB(FB_LOCKED)) continue;
                    cell.text = int_text(start + k * step);
                    cell.align = 8;
                    // Only filled cells are counted, so a locked cell leaves no gap in the series.
                    ++k;
                }
            }
            show_first_cell();
            break;
        }
        case 440: fill_references(s); break;
        case 442: fill_numbers(s); break;
        case 800:
        case 801:
        case 810:
        case 811:
        case 812:
        case 813:
            // Even codes set cold_start to 1 and odd ones to 0, so 812 sets it and 813 clears it
            // before the calculator is called.
            cold_start = code % 2 == 0 ? 1 : 0;
            if (calculator) calculator(code);
            break;
        case 807: {
            const char* t = fl_input("%s", nullptr, "change current name");
            if (t) {
                // The label is cut to 8 bytes and kept even when there is no menu bar to show it
                // yet.
                user_function_label = std::string(t).substr(0, 8);
                if (the_bar) refresh_user_function_label(*the_bar);
            }
            break;
        }
        default:
            // Help pages come first, so a code that has one never reaches the ranges below. Those
            // turn the code into a value: 270 to 278 give sizes 8 to 24 in steps of 2.
            if (help_page(code)) show_help(code);
            else if (code >= 230 && code <= 244) set_sel_font(uint8_t(code - 230));
            else if (code >= 270 && code <= 278) set_sel_size(uint8_t((code - 266) * 2));
            else if (code >= 280 && code <= 294) {
                // One entry for each code from 280 to 294; the range test above and this table
                // must change together.
                static const uint8_t aligns[] = {0, 1, 2, 4, 8, 16, 32, 0, 64, 128, 5, 9, 6, 10, 0};
                set_sel_align(aligns[code - 280]);
            } else if (code >= 310 && code <= 316) set_sel_precision(uint8_t((code - 310) * 2));
            else if ((code >= 304 && code <= 309) || (code >= 500 && code <= 599)) {
                if (insert_command) insert_command(code);
            }
            break;
    }
    s.redraw();
}

void menu_callback(Fl_Widget* w, void*) {
    auto* menu = static_cast<Fl_Menu_*>(w);
    // The code is read from the chosen item and not from the second argument, so items that use
    // the callback of the bar work as well.
    const Fl_Menu_Item* item = menu->mvalue();
    if (!item) {
        std::puts("NULL");
        return;
    }
    int code = int(reinterpret_cast<intptr_t>(item->user_data()));
    // current_function is not advanced here, so choosing "Run" again asks for the same code.
    if (code == 0) code = current_function + 1;
    // From 800 on, as the calculators' own "Run" continues them: "Run" after "home loan" (800) runs 801.
    else if (code >= 800) current_function = code;
    // This comes before the command so that a copy, or a change of sheet, works with the text just
    // typed.
    if (the_sheet) the_sheet->store_pending_edit();
    run_command(code);
}
