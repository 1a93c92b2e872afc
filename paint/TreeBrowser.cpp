/*
 * Shows a tree of items as the rows of an Fl_Browser_, and on top of that a folder tree that
 * follows a Directory. Siblings form a ring and each item owns its children; the browser sees only
 * the rows whose ancestors are all open, found by walking the tree on demand. Because the base
 * class keeps pointers to rows, rows must be reported to it before they are hidden or deleted. A
 * picked folder is entered in the Directory first, and the change callback then brings the tree
 * into line.
 */
#include "paint/TreeBrowser.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <vector>

namespace paint {

// ---- TreeItem

TreeItem::~TreeItem() { clear_children(); }

// The parent owns the item from here on and deletes it in clear_children. In the ring the first
// child's prev_ is the last child, so appending needs no walk.
void TreeItem::add_child(TreeItem* item) {
    item->parent_ = this;
    if (!first_child_) {
        first_child_ = item;
        item->prev_ = item->next_ = item;
        return;
    }
    TreeItem* last = first_child_->prev_;
    last->next_ = item;
    item->prev_ = last;
    item->next_ = first_child_;
    first_child_->prev_ = item;
}

void TreeItem::clear_children() {
    TreeItem* c = first_child_;
    if (!c) return;
    // Cleared first, so the item already counts as childless while its children are deleted.
    first_child_ = nullptr;
    c->prev_->next_ = nullptr;  // open the ring, then walk it
    while (c) {
        TreeItem* next = c->next_;
        delete c;
        c = next;
    }
}

// Counts the hidden root too, so a top-level row has 1 ancestor.
int TreeItem::ancestors() const {
    int n = 0;
    for (const TreeItem* p = parent_; p; p = p->parent_) ++n;
    return n;
}

// ---- TreeTextItem

void TreeTextItem::draw(int x, int y, int w, int h) const {
    fl_push_clip(x, y, w, h);
    fl_draw(text_.c_str(), x + 2, y, w - 2, h, FL_ALIGN_LEFT, nullptr, 0);
    fl_pop_clip();
}

// Measured in the current font, so the caller must set it first, as item_height and item_width do.
int TreeTextItem::height() const { return fl_height(); }

int TreeTextItem::width() const { return static_cast<int>(fl_width(text_.c_str())); }

// ---- TreeBrowser

namespace {

// The hidden root, never handed to the browser as a row. Not being a TreeTextItem, it also ends
// the upward walks in item_path and picked.
class RootItem : public TreeItem {
public:
    void draw(int, int, int, int) const override {}
    int height() const override { return 0; }
    int width() const override { return 0; }
};

TreeItem* as_item(void* p) { return static_cast<TreeItem*>(p); }

}  // namespace

TreeBrowser::TreeBrowser(int x, int y, int w, int h, const char* label)
    : Fl_Browser_(x, y, w, h, label), root_(new RootItem) {
    // Kept open so that forget_shown_below also works when started from the root.
    root_->set_open(true);
    type(FL_HOLD_BROWSER);
}

TreeBrowser::~TreeBrowser() { delete root_; }

void* TreeBrowser::item_first() const { return root_->first_child(); }

// Goes down into an open item, otherwise on to the next sibling. After a last child it climbs
// until an ancestor has a next sibling; reaching the root means there are no more rows.
void* TreeBrowser::item_next(void* item) const {
    TreeItem* p = as_item(item);
    if (p->open() && p->first_child()) return p->first_child();
    while (p != root_ && p->is_last_child()) p = p->parent();
    if (p == root_) return nullptr;
    return p->next_sibling();
}

void* TreeBrowser::item_prev(void* item) const {
    TreeItem* p = as_item(item);
    // Tested before the parent case below, which would otherwise return the hidden root as a row.
    if (p == root_->first_child()) return nullptr;
    if (p == p->parent()->first_child()) return p->parent();
    // The row above is the last one shown under the previous sibling, so the loop goes down
    // through open last children.
    TreeItem* q = p->prev_sibling();
    while (q->open() && q->first_child()) q = q->last_child();
    return q;
}

int TreeBrowser::item_height(void* item) const {
    fl_font(textfont(), textsize());
    return as_item(item)->height();
}

int TreeBrowser::item_quick_height(void* item) const { return item_height(item); }

int TreeBrowser::item_width(void* item) const {
    fl_font(textfont(), textsize());
    return as_item(item)->width() + 100;
}

void TreeBrowser::item_draw(void* item, int x, int y, int w, int h) const {
    TreeItem* p = as_item(item);
    const int indent = 3 + 10 * p->ancestors();
    fl_color(fl_rgb_color(200, 200, 200));
    fl_xyline(x, y + h - 1, x + w - 1);
    // A stub has no children loaded yet but still gets a triangle, which tells the user it can be
    // opened.
    if (p->first_child() || p->stub()) {
        const int cx = x + indent - 5, cy = y + h / 2;
        int px[3], py[3];
        if (p->open()) {
            px[0] = cx, py[0] = cy - 5, px[1] = cx + 5, py[1] = cy, px[2] = cx, py[2] = cy + 5;
        } else {
            px[0] = cx - 5, py[0] = cy - 2, px[1] = cx, py[1] = cy + 3, px[2] = cx + 5, py[2] = cy - 2;
        }
        fl_color(FL_RED);
        fl_polygon(px[0], py[0], px[1], py[1], px[2], py[2]);
        fl_color(FL_BLACK);
        fl_loop(px[0], py[0], px[1], py[1], px[2], py[2]);
    }
    fl_font(textfont(), textsize());
    fl_color(item == selection() ? FL_WHITE : FL_BLACK);
    p->draw(x + indent, y, w - indent, h);
}

// Must run while item is still open and its children exist, since the rows are found through
// item_next. Item itself is not reported and can stay selected.
void TreeBrowser::forget_shown_below(TreeItem* item) {
    // Every shown row under item, collected first: the browser may step its top row along them.
    std::vector<void*> rows;
    if (item->open())
        for (void* r = item_next(item); r; r = item_next(r)) {
            TreeItem* p = as_item(r);
            while (p && p != item) p = p->parent();
            // Climbing past the root without meeting item means the walk has left its subtree.
            if (!p) break;
            rows.push_back(r);
        }
    // Makes the base class drop a row it holds as top row or selection, which would otherwise
    // dangle once the row is deleted.
    for (void* r : rows) deleting(r);
}

void TreeBrowser::remove_children(TreeItem* item) {
    forget_shown_below(item);
    item->clear_children();
    redraw();
}

// The children are kept, so opening again needs no reload. Closing reports the rows first, because
// a closed item yields none.
void TreeBrowser::toggle(TreeItem* item) {
    if (item->open()) {
        forget_shown_below(item);
        item->set_open(false);
    } else {
        item->set_open(true);
    }
    redraw();
}

int TreeBrowser::handle(int event) {
    // The base class goes first so that the press has already moved the selection when it is
    // compared below.
    const int used = Fl_Browser_::handle(event);
    if (event == FL_PUSH) {
        TreeItem* s = selected();
        // Only a press on the selected row's own triangle area toggles it.
        if (s && s->first_child() && find_item(Fl::event_y()) == s && Fl::event_x() - x() <= 13 + 10 * s->ancestors())
            toggle(s);
    }
    return used;
}

// ---- DirTreeBrowser

DirTreeBrowser::DirTreeBrowser(int x, int y, int w, int h, const char* label) : TreeBrowser(x, y, w, h, label) {
    callback(picked);
    // Calls back even when the selection stays the same, which changed needs to close a folder
    // that is picked again.
    when(FL_WHEN_RELEASE_ALWAYS);
}

DirTreeBrowser::~DirTreeBrowser() {
    // Without this the list would go on calling a deleted tree; the list must therefore outlive
    // the tree.
    if (changes_) changes_->remove(changed, this);
}

void DirTreeBrowser::set_directory(Directory* directory) {
    directory_ = directory;
    sync();
}

void DirTreeBrowser::listen_changes(CallbackList* list) {
    changes_ = list;
    list->add(changed, this);
}

// Follows the Directory's levels down from the root, reusing the child with the level's name or
// adding one, and opens each. It deletes no items, so pointers held by callers stay valid.
void DirTreeBrowser::sync() {
    if (!directory_) return;
    TreeItem* current = root();
    for (int i = 0; i < directory_->depth(); ++i) {
        const char* name = directory_->level_name(i);
        TreeItem* found = nullptr;
        if (TreeItem* c = current->first_child()) {
            do {
                auto* t = dynamic_cast<TreeTextItem*>(c);
                if (t && t->text() == name) found = c;
                // The siblings form a ring, so the search ends on coming back to the first child,
                // not on null.
                c = c->next_sibling();
            } while (!found && c != current->first_child());
        }
        if (!found) {
            found = new TreeTextItem(name);
            found->set_stub(true);
            current->add_child(found);
        }
        found->set_stub(false);
        found->set_open(true);
        // Folders already listed are not read again; remove_children empties an item so that the
        // next sync reloads it.
        if (!found->first_child()) {
            std::vector<DirEntry*> entries;
            directory_->list(entries, i, "*");
            for (const DirEntry* e : entries) {
                if (!(e->kind & DirEntry::kDirectory)) continue;
                auto* sub = new TreeTextItem(e->name);
                // Marked as a stub because its own folders are read only when it is entered.
                sub->set_stub(true);
                found->add_child(sub);
            }
            Directory::clear_entries(entries);
        }
        current = found;
    }
    // The last argument, 0, suppresses the callback; otherwise selecting here would run picked
    // again.
    if (current != root()) select(current, 1, 0);
    redraw();
}

std::string DirTreeBrowser::item_path(const TreeItem* item) const {
    std::vector<const TreeTextItem*> chain;
    for (const TreeItem* p = item; p; p = p->parent())
        if (auto* t = dynamic_cast<const TreeTextItem*>(p)) chain.push_back(t);
        else break;
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // An empty top name stands for the leading slash: "", "usr", "lib" give "/usr/lib", while
        // "a", "b" give "a/b".
        if (it != chain.rbegin() && !(*it)->text().empty()) path += '/';
        path += (*it)->text();
    }
    return path;
}

void DirTreeBrowser::picked(Fl_Widget* w, void*) {
    auto* tree = static_cast<DirTreeBrowser*>(w);
    TreeItem* s = tree->selected();
    if (!s || !tree->directory_) return;
    // The names are entered as they stand, so a folder called "~" is that folder, not the home folder.
    std::vector<std::string> names;
    const TreeTextItem* top = nullptr;
    for (const TreeItem* p = s; p; p = p->parent()) {
        auto* t = dynamic_cast<const TreeTextItem*>(p);
        if (!t) break;
        top = t;
        // The walk goes from the picked row upwards, so inserting at the front leaves the names in
        // top-down order.
        names.insert(names.begin(), t->text());
    }
    // An empty top row is dropped from the list: "", "usr", "lib" are entered as "usr", "lib".
    if (top && top->text().empty()) {
        names.erase(names.begin());
        tree->directory_->cd_levels(names);
    } else {
        tree->directory_->cd(tree->item_path(s).c_str());
    }
    // The tree passes itself as sender so that changed can tell its own pick from a change made
    // elsewhere.
    if (tree->changes_) tree->changes_->notify(tree);
    else changed(tree, tree);
}

void DirTreeBrowser::changed(void* self, void* sender) {
    auto* tree = static_cast<DirTreeBrowser*>(self);
    TreeItem* s = tree->selected();
    if (!s) {
        tree->sync();
    } else if (sender != tree || s->stub()) {
        s->set_stub(false);
        tree->sync();
        // Sync opens only the items on the Directory's path, so the selected item is opened here
        // in its own right.
        s->set_open(true);
    } else {
        // The open current folder picked again: it closes and keeps its triangle.
        tree->remove_children(s);
        // As a stub it takes the branch above when picked next, and sync then lists its folders
        // afresh.
        s->set_stub(true);
        s->set_open(false);
    }
    tree->redraw();
}

}  // namespace paint
