// Reading and saving the diary's files. A save writes a temporary file beside the target and
// renames it over the target, so the old file survives any failure; every failure is reported.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace diary {

struct FileResult {
    bool ok = false;
    bool missing = false;  // the file does not exist (not an error for most readers)
    std::string error;     // what went wrong, for the user
};

// Reads a whole file into data.
FileResult read_whole_file(const std::string& path, std::string& data);

// Replaces path with data: temporary file, flush to disk, rename.
FileResult write_file_atomic(const std::string& path, std::string_view data);

// Removes path; a file that is already gone counts as removed.
FileResult remove_file(const std::string& path);

}  // namespace diary
