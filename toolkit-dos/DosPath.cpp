/*
 * Joins, shortens and compares DOS and host paths as text, and goes to the file system where a
 * file or folder has to be looked up. There a path with a drive prefix is resolved through the
 * drive map of platform::dos, which use_drive_map fills on first need, and a plain host path goes
 * to stat, access or mkdir. The joining functions take the current folder as an argument; thin
 * wrappers with the toolkit's signatures supply the host's. The toolkit's own function names are
 * defined at the end on top of these, and Fl_File_Browser::load hands the stock body a host folder
 * in place of a DOS one.
 */
#include "toolkit-dos/DosPath.h"

#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Icon.H>
#include <FL/filename.H>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/DosFs.h"

namespace tkdos {

namespace {

// The cast matters: tolower is undefined for a negative char, which a letter above 7Fh can be.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Components of a path after its drive prefix and leading separator, with the offset where each
// starts in the path.
struct Comp {
    // A view into the path given to components(), so that string has to outlive the Comp.
    std::string_view name;
    size_t at;
};
// A run of separators counts as one and a trailing one adds nothing: "c:/work//a/" from offset 2
// gives work at 3 and a at 9.
std::vector<Comp> components(std::string_view p, size_t from) {
    std::vector<Comp> out;
    size_t i = from;
    while (i < p.size()) {
        while (i < p.size() && is_dir_sep(p[i])) ++i;
        if (i >= p.size()) break;
        size_t j = i;
        while (j < p.size() && !is_dir_sep(p[j])) ++j;
        out.push_back({p.substr(i, j - i), i});
        i = j;
    }
    return out;
}

// Cuts the text to tolen - 1 bytes and ends it with a zero byte; with no buffer or no room nothing
// is written. The callers pass a finished string, so to may be the very buffer their path came
// from.
int copy_out(char* to, int tolen, const std::string& s) {
    if (!to || tolen <= 0) return 0;
    size_t n = std::min(s.size(), static_cast<size_t>(tolen - 1));
    std::memcpy(to, s.data(), n);
    to[n] = 0;
    return 1;
}

std::string host_cwd() {
    char buf[4096];
    // getcwd fails when the folder is gone or its name does not fit the buffer; "." then stands
    // for it.
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

}  // namespace

void use_drive_map() {
    // The environment is read only while no drive is mapped, so drives mapped by the program
    // beforehand are kept. Once all are unmapped, the next call reads it again.
    if (platform::dos::MappedDrives().empty()) platform::dos::InitDrivesFromEnvironment();
}

bool is_dir_sep(char c) { return c == '/' || c == '\\'; }

std::string forward_slashes(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

bool has_drive_prefix(std::string_view p) {
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

bool is_absolute_path(std::string_view p) {
    // Wider than has_drive_prefix: any character before the colon will do, and "d:x" counts as
    // absolute without a separator, so it is not joined to a folder.
    return !p.empty() && (p[0] == '/' || p[0] == '\\' || p[0] == '|' || (p.size() >= 2 && p[1] == ':'));
}

int filename_isdir(const char* path) {
    if (!path || !*path) return 0;
    use_drive_map();
    std::string p = path;
    if (p.size() < 2047) {
        // "c:", "c:/" and "c:\" all become "c:/" before the general rule below can strip the
        // root's separator. Any other path loses one trailing separator: "c:\work\" is looked up
        // as "c:\work".
        if (has_drive_prefix(p) && p.size() <= 3 && (p.size() == 2 || is_dir_sep(p[2]))) p = p.substr(0, 2) + "/";
        else if (p.size() > 1 && is_dir_sep(p.back())) p.pop_back();
    }
    if (has_drive_prefix(p)) {
        auto attr = platform::dos::GetAttr(p);
        return attr && (*attr & platform::dos::faDirectory) ? 1 : 0;
    }
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int filename_isdir_quick(const char* path) {
    if (!path || !*path) return 0;
    size_t n = std::strlen(path);
    // The separator alone decides, without a look at the disk, so a folder that does not exist
    // also gives 1.
    if (is_dir_sep(path[n - 1])) return 1;
    return filename_isdir(path);
}

std::string absolute_path(std::string_view path, std::string_view cwd, bool* changed) {
    if (is_absolute_path(path)) {
        if (changed) *changed = false;
        return std::string(path);
    }
    if (changed) *changed = true;
    std::string base = forward_slashes(cwd);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string_view rest = path;
    // Takes "./" and "../" off the front one at a time; steps further inside the path stay as
    // written. From C:/work/sub, "..\..\..\x.txt" cuts the base to "C:/work", then "C:", where the
    // third step finds no "/" to cut at, and the result is "C:/x.txt".
    for (;;) {
        // A lone "." or ".." has no separator after it, so the two tests below would miss it.
        if (rest == "." || rest == "..") {
            if (rest == "..") {
                size_t s = base.rfind('/');
                if (s != std::string::npos && s + 1 < base.size()) base.erase(s);
            }
            rest = {};
            break;
        }
        if (rest.size() >= 2 && rest[0] == '.' && is_dir_sep(rest[1])) {
            rest.remove_prefix(2);
        } else if (rest.size() >= 3 && rest[0] == '.' && rest[1] == '.' && is_dir_sep(rest[2])) {
            size_t s = base.rfind('/');
            if (s != std::string::npos && s + 1 < base.size()) base.erase(s);  // keep the root itself
            rest.remove_prefix(3);
        } else {
            break;
        }
    }
    if (base.empty() || base.back() != '/') {
        // With nothing left to add the folder is returned without a trailing "/", except for a
        // drive cut down to "C:", which must become "C:/" to name its root.
        if (rest.empty() && !(has_drive_prefix(base) && base.size() == 2)) return base;
        base += '/';
    }
    base.append(rest);
    return base;
}

std::string relative_path(std::string_view path, std::string_view cwd, bool* changed) {
    if (changed) *changed = false;
    // "d:x" has a drive but no separator after it, so it counts as relative and comes back
    // unchanged.
    bool rooted =
        !path.empty() && (is_dir_sep(path[0]) || (has_drive_prefix(path) && path.size() >= 3 && is_dir_sep(path[2])));
    if (!rooted) return std::string(path);
    std::string dir = forward_slashes(cwd);
    if (dir.empty()) return std::string(path);
    {
        std::string a = forward_slashes(path), b = dir;
        while (a.size() > 1 && a.back() == '/') a.pop_back();
        while (b.size() > 1 && b.back() == '/') b.pop_back();
        if (same_name(a, b)) {
            if (changed) *changed = true;
            return ".";
        }
    }
    if (lower(path[0]) != lower(dir[0])) return std::string(path);  // another drive
    size_t from = has_drive_prefix(path) ? 2 : 0;
    size_t dfrom = has_drive_prefix(dir) ? 2 : 0;
    // These views point into path itself, not into a copy with its slashes turned, so the offset
    // used below yields the rest with its own separators.
    auto pc = components(path, from);
    auto dc = components(dir, dfrom);
    size_t common = 0;
    while (common < pc.size() && common < dc.size() && same_name(pc[common].name, dc[common].name)) ++common;
    std::string out;
    // Whole components are compared, not characters: "c:/workshop/x" seen from "C:/work" shares
    // none, so one "../" is put before "workshop/x".
    for (size_t i = common; i < dc.size(); ++i) out += "../";
    if (common < pc.size()) out.append(path.substr(pc[common].at));
    if (changed) *changed = true;
    return out.empty() ? "." : out;
}

int filename_absolute(char* to, int tolen, const char* path) {
    bool changed = false;
    // The result is complete before copy_out writes to the buffer. A null path is taken as empty
    // and gives the current folder.
    std::string r = absolute_path(path ? path : "", host_cwd(), &changed);
    copy_out(to, tolen, r);
    return changed ? 1 : 0;
}

int filename_relative(char* to, int tolen, const char* path) {
    bool changed = false;
    // The host's folder does not begin with a drive letter, so a path with one comes back
    // unchanged, with 0.
    std::string r = relative_path(path ? path : "", host_cwd(), &changed);
    copy_out(to, tolen, r);
    return changed ? 1 : 0;
}

std::vector<std::string> drive_list(const char* lastdrive) {
    char last = 'Z';
    if (lastdrive && *lastdrive) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(lastdrive[0])));
        // An empty value or one that does not begin with a letter leaves Z as the last drive; "f"
        // gives six entries, A:/ to F:/.
        if (c >= 'A' && c <= 'Z') last = c;
    }
    std::vector<std::string> out;
    for (char c = 'A'; c <= last; ++c) out.push_back(std::string(1, c) + ":/");
    return out;
}

std::string on_current_drive(std::string_view path) {
    // Only a leading backslash means the current DOS drive; a leading "/" remains a host path.
    // When no full path can be found, the text is still returned with its slashes turned.
    if (!path.empty() && path[0] == '\\') {
        use_drive_map();
        const std::string full = platform::dos::FullPath(path);
        if (!full.empty()) return forward_slashes(full);
    }
    return forward_slashes(path);
}

std::string chooser_folder(std::string_view folder, std::string_view cwd) {
    // This comes first because it leaves only "/" as separator, which the tests below rely on.
    std::string s = on_current_drive(folder);
    if (!is_absolute_path(s)) s = absolute_path(s, cwd);
    // Cutting a trailing step can leave nothing, or a bare drive: "/a/.." shrinks to "" and
    // becomes "/", "C:/DOCS/.." shrinks to "C:" and becomes "C:/".
    const auto root_kept = [&s] {
        if (s.empty()) s = "/";
        else if (has_drive_prefix(s) && s.size() == 2) s += '/';
    };
    // Dropped before the dots are tested, so that "c:/docs/../" is resolved like "c:/docs/..".
    if (s.size() > 1 && s.back() == '/' && !(has_drive_prefix(s) && s.size() == 3)) s.pop_back();
    const auto ends_with = [&s](std::string_view t) { return s.size() >= t.size() && s.ends_with(t); };
    if (ends_with("/..")) {
        s.resize(s.size() - 3);
        const size_t up = s.rfind('/');
        if (up != std::string::npos) s.resize(up);
        root_kept();
    } else if (ends_with("/.")) {
        s.resize(s.size() - 2);
        root_kept();
    }
    return s;
}

bool same_folder(std::string_view a, std::string_view b) {
    const auto trimmed = [](std::string_view p) {
        std::string s = forward_slashes(p);
        while (!s.empty() && s.back() == '/') s.pop_back();
        return s;
    };
    return same_name(trimmed(a), trimmed(b));
}

bool typed_name_is_rooted(std::string_view n) {
    return !n.empty() &&
           (is_dir_sep(n[0]) || (std::isalpha(static_cast<unsigned char>(n[0])) && (n.size() == 1 || n[1] == ':')));
}

bool is_bare_drive(std::string_view p) { return p.size() == 2 && has_drive_prefix(p); }

bool path_exists(const char* path) {
    if (!path || !*path) return false;
    if (has_drive_prefix(path) || path[0] == '\\') {
        use_drive_map();
        std::string p = path;
        // "C:" is asked for as "C:/", the root of the drive.
        if (is_bare_drive(p)) p += '/';
        return platform::dos::GetAttr(p).has_value();
    }
    return access(path, F_OK) == 0;
}

int make_folder(const std::string& path) {
    if (has_drive_prefix(path) || (!path.empty() && path[0] == '\\')) {
        // Wildcards, quotes, redirections and control characters are no part of a DOS name.
        for (size_t i = has_drive_prefix(path) ? 2 : 0; i < path.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(path[i]);
            if (c < 0x20 || std::strchr("*?\"<>|:", c)) return EINVAL;
        }
        use_drive_map();
        const auto host = platform::dos::HostPath(path);
        if (!host) return ENOENT;  // no such drive or folder on the way, or a path above the root
        return mkdir(host->c_str(), 0777) == 0 ? 0 : errno;
    }
    return mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

// Keeps the first match in c.text and shortens it as further matches disagree. With "re",
// README.TXT sets max to 10; READ.ME then brings it down to 7, its own length, and on to 4, where
// both read READ.
Completion complete_name(std::string_view typed, const std::vector<std::string_view>& names) {
    Completion c;
    const size_t min = typed.size();
    // One above min so that the loop starts; it ends once max falls to min, since no later entry
    // could shorten the text further.
    size_t max = min + 1;
    for (size_t i = 0; i < names.size() && max > min; ++i) {
        const std::string_view f = names[i];
        if (f.size() < min || !same_name(f.substr(0, min), typed)) continue;
        if (!c.line) {
            c.text = std::string(f);
            if (!c.text.empty() && c.text.back() == '/') c.text.pop_back();
            max = c.text.size();
            c.line = static_cast<int>(i) + 1;
        } else {
            while (max > min &&
                   !(f.size() >= max && same_name(f.substr(0, max), std::string_view(c.text).substr(0, max))))
                --max;
            c.text.resize(max);
        }
    }
    return c;
}

std::string host_file_name(const std::string& name) {
    if (!has_drive_prefix(name) && name.find('\\') == std::string::npos) return name;
    use_drive_map();
    auto host = platform::dos::HostPath(name);
    return host ? *host : name;
}

std::string choose_file(const char* message, const char* pattern, const std::string& start) {
    std::string host = start;
    // On failure host keeps the name as given.
    if (has_drive_prefix(start) || start.find('\\') != std::string::npos) {
        if (auto h = platform::dos::HostPath(start)) host = *h;
    }
    // The chooser opens a folder only when it is named with a trailing separator.
    if (!host.empty() && host.back() != '/' && filename_isdir(host.c_str())) host += '/';
    const char* chosen = fl_file_chooser(message, pattern, host.c_str(), 0);
    if (!chosen) return {};
    // A DOS path (typed, or a file of a drive's list) reaches the program as a DOS path.
    if (has_drive_prefix(chosen) || chosen[0] == '\\') {
        use_drive_map();
        const std::string full = platform::dos::FullPath(chosen);
        return full.empty() ? std::string(chosen) : full;
    }
    std::string dos = platform::dos::DosPathOfHost(chosen);
    return dos.empty() ? std::string(chosen) : dos;
}

}  // namespace tkdos

// The toolkit's own bodies, under the aliases the build gives them.
extern "C" {
// The stock member function called as a plain function, so the object is passed by hand as first
// argument. C linkage carries no parameter types: the linker will not notice if this declaration
// and the real one differ.
int tkdos_stock_file_browser_load(Fl_File_Browser* self, const char* folder, Fl_File_Sort_F* sort);
}

int fl_filename_isdir(const char* path) { return tkdos::filename_isdir(path); }
int _fl_filename_isdir_quick(const char* path) { return tkdos::filename_isdir_quick(path); }
int fl_filename_absolute(char* to, int tolen, const char* path) { return tkdos::filename_absolute(to, tolen, path); }
int fl_filename_relative(char* to, int tolen, const char* path) { return tkdos::filename_relative(to, tolen, path); }

int Fl_File_Browser::load(const char* folder, Fl_File_Sort_F* sort) {
    if (!folder || !*folder) {
        // The drives, A up to LASTDRIVE, each tried only when it is opened. The stock body runs
        // first so that the browser's own record of its folder is the empty name.
        tkdos_stock_file_browser_load(this, "", sort);
        // Removes whatever the stock body listed for the empty name before the drives are added.
        clear();
        Fl_File_Icon* icon = Fl_File_Icon::find("any", Fl_File_Icon::DEVICE);
        if (!icon) icon = Fl_File_Icon::find("any", Fl_File_Icon::DIRECTORY);
        const auto drives = tkdos::drive_list(std::getenv("LASTDRIVE"));
        for (const auto& d : drives) add(d.c_str(), icon);
        return static_cast<int>(drives.size());
    }
    if (!tkdos::has_drive_prefix(folder)) return tkdos_stock_file_browser_load(this, folder, sort);
    // A folder on a drive is listed from where the drive map keeps it; "X:" is the drive's root.
    // The browser keeps the name it lists, so each browser keeps its own copy.
    static std::map<const Fl_File_Browser*, std::string> listed;
    tkdos::use_drive_map();
    std::string dos = folder;
    if (dos.size() == 2) dos += '/';
    const auto host = platform::dos::HostPath(dos);
    if (!host || !tkdos::filename_isdir(dos.c_str())) {
        clear();
        return 0;  // no such drive or folder, or the drive is not ready
    }
    // A map's elements stay where they are when others are added, so the name one browser holds
    // remains valid while another browser loads.
    std::string& kept = listed[this];
    kept = *host;
    return tkdos_stock_file_browser_load(this, kept.c_str(), sort);
}
