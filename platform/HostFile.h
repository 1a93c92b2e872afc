// Reading a host file whole, and saving one the one safe way: the data go to a temporary file beside the
// target, which is then renamed over it, so the old file survives any failure. Temporary files carry a pattern of ours
// ("<target>.~save-" and six characters); one that a killed save left behind is removed at the next save
// of the same target.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The whole file, at most limit bytes (a longer one fails with EFBIG); false with errno's value in error
// when it cannot be read (a folder gives EISDIR).
bool ReadHostFile(const std::string& path, std::string& data, int& error, std::size_t limit = SIZE_MAX);

// The name a temporary file of a save of target starts with.
std::string SaveTempPrefix(const std::string& target);

// Removes the temporary files of earlier saves of target that were never renamed over it.
void RemoveStaleSaveTemps(const std::string& target);

// Creates a new temporary file beside target (after removing stale ones), with the permissions the
// target has, or those of a new file; its descriptor and name, or -1 with errno set.
int OpenSaveTemp(const std::string& target, std::string& tempPath);

// Where a save failed, for the caller's message.
enum class SaveStage { none, create, write, replace };

struct SaveResult {
    SaveStage stage = SaveStage::none;
    int error = 0;  // errno of the failure
    explicit operator bool() const { return stage == SaveStage::none; }
};

// Writes data to a temporary file beside target, flushes it to the disk and renames it over target.
// On failure the temporary file is gone and target is as it was.
SaveResult ReplaceFile(const std::string& target, std::string_view data);

}  // namespace platform
