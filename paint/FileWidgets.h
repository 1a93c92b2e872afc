// The small browsing widgets: the file list of the shared Directory, the path entry above it (a '/' or Enter
// changes folder, Tab completes) and the number field that checks its text against a pattern.
#pragma once

#include "paint/Directory.h"
#include "paint/Image.h"

#include <FL/Fl_Browser_.H>
#include <FL/Fl_Input.H>

#include <vector>

class Fl_Output;

namespace paint {

// Directory::cd of a path the user typed. When a folder on the way is missing, the Directory is left in the
// deepest one that exists, and the status line (when given) says so.
bool cd_typed(Directory* directory, const char* path, Fl_Output* status);

class FileBrowser : public Fl_Browser_ {
public:
    FileBrowser(int x, int y, int w, int h, const char* label = nullptr);
    ~FileBrowser() override;
    void set_directory(Directory* directory);
    void set_pattern(const char* pattern);
    void listen_changes(CallbackList* list);
    void announce_to(CallbackList* list);
    void rescan();
    int count() const { return static_cast<int>(entries_.size()); }
    const DirEntry* entry(int item) const { return entries_[static_cast<size_t>(item - 1)]; }
    // The item selected (1 … count), 0 for none.
    int selected_item() const { return selected_; }

protected:
    void* item_first() const override;
    void* item_next(void* item) const override;
    void* item_prev(void* item) const override;
    int item_height(void* item) const override;
    int item_quick_height(void* item) const override;
    int item_width(void* item) const override;
    int full_width() const override;
    int full_height() const override;
    void item_draw(void* item, int x, int y, int w, int h) const override;
    void item_select(void* item, int value) override;
    int item_selected(void* item) const override;

private:
    static void changed(void* self, void* sender);
    static void nothing(void*, void*) {}
    static void picked(Fl_Widget* w, void*);
    std::vector<DirEntry*> entries_;
    int item_height_;
    int widest_ = 0;
    char* pattern_;
    int selected_ = 0;
    Directory* directory_ = nullptr;
    CallbackList* changes_ = nullptr;
    CallbackList* selection_ = nullptr;
};

class FileInputBox : public Fl_Input {
public:
    FileInputBox(int x, int y, int w, int h, const char* label = nullptr);
    ~FileInputBox() override;
    void set_directory(Directory* directory) { directory_ = directory; }
    void set_status(Fl_Output* status) { status_ = status; }
    void listen_changes(CallbackList* list);
    void listen_selection(CallbackList* list);
    int handle(int event) override;
    // Tab's completion in the current folder of the directory.
    void complete();

private:
    static void changed(void* self, void* sender);
    static void selected(void* self, void* path);
    void show_folder();
    Directory* directory_ = nullptr;
    Fl_Output* status_ = nullptr;
    CallbackList* changes_ = nullptr;
    CallbackList* selection_ = nullptr;
};

// Whether text satisfies pattern: %d %i %e %f %g numbers with optional bounds ("%]0,65535]d"), a blank
// for any number of blanks and tabs, any other character for itself.
bool pattern_matches(const char* pattern, const char* text);

class Pattern_Input : public Fl_Input {
public:
    using UserCallback = void (*)(Fl_Widget*, void*);
    Pattern_Input(int x, int y, int w, int h, const char* label = nullptr);
    ~Pattern_Input() override;
    void set_pattern(const char* pattern);
    void set_callback(UserCallback cb) { user_callback_ = cb; }
    void set_valid(bool flag);
    bool valid() const { return valid_; }
    void check();
    void value_check(const char* text);
    void value_printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void value_printf_raw(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    static void checked(Fl_Widget* w, void*);
    char* pattern_ = nullptr;
    bool valid_ = true;
    UserCallback user_callback_ = nullptr;
};

}  // namespace paint
