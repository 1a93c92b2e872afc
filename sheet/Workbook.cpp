#include "sheet/Workbook.h"

#include "sheet/Cells.h"
#include "sheet/Dialogs.h"
#include "sheet/Formats.h"
#include "sheet/Menus.h"
#include "sheet/Selection.h"
#include "sheet/Settings.h"
#include "sheet/SheetText.h"
#include "sheet/Spreadsheet.h"
#include "platform/HostFile.h"
#include "toolkit-dos/DosPath.h"
#include "toolkit-dos/RunLoop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

int quiet_save = 1;

static void end_program() {
    tkdos::close_display();
    std::exit(0);
}
void (*quit_program)() = end_program;

bool write_file_replacing(const std::string& path, const std::string& bytes) {
    return bool(platform::ReplaceFile(path, bytes));
}

static std::string stamp() {
    std::time_t now = sheet_clock ? sheet_clock() : std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[128];
    std::strftime(buf, sizeof buf, "%a %Y %m %d %H:%M:%S%Z", &tm);
    return buf;
}

long report_file_size(const std::string& name) {
    struct stat st {};
    long size = stat(name.c_str(), &st) == 0 ? long(st.st_size) : 0;
    trace("size is: %ld Bytes.\n", size);
    return size;
}

// What the last load or save left in the file, to tell whether the sheets changed since.
static std::string saved_body;
static std::string workbook_body(Spreadsheet& s);

int save_workbook(Spreadsheet& s) {
    // The slot's text changes only once the file can be written: a save that cannot even start leaves
    // everything as it was.
    // The message names the system's reason on a line of its own.
    auto cannot = [](int error) {
        if (show_message) show_message("cannot open file for output.\n" + std::string(std::strerror(error)) + "\n");
        return 0;
    };
    std::string probe;
    int fd = platform::OpenSaveTemp(file_name, probe);
    if (fd < 0) return cannot(errno);
    close(fd);
    unlink(probe.c_str());

    std::string body = workbook_body(s);
    std::string out = file_name + " tavrek " + stamp() + "\n" + body;
    if (const platform::SaveResult r = platform::ReplaceFile(file_name, out); !r) return cannot(r.error);
    saved_body = std::move(body);
    if (file_name_shown) file_name_shown();
    if (quiet_save == 0) {
        trace("data file has been saved as : %s\n", file_name.c_str());
        report_file_size(file_name);
        return 0;
    }
    return 1;
}

// The workbook as saved, after its first line (name and time).
static std::string workbook_body(Spreadsheet& s) {
    put_sheet_text(s, selected_sheet);
    const char sep = sheet_sep;
    std::string out = std::to_string(s.rows()) + sep + std::to_string(s.cols()) + sep + " , total rows/cols;\n";
    out += std::to_string(window_w) + sep + std::to_string(window_h) + sep + " , window sizes\n";
    out += std::to_string(sheet_texts.count()) + sep + " - number of sheets \n";
    for (long i = 0; i < sheet_texts.count(); ++i) {
        out += sheet_names.at(i) + sep + std::to_string(i + 1) + sep + " -name and sheetno\n";
        std::string text = sheet_texts.at(i).empty() ? std::string(empty_sheet_text) : sheet_texts.at(i);
        if (text.back() != '\n') text += '\n';
        out += text + "\n|\n";
    }
    return out;
}

void mark_workbook_saved(Spreadsheet& s) {
    s.store_pending_edit();
    saved_body = workbook_body(s);
}

bool workbook_changed(Spreadsheet& s) {
    s.store_pending_edit();  // text typed into a cell counts, and is kept
    return workbook_body(s) != saved_body;
}

int run_gunzip(const std::string& name, std::string& text, long limit) {
    text.clear();
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> args = {"gunzip", "-c", "--", name};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, "gunzip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    char buf[65536];
    bool too_large = false;
    for (;;) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (long(text.size()) + n > limit) {
            // Nothing more is unpacked: the rest would only fill the memory.
            too_large = true;
            kill(pid, SIGKILL);
            break;
        }
        text.append(buf, std::size_t(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (too_large) {
        text.clear();
        return kTooLarge;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads a whole workbook file; one larger than a workbook may be is refused as too large.
static bool read_whole_file(const std::string& name, std::string& out, bool& too_large) {
    too_large = false;
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    struct stat st {};
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size > max_workbook_bytes) {
        too_large = true;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// A workbook's header gives its table size (line 2) and its number of sheets (line 4) as numbers.
static bool looks_like_workbook(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string line[4];
    for (auto& l : line)
        if (!std::getline(in, l)) return false;
    auto number_first = [](const std::string& l) {
        std::size_t i = l.find_first_not_of(" \t");
        if (i < l.size() && (l[i] == '+' || l[i] == '-')) ++i;
        return i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]));
    };
    split_line(line[1], sheet_sep);
    const bool sizes = number_first(nth_token(1)) && number_first(nth_token(2));
    split_line(line[3], sheet_sep);
    return sizes && number_first(nth_token(1));
}

namespace {
class Lines {
public:
    explicit Lines(const std::string& t) : text_(t) {}
    bool next(std::string& line) {
        if (at_ >= text_.size()) return false;
        std::size_t nl = text_.find('\n', at_);
        std::size_t end = nl == std::string::npos ? text_.size() : nl;
        line.assign(text_, at_, end - at_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at_ = nl == std::string::npos ? text_.size() : nl + 1;
        return true;
    }
    // The lines up to the next one that starts with "|" (consumed with the rest of its line). The empty
    // line that the writer puts before "|" ends the block and is not kept: a text would otherwise grow by
    // one line with every save.
    std::string block() {
        std::string out, line;
        while (next(line)) {
            if (!line.empty() && line[0] == '|') break;
            out += line + "\n";
        }
        if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") == 0) out.pop_back();
        return out;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};
}  // namespace

std::function<void()> file_name_shown;

void load_workbook_file(Spreadsheet& s, int slot) {
    sel_top = sel_left = sel_bottom = sel_right = -1;
    s.set_selection(-1, -1, -1, -1);
    s.editor->hide();
    for (int k = 0; k < grid.cells().count(); ++k) grid.cells().at(k).clear_bitB(FB_LOCKED);
    trace("getting data from %s\n", file_name.c_str());

    std::string bytes;
    if (file_name.size() > 3 && file_name.compare(file_name.size() - 3, 3, ".gz") == 0) {
        // Unpacked into memory: the compressed file (New's template among them) is only read, and a later save
        // goes to the name without ".gz", so neither a plain text over the compressed file nor gunzip's
        // overwriting of an unpacked file of that name can happen, whether or not the unpacking works.
        const std::string packed = file_name;
        file_name.resize(file_name.size() - 3);
        std::string command = "gunzip -f " + packed;
        const int status = run_gunzip(packed, bytes, max_workbook_bytes);
        if (status != 0) {
            std::string msg = "failed to open : " + command;
            if (status == kTooLarge) msg += " (unpacked, the file is too large for a workbook)";
            trace("%s\n", msg.c_str());
            if (show_message) show_message(msg);
            return;
        }
        trace("opened %s\n", command.c_str());
    } else if (bool too_large = false; !read_whole_file(file_name, bytes, too_large)) {
        if (too_large) {
            std::string msg = "cannot open file for input " + file_name + " : the file is too large for a workbook";
            trace("%s\n", msg.c_str());
            if (show_message) show_message(msg);
            return;
        }
        trace("cannot open file for input %s\n", file_name.c_str());
        return;
    }
    // Anything else would load as an empty sheet without a word, and the sheets shown would be gone.
    if (!looks_like_workbook(bytes)) {
        std::string msg = "cannot read file " + file_name + " : it is not a tavrek workbook";
        trace("%s\n", msg.c_str());
        if (show_message) show_message(msg);
        return;
    }
    clear_all(s);
    s.redraw();

    Lines in(bytes);
    std::string line;
    in.next(line);
    ansi_colour(1, 3, 0);
    trace("%s\n", line.c_str());
    ansi_colour(1, 7, 0);

    line.clear();
    in.next(line);
    split_line(line, sheet_sep);
    long rows = std::max(0L, to_long(nth_token(1))), cols = std::max(0L, to_long(nth_token(2)));
    trace("%ld %ld max rows,cols\n", rows, cols);
    // Never smaller, and never beyond the cells the grid may hold (the row and column commands keep the same
    // limit).
    if (cols > s.cols()) {
        long fit = std::min<long>(cols, max_grid_cells / std::max(1, s.rows()));
        if (fit > s.cols()) {
            trace("increasing columns to %ld\n", fit);
            s.cols(int(fit));
            grid.resize_columns(int(fit));
            for (int k = 0; k < grid.cells().count(); ++k) grid.cells().at(k) = Cells{};
            s.col_width_all(80);
        }
    }
    if (rows > s.rows()) {
        long fit = std::min<long>(rows, max_grid_cells / std::max(1, s.cols()));
        if (fit > s.rows()) {
            trace("increasing rows to %ld\n", fit);
            s.rows(int(fit));
            grid.resize_rows(int(fit));
            s.row_height_all(25);
        }
    }

    line.clear();
    in.next(line);
    trace("%s\n", line.c_str());
    line.clear();
    in.next(line);
    split_line(line, sheet_sep);
    long n = std::max(0L, to_long(nth_token(1)));
    trace("no of sheets is %ld\n", n);
    long slots = sheet_texts.count();
    if (slot < 0) {
        if (n > slots) {
            std::string msg = "no sheets required is " + std::to_string(n) + " - available " + std::to_string(slots);
            trace("%s\n", msg.c_str());
            if (show_message) show_message(msg);
            n = slots;
        }
        for (long i = 0; i < n; ++i) {
            if (!in.next(line)) break;
            split_line(line, sheet_sep);
            std::string name = nth_token(1).empty() ? "Sheet " + std::to_string(i + 1) : nth_token(1);
            trace("sheet no is : %ld  name is : %s\n", i + 1, name.c_str());
            sheet_names.at(i) = name.substr(0, 64);
            sheet_texts.at(i) = in.block();
        }
    } else if (in.next(line)) {
        split_line(line, sheet_sep);
        sheet_names.at(selected_sheet) = nth_token(1).substr(0, 64);
        sheet_texts.at(selected_sheet) = in.block();
    }
    trace("current sheet is no %d\n", selected_sheet + 1);
    grid_sheet = selected_sheet;
    get_sheet_text(s, selected_sheet);
    // The name goes to the window title; cell A1 is the user's.
    if (file_name_shown) file_name_shown();
    mark_workbook_saved(s);
    cold_start = 1;
    s.redraw();
}

bool choose_workbook_file() {
    auto name = choose_file ? choose_file("select ", "*.tvk*\tAll Files(*)", "data/default.tvk") : std::nullopt;
    if (!name) return false;
    file_name = tkdos::host_file_name(*name);  // a DOS path goes through the drive map
    return true;
}

void open_workbook(Spreadsheet& s, int slot) {
    if (choose_workbook_file()) load_workbook_file(s, slot);
}

void save_workbook_as(Spreadsheet& s) {
    quiet_save = 1;
    auto name = ask_text ? ask_text("enter data file name", file_name) : std::nullopt;
    if (!name) return;
    file_name = tkdos::host_file_name(*name);
    save_workbook(s);
}

void print_csv(Spreadsheet& s) {
    used_extent();
    int rows = std::max(last_used_row, 1), cols = std::max(last_used_col, 1);
    std::string out = file_name + " tavrek " + stamp() + "\n\n";
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) out += std::string(display_text(r, c)) + ",";
        out += "\n";
        trace("\n");
    }
    out += "end of data;\n";
    if (!write_file_replacing(csv_name, out)) {
        if (show_message) show_message("cannot open file.\n");
        return;
    }
    trace("saved print data to %s\n", csv_name.c_str());
    if (show_message) show_message("saved print data to " + csv_name + " \n");
    (void)s;
}

void workbook_command(Spreadsheet& s, int code) {
    switch (code) {
        case 20:
            file_name = "data/default.tvk.gz";
            load_workbook_file(s, -1);
            break;
        case 23: open_workbook(s, -1); break;
        case 24: load_workbook_file(s, -1); break;
        case 25:
            quiet_save = 1;
            save_workbook(s);
            break;
        case 27:
            quiet_save = 0;
            save_workbook(s);
            break;
        case 28: save_workbook_as(s); break;
        case 32: open_workbook(s, 0); break;
        case 34: load_workbook_file(s, 0); break;
        case 40: print_csv(s); break;
        case 50:
            // A save that failed has said so; ending now would lose the sheets.
            quiet_save = 1;
            if (save_workbook(s) == 1) quit_program();
            break;
        case 152: save_in_rows = 1; break;
        case 153: save_in_rows = 0; break;
        default: break;
    }
}

void install_workbooks() {
    file_command = [](int code) {
        if (the_sheet) workbook_command(*the_sheet, code);
    };
    load_workbook = [](const std::string& name, int slot) {
        file_name = name;
        if (the_sheet) load_workbook_file(*the_sheet, slot);
    };
}
