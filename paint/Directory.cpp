/*
 * Keeps the current folder as a stack of levels, each with a name and a reader that lists it and
 * opens files in it. A path is walked step by step: a step pops a level, resets to the root,
 * expands a home folder or pushes the reader of a sub-folder. Afterwards the path text is rebuilt
 * from the names on the stack, so it has to follow every change to them. A listing comes unsorted
 * from one level's reader; the hidden entries are then removed and the rest bubble-sorted in
 * place.
 */
#include "paint/Directory.h"

#include <FL/filename.H>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace paint {

namespace {
// The caller frees the result with std::free. Below the root reader, "/" and "usr" give "//usr",
// which Linux opens as /usr.
char* join(const char* a, const char* b) { return str_printf("%s/%s", a, b); }
}  // namespace

FSDirReader::FSDirReader(const char* path) : path_(str_printf("%s", path)) {}

FSDirReader::~FSDirReader() { std::free(path_); }

// Appends to entries, whose new elements then belong to the caller. If reading fails part of the
// way, the entries found so far stay in the list.
void FSDirReader::list(std::vector<DirEntry*>& entries, const char* pattern) {
    DIR* dir = opendir(path_);
    if (!dir) {
        sys_error("Could not open directory.");
        return;
    }
    for (;;) {
        // readdir returns null both at the end and on an error and leaves errno alone at the end,
        // so errno must be zero before each call to tell the two apart.
        errno = 0;
        dirent* d = readdir(dir);
        if (!d) {
            if (errno != 0) {
                closedir(dir);
                sys_error("Could not read directory entry.");
                return;
            }
            break;
        }
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        if (!fl_filename_match(d->d_name, pattern)) continue;
        auto* e = new DirEntry;
        // The name is copied because the next readdir may overwrite d.
        e->name = str_printf("%s", d->d_name);
        char* full = join(path_, d->d_name);
        struct stat st;
        // An entry whose status cannot be read (a broken link, a vanished file) is listed as an empty file.
        if (stat(full, &st) == 0) {
            e->kind = S_ISDIR(st.st_mode) ? DirEntry::kDirectory : DirEntry::kFile;
            e->size = static_cast<int>(st.st_size);
            e->last_read = static_cast<int>(st.st_atime);
            e->last_written = static_cast<int>(st.st_mtime);
            e->created = static_cast<int>(st.st_ctime);
        }
        std::free(full);
        // Added as a flag on top of the kind, so a hidden folder has both bits: 2 | 4 = 6.
        if (d->d_name[0] == '.') e->kind |= DirEntry::kHidden;
        entries.push_back(e);
    }
    closedir(dir);
}

FileOutputStream* FSDirReader::open_output(const char* name) {
    char* full = join(path_, name);
    auto* s = new FileOutputStream(full);
    std::free(full);
    return s;
}

FileOutputStream* FSDirReader::open_output2(const char* name) { return open_output(name); }

FileInputStream* FSDirReader::open_input(const char* name) {
    char* full = join(path_, name);
    auto* s = new FileInputStream(full);
    std::free(full);
    return s;
}

// stat follows links, so a link to a folder counts as a folder. Anything else gives null without
// recording an error, which lets a caller try another opener.
FSReader* open_subdirectory(FSReader* reader, const char* name) {
    auto* dir = dynamic_cast<FSDirReader*>(reader);
    if (!dir) return nullptr;
    char* p = join(dir->path(), name);
    struct stat st;
    FSReader* result = nullptr;
    if (stat(p, &st) == 0 && S_ISDIR(st.st_mode)) result = new FSDirReader(p);
    std::free(p);
    return result;
}

namespace {
using Opener = FSReader* (*)(FSReader*, const char*);
// Tried in order by enter(); the first one that returns a reader wins.
const Opener openers[] = {open_subdirectory};
}  // namespace

Directory::Directory() : ErrorCreator("(directory)") {
    std::vector<char> buffer(128);
    // getcwd reports a buffer that is too small with ERANGE, so the buffer grows by 128 bytes
    // until the path fits. Any other failure leaves the stack empty.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) {
            sys_error("Can't go to current directory.");
            return;
        }
        buffer.resize(buffer.size() + 128);
    }
    cd(buffer.data());
}

Directory::~Directory() {
    while (!levels_.empty()) pop_level();
}

// The level owns both its name and its reader, and DirLevel has no destructor, so they are
// released by hand before the element goes. The stack must not be empty.
void Directory::pop_level() {
    std::free(levels_.back().name);
    delete levels_.back().reader;
    levels_.pop_back();
}

void Directory::rebuild_path() {
    // Frees the old text before the new one is put together.
    std::free(path_.take());
    for (size_t i = 0; i < levels_.size(); ++i) {
        // The root's name is empty, so the separator before level 1 becomes the leading slash: "",
        // "usr", "lib" give "/usr/lib", and the root alone gives "".
        if (i > 0) path_.add_char('/');
        path_.add(levels_[i].name);
    }
}

// Walks the path one step at a time and stops at the first that fails, without going back: the
// levels changed until then stay. An empty or null path fails and changes nothing.
bool Directory::cd(const char* path) {
    if (!path || !*path) return false;
    bool ok = true;
    const char* p = path;
    if (*p == '/') {
        ok = cd_component("");
        ++p;
    }
    const char* failed = nullptr;
    while (ok && *p) {
        const char* slash = std::strchr(p, '/');
        size_t n = slash ? static_cast<size_t>(slash - p) : std::strlen(p);
        char* name = static_cast<char*>(std::malloc(n + 1));
        std::memcpy(name, p, n);
        name[n] = 0;
        ok = cd_component(name);
        std::free(name);
        // Points into the caller's path: when "file" fails in "b/../file/b", the unreached part is
        // "file/b".
        if (!ok) failed = p;
        if (!slash) break;
        p = slash + 1;
    }
    rebuild_path();
    // Set last: a '~' step runs a cd of its own.
    unreached_ = failed ? failed : "";
    return ok;
}

// Goes through enter() directly, past the special names of cd_component(), and leaves unreached_
// as it was.
bool Directory::cd_levels(const std::vector<std::string>& names) {
    bool ok = cd_component("");
    for (const std::string& name : names) {
        if (!ok) break;
        ok = enter(name.c_str());
    }
    rebuild_path();
    return ok;
}

bool Directory::cd_component(const char* name) {
    if (std::strcmp(name, ".") == 0) return true;
    if (std::strcmp(name, "..") == 0) {
        // The root is never popped; ".." there succeeds and stays.
        if (levels_.size() > 1) pop_level();
        return true;
    }
    if (!*name || levels_.empty()) {
        while (!levels_.empty()) pop_level();
        levels_.push_back({str_printf("%s", ""), new FSDirReader("/")});
        return true;
    }
    // Inside a home folder's own path a '~' is a plain folder name: a HOME of "~" or "/tmp/~" would otherwise
    // expand for ever.
    if (name[0] == '~' && !expanding_home_) {
        const char* home = nullptr;
        if (name[1] == 0) {
            home = std::getenv("HOME");
        } else {
            passwd* pw = getpwnam(name + 1);
            if (pw) home = pw->pw_dir;
        }
        if (!home || !*home) return false;
        char* copy = str_printf("%s", home);  // cd may overwrite what getpwnam returned
        // Set just for the nested cd, which comes back into this method for each step of the home
        // path. A relative home is walked from the current folder.
        expanding_home_ = true;
        bool ok = cd(copy);
        expanding_home_ = false;
        std::free(copy);
        return ok;
    }
    return enter(name);
}

// Needs at least one level, since the openers start from the reader of the deepest.
bool Directory::enter(const char* name) {
    for (Opener open : openers) {
        if (FSReader* reader = open(levels_.back().reader, name)) {
            levels_.push_back({str_printf("%s", name), reader});
            return true;
        }
    }
    return false;
}

void Directory::clear_entries(std::vector<DirEntry*>& entries) {
    for (DirEntry* e : entries) {
        std::free(e->name);
        delete e;
    }
    entries.clear();
}

// Must never hold for both (a, b) and (b, a), or the bubble sort in list() would swap the pair for
// ever. A tie on the chosen key falls back to the name.
bool dir_entry_after(const DirEntry* a, const DirEntry* b, int sort_code) {
    // Names equal but for case are ordered by their bytes, so that the backward order is the exact reverse.
    int by_name = strcasecmp(a->name, b->name);
    if (by_name == 0) by_name = std::strcmp(a->name, b->name);
    bool after = by_name > 0;
    switch (sort_code) {
        case Directory::kByExtension: {
            // The extension starts at the first dot: "a.tar.gz" sorts by ".tar.gz". Names without
            // a dot come first, and the comparison is by bytes, so ".TXT" comes before ".bmp".
            const char* ea = std::strchr(a->name, '.');
            const char* eb = std::strchr(b->name, '.');
            if (!ea && !eb) break;
            if (!ea) return false;
            if (!eb) return true;
            int c = std::strcmp(ea, eb);
            if (c != 0) after = c > 0;
            break;
        }
        case Directory::kByWritten:
        case Directory::kByCreation:
        case Directory::kByRead: {
            auto pick = [&](const DirEntry* e) {
                // Compared as unsigned: a time of 2^31 seconds is negative in the int field, but
                // as unsigned it is again later than 2^31 - 1.
                return static_cast<unsigned>(sort_code == Directory::kByWritten    ? e->last_written
                                             : sort_code == Directory::kByCreation ? e->created
                                                                                   : e->last_read);
            };
            unsigned ta = pick(a), tb = pick(b);
            if (ta != tb) after = ta > tb;
            break;
        }
        default: break;
    }
    return after;
}

void Directory::list(std::vector<DirEntry*>& entries, int level, const char* pattern) {
    // Frees what the vector held, so it may be reused from call to call but must hold nothing
    // except entries it owns.
    clear_entries(entries);
    if (level >= depth() || levels_.empty()) return;
    if (level < 0) level = depth() - 1;
    levels_[static_cast<size_t>(level)].reader->list(entries, pattern);
    if (!show_hidden) {
        std::vector<DirEntry*> kept;
        for (DirEntry* e : entries) {
            if (e->kind & DirEntry::kHidden) {
                std::free(e->name);
                delete e;
            } else {
                kept.push_back(e);
            }
        }
        entries.swap(kept);
    }
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            DirEntry* a = entries[i];
            DirEntry* b = entries[i + 1];
            // Backwards swaps the arguments rather than negating the result, so equal entries are
            // still left alone and the loop ends.
            bool swap = backwards ? dir_entry_after(b, a, sort_code) : dir_entry_after(a, b, sort_code);
            if (swap) {
                entries[i] = b;
                entries[i + 1] = a;
                swapped = true;
            }
        }
    }
}

}  // namespace paint
