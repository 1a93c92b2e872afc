// The one folder model shared by every browsing widget: a stack of levels from the root to the current
// folder, each listed by its reader, with a name pattern, hidden entries and five sort keys.
#pragma once

#include "paint/Stream.h"
#include "paint/Util.h"

#include <string>
#include <vector>

namespace paint {

struct DirEntry {
    enum Kind { kFile = 1, kDirectory = 2, kHidden = 4 };
    char* name = nullptr;  // owned (std::free)
    int kind = kFile;
    int size = 0;
    int last_read = 0, last_written = 0, created = 0;
};

class FSReader : public ErrorCreator {
public:
    FSReader() : ErrorCreator("File system") {}
    ~FSReader() override = default;
    virtual void list(std::vector<DirEntry*>& entries, const char* pattern) = 0;
    virtual FileOutputStream* open_output(const char* name) = 0;
    virtual FileOutputStream* open_output2(const char* name) = 0;
    virtual FileInputStream* open_input(const char* name) = 0;
};

class FSDirReader : public FSReader {
public:
    explicit FSDirReader(const char* path);
    ~FSDirReader() override;
    void list(std::vector<DirEntry*>& entries, const char* pattern) override;
    FileOutputStream* open_output(const char* name) override;
    FileOutputStream* open_output2(const char* name) override;
    FileInputStream* open_input(const char* name) override;
    const char* path() const { return path_; }

private:
    char* path_;
};

// A reader for the sub-level name below reader, or null when there is none.
FSReader* open_subdirectory(FSReader* reader, const char* name);

struct DirLevel {
    char* name;        // owned; empty for the root
    FSReader* reader;  // owned
};

class Directory : public ErrorCreator {
public:
    enum Sort { kByName = 0, kByExtension = 1, kByWritten = 2, kByCreation = 3, kByRead = 4 };

    Directory();  // starts in the current working folder
    ~Directory() override;
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    bool cd(const char* path);
    bool cd_component(const char* name);
    // From the root down through these sub-folder names, each taken as it stands ("~" and ".." are names
    // there); stops at the first that fails, as cd does.
    bool cd_levels(const std::vector<std::string>& names);
    const char* path() const { return path_.text(); }
    // The part of the last cd's path from the step that failed on ("" when every step was taken).
    const char* unreached() const { return unreached_.c_str(); }
    int depth() const { return static_cast<int>(levels_.size()); }
    // The name of level i (0 the root, whose name is empty).
    const char* level_name(int i) const { return levels_[static_cast<size_t>(i)].name; }
    // Lists a level (-1 the deepest) into entries, filtered and sorted.
    void list(std::vector<DirEntry*>& entries, int level, const char* pattern);
    static void clear_entries(std::vector<DirEntry*>& entries);

    int sort_code = kByName;
    bool show_hidden = false;
    bool backwards = false;

private:
    void pop_level();
    bool enter(const char* name);  // a sub-folder of the deepest level by the openers
    void rebuild_path();
    std::vector<DirLevel> levels_;
    StringBuffer path_;
    std::string unreached_;
    bool expanding_home_ = false;
};

// Whether a comes after b under the sort code (the bubble sort's comparison).
bool dir_entry_after(const DirEntry* a, const DirEntry* b, int sort_code);

}  // namespace paint
