/*
 * Keeps the overlays laid on the sheet (merges, pictures, comments, notes, lines and rectangles)
 * and draws them over the cells. Menu codes enter through insert_command_run, which changes a
 * setting or works on overlays whose start cell lies in the selection; draw_dwgmap later paints
 * from the same map. An overlay also has a one-line text form of 16 separated fields, written by
 * insert_line and read by drawing_from_tokens, which the edit dialog uses. install_inserts must
 * run first, as it fills the hooks through which commands, drawing and clearing arrive.
 */
#include "sheet/Inserts.h"

#include "sheet/Cells.h"
#include "sheet/Dialogs.h"
#include "sheet/Menus.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/SheetText.h"
#include "sheet/Spreadsheet.h"

#include <FL/Fl.H>
#include <FL/Fl_Pixmap.H>
#include <FL/fl_draw.H>
#include <FL/fl_show_colormap.H>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

std::multimap<CellKey, Drawing> dwgmap;
int line_colour = 216;
int line_type = 0;
int line_width = 2;
int fill_colour = 255;

// Writes 15 fields, each followed by the separator; with the key that insert_line puts in front
// they are tokens 1 to 16. The order must match drawing_from_tokens.
std::string drawing_fields(const Drawing& d) {
    std::string out;
    auto field = [&](long v) { out += std::to_string(v) + sheet_sep; };
    field(d.norows);
    field(d.nocols);
    field(d.active);
    field(d.type);
    field(d.boxtype);
    field(d.linestyle);
    field(d.linewidth);
    field(d.linecolour);
    field(d.fill_colour);
    field(d.reserved);
    field(d.textalign);
    field(d.textsize);
    field(d.textfont);
    field(d.textcolour);
    out += d.text + sheet_sep;
    return out;
}

std::string insert_line(const CellKey& key, const Drawing& d) { return key.text() + sheet_sep + drawing_fields(d); }

namespace {

// Counts are clamped to the 32-bit range, whereas field16 keeps the low 16 bits, so a colour typed
// as 65535 is held as -1.
int32_t field32(int n) { return int32_t(std::clamp<long>(to_long(nth_token(n)), INT32_MIN, INT32_MAX)); }
int16_t field16(int n) { return int16_t(to_long(nth_token(n))); }

// With no selection sel_top is negative and this is false, so the range commands touch nothing.
bool in_block(int row, int col) {
    return sel_top >= 0 && row >= sel_top && row <= sel_bottom && col >= sel_left && col <= sel_right;
}

// The start cell of a key; false for a key that is not an address.
bool start_cell(const CellKey& key, int& row, int& col) {
    // row and col are set only when the result is true, so callers must test it before using them.
    // The address is split into shared globals; b3 gives row 2, column 1.
    std::string k = key.text();
    if (!is_address(k)) return false;
    split_address(k);
    row = to_int(address_digits) - 1;
    col = col_from_letters(address_letters);
    return true;
}

// A well-formed address can still lie beyond the grid, so this is checked before grid.at is used
// on a cell taken from a key.
bool inside_grid(int row, int col) { return row >= 0 && row < grid.rows() && col >= 0 && col < grid.columns(); }

std::string range_text(Spreadsheet& s) {
    return address_text(long(sel_top), long(sel_left)) + " to " + address_text(long(sel_bottom), long(sel_right));
    (void)s;
}

bool is_comment(const Drawing& d) { return d.type == INSERT_COMMENT || d.type == INSERT_NOTE; }

std::string description(const CellKey& key, const Drawing& d) {
    auto n = [](long v) { return std::to_string(v); };
    return "startcell " + key.text() + " norows " + n(d.norows) + " nocols " + n(d.nocols) + " active " + n(d.active) +
           " type " + n(d.type) + " boxtype " + n(d.boxtype) + " linestyle " + n(d.linestyle) + " linewidth " +
           n(d.linewidth) + " linecolour " + n(d.linecolour) + " fill colour " + n(d.fill_colour) + " textalign " +
           n(d.textalign) + " textsize " + n(d.textsize) + " textfont " + n(d.textfont) + " textcolour " +
           n(d.textcolour) + "\ntext " + d.text + "\n";
}

}  // namespace

// Reads the tokens left by the last split_line, so no other split may come between. Token 1, the
// key, is left to the caller.
Drawing drawing_from_tokens() {
    Drawing d;
    d.norows = field32(2);
    d.nocols = field32(3);
    d.active = field16(4);
    d.type = field16(5);
    d.boxtype = field16(6);
    d.linestyle = field16(7);
    d.linewidth = field16(8);
    d.linecolour = field16(9);
    d.fill_colour = field16(10);
    d.reserved = field16(11);
    d.textalign = field16(12);
    d.textsize = field16(13);
    d.textfont = field16(14);
    d.textcolour = field16(15);
    d.text = nth_token(16);
    return d;
}

// Adds an entry and leaves earlier ones at the same cell in place. The line colour comes from the
// global line_colour; redrawing and the FB_ANCHOR flag are left to the caller.
void add_drawing(Spreadsheet&, int active, int row, int col, int norows, int nocols, int type, const std::string& text,
                 int boxtype, int linestyle, int linewidth, int fill, int textalign, int textsize, int textfont,
                 int textcolour) {
    Drawing d;
    d.norows = norows;
    d.nocols = nocols;
    d.active = int16_t(active);
    d.type = int16_t(type);
    d.boxtype = int16_t(boxtype);
    d.linestyle = int16_t(linestyle);
    d.linewidth = int16_t(linewidth);
    d.linecolour = int16_t(line_colour);
    d.fill_colour = int16_t(fill);
    d.reserved = 0;
    d.textalign = int16_t(textalign);
    d.textsize = int16_t(textsize);
    d.textfont = int16_t(textfont);
    d.textcolour = int16_t(textcolour);
    d.text = text;
    dwgmap.emplace(CellKey(address_text(long(row), long(col))), d);
    trace("inside dwgmap\n");
}

void insert_stage(Spreadsheet& s, int code) {
    if (sel_top < 0 || sel_left < 0) return;  // no selection: no start cell
    int row = sel_top, col = sel_left;
    grid.at(row, col).set_bitB(FB_ANCHOR);
    int norows = sel_bottom - sel_top + 1, nocols = sel_right - sel_left + 1;
    int boxtype = FL_FLAT_BOX, fill = background_colour;
    std::string text;
    if (code == INSERT_COMMENT) {
        boxtype = _FL_RSHADOW_BOX;
        // Only the low 16 bits of a colour are stored. 250, 255, 191 is 0xFAFFBF00, kept as
        // 0xBF00, a negative number; widened then sign-extends it to 0xFFFFBF00, so the box is
        // drawn with red 255.
        fill = int16_t(fl_rgb_color(250, 255, 191) & 0xffffu);
    }
    // Text of the covered cells is joined row by row into the overlay; the cells keep their own
    // text.
    if (code == INSERT_MERGE || code == INSERT_PIXMAP)
        for (int r = sel_top; r <= sel_bottom; ++r)
            for (int c = sel_left; c <= sel_right; ++c)
                if (!grid.at(r, c).blank()) text += grid.at(r, c).text + " ";
    if (code == INSERT_MERGE || code == INSERT_PIXMAP || code == INSERT_PICTURE || code == INSERT_COMMENT) {
        // An empty string counts as white, so a picture or comment, whose text has not been filled
        // by now, leads to the question. The unsigned char parameter matters because isspace is
        // undefined for negative values other than EOF.
        bool white = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
        if (white) {
            auto answer = ask_text ? ask_text("enter text", "") : std::nullopt;
            // Cancelling still adds the overlay, only without text.
            text = answer ? *answer : "";
        }
    }
    add_drawing(s, 1, row, col, norows, nocols, code, text, boxtype, 0, 1, fill, 128, 12, 0, 136);
    s.redraw();
}

// Switches the active flag, which draw_dwgmap tests, and keeps the entries. Only the start cell
// counts: a merge that begins outside the selection but reaches into it is left alone.
void show_hide_inserts(Spreadsheet& s, int show) {
    trace("%s%s\n",
          show ? "unhiding all drawings, mergings etc in range " : "hiding all drawings, mergings etc in range ",
          range_text(s).c_str());
    int found = 0;
    for (auto& [key, d] : dwgmap) {
        int row, col;
        if (!start_cell(key, row, col) || !in_block(row, col)) continue;
        d.active = int16_t(show);
        trace("found one at %s\n%s\n", key.text().c_str(), insert_line(key, d).c_str());
        ++found;
    }
    trace("total found %d\n", found);
}

void show_hide_comments(Spreadsheet& s, int show) {
    trace("%s%s\n", show ? "unhiding all comments in range " : "hiding all comments in range ", range_text(s).c_str());
    for (auto& [key, d] : dwgmap) {
        int row, col;
        if (!is_comment(d) || !start_cell(key, row, col) || !in_block(row, col)) continue;
        d.active = int16_t(show);
        trace("found one at %s\n", key.text().c_str());
    }
}

void delete_comments(Spreadsheet& s) {
    trace("deleting all comments in range %s\n", range_text(s).c_str());
    for (auto it = dwgmap.begin(); it != dwgmap.end();) {
        int row, col;
        // erase returns the next entry, so the iterator is advanced only when nothing was erased.
        if (is_comment(it->second) && start_cell(it->first, row, col) && in_block(row, col)) it = dwgmap.erase(it);
        else ++it;
    }
}

// Makes no test of the type, so comments go too, and takes the anchor flag off the start cell.
void delete_inserts(Spreadsheet& s) {
    trace("deleting all overlays in range %s\n", range_text(s).c_str());
    for (auto it = dwgmap.begin(); it != dwgmap.end();) {
        int row, col;
        if (start_cell(it->first, row, col) && in_block(row, col)) {
            if (inside_grid(row, col)) grid.at(row, col).clear_bitB(FB_ANCHOR);
            it = dwgmap.erase(it);
        } else {
            ++it;
        }
    }
}

void print_dwgmap() {
    for (const auto& [key, d] : dwgmap) trace("%s\n", insert_line(key, d).c_str());
}

// Mode 1 shows the first overlay in the selection and stops; mode 0 offers them one by one as an
// editable line. Cancelling moves on to the next, while a malformed line, a deletion or a bad
// address ends the command.
void edit_dwgmap(Spreadsheet& s, int mode) {
    if (dwgmap.empty()) {
        trace("No multimap entries\n");
        return;
    }
    trace("Multimap entries %zu\n", dwgmap.size());
    // The entries of the block as they are now; copies made by the dialog are not visited again.
    std::vector<std::multimap<CellKey, Drawing>::iterator> visit;
    // Inserting into or erasing from a multimap leaves iterators to other entries valid, so this
    // list survives the copies made below.
    for (auto it = dwgmap.begin(); it != dwgmap.end(); ++it) {
        int row, col;
        if (start_cell(it->first, row, col) && in_block(row, col)) visit.push_back(it);
    }
    for (auto it : visit) {
        const CellKey key = it->first;
        trace("existing at     %s%c%s\n", key.text().c_str(), sheet_sep, drawing_fields(it->second).c_str());
        std::string text = description(key, it->second);
        if (mode == 1) {
            if (show_message) show_message(text);
            return;
        }
        auto answer = ask_text ? ask_text(text, insert_line(key, it->second)) : std::nullopt;
        if (!answer) continue;
        int n = split_line(*answer, sheet_sep);
        if (n != 16) {
            trace("token error in multimap %d\n", n);
            return;
        }
        Drawing d = it->second;
        long norows = to_long(nth_token(2)), nocols = to_long(nth_token(3)), active = to_long(nth_token(4));
        // Out-of-range rows, columns or active values leave the old ones in place: a column count
        // of 0 is ignored. The type cannot be changed here; the remaining fields are taken as
        // typed.
        if (norows >= 0) d.norows = int32_t(std::min<long>(norows, INT32_MAX));
        if (nocols >= 1 && nocols < s.cols()) d.nocols = int32_t(nocols);
        if (active == 0 || active == 1) d.active = int16_t(active);
        Drawing from = drawing_from_tokens();
        from.norows = d.norows, from.nocols = d.nocols, from.active = d.active, from.type = d.type;
        d = from;
        std::string new_key = nth_token(1);
        // Zero rows is the request to delete, as the message for code 599 tells the user.
        if (d.norows == 0) {
            trace("erased one at %s\n", key.text().c_str());
            dwgmap.erase(it);
            return;
        }
        if (CellKey(new_key) == key) {
            it->second = d;
            trace("edited entry at %s%c%s\n", key.text().c_str(), sheet_sep, drawing_fields(d).c_str());
            continue;
        }
        // A key that names no cell would make the whole sheet text unreadable when it is read back.
        int row, col;
        if (!start_cell(CellKey(new_key), row, col) || new_key.size() > 7) {
            trace("overlay address error : %s\n", new_key.c_str());
            return;
        }
        // A key in a multimap cannot be altered, so a changed address adds a copy and the original
        // is erased on request. Without a dialog hook the answer is 0 and the original stays.
        dwgmap.emplace(CellKey(new_key), d);
        trace("copied entry to %s%c%s\n", new_key.c_str(), sheet_sep, drawing_fields(d).c_str());
        if (inside_grid(row, col)) grid.at(row, col).set_bitB(FB_ANCHOR);
        int keep = ask_choice ? ask_choice("Keep the original?", "Yes", "No") : 0;
        if (keep == 1) {
            trace("erased entry at %s\n", key.text().c_str());
            dwgmap.erase(it);
            return;
        }
    }
}

// Setting codes return at once because they alter no overlay already present; the other codes
// break out to the redraw at the end.
void insert_command_run(Spreadsheet& s, int code) {
    switch (code) {
        case 304:
        case 305:
        case 306: line_type = code - 304; return;
        case 307: {
            auto t = ask_text ? ask_text("enter line width :", std::to_string(line_width)) : std::nullopt;
            if (t) line_width = to_int(*t);
            return;
        }
        case 308: line_colour = int(fl_show_colormap(Fl_Color(line_colour))); return;
        case 309: fill_colour = int(fl_show_colormap(Fl_Color(fill_colour))); return;
        case 550: show_hide_inserts(s, 0); break;
        case 551: show_hide_inserts(s, 1); break;
        case 552: show_hide_comments(s, 1); break;
        case 555: show_hide_comments(s, 0); break;
        case 576: delete_inserts(s); break;
        case 580: delete_comments(s); break;
        case 597: print_dwgmap(); break;
        case 598: edit_dwgmap(s, 1); break;
        case 599:
            if (show_message)
                show_message("Can show or edit map entries\nto delete an entry set number of rows for that entry to 0");
            edit_dwgmap(s, 0);
            break;
        default:
            if (code >= 501 && code <= 529) insert_stage(s, code);
            break;
    }
    s.redraw();
}

// ---- the insert pass ----

namespace {

// The built-in picture of the pixmap inserts: 96 × 72, two characters per pixel, a soft landscape of
// sky, sun and hills made here.
class BuiltInPicture {
public:
    BuiltInPicture() {
        const char* digits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        int n = 0;
        // Two base-62 digits per colour: index 0 is aa and 63 is bb. One character would not do,
        // as the picture has 81 colours: 59 for sky, 21 for hills and 1 for the sun.
        auto code = [&](int i) { return std::string{digits[i / 62], digits[i % 62]}; };
        std::vector<unsigned> colours;
        std::vector<std::string> rows(72);
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x) {
                unsigned r, g, b;
                int hill = 50 + int(8 * ((x % 48) < 24 ? (x % 24) : 24 - (x % 24)) / 24);
                int dx = x - 70, dy = y - 18;
                if (dx * dx + dy * dy < 100) r = 255, g = 220, b = 60;
                else if (y > hill) r = 40 + (y - hill) * 2, g = 140 - (y - hill), b = 50;
                else r = 120 + y, g = 170 + y / 2, b = 255;
                unsigned rgb = (r << 16) | (g << 8) | b;
                auto at = std::find(colours.begin(), colours.end(), rgb);
                int index = int(at - colours.begin());
                if (at == colours.end()) colours.push_back(rgb);
                rows[std::size_t(y)] += code(index);
            }
        n = int(colours.size());
        lines_.push_back("96 72 " + std::to_string(n) + " 2");
        char buf[32];
        for (int i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, " c #%06X", colours[std::size_t(i)]);
            lines_.push_back(code(i) + buf);
        }
        for (auto& r : rows) lines_.push_back(r);
        // Pointers are taken only after lines_ has its final size, since growth could move the
        // strings.
        for (auto& l : lines_) data_.push_back(l.c_str());
        // Fl_Pixmap keeps the pointer array without copying it, so lines_ and data_ must live as
        // long as the image. image_ is declared last and so is destroyed first.
        image_ = std::make_unique<Fl_Pixmap>(data_.data());
    }
    Fl_Pixmap* image() { return image_.get(); }

private:
    std::vector<std::string> lines_;
    std::vector<const char*> data_;
    std::unique_ptr<Fl_Pixmap> image_;
};

Fl_Boxtype usable_box(int b) { return b >= 0 && b < 256 ? Fl_Boxtype(b) : FL_FLAT_BOX; }
Fl_Color widened(int16_t c) { return Fl_Color(uint32_t(int32_t(c))); }

}  // namespace

void draw_dwgmap(Spreadsheet& s) {
    if (dwgmap.empty()) return;
    static BuiltInPicture picture;
    // Registers the drawing function of the rounded shadow box; the number _FL_RSHADOW_BOX stored
    // in a comment does not do so by itself.
    fl_define_FL_RSHADOW_BOX();
    int top, bottom, left, right;
    s.visible_cells(top, bottom, left, right);
    int ax, ay, aw, ah;
    s.data_area(ax, ay, aw, ah);
    // Limits painting to the rectangle reported by data_area. The loop below is left by break, not
    // return, so that fl_pop_clip still runs.
    fl_push_clip(ax, ay, aw, ah);
    for (const auto& [key, d] : dwgmap) {
        if (!d.active) continue;
        int row, col;
        if (!start_cell(key, row, col)) {
            trace("error in drawing startaddress : %s\n", key.text().c_str());
            break;
        }
        // Decided by the start cell alone, so a merge whose first cell is scrolled out of view is
        // not drawn.
        if (row < top || row > bottom || col < left || col > right) continue;
        int X1, Y1, W, H;
        if (s.cell_area(Fl_Table::CONTEXT_CELL, row, col, X1, Y1, W, H) != 0) continue;
        int X2 = X1, Y2 = Y1;
        // X2 and Y2 become the edges just past the block, cut off at the table's end. The sums are
        // in long because norows and nocols may be as large as INT32_MAX.
        for (long c = col; c < long(col) + d.nocols && c < s.cols(); ++c) X2 += s.col_width(int(c));
        for (long r = row; r < long(row) + d.norows && r < s.rows(); ++r) Y2 += s.row_height(int(r));
        fl_color(Fl_Color(32));
        fl_line_style(FL_DOT, 0);
        int font = d.textfont >= 0 && d.textfont < s.font_count() ? d.textfont : 0;
        int size = std::max<int>(d.textsize, 1);
        switch (d.type) {
            case INSERT_MERGE:
            case INSERT_PIXMAP:
            case INSERT_PICTURE:
                // These three kinds share the box and its edges. A merge then gets its text, a
                // pixmap its text with the built-in picture, and a picture neither.
                fl_draw_box(usable_box(d.boxtype), X1, Y1, X2 - X1, Y2 - Y1, widened(d.fill_colour));
                fl_font(font, size);
                fl_color(widened(d.textcolour));
                fl_line(X1, Y2 - 1, X2, Y2 - 1);
                fl_line(X2 - 1, Y1 - 1, X2 - 1, Y2 - 1);
                if (d.type == INSERT_MERGE)
                    fl_draw(d.text.c_str(), X1, Y1, X2 - X1, Y2 - Y1, Fl_Align(d.textalign), nullptr, 1);
                else if (d.type == INSERT_PIXMAP)
                    fl_draw(d.text.c_str(), X1, Y1, X2 - X1, Y2 - Y1, Fl_Align(d.textalign), picture.image(), 1);
                break;
            case INSERT_COMMENT:
            case INSERT_NOTE: {
                bool comment = d.type == INSERT_COMMENT;
                int bx = X1 + (comment ? 180 : 20), by = Y1 - 20;
                // Rows set the width and columns the height: a block of 3 rows and 2 columns gives
                // a box 240 wide and 80 high.
                int bw = int(std::clamp<long>(long(d.norows) * 80, 0, 100000));
                int bh = int(std::clamp<long>(long(d.nocols) * 40, 0, 100000));
                fl_draw_box(usable_box(d.boxtype), bx, by, bw, bh, widened(d.fill_colour));
                if (comment) fl_line(X1, Y1, X1 + 180, Y1 - 20);
                fl_font(font, std::max(comment ? d.textsize - 4 : int(d.textsize), 1));
                fl_color(widened(d.textcolour));
                fl_draw(d.text.c_str(), bx, by, bw, bh, Fl_Align(d.textalign), nullptr, 1);
                break;
            }
            case INSERT_HLINE:
            case INSERT_VLINE:
            case INSERT_RECTANGLE: {
                fl_color(widened(d.linecolour));
                fl_line_style(d.linestyle & 0xff, d.linewidth);
                // Moves the stroke inwards by half its width, so that a thick line stays within
                // the block: width 4 puts a horizontal line at Y2 - 3.
                int h = d.linewidth / 2;
                if (d.type == INSERT_HLINE) fl_line(X1 - 1, Y2 - h - 1, X2, Y2 - h - 1);
                else if (d.type == INSERT_VLINE) fl_line(X2 - h - 1, Y1, X2 - h - 1, Y2);
                else fl_loop(X1 + h - 1, Y1 + h, X2 - h - 1, Y1 + h, X2 - h - 1, Y2 - h, X1 + h - 1, Y2 - h);
                break;
            }
            default: break;
        }
        // Line style is global state in FLTK; resetting it keeps dots and widths out of whatever
        // is drawn next.
        fl_line_style(0);
    }
    fl_pop_clip();
}

void install_inserts() {
    // A command that arrives while the_sheet is null is ignored.
    insert_command = [](int code) {
        if (the_sheet) insert_command_run(*the_sheet, code);
    };
    draw_inserts = [](Spreadsheet& s) { draw_dwgmap(s); };
    clear_inserts = [] { dwgmap.clear(); };
}
