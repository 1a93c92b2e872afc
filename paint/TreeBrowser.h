// A tree of items in a toolkit browser, only its open part listed, and the folder tree of the shared
// Directory built on it: the path from the root to the current folder with the sub-folders of every level on
// it; picking a folder makes it current, picking it again closes it.
#pragma once

#include "paint/Directory.h"
#include "paint/Image.h"

#include <FL/Fl_Browser_.H>

#include <cstdint>
#include <string>

namespace paint {

class TreeItem {
public:
    enum Flags : uint8_t { kOpen = 1, kMade = 2, kStub = 4 };
    TreeItem() = default;
    virtual ~TreeItem();
    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;
    virtual void draw(int x, int y, int w, int h) const = 0;
    virtual int height() const = 0;
    virtual int width() const = 0;

    void add_child(TreeItem* item);
    void clear_children();
    void set_open(bool flag) { set_flag(kOpen, flag); }
    void set_stub(bool flag) { set_flag(kStub, flag); }
    bool open() const { return flags_ & kOpen; }
    bool stub() const { return flags_ & kStub; }

    TreeItem* parent() const { return parent_; }
    TreeItem* first_child() const { return first_child_; }
    TreeItem* last_child() const { return first_child_ ? first_child_->prev_ : nullptr; }
    TreeItem* next_sibling() const { return next_; }
    TreeItem* prev_sibling() const { return prev_; }
    bool is_last_child() const { return !parent_ || parent_->last_child() == this; }
    int ancestors() const;

private:
    void set_flag(uint8_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }
    TreeItem* parent_ = nullptr;
    TreeItem* first_child_ = nullptr;
    TreeItem* prev_ = this;
    TreeItem* next_ = this;
    uint8_t flags_ = kMade;
};

class TreeTextItem : public TreeItem {
public:
    explicit TreeTextItem(const char* text) : text_(text) {}
    void draw(int x, int y, int w, int h) const override;
    int height() const override;
    int width() const override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class TreeBrowser : public Fl_Browser_ {
public:
    TreeBrowser(int x, int y, int w, int h, const char* label = nullptr);
    ~TreeBrowser() override;
    TreeItem* root() const { return root_; }
    TreeItem* selected() const { return static_cast<TreeItem*>(selection()); }
    // Deletes item's children, first telling the browser that they go.
    void remove_children(TreeItem* item);
    // Opens or closes item, telling the browser which rows come or go.
    void toggle(TreeItem* item);
    int handle(int event) override;

protected:
    void* item_first() const override;
    void* item_next(void* item) const override;
    void* item_prev(void* item) const override;
    int item_height(void* item) const override;
    int item_quick_height(void* item) const override;
    int item_width(void* item) const override;
    void item_draw(void* item, int x, int y, int w, int h) const override;

private:
    void forget_shown_below(TreeItem* item);
    TreeItem* root_;
};

class DirTreeBrowser : public TreeBrowser {
public:
    DirTreeBrowser(int x, int y, int w, int h, const char* label = nullptr);
    ~DirTreeBrowser() override;
    void set_directory(Directory* directory);
    void listen_changes(CallbackList* list);
    void sync();
    std::string item_path(const TreeItem* item) const;

private:
    static void changed(void* self, void* sender);
    static void picked(Fl_Widget* w, void*);
    Directory* directory_ = nullptr;
    CallbackList* changes_ = nullptr;
};

}  // namespace paint
