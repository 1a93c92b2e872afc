/*
 * Draws and edits the global grid through a table widget: the widget holds sizes, scroll position
 * and selection, the grid holds texts and formats under the same row and column numbers. A cell
 * click stores any open edit and then lays the one shared editor over the new cell; closing the
 * editor writes its text to edit_row, edit_col. An open edit must therefore be stored before that
 * position changes. Drawing starts by copying the widget's selection into the sel_ globals, which
 * the cells then compare themselves with.
 */
#include "sheet/Spreadsheet.h"

#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Settings.h"
#include "sheet/SheetText.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>

// With -1 throughout nothing is selected, as no row is at or above -1.
int sel_top = -1, sel_left = -1, sel_bottom = -1, sel_right = -1;
int click_row = 0, click_col = 0;
// Newest text at the front, at most ten; undo_input and redo_input rotate it.
std::deque<std::string> input_history;
int column_letters = 1;
int header_text_colour = 255;
int selection_colour = 95;
int background_colour = 255;
int header_colour = 45;
// The percentage the present sizes stand for; set_zoom divides by it, so it must not be 0.
int zoom = 100;
Cells default_cell;
double width_scale = 5.0;
double height_scale = 11.0;
std::function<void(Spreadsheet&)> draw_inserts;
std::function<void()> clear_inserts;

namespace {
// The cell editor: Down and Up, Tab and Shift+Tab store the typed text and go on to the next cell, as Enter
// stores it in place.
class CellEditor : public Fl_Input {
public:
    CellEditor(Spreadsheet& sheet, int x, int y, int w, int h) : Fl_Input(x, y, w, h), sheet_(sheet) {}
    int handle(int event) override {
        // With Ctrl, Alt or Meta held, the keys keep their usual meaning in the input field.
        // Returning 1 below uses the key up, so Tab does not also move the toolkit's focus.
        if (event == FL_KEYBOARD && !Fl::event_state(FL_CTRL | FL_ALT | FL_META)) {
            const bool shift = Fl::event_state(FL_SHIFT) != 0;
            switch (Fl::event_key()) {
                case FL_Down: sheet_.commit_and_move(1, 0); return 1;
                case FL_Up: sheet_.commit_and_move(-1, 0); return 1;
                case FL_Tab: sheet_.commit_and_move(0, shift ? -1 : 1); return 1;
                default: break;
            }
        }
        return Fl_Input::handle(event);
    }

private:
    Spreadsheet& sheet_;
};
}  // namespace

Spreadsheet::Spreadsheet(int x, int y, int w, int h, const char* label) : Fl_Table(x, y, w, h, label) {
    // The number of fonts is the exclusive upper limit for a cell's font; a cell with a higher one
    // is shown in font 0.
    font_count_ = Fl::set_fonts("-*");
    default_cell = Cells{};
    fmtmap.clear();
    if (clear_inserts) clear_inserts();
    load_money_locale();
    callback(cell_event_cb, this);
    // Between begin and end the editor becomes a child of the table, which deletes it along with
    // itself.
    begin();
    editor = new CellEditor(*this, w / 2, h / 2, 0, 0);
    editor->hide();
    editor->box(FL_NO_BOX);
    editor->callback(editor_cb, this);
    // Enter must call back even when the text is unchanged, or the editor would stay open.
    editor->when(FL_WHEN_ENTER_KEY_ALWAYS);
    editor->maximum_size(254);
    end();
}

Spreadsheet::~Spreadsheet() {
    fmtmap.clear();
    if (clear_inserts) clear_inserts();
    input_history.clear();
}

void Spreadsheet::store_pending_edit() {
    // Visibility marks an open edit. The callback runs accept_edit, which hides the editor, so a
    // second call does nothing.
    if (editor->visible()) editor->do_callback();
}

void Spreadsheet::rows(int n) {
    // Stored while the edited row still belongs to the table; after shrinking, edit_row could lie
    // past the end.
    store_pending_edit();
    Fl_Table::rows(n);
}

void Spreadsheet::cols(int n) {
    store_pending_edit();
    Fl_Table::cols(n);
}

void Spreadsheet::cell_event_cb(Fl_Widget*, void* sheet) { static_cast<Spreadsheet*>(sheet)->on_cell_event(); }

void Spreadsheet::editor_cb(Fl_Widget*, void* sheet) { static_cast<Spreadsheet*>(sheet)->accept_edit(); }

void Spreadsheet::accept_edit() {
    // Leading blanks are dropped, so a text of blanks alone is stored as empty.
    const char* t = editor->value();
    while (*t == ' ') ++t;
    // The sheet text keeps cell texts unchanged between its separators, one line a sheet row: a typed
    // separator or a pasted line break would shift every later cell when the sheet is read back, so they
    // become an apostrophe and a blank.
    std::string text = t;
    for (char& c : text) {
        if (c == sheet_sep) c = '\'';
        else if (c == '\n' || c == '\r') c = ' ';
    }
    grid.at(edit_row, edit_col).text = text;
    editor->hide();
    redraw();
}

// Writes to the editor as well as the grid; otherwise closing an open editor would put the earlier
// text back.
void Spreadsheet::set_edit_text(const std::string& text) {
    editor->value(text.c_str());
    grid.at(edit_row, edit_col).text = text;
}

void Spreadsheet::clear_editor() { editor->value(""); }

void Spreadsheet::on_cell_event() {
    // Header clicks are recorded here too, but leave an open edit alone.
    click_row = callback_row();
    click_col = callback_col();
    if (callback_context() != CONTEXT_CELL) return;
    store_pending_edit();
    begin_edit(click_row, click_col);
}

void Spreadsheet::commit_and_move(int down, int right) {
    store_pending_edit();
    // Moves stop at the edges: Down on row 11 of 12 gives clamp(12, 0, 11) = 11 and reopens the
    // same cell.
    const int r = std::clamp(edit_row + down, 0, rows() - 1), c = std::clamp(edit_col + right, 0, cols() - 1);
    set_selection(r, c, r, c);
    sel_top = sel_bottom = r;
    sel_left = sel_right = c;
    // Scrolled so that the cell is in view.
    if (r < toprow) row_position(r);
    else if (r > botrow) row_position(r - (botrow - toprow));
    // With columns 2 to 6 in view, moving to 7 makes 7 - (6 - 2) = 3 the first one.
    if (c < leftcol) col_position(c);
    else if (c > rightcol) col_position(c - (rightcol - leftcol));
    // Comes after scrolling, because begin_edit places the editor where the cell is at that
    // moment.
    begin_edit(r, c);
    redraw();
}

void Spreadsheet::begin_edit(int row, int col) {
    edit_row = row;
    edit_col = col;
    int X, Y, W, H;
    find_cell(CONTEXT_CELL, edit_row, edit_col, X, Y, W, H);
    const Cells& cell = grid.at(edit_row, edit_col);
    editor->resize(X, Y, W, H);
    editor->box(FL_THIN_UP_BOX);
    editor->align(Fl_Align(cell.align));
    editor->textcolor(cell.text_colour);
    editor->textfont(cell.font < font_count_ ? cell.font : 0);
    editor->textsize(cell.size);
    editor->value(cell.text.c_str());
    // The history receives a cell's text when it is opened, before any typing, so undo_input can
    // bring it back. The eleventh entry pushes out the oldest.
    if (!cell.blank()) {
        input_history.push_front(cell.text);
        if (input_history.size() > 10) input_history.pop_back();
    }
    // For a locked cell the editor stays hidden, so store_pending_edit finds no edit to write.
    if (!cell.bitB(FB_LOCKED)) editor->show();
    end();
    editor->take_focus();
    if (!cell.blank() && cell.is_formula()) {
        valmap.clear();
        ansi_colour(1, 3, 0);
        trace("erasing temp variables\n");
        ansi_colour(1, 7, 0);
    }
}

// Writes the front text into the edited cell and moves it to the back: from c, b, a it writes c
// and leaves b, a, c. A redo_input then takes c from the back and restores the order.
void Spreadsheet::undo_input() {
    if (input_history.empty()) return;
    std::string t = input_history.front();
    set_edit_text(t);
    input_history.pop_front();
    input_history.push_back(t);
}

void Spreadsheet::redo_input() {
    if (input_history.empty()) return;
    std::string t = input_history.back();
    set_edit_text(t);
    input_history.pop_back();
    input_history.push_front(t);
}

int Spreadsheet::handle(int event) {
    if (event == FL_MOVE || event == FL_ENTER) tip_for_cell_under_pointer();
    return Fl_Table::handle(event);
}

// A text cut off by its cell (a long error message, say) is shown whole in a tooltip while the pointer rests
// on the cell.
void Spreadsheet::tip_for_cell_under_pointer() {
    int R = -1, C = -1;
    ResizeFlag resizing;
    int X = 0, Y = 0, W = 0, H = 0;
    if (cursor2rowcol(R, C, resizing) != CONTEXT_CELL || find_cell(CONTEXT_CELL, R, C, X, Y, W, H) != 0) {
        // An empty area without text removes the tip of the cell the pointer has left.
        Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
        return;
    }
    const Cells& cell = grid.at(R, C);
    const char* tip = nullptr;
    // A hidden text must not show up in the tip, and the cell being edited already shows its text
    // in the editor.
    if (!cell.bitB(FB_HIDDEN) && !(R == edit_row && C == edit_col && editor->visible())) {
        const std::string shown = display_text(R, C);
        // The width is measured in the font set last, so this has to match the font draw_text_cell
        // uses.
        fl_font(cell.font < font_count_ ? cell.font : 0, cell.size > 0 ? cell.size : 1);
        if (fl_width(shown.c_str()) > W - 2) {
            // Kept in a member because the tooltip holds only the pointer and shows it later.
            tip_ = shown;
            tip = tip_.c_str();
        }
    }
    Fl_Tooltip::enter_area(this, X, Y, W, H, tip);
}

void Spreadsheet::set_zoom(int percent) {
    // Scales from the present zoom, not from 100: going from 100 to 150 makes a width of 80 into
    // 120. Fractions are cut off, so a height of 25 becomes 37.
    float factor = float(percent) / float(zoom);
    for (int c = 0; c < cols(); ++c) col_width(c, int(float(col_width(c)) * factor));
    for (int r = 0; r < rows(); ++r) row_height(r, int(float(row_height(r)) * factor));
    for (int k = 0; k < grid.cells().count(); ++k) {
        Cells& cell = grid.cells().at(k);
        int size = int(float(cell.size) * factor);
        cell.size = uint8_t(size > 255 ? 255 : size);  // a byte: a larger size would wrap to a tiny one
    }
    zoom = percent;
}

// Sets fixed sizes instead of scaling back, so individually set widths, heights and text sizes are
// lost.
void Spreadsheet::default_zoom() {
    for (int c = 0; c < cols(); ++c) col_width(c, 80);
    for (int r = 0; r < rows(); ++r) row_height(r, 25);
    for (int k = 0; k < grid.cells().count(); ++k) grid.cells().at(k).size = 12;
    zoom = 100;
}

static void header_text(const char* s, int X, int Y, int W, int H, Fl_Color colour) {
    fl_push_clip(X, Y, W, H);
    fl_draw_box(FL_THIN_UP_BOX, X, Y, W, H, colour);
    fl_color(Fl_Color(header_text_colour));
    fl_font(FL_HELVETICA, 12);
    fl_draw(s, X, Y, W, H, FL_ALIGN_CENTER);
    fl_pop_clip();
}

void Spreadsheet::draw_text_cell(int R, int C, int X, int Y, int W, int H) {
    // The editor covers this cell and paints its text.
    if (R == edit_row && C == edit_col && editor->visible()) return;
    fl_push_clip(X, Y, W, H);
    const char* shown = display_text(R, C);
    // Read after display_text, so that any flag changed by that call counts below.
    Cells cell = grid.at(R, C);
    if (!cell.bitB(FB_NODRAW)) {
        bool selected = R >= sel_top && R <= sel_bottom && C >= sel_left && C <= sel_right;
        bool locked = cell.bitB(FB_LOCKED);
        fl_draw_box(FL_FLAT_BOX, X, Y, W, H,
                    selected && !locked ? Fl_Color(selection_colour) : Fl_Color(cell.background));
        fl_color(Fl_Color(32));
        fl_line_style(FL_DOT, 0);
        // Only the right and bottom edges are drawn; the neighbours supply the other two.
        fl_line(X + W - 1, Y + 1, X + W - 1, Y + H - 1);
        fl_line(X, Y + H - 1, X + W, Y + H - 1);
        fl_line_style(0);
        // A font the machine does not have would index past the toolkit's font table.
        fl_font(cell.font < font_count_ ? cell.font : 0, cell.size > 0 ? cell.size : 1);
        // A text too wide for its cell shows its beginning (the tooltip shows the rest).
        Fl_Align align = Fl_Align(cell.align);
        if (fl_width(shown) > W - 2) align = (align & ~Fl_Align(FL_ALIGN_LEFT | FL_ALIGN_RIGHT)) | FL_ALIGN_LEFT;
        if (selected && !locked) {
            fl_color(Fl_Color(cell.text_colour));
            fl_draw(shown, X, Y, W, H, align, nullptr, 1);
        } else {
            // Red needs both the negative mark and the format that asks for it, and then replaces
            // the cell's own text colour.
            bool red = cell.bitB(FB_NEGATIVE) && cell.bitA(FA_RED_NEGATIVE);
            fl_color(red ? Fl_Color(88) : Fl_Color(cell.text_colour));
            if (!cell.bitB(FB_HIDDEN)) fl_draw(shown, X, Y, W - 2, H, align, nullptr, 1);
        }
    }
    fl_pop_clip();
}

void Spreadsheet::draw_cell(TableContext context, int R, int C, int X, int Y, int W, int H) {
    char buf[32];
    switch (context) {
        // Happens before the cells are drawn, so they all test against the same selection.
        case CONTEXT_STARTPAGE: get_selection(sel_top, sel_left, sel_bottom, sel_right); break;
        case CONTEXT_COL_HEADER:
            if (column_letters) header_text(col_letters(C, 'A').c_str(), X, Y, W, H, col_header_color());
            else {
                std::snprintf(buf, sizeof buf, "%d", C);
                header_text(buf, X, Y, W, H, col_header_color());
            }
            break;
        case CONTEXT_ROW_HEADER:
            // With letters the first cell is A and 1; without them rows and columns both count
            // from 0.
            std::snprintf(buf, sizeof buf, "%d", column_letters ? R + 1 : R);
            header_text(buf, X, Y, W, H, row_header_color());
            break;
        case CONTEXT_CELL: draw_text_cell(R, C, X, Y, W, H); break;
        case CONTEXT_TABLE: trace("TABLE CONTEXT CALLED\n"); break;
        case CONTEXT_RC_RESIZE:
            // The open editor follows its cell when a row or column is resized, and is left alone
            // if nothing moved.
            if (editor->visible()) {
                int ex, ey, ew, eh;
                find_cell(CONTEXT_CELL, edit_row, edit_col, ex, ey, ew, eh);
                if (ex != editor->x() || ey != editor->y() || ew != editor->w() || eh != editor->h())
                    editor->resize(ex, ey, ew, eh);
            }
            break;
        case CONTEXT_ENDPAGE: {
            const std::string& name = sheet_names.at(selected_sheet);
            int tx = tox, ty = toy, tw = tow, th = toh;
            (void)tx;
            int n = int(name.size());
            int bx = tw - n, by = ty + th - 14;
            fl_draw_box(FL_FLAT_BOX, bx, by, n, 14, Fl_Color(background_colour));
            fl_color(Fl_Color(216));
            fl_font(FL_HELVETICA_BOLD_ITALIC, 16);
            fl_draw(name.c_str(), bx, by, n, 14, FL_ALIGN_RIGHT, nullptr, 1);
            // Drawn at the end of the page so that the inserts lie over the cells.
            if (draw_inserts) draw_inserts(*this);
            break;
        }
        default: break;
    }
}
