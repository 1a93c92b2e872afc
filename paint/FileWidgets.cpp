/*
 * Implements the file list, the path entry and the pattern-checked input. The list and the entry
 * share a Directory and hear of its moves through a CallbackList, with the sender as argument; a
 * second CallbackList carries chosen paths, or null for none. Both widgets leave these lists in
 * their destructors, so the lists must outlive them. The pattern check is separate from browsing
 * and turns the text red as soon as it stops matching.
 */
#include "paint/FileWidgets.h"

#include "paint/Util.h"

#include <FL/Fl.H>
#include <FL/Fl_Output.H>
#include <FL/fl_draw.H>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace paint {

namespace {
// Fl_Browser_ identifies items by pointer and takes null for no item, so indexes start at 1: item
// 1 is entries_[0].
void* as_item(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }
int as_index(void* item) { return static_cast<int>(reinterpret_cast<intptr_t>(item)); }
}  // namespace

// ---- FileBrowser

FileBrowser::FileBrowser(int x, int y, int w, int h, const char* label)
    : Fl_Browser_(x, y, w, h, label), pattern_(str_printf("%s", "*")) {
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    item_height_ = fl_height();
    type(FL_HOLD_BROWSER);
    callback(picked);
    when(FL_WHEN_RELEASE_ALWAYS);
}

FileBrowser::~FileBrowser() {
    if (changes_) changes_->remove(changed, this);
    if (selection_) selection_->remove(nothing, this);
    Directory::clear_entries(entries_);
    std::free(pattern_);
}

void FileBrowser::set_directory(Directory* directory) {
    directory_ = directory;
    rescan();
}

void FileBrowser::set_pattern(const char* pattern) {
    std::free(pattern_);
    pattern_ = str_printf("%s", pattern);
}

void FileBrowser::listen_changes(CallbackList* list) {
    changes_ = list;
    list->add(changed, this);
}

void FileBrowser::announce_to(CallbackList* list) {
    selection_ = list;
    list->add(nothing, this);
}

void FileBrowser::changed(void* self, void*) {
    auto* b = static_cast<FileBrowser*>(self);
    b->rescan();
    b->redraw();
}

void FileBrowser::rescan() {
    Directory::clear_entries(entries_);
    selected_ = 0;
    if (directory_) directory_->list(entries_, -1, pattern_);
    // fl_width() measures in the current font, so the one item_draw() uses has to be set first.
    fl_font(textfont(), textsize());
    widest_ = 0;
    for (DirEntry* e : entries_) widest_ = std::max(widest_, static_cast<int>(fl_width(e->name)));
    // Makes Fl_Browser_ drop what it remembers of the old items, whose indexes may now lie past
    // the end.
    new_list();
}

void FileBrowser::picked(Fl_Widget* w, void*) {
    auto* b = static_cast<FileBrowser*>(w);
    if (!b->selection_) return;
    if (b->selected_ == 0 || !b->directory_) {
        b->selection_->notify(nullptr);
        return;
    }
    // At the root path() is empty, so this gives "/name". The text is freed right after notify();
    // a listener that keeps it must copy it.
    char* path = str_printf("%s/%s", b->directory_->path(), b->entry(b->selected_)->name);
    b->selection_->notify(path);
    std::free(path);
}

void* FileBrowser::item_first() const { return entries_.empty() ? nullptr : as_item(1); }
void* FileBrowser::item_next(void* item) const {
    int i = as_index(item);
    return i < count() ? as_item(i + 1) : nullptr;
}
void* FileBrowser::item_prev(void* item) const {
    int i = as_index(item);
    return i > 1 ? as_item(i - 1) : nullptr;
}
int FileBrowser::item_height(void*) const { return item_height_; }
int FileBrowser::item_quick_height(void*) const { return item_height_; }
int FileBrowser::item_width(void*) const { return widest_ + 20; }
int FileBrowser::full_width() const { return widest_ + 20; }
int FileBrowser::full_height() const { return item_height_ * count(); }

void FileBrowser::item_draw(void* item, int x, int y, int, int) const {
    int i = as_index(item);
    fl_font(textfont(), textsize());
    fl_color(i == selected_ ? fl_rgb_color(255, 255, 255) : FL_BLACK);
    fl_draw(entry(i)->name, x + 20, y + fl_height() - fl_descent());
}

// Taking the mark off item 1 while item 2 is selected must leave item 2 alone.
void FileBrowser::item_select(void* item, int value) {
    int i = as_index(item);
    if (value) selected_ = i;
    else if (selected_ == i) selected_ = 0;
}

int FileBrowser::item_selected(void* item) const { return as_index(item) == selected_; }

bool cd_typed(Directory* directory, const char* path, Fl_Output* status) {
    if (directory->cd(path)) return true;
    // For "/a/missing/x.bmp" with only /a present, the rest is "missing/x.bmp" and the 7
    // characters before its slash are named; a rest of "x.bmp" has no slash and stays silent.
    const char* rest = directory->unreached();
    // A missing last name is no news (a file's, or one still to be written). The folder comes first: the
    // status line is narrow.
    if (const char* slash = std::strchr(rest, '/'); slash && status) {
        const char* at = *directory->path() ? directory->path() : "/";
        char* text = str_printf("In %s, no folder \"%.*s\"", at, static_cast<int>(slash - rest), rest);
        status->value(text);
        status->redraw();
        std::free(text);
    }
    return false;
}

// ---- FileInputBox

FileInputBox::FileInputBox(int x, int y, int w, int h, const char* label) : Fl_Input(x, y, w, h, label) {}

FileInputBox::~FileInputBox() {
    if (changes_) changes_->remove(changed, this);
    if (selection_) selection_->remove(selected, this);
}

void FileInputBox::listen_changes(CallbackList* list) {
    changes_ = list;
    list->add(changed, this);
}

void FileInputBox::listen_selection(CallbackList* list) {
    selection_ = list;
    list->add(selected, this);
}

void FileInputBox::show_folder() {
    if (!directory_) return;
    char* text = str_printf("%s/", directory_->path());
    value(text);
    std::free(text);
}

void FileInputBox::changed(void* self, void* sender) {
    auto* box = static_cast<FileInputBox*>(self);
    // A change the box sent itself leaves the typed text as it is. Any other sender, null
    // included, brings the folder back.
    if (sender != self) box->show_folder();
}

void FileInputBox::selected(void* self, void* path) {
    auto* box = static_cast<FileInputBox*>(self);
    if (!path) {
        box->show_folder();
        return;
    }
    // The box hears its own announcements from handle(), with the text it already shows; leaving
    // equal text alone does not disturb the typing.
    if (std::strcmp(box->value(), static_cast<const char*>(path)) != 0) box->value(static_cast<const char*>(path));
}

int FileInputBox::handle(int event) {
    // Tab completes here instead of moving the focus on.
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab &&
        !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META))) {
        complete();
        return 1;
    }
    // The base class goes first so that value() already holds the typed character: a '/' after
    // "/a/sub" has cd() called with "/a/sub/".
    int used = Fl_Input::handle(event);
    if (event != FL_KEYBOARD || !directory_) return used;
    const int key = Fl::event_key();
    if (key == '/' || key == FL_KP + '/') {
        // The result is ignored: even a failed cd() may have moved to another folder, so the
        // listeners are told either way.
        directory_->cd(value());
        if (changes_) changes_->notify(this);
    } else if (key == FL_Enter || key == FL_KP_Enter) {
        const std::string before = directory_->path();
        if (cd_typed(directory_, value(), status_)) {
            if (changes_) changes_->notify(this);
            show_folder();
            // FLTK offers an unused key to other widgets as a shortcut; using it up keeps this
            // Enter from pressing a return button.
            return 1;
        }
        // Left in the deepest folder of the path that exists: the list shows it, the text stays as typed.
        if (before != directory_->path() && changes_) changes_->notify(this);
    }
    // An Enter that could not change into the typed path comes through here too, so a file name is
    // announced as typed.
    if (key > 32 && key <= 0xFFFE && selection_) {
        std::string text = value();  // a listener may set the text
        selection_->notify(const_cast<char*>(text.c_str()));
    }
    return used;
}

void FileInputBox::complete() {
    if (!directory_) return;
    const char* text = value();
    const char* slash = std::strrchr(text, '/');
    // Only the part after the last slash counts, and it is looked up in the Directory's current
    // folder: "/a/ab" searches for "ab*".
    std::string prefix = slash ? slash + 1 : text;
    std::string pattern = prefix + "*";
    std::vector<DirEntry*> found;
    directory_->list(found, -1, pattern.c_str());
    if (found.size() == 1 && (found[0]->kind & DirEntry::kDirectory)) {
        std::string name = found[0]->name;
        directory_->cd(name.c_str());
        show_folder();
        position(size());
        if (changes_) changes_->notify(this);
    } else if (found.size() == 1) {
        char* path = str_printf("%s/%s", directory_->path(), found[0]->name);
        value(path);
        position(size());
        if (selection_) selection_->notify(path);
        std::free(path);
    } else if (found.size() > 1) {
        // Cuts the first name down to what all share: "abc1.bmp" and "abc2.bmp" leave "abc".
        // Nothing is announced, as no single file is meant yet.
        std::string common = found[0]->name;
        for (DirEntry* e : found) {
            size_t n = 0;
            while (n < common.size() && e->name[n] == common[n]) ++n;
            common.resize(n);
        }
        char* path = str_printf("%s/%s", directory_->path(), common.c_str());
        value(path);
        position(size());
        std::free(path);
    }
    Directory::clear_entries(found);
}

// ---- Pattern_Input

bool pattern_matches(const char* p, const char* t) {
    for (;;) {
        // The pattern has to cover the whole text: "12a" against "%d" stops here with "a" left
        // over.
        if (!*p) return !*t;
        if (*p == ' ') {
            while (*t == ' ' || *t == '\t') ++t;
            ++p;
            continue;
        }
        if (*p != '%') {
            if (*p != *t) return false;
            ++p;
            ++t;
            continue;
        }
        ++p;
        bool has_low = false, has_high = false, low_in = false, high_in = false;
        double low = 0, high = 0;
        // Brackets as in interval notation: before the low bound '[' includes it and ']' excludes
        // it, after the high bound the other way round. A '/' leaves a side unbounded, and after
        // an unbounded high side the conversion letter follows at once, as in "%[5,/d".
        if (*p == '[' || *p == ']') {
            low_in = *p == '[';
            ++p;
            if (*p == '/') {
                ++p;
            } else {
                char* end = nullptr;
                low = std::strtod(p, &end);
                has_low = true;
                p = end;
            }
            if (*p != ',') fatal_error("Invalid pattern");
            ++p;
            if (*p == '/') {
                ++p;
            } else {
                char* end = nullptr;
                high = std::strtod(p, &end);
                has_high = true;
                p = end;
                if (*p == ']' || *p == '[') {
                    high_in = *p == ']';
                    ++p;
                }
            }
        }
        const char c = *p;
        if (!c) return false;
        ++p;
        double v;
        char* end = nullptr;
        // strtol() and strtod() skip leading blanks, so " 12" passes. An integer too large for
        // long is clamped, which still fails a high bound such as 65535.
        if (c == 'd' || c == 'i') {
            v = static_cast<double>(std::strtol(t, &end, 10));
        } else if (c == 'e' || c == 'f' || c == 'g') {
            v = std::strtod(t, &end);
        } else {
            return false;
        }
        if (end == t) return false;
        if (has_low && !(low_in ? v >= low : v > low)) return false;
        if (has_high && !(high_in ? v <= high : v < high)) return false;
        t = end;
    }
}

Pattern_Input::Pattern_Input(int x, int y, int w, int h, const char* label) : Fl_Input(x, y, w, h, label) {
    Fl_Input::callback(checked);
    when(FL_WHEN_CHANGED);
}

Pattern_Input::~Pattern_Input() { std::free(pattern_); }

void Pattern_Input::checked(Fl_Widget* w, void*) { static_cast<Pattern_Input*>(w)->check(); }

void Pattern_Input::set_pattern(const char* pattern) {
    std::free(pattern_);
    pattern_ = str_printf("%s", pattern);
    // Text already in the field is judged anew, so this can run the user callback.
    check();
}

void Pattern_Input::set_valid(bool flag) {
    valid_ = flag;
    textcolor(flag ? FL_BLACK : FL_RED);
    redraw();
}

void Pattern_Input::check() {
    bool ok = pattern_matches(pattern_ ? pattern_ : "", value());
    set_valid(ok);
    // Runs after set_valid(), so the callback sees the new state, and only for matching text.
    if (ok && user_callback_) user_callback_(this, user_data());
}

void Pattern_Input::value_check(const char* text) {
    value(text);
    check();
}

void Pattern_Input::value_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = str_vprintf(format, args);
    va_end(args);
    value_check(text);
    std::free(text);
    // Marks the text valid whatever the check found; the user callback has run only if it matched.
    set_valid(true);
}

void Pattern_Input::value_printf_raw(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = str_vprintf(format, args);
    va_end(args);
    // No check and no user callback, so a value outside the pattern can be shown in black.
    value(text);
    std::free(text);
    set_valid(true);
}

}  // namespace paint
