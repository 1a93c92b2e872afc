// The run array: consecutive pipe rows grouped into segments by the letters of their idents, each segment
// classified from the tags of its first and last idents, dummy segments removed, and the segments ordered
// so that each comes after the one it takes its gas from. Everything lives in the sheet.
#include "sheet/CellAccess.h"
#include "sheet/Calculators.h"
#include "sheet/Cells.h"
#include "sheet/Dialogs.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <vector>

// Number of consecutive pipe rows from row 4 down. count_sections sets it, and find_ID_row,
// count_segments and find_segments use it as their loop bound, so a successful count has to come
// first.
int sections = 0;
// Number of run array rows in use. count_segments and find_segments only return their count and
// leave this one alone; analyse_runarray lowers it when dummy segments drop out.
int segments = 0;
// Sheet row, counted from 1, of the first segment. The titles take the two rows above it, so it
// must be at least 3. analyse_runarray replaces it with its own argument.
int runarray_row = 20;

namespace {

constexpr int first_pipe_row = 4;
constexpr int ident_col = 5;
// Sheet columns, counted from 1. C_LAST takes in the four result columns after conn 2, so a row
// moved as a whole carries its results with it.
enum RunColumn { C_TYPE = 1, C_KEY, C_NO, C_KIND, C_START, C_END, C_FROM, C_TO, C_CONN1, C_CONN2, C_LAST = 14 };

// Gives an empty text outside the grid, which lets callers look one row past the last pipe row
// without a bounds check.
std::string ident(Spreadsheet& s, int row) {
    return row >= 1 && row <= grid.rows() ? get_cell_text(s, row, ident_col) : "";
}
bool blank(const std::string& t) { return t.empty() || t == " "; }
// Here and in put, i counts segments from 0, whereas the number shown in C_NO is i + 1.
long at(Spreadsheet& s, int i, int col) { return get_cell_int(s, runarray_row + i, col); }
void put(Spreadsheet& s, int i, int col, long v) { set_cell_int(s, runarray_row + i, col, v); }
bool has(const std::string& t, char c) { return t.find(c) != std::string::npos; }

using RowTexts = std::array<std::string, C_LAST>;
// Rows are copied as text rather than numbers, so a blank cell is not turned into a zero by a
// move. Column c sits at index c - 1.
RowTexts read_row(Spreadsheet& s, int i) {
    RowTexts r;
    for (int c = 1; c <= C_LAST; ++c) r[std::size_t(c - 1)] = get_cell_text(s, runarray_row + i, c);
    return r;
}
void write_row(Spreadsheet& s, int i, const RowTexts& r) {
    for (int c = 1; c <= C_LAST; ++c) set_cell_text(s, runarray_row + i, c, r[std::size_t(c - 1)]);
}
void clear_row(Spreadsheet& s, int i) { write_row(s, i, RowTexts{}); }
void renumber(Spreadsheet& s) {
    for (int i = 0; i < segments; ++i) put(s, i, C_NO, i + 1);
}

// The pipe row named by the text after the first c of an ident (0 when there is none).
int row_after(Spreadsheet& s, const std::string& id, char c) {
    // With '<' as the tag, C1<A3 looks up A3. Everything after the tag has to equal the whole
    // ident of the target row, including any tags that ident carries.
    std::size_t p = id.find(c);
    return p == std::string::npos ? 0 : find_ID_row(s, id.substr(p + 1));
}

void warn(const std::string& text) {
    trace("%s\n", text.c_str());
    // The dialog hook may be unset, so the trace is written first and in either case.
    if (show_message) show_message(text);
}

}  // namespace

// One leading character that is not a letter is skipped, then letters are taken up to the first
// other character: A12 gives A and 1AB3 gives AB. An ident starting with a dot gives just the dot,
// which marks a dummy segment. An empty ident gives an empty key.
std::string segment_key(const std::string& id) {
    if (!id.empty() && id[0] == '.') return ".";
    std::size_t p = !id.empty() && std::isalpha(static_cast<unsigned char>(id[0])) ? 0 : 1;
    std::string key;
    while (p < id.size() && std::isalpha(static_cast<unsigned char>(id[p]))) key += id[p++];
    return key;
}

// Takes the first match from the top if an ident occurs twice. Returning 0 can mean "not found"
// because pipe rows start at 4.
int find_ID_row(Spreadsheet& s, const std::string& text) {
    trace("find_ID_row\n");
    for (int r = first_pipe_row; r < first_pipe_row + sections; ++r)
        if (ident(s, r) == text) return r;
    return 0;
}

// Returns the segment's index from 0, and also 0 when no segment holds the row. A caller that must
// tell the two apart has to compare the row with the segment's range itself.
int find_which_segment(Spreadsheet& s, int row) {
    trace("find_which_segment\n");
    for (int i = 0; i < segments; ++i)
        if (at(s, i, C_START) <= row && row <= at(s, i, C_END)) return i;
    return 0;
}

void print_runarray(Spreadsheet& s, int n) {
    trace("   ID  Row  Type  St   End  From Sto  Con1 Con2  Its  OK \n");
    for (int i = 0; i < n; ++i) {
        for (int c = 2; c <= 15; ++c) trace("%5s", get_cell_text(s, runarray_row + i, c).c_str());
        trace("\n");
    }
}

// With idents in rows 4 to 9 and row 10 blank, r stops at 10 and n is 6. Returns 1 on success; on
// failure it returns 0 and sections keeps its former value.
int count_sections(Spreadsheet& s) {
    int r = first_pipe_row;
    while (r <= grid.rows() && !blank(ident(s, r))) ++r;
    int n = r - first_pipe_row;
    if (n == 0) {
        if (show_message) show_message("No sections found- check data - \nmust start in row 4");
        return 0;
    }
    // Only the row directly after the blank one is tested, so a gap of one row is reported while
    // data further down is simply not counted.
    if (!blank(ident(s, r + 1))) {
        if (show_message) show_message("Gap in ident column at row " + std::to_string(r));
        return 0;
    }
    sections = n;
    return 1;
}

// Counts the places where the key differs from that of the row below. The blank row after the last
// pipe closes the last segment. find_segments uses the same test, and the two must stay in step
// for their counts to agree.
int count_segments(Spreadsheet& s) {
    trace("count_segments\n");
    int n = 0;
    for (int r = first_pipe_row; r < first_pipe_row + sections; ++r)
        if (segment_key(ident(s, r)) != segment_key(ident(s, r + 1))) ++n;
    return n;
}

void place_runarray_titles(Spreadsheet& s) {
    const char* top[] = {"RUN", "ARRAY", nullptr, nullptr, nullptr, nullptr, "Inlet", "Outlet", "", ""};
    const char* second[] = {"Segment type", "Ident",  "Segment No", "Type no",    "Start",  "End",     "from",
                            "to",           "conn 1", "conn 2",     "iterations", "P diff", "Fl diff", "Run OK"};
    // A null title leaves its cell as it is, while an empty one overwrites it.
    for (int c = 1; c <= 10; ++c)
        if (top[c - 1]) set_cell_text(s, runarray_row - 2, c, top[c - 1]);
    for (int c = 1; c <= 14; ++c) set_cell_text(s, runarray_row - 1, c, second[c - 1]);
    trace("place_runarray_titles\n");
}

// Writes number, start, end and key for each segment and returns how many there are. Type, from
// and to are left for analyse_runarray, which relies on the start and end rows written here.
int find_segments(Spreadsheet& s) {
    trace("find segments\n");
    int n = 0, start = first_pipe_row;
    for (int r = first_pipe_row; r < first_pipe_row + sections; ++r) {
        std::string key = segment_key(ident(s, r));
        // Idents A1, A2, B1 in rows 4 to 6 give segment A with rows 4 to 5 and segment B with row
        // 6.
        if (key == segment_key(ident(s, r + 1))) continue;
        put(s, n, C_NO, n + 1);
        put(s, n, C_START, start);
        put(s, n, C_END, r);
        set_cell_text(s, runarray_row + n, C_KEY, key);
        ++n;
        start = r + 1;
    }
    // Covers both title rows, the segments and one row beyond. grid.at counts from 0, hence r - 1,
    // and the c values 11 and 12 are sheet columns 12 and 13, P diff and Fl diff.
    for (int r = runarray_row - 2; r <= runarray_row + n; ++r)
        for (int c = 0; c < C_LAST; ++c) {
            Cells& cell = grid.at(r - 1, c);
            cell.precision = 0;
            cell.text_colour = 88;
            cell.size = 10;
            cell.clear_bitA(FA_FORMAT);
            if (c == 11 || c == 12) set_cell_cformat(s, r - 1, c, "%5.2e");
        }
    return n;
}

// Needs segments set and the start and end rows filled in. Returns 0 at the first tag combination
// it refuses, which leaves the rows before it classified and the rest untouched; dummy segments
// are then still in place.
int analyse_runarray(Spreadsheet& s, int first_row) {
    runarray_row = first_row;
    ansi_colour(1, 1, 0);
    trace("\nStarting analyse_runarray\n");
    ansi_colour(1, 7, 0);
    print_runarray(s, segments);
    for (int i = 0; i < segments; ++i) {
        int start = int(at(s, i, C_START)), end = int(at(s, i, C_END));
        std::string key = get_cell_text(s, runarray_row + i, C_KEY);
        std::string sid = ident(s, start), eid = ident(s, end);
        bool bang = has(sid, '!');
        auto kind = [&](int type, const char* text) {
            put(s, i, C_KIND, type);
            if (text) set_cell_text(s, runarray_row + i, C_TYPE, text);
        };
        if (key == ".") {
            // All but the type text is emptied. Type 0 is the mark by which the later pass drops
            // the row; the row stays until then so that the indices of the loop do not shift.
            RowTexts cleared = read_row(s, i);
            for (int c = C_KEY; c <= C_LAST; ++c) cleared[std::size_t(c - 1)].clear();
            write_row(s, i, cleared);
            kind(0, nullptr);
            continue;
        }
        // A '<' at the start is tested before the other tags, so the end tag then only decides
        // where the segment goes: with '>' a loop, with '<' a ring main, with '_' a connection,
        // otherwise an open branch.
        if (has(sid, '<')) {
            int takeoff = row_after(s, sid, '<');
            int seg = find_which_segment(s, takeoff);
            // The takeoff != 0 test keeps an unknown ident from being reported as this error. A
            // takeoff on a segment's first row is refused because order_segments looks for the row
            // before the takeoff of a loop or ring main, and that row would belong to another
            // segment.
            if (takeoff != 0 && takeoff == at(s, seg, C_START)) {
                warn("can't have a branch takeoff at start of segment,\nuse dummy leadin if necessary\n");
                return 0;
            }
            put(s, i, C_FROM, takeoff);
            if (has(eid, '>')) {
                // Start C1<A3 with end C5>B2 gives type 22, from the row of A3 to the row of B2. A
                // '!' in the start ident only turns the sign, which is why order_segments compares
                // the absolute value.
                kind(bang ? -22 : 22, "loop");
                put(s, i, C_TO, row_after(s, eid, '>'));
            } else if (has(eid, '<')) {
                kind(bang ? -23 : 23, "ring main");
                put(s, i, C_TO, row_after(s, eid, '<'));
            } else if (has(eid, '_')) {
                kind(27, "ring main connectn");
                put(s, i, C_TO, row_after(s, eid, '_'));
            } else {
                kind(9, "branch line out");
            }
            continue;
        }
        // The first matching test wins, so the order of this chain sets the priority of tags when
        // a segment carries several.
        if (has(eid, '>')) {
            kind(8, "branch line in");
            put(s, i, C_TO, row_after(s, eid, '>'));
        } else if (has(sid, '#')) {
            kind(4, "continuation line");
            put(s, i, C_FROM, row_after(s, sid, '#'));
        } else if (has(sid, '/')) {
            kind(2, "+ve fl Pu/Pd");
            put(s, i, C_FROM, start);
        } else if (has(eid, '/')) {
            kind(-2, "-ve fl Pu/Pd");
            put(s, i, C_FROM, start);
        } else if (has(eid, '-')) {
            kind(3, "reverse flow");
            put(s, i, C_FROM, start);
        } else {
            // Tags that need both ends: with one end only, what the first test wrote stays and the later
            // tests go on.
            if (has(sid, '~')) {
                // The row just below the last pipe, for example 10 for 6 pipe rows from row 4. It
                // is larger than any real pipe row, so the ascending sort puts free connections
                // last.
                put(s, i, C_FROM, first_pipe_row + sections);
                put(s, i, C_CONN1, row_after(s, sid, '~'));
                if (has(eid, '~')) {
                    put(s, i, C_CONN2, row_after(s, eid, '~'));
                    kind(25, "free connectn");
                    continue;
                }
            }
            if (has(sid, ':')) {
                put(s, i, C_FROM, row_after(s, sid, ':'));
                if (has(eid, ':')) {
                    put(s, i, C_TO, row_after(s, eid, ':'));
                    kind(26, "forced fl connectn");
                    continue;
                }
            }
            if (has(sid, '*')) {
                put(s, i, C_FROM, row_after(s, sid, '*'));
                if (has(eid, '*')) {
                    put(s, i, C_TO, row_after(s, eid, '*'));
                    kind(78, nullptr);
                    trace(" * option - not yet implemented\n");
                    return 0;
                }
            }
            // Both branches set C_FROM to the segment's own start. Of a tag found at one end only,
            // just the C_CONN1 of '~' therefore survives.
            if (has(sid, '-')) {
                kind(-1, "P, flow at end");
                put(s, i, C_FROM, start);
                put(s, i, C_TO, end);
            } else {
                kind(1, "simple pipe");
                put(s, i, C_FROM, start);
            }
        }
    }
    // Deleted (dummy) segments leave the run array; the others move up in their order.
    std::vector<RowTexts> kept;
    for (int i = 0; i < segments; ++i)
        if (at(s, i, C_KIND) != 0) kept.push_back(read_row(s, i));
    // Runs over the old count so that the rows left over at the bottom are emptied. segments may
    // only be lowered after this loop.
    for (int i = 0; i < segments; ++i) {
        if (i < int(kept.size())) write_row(s, i, kept[std::size_t(i)]);
        else clear_row(s, i);
    }
    segments = int(kept.size());
    renumber(s);
    print_runarray(s, segments);
    // The dummies have left the run array but not the pipe rows, so the row after a segment's end
    // can still show one. A missing dummy only gives a warning and the analysis goes on.
    for (int i = 0; i + 1 < segments; ++i) {
        if (at(s, i, C_KIND) >= 20) continue;
        if (ident(s, int(at(s, i, C_END)) + 1).rfind(".", 0) == 0) continue;
        warn(
            "no dummy cell after an open ended segment - \ninsert one to provide space for elevation at end of segment "
            "no " +
            std::to_string(i + 1) + " or ignore");
    }
    trace("end analyse_runarray\n");
    return 1;
}

// Sorts by the from row, then moves each segment below the one that holds its source row. Returns
// 0 only when the moves do not settle.
int order_segments(Spreadsheet& s) {
    std::vector<RowTexts> rows;
    auto from_of = [](const RowTexts& r) { return to_long(r[C_FROM - 1]); };
    for (int i = 0; i < segments; ++i) {
        RowTexts r = read_row(s, i);
        // Inserting before the first row whose from is equal or larger reverses rows with equal
        // values: from rows 4, 9, 4 come out as third, first, second.
        auto at_pos =
            std::find_if(rows.begin(), rows.end(), [&](const RowTexts& o) { return from_of(o) >= from_of(r); });
        rows.insert(at_pos, r);
    }
    for (int i = 0; i < segments; ++i) write_row(s, i, rows[std::size_t(i)]);
    renumber(s);
    ansi_colour(1, 5, 0);
    trace(" in ascending order of Sfrom\n");
    ansi_colour(1, 7, 0);
    print_runarray(s, segments);

    ansi_colour(1, 2, 0);
    trace("\nchecking sfrom is in Sstart to Send range of its own segment (leadin) or one upstream\n");
    ansi_colour(1, 7, 0);
    // Segments that take their gas from each other in a cycle would be moved without end.
    const int move_limit = segments * segments + 1;
    int found = 0, moves = 0;
    for (int j = 0; j < segments;) {
        long k = at(s, j, C_FROM);
        bool moved = false;
        // A from of 0 names no source row, so there is nothing to wait for and the segment can
        // stay where it is.
        if (k == 0) {
            ++found;
        } else {
            long type = std::labs(at(s, j, C_KIND));
            // Loops and ring mains are matched by the row before their takeoff: for a takeoff at
            // row 8, the segment holding row 7 is wanted.
            if (type == 22 || type == 23) --k;
            trace("in runarray row %d looking for %ld in this row or a previous row\n", j + 1, k);
            bool matched = false;
            for (int l = 0; l < segments; ++l) {
                if (at(s, l, C_END) == 0) {
                    matched = true;
                    ++found;
                    break;
                }
                if (at(s, l, C_START) <= k && k <= at(s, l, C_END)) {
                    matched = true;
                    trace("found that %ld", k);
                    if (l > j) {
                        trace(
                            " is within a range but \nis upstream of that range in runarray row %d\nMOVE DOWNSTREAM\n",
                            l + 1);
                        ansi_colour(1, 1, 0);
                        trace("moving runarray row %d below %d\n", j + 1, l + 1);
                        ansi_colour(1, 7, 0);
                        // The row is saved before the others shift up over it. With j = 0 and l =
                        // 2, rows A, B, C become B, C, A.
                        RowTexts moving = read_row(s, j);
                        for (int m = j; m < l; ++m) write_row(s, m, read_row(s, m + 1));
                        write_row(s, l, moving);
                        renumber(s);
                        print_runarray(s, segments);
                        --found;
                        moved = true;
                    } else {
                        trace(" is within a range \nin runarray row %d OK\n", l + 1);
                        ++found;
                    }
                    break;
                }
            }
            // Not an error for the result: the segment keeps its place and the scan goes on. A
            // free connection ends up here, since its from row lies below the last pipe row.
            if (!matched) {
                ansi_colour(1, 3, 0);
                trace("NOT FOUND!\n");
                ansi_colour(1, 7, 0);
            }
        }
        if (found >= segments) {
            trace("count = %d - all found!\n", found);
            break;
        }
        // After a move j stays, because a different segment now stands in row j and has to be
        // checked too.
        if (!moved) {
            ++j;
        } else if (++moves > move_limit) {
            // With 4 segments the limit is 17, so the 18th move ends the ordering.
            warn("segments take their gas from each other in a circle - check the tags of segment " +
                 get_cell_text(s, runarray_row + j, C_KEY));
            renumber(s);
            return 0;
        }
    }
    renumber(s);
    print_runarray(s, segments);
    return 1;
}
