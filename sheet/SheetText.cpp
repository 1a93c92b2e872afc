/*
 * Converts the sheet in the grid to a line-based text and back. put_sheet_text measures the used
 * area and writes the header, area, settings, sizes, cell texts, property bytes, formats and
 * drawings; get_sheet_text clears the grid's active area and reads the same sections in the same
 * order. The two must therefore change together. Cell lists are run-length coded in row or column
 * order, which save_in_rows decides for both directions. Fields pass through the shared
 * split_tokens, which every split_line call replaces.
 */
#include "sheet/SheetText.h"

#include "sheet/Cells.h"
#include "sheet/Dialogs.h"
#include "sheet/Formats.h"
#include "sheet/Inserts.h"
#include "sheet/Menus.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>

// The leading 0 makes get_sheet_text stop once it has cleared the old sheet.
const char empty_sheet_text[] = "0--------valid tvk\n";
// 1 stores cells row by row, 0 column by column. Reading a text sets it from the header's 1 or 2,
// so the next save uses the same order.
int save_in_rows = 0;
// Row and column counts of the last area saved by put_sheet_text. get_sheet_text clears just this
// area, so the sheet in the grid has to be saved before another is fetched.
int active_rows = 1;
int active_cols = 1;
char decimal_point = '.';
char grouping_char = ',';
// Fields of the most recent split_line; nth_token reads them.
std::vector<std::string> split_tokens;

// The index is also the code that get_sheet_text returns on failure, so entries must keep their
// places.
const char* const sheet_messages[15] = {
    "error in cell align count",
    "error in cell font count",
    "error in cell size count",
    "error in cell colour count",
    "error in row height count",
    "error in col width count",
    "error in C-style format count",
    "error in col precision count",
    "error in current settings count",
    "cell count error in cval() fetch in getsheet",
    "not a valid tavrek input file!!!!",
    "error in merge,drawing overlay count",
    "overlay address error",
    "cell count error in ucx(n) fetch in getsheet",
    "active row & col fetch failed",
};

// Each separator closes a field, so with ';' the line "a;;b;" gives "a", "" and "b". Empty inner
// fields are kept because fields are found by position; nothing is added after a final separator.
int split_line(const std::string& line, char sep) {
    split_tokens.clear();
    std::string field;
    for (char c : line) {
        if (c == sep) {
            split_tokens.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty()) split_tokens.push_back(field);
    return int(split_tokens.size());
}

// Counts from 1 and gives an empty string outside the range. The reference points into
// split_tokens, so it must not be used after the next split_line.
const std::string& nth_token(int n) {
    static const std::string none;
    if (n < 1 || n > int(split_tokens.size())) return none;
    return split_tokens[std::size_t(n - 1)];
}

int count_sep(const std::string& line, char sep) { return int(std::count(line.begin(), line.end(), sep)); }

namespace {

// An anchor counts even without text, so a sheet holding only a drawing at its first cell is not
// saved as empty.
bool in_use(const Cells& c) { return !c.blank() || c.bitB(FB_ANCHOR); }

// Stream formatting keeps six significant digits, so 1.25 stays "1.25" but 1234567 becomes
// "1.23457e+06".
std::string number_text(double x) {
    std::ostringstream o;
    o << x;
    return o.str();
}

// One run-length list: runs of equal values, each written as value sep count sep.
template <typename Get>
void write_runs(std::string& out, long n, Get get) {
    // The values 80, 80, 100 are written as 80, 2, 100, 1, each followed by the separator. With n
    // of 0 only the line end is written.
    std::string run;
    long count = 0;
    for (long i = 0; i < n; ++i) {
        std::string v = get(i);
        // The count is tested as well, because run starts empty and the first value may itself be
        // an empty text.
        if (count > 0 && v == run) {
            ++count;
            continue;
        }
        if (count > 0) out += run + sheet_sep + std::to_string(count) + sheet_sep;
        run = std::move(v);
        count = 1;
    }
    if (count > 0) out += run + sheet_sep + std::to_string(count) + sheet_sep;
    out += '\n';
}

// The cells of the active area in storage order.
template <typename F>
void each_stored_cell(int rows, int cols, F f) {
    // For two rows and two columns the order is a1, b1, a2, b2 by rows and a1, a2, b1, b2 by
    // columns. run_cells reverses this numbering, so both must agree.
    if (save_in_rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) f(grid.at(r, c));
    } else {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) f(grid.at(r, c));
    }
}

// Lines of a text; a line end may be LF or CR LF (files copied from DOS).
class Lines {
public:
    // Only a reference is kept, so the text must outlive this object.
    explicit Lines(const std::string& t) : text_(t) {}
    bool next(std::string& line) {
        // At the end the caller's line is left as it was. A line end closing the text does not
        // yield an extra empty line.
        if (at_ >= text_.size()) return false;
        std::size_t nl = text_.find('\n', at_);
        std::size_t end = nl == std::string::npos ? text_.size() : nl;
        line.assign(text_, at_, end - at_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at_ = nl == std::string::npos ? text_.size() : nl + 1;
        return true;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

// A count read from a file: never negative, never so large that index arithmetic overflows.
long long file_count(const std::string& t) {
    long long n = to_long(t);
    return std::clamp<long long>(n, 0, 1LL << 40);
}

// The pairs (value, count) of a run-length line, with the running index of each.
template <typename F>
void read_runs(const std::string& line, F f) {
    split_line(line, sheet_sep);
    // The loop uses its own copy, so a callback that splits another line cannot change the tokens
    // under it. A last value without a count is ignored.
    std::vector<std::string> t = split_tokens;
    long long index = 0;
    for (std::size_t p = 0; p + 1 < t.size(); p += 2) {
        long long count = file_count(t[p + 1]);
        f(t[p], index, count);
        // With the index capped at 2^50 and a count at 2^40, their sum stays well within 64 bits.
        index = std::min(index + count, 1LL << 50);
    }
}

// The cells a run names, by the area of line 2; positions beyond the area or the grid are passed over.
template <typename F>
void run_cells(long long from, long long count, long long rows, long long cols, F f) {
    // A position is divided by the text's own area, not by the grid's size. In column order with 3
    // rows, position 4 gives column 1, row 1, which is b2.
    long long end = std::min(from + count, rows * cols);
    for (long long k = from; k < end;) {
        long long outer = save_in_rows ? k / cols : k / rows;
        long long inner = save_in_rows ? k % cols : k % rows;
        long long r = save_in_rows ? outer : inner, c = save_in_rows ? inner : outer;
        // Later positions only have higher outer indices, so the run ends here. An inner index
        // beyond the grid skips ahead instead: with 100 stored rows and a grid of 20, position 20
        // jumps to 100.
        if ((save_in_rows ? r : c) >= (save_in_rows ? grid.rows() : grid.columns())) break;
        if ((save_in_rows ? c : r) >= (save_in_rows ? grid.columns() : grid.rows())) {
            k = (outer + 1) * (save_in_rows ? cols : rows);  // the rest of this row (column) lies outside
            continue;
        }
        f(grid.at(int(r), int(c)));
        ++k;
    }
}

// Traces the message, shows it if a handler is set, and passes the index on as the caller's return
// value.
int fail(int index) {
    trace("%s\n", sheet_messages[index]);
    if (show_message) show_message(sheet_messages[index]);
    return index;
}

}  // namespace

// Returns 0 if the short empty text was stored and 1 if the full text was written.
int put_sheet_text(Spreadsheet& s, int slot) {
    // Sets last_used_row and last_used_col, which are indices, hence the added 1 below.
    used_extent();
    int rows = last_used_row + 1, cols = last_used_col + 1;
    active_rows = rows;
    active_cols = cols;
    const std::string name = sheet_names.at(slot);
    trace("saving %s active rows and cols %d,%d\n", name.c_str(), rows, cols);
    // An extent of one cell can mean an empty sheet or a used first cell, so the cell itself
    // decides.
    if (rows == 1 && cols == 1 && !in_use(grid.at(0, 0))) {
        sheet_texts.at(slot) = empty_sheet_text;
        trace("saved %s\n", name.c_str());
        return 0;
    }
    std::string out;
    const char sep = sheet_sep;
    out += save_in_rows ? "1" : "2";
    out += "--------valid tvk\n";
    out += std::to_string(rows) + sep + std::to_string(cols) + sep + std::to_string(current_function) + sep +
           " - active rows/cols/previous_function;\n";
    // The reader finds settings by position, so the "?" entries and an empty currency field still
    // take up a place: the scales must stay at 13 and 14 and zoom at 15.
    auto field = [&](const std::string& v) { out += v + sep; };
    field(std::to_string(selection_colour));
    field(std::to_string(background_colour));
    field(std::to_string(header_text_colour));
    field(std::to_string(header_colour));
    field("?");
    field("25");
    field("80");
    field(std::to_string(s.row_header_width()));
    field(std::to_string(s.col_header_height()));
    field(std::string(1, decimal_point));
    field(grouping_char == ',' ? "c" : "p");
    field(currency_char ? std::string(1, currency_char) : std::string());
    field(number_text(width_scale));
    field(number_text(height_scale));
    field(std::to_string(zoom));
    for (int k = 0; k < 5; ++k) field("?");
    out += " - current settings \n";
    // Widths are cut to 16 bits, and a column the widget does not have is written as 80. Heights
    // below work the same way with 25.
    write_runs(out, cols,
               [&](long c) { return std::to_string(unsigned(c < s.cols() ? s.col_width(int(c)) : 80) & 0xffffu); });
    write_runs(out, rows,
               [&](long r) { return std::to_string(unsigned(r < s.rows() ? s.row_height(int(r)) : 25) & 0xffffu); });
    out += "cell contents and properties\n";
    // The cells are gathered once in storage order, so the text list and the eight byte lists
    // share one numbering. The pointers need the grid to keep its size until the lists are
    // written.
    std::vector<const Cells*> cells;
    cells.reserve(std::size_t(rows) * std::size_t(cols));
    each_stored_cell(rows, cols, [&](const Cells& c) { cells.push_back(&c); });
    write_runs(out, long(cells.size()), [&](long i) { return cells[std::size_t(i)]->text; });
    for (int b = 0; b < 8; ++b)
        write_runs(out, long(cells.size()), [&](long i) { return std::to_string(cells[std::size_t(i)]->byte(b)); });
    out += "C-formats - continuous\n";
    // The count stands on the line before the pairs, so the pairs are collected first. Empty
    // formats are left out, and with a count of 0 there is no pair line; the reader expects none
    // either.
    int formats = 0;
    std::string pairs;
    for (const auto& [key, format] : fmtmap)
        if (!format.empty()) {
            ++formats;
            pairs += key.text() + sep + format + sep;
        }
    out += std::to_string(formats) + "\n";
    if (formats) out += pairs + "\n";
    out += "drawings - one per line\n";
    out += std::to_string(dwgmap.size()) + "\n";
    for (const auto& [key, d] : dwgmap) out += insert_line(key, d) + "\n";
    out += "end of data \n";
    sheet_texts.at(slot) = out;
    if (slot == 0) trace("%s\nsheet text is %zu characters\n", out.c_str(), out.size());
    trace("saved %s\n", name.c_str());
    return 1;
}

// Returns a message index when a check fails, and -1 after a full read, for an empty sheet or when
// the text ends early. The old contents are cleared before any check, so a failure leaves a
// cleared or partly filled grid.
int get_sheet_text(Spreadsheet& s, int slot) {
    std::clock_t started = std::clock();
    // The grid may be smaller than the area last saved.
    int clear_rows = std::min(active_rows, grid.rows()), clear_cols = std::min(active_cols, grid.columns());
    for (int r = 0; r < clear_rows; ++r)
        for (int c = 0; c < clear_cols; ++c) {
            grid.at(r, c).clear_text();
            grid.at(r, c).reset();
        }
    trace("clearing to row,col %d,%d\n", active_rows, active_cols);
    dwgmap.clear();
    fmtmap.clear();
    sel_top = sel_left = sel_bottom = sel_right = -1;
    s.set_selection(-1, -1, -1, -1);
    s.redraw();

    trace("getting sheet %d\n", slot + 1);
    // Lines refers to this local copy, which lives until the function ends.
    const std::string text = sheet_texts.at(slot);
    Lines in(text);
    std::string line;
    if (!in.next(line) || to_int(line) == 0) {
        if (!line.empty()) trace("%s\n", line.c_str());
        trace("empty sheet! - nothing more to do.\n");
        return -1;
    }
    trace("%s\n", line.c_str());
    save_in_rows = to_int(line) == 1 ? 1 : 0;
    trace(save_in_rows ? "sheet was saved in row,col format\n" : "sheet was saved in col,row format\n");
    bool dash = (line.size() > 2 && line[2] == '-') || (line.size() > 4 && line[4] == '-');
    if (!dash) return fail(10);

    // Line 2: the area the runs count in. Without it no cell can be placed.
    if (!in.next(line) || split_line(line, sheet_sep) < 3) return fail(14);
    // Each side is held to 2^24, so rows times columns is at most 2^48 and cannot overflow in
    // run_cells.
    long long rows = std::clamp<long long>(to_long(nth_token(1)), 0, 1LL << 24);
    long long cols = std::clamp<long long>(to_long(nth_token(2)), 0, 1LL << 24);
    if (rows < 1 || cols < 1) return fail(14);
    // Run executes the code after current_function: a file may name a calculator for it to continue, never
    // a command (a stored 49 would make Run quit, a stored 19 start File/New).
    const int stored_function = to_int(nth_token(3));
    if (stored_function >= 800 && stored_function <= 813) current_function = stored_function;
    trace("got active rows cols : %lld %lld function no : %d\n", rows, cols, stored_function);

    // Line 3: the settings.
    if (!in.next(line) || split_line(line, sheet_sep) < 15) return fail(8);
    selection_colour = to_int(nth_token(1));
    background_colour = to_int(nth_token(2));
    header_text_colour = to_int(nth_token(3));
    header_colour = to_int(nth_token(4));
    // The common sizes come first; the run lists read further down then set single columns and
    // rows over them.
    s.row_height_all(std::clamp(to_int(nth_token(6)), 0, 0xffff));
    s.col_width_all(std::clamp(to_int(nth_token(7)), 0, 0xffff));
    s.row_header_width(std::clamp(to_int(nth_token(8)), 1, 0xffff));
    s.col_header_height(std::clamp(to_int(nth_token(9)), 1, 0xffff));
    if (!nth_token(10).empty()) decimal_point = nth_token(10)[0];
    if (!nth_token(11).empty()) {
        char g = nth_token(11)[0];
        grouping_char = g == 'c' ? ',' : g == 'p' ? '.' : g;
    }
    width_scale = std::atof(nth_token(13).c_str());
    height_scale = std::atof(nth_token(14).c_str());
    // Zoom divides the next zoom step: a zero or negative figure would break every later change of size.
    if (int z = to_int(nth_token(15)); z > 0) zoom = z;
    trace("got current settings\n");

    // From here on a missing line ends the read with -1, keeping what has been set so far.
    if (!in.next(line)) return -1;
    read_runs(line, [&](const std::string& v, long long from, long long count) {
        int w = std::clamp(to_int(v), 0, 0xffff);
        // The widget's column count bounds the loop, as a count from the text can be far larger.
        for (long long c = from; c < from + count && c < s.cols(); ++c) s.col_width(int(c), w);
    });
    trace("got column widths\n");
    if (!in.next(line)) return -1;
    read_runs(line, [&](const std::string& v, long long from, long long count) {
        int h = std::clamp(to_int(v), 0, 0xffff);
        for (long long r = from; r < from + count && r < s.rows(); ++r) s.row_height(int(r), h);
    });
    trace("got row heights\n");
    if (!in.next(line)) return -1;
    trace("got cell contents heading\n");
    if (!in.next(line)) return -1;
    read_runs(line, [&](const std::string& v, long long from, long long count) {
        // The cells were cleared above, so empty runs, often the longest, need no visit.
        if (v.empty()) return;
        run_cells(from, count, rows, cols, [&](Cells& c) { c.text = v; });
    });
    trace("got cval data \n");
    // Bytes equal to those of a default cell are skipped for the same reason.
    const Cells fresh;
    for (int b = 0; b < 8; ++b) {
        if (!in.next(line)) return -1;
        read_runs(line, [&](const std::string& v, long long from, long long count) {
            uint8_t value = uint8_t(to_int(v));
            if (value == fresh.byte(b)) return;
            run_cells(from, count, rows, cols, [&](Cells& c) { c.set_byte(b, value); });
        });
        trace("got ucx(%d) data \n", b);
    }

    // The first call passes over the formats heading, the second fetches their count.
    if (!in.next(line) || !in.next(line)) return -1;
    long long formats = to_long(line);
    if (formats != 0) {
        if (!in.next(line)) line.clear();
        // Compared as halves: twice a count read from a file may not fit a number.
        const long long seps = count_sep(line);
        // Each pair ends both its key and its format with a separator, so 3 formats need exactly
        // 6.
        if (formats < 0 || seps % 2 != 0 || formats != seps / 2) return fail(6);
        split_line(line, sheet_sep);
        fmtmap.clear();
        // Format i has its key at token 2i - 1 and its text at 2i: tokens 1 and 2, then 3 and 4.
        for (long long i = 1; i <= formats; ++i) fmtmap[CellKey(nth_token(int(2 * i - 1)))] = nth_token(int(2 * i));
        trace("got C-style formats\n");
    }

    if (!in.next(line)) return -1;
    trace("%s\n", line.c_str());
    if (!in.next(line)) return -1;
    split_line(line, sheet_sep);
    long long inserts = file_count(nth_token(1));
    for (long long i = 0; i < inserts && in.next(line); ++i) {
        // The check comes before splitting, so a line with too few or too many fields is never
        // turned into a drawing.
        if (count_sep(line) != 16) {
            trace("should be %d%c ->  %s\n", 16, sheet_sep, line.c_str());
            return fail(11);
        }
        split_line(line, sheet_sep);
        std::string key = nth_token(1);
        // A key longer than the map's key would be cut, and the cut one is no address when read again.
        if (!is_address(key) || key.size() > sizeof(CellKey::k)) {
            trace("%s : \n", key.c_str());
            return fail(12);
        }
        // Gives zero-based indices: "c3" is row 2, column 2.
        split_address(key);
        int row = to_int(address_digits) - 1;
        int col = col_from_letters(address_letters);
        // A start cell outside the grid has no cell to flag (the grid clamps positions to its last cell).
        if (row >= 0 && row < grid.rows() && col < grid.columns()) grid.at(row, col).set_bitB(FB_ANCHOR);
        Drawing d = drawing_from_tokens();
        auto at = dwgmap.emplace(CellKey(key), d);
        trace("key : %s\n", key.c_str());
        trace("overlay map entry for %s: %s\n", key.c_str(), insert_line(at->first, d).c_str());
    }
    trace("got overlay data\n");
    trace("got sheet %s\n", sheet_names.at(slot).c_str());
    trace("get_sheet(%d) data fetch took %g milli clock cycles\n", slot + 1, double(std::clock() - started) * 1000.0);
    return -1;
}

// Puts both functions behind the put_sheet and get_sheet hooks, which do nothing while the_sheet
// is null and drop the return codes.
void install_sheet_texts() {
    put_sheet = [](int slot) {
        if (the_sheet) put_sheet_text(*the_sheet, slot);
    };
    get_sheet = [](int slot) {
        if (the_sheet) get_sheet_text(*the_sheet, slot);
    };
}
