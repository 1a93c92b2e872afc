// The tree of items and the folder tree: the rows of the open part, the path's levels and their sub-folders,
// picking, closing, following a change from elsewhere, and folders that loop or are called "~".
#include "paint/GuiTest.h"
#include "paint/TreeBrowser.h"

#include "paint/TestDir.h"

#include <FL/Fl_Window.H>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace paint {
namespace {

using paint::testing::TestDir;

// The tree with the browser's view of it opened to the test.
class ShownTree : public DirTreeBrowser {
public:
    using DirTreeBrowser::DirTreeBrowser;
    using TreeBrowser::bbox;
    using TreeBrowser::item_first;
    using TreeBrowser::item_next;
    using TreeBrowser::item_prev;
    void draw() override {
        DirTreeBrowser::draw();
        ++draws;
    }
    int draws = 0;
    std::vector<TreeItem*> rows() const {
        std::vector<TreeItem*> out;
        for (void* r = item_first(); r; r = item_next(r)) out.push_back(static_cast<TreeItem*>(r));
        return out;
    }
    // The centre row of item in window coordinates (the item scrolled into view first).
    int row_y(TreeItem* item) {
        display(item);
        int X, Y, W, H, top = 0;
        bbox(X, Y, W, H);
        for (void* r = item_first(); r && r != item; r = item_next(r)) top += static_cast<TreeItem*>(r)->height();
        return Y + top - position() + item->height() / 2;
    }
};

std::string text(const TreeItem* item) {
    auto* t = dynamic_cast<const TreeTextItem*>(item);
    return t ? t->text() : "(not text)";
}

std::vector<std::string> children(const TreeItem* item) {
    std::vector<std::string> out;
    if (TreeItem* c = item->first_child()) do {
            out.push_back(text(c));
            c = c->next_sibling();
        } while (c != item->first_child());
    return out;
}

TreeItem* child(const TreeItem* item, const std::string& name) {
    if (TreeItem* c = item->first_child()) do {
            if (text(c) == name) return c;
            c = c->next_sibling();
        } while (c != item->first_child());
    return nullptr;
}

TEST(TreeBrowser, ListsOnlyTheOpenPartInOrderBothWays) {
    ASSERT_TRUE(paint::testing::open_private_display());
    ShownTree tree(0, 0, 200, 200);
    TreeItem* a = new TreeTextItem("a");
    TreeItem* b = new TreeTextItem("b");
    TreeItem* c = new TreeTextItem("c");
    tree.root()->add_child(a);
    tree.root()->add_child(c);
    a->add_child(b);
    b->add_child(new TreeTextItem("b1"));
    b->add_child(new TreeTextItem("b2"));
    auto names = [&] {
        std::string s;
        for (TreeItem* r : tree.rows()) s += text(r) + " ";
        return s;
    };
    EXPECT_EQ(names(), "a c ");
    a->set_open(true);
    EXPECT_EQ(names(), "a b c ");
    b->set_open(true);
    EXPECT_EQ(names(), "a b b1 b2 c ");
    // Walking back gives the same rows reversed.
    std::vector<TreeItem*> forward = tree.rows(), backward;
    for (void* r = forward.back(); r; r = tree.item_prev(r))
        backward.insert(backward.begin(), static_cast<TreeItem*>(r));
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(b->first_child()->ancestors(), 3);
    tree.toggle(a);
    EXPECT_EQ(names(), "a c ");
    tree.remove_children(b);
    EXPECT_EQ(b->first_child(), nullptr);
    EXPECT_TRUE(children(b).empty());
}

class FolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paint::testing::open_private_display());
        for (const char* d : {"a", "a/b", "a/b/y", "a/c", "a/c/z", "~", "~/in", "Mid"}) mkdir(t_.file(d).c_str(), 0755);
        ASSERT_EQ(symlink(".", t_.file("loop").c_str()), 0);     // a link back to its own folder
        ASSERT_EQ(symlink("self", t_.file("self").c_str()), 0);  // a link to itself
        paint::testing::write_file(t_.file("file.txt"), "x");
        const char* home = std::getenv("HOME");
        saved_home_ = home ? home : "";
        setenv("HOME", "/", 1);  // so that "~" leading home would show
        ASSERT_TRUE(dir_.cd(t_.file("a/b").c_str()));
        tree_ = new ShownTree(0, 0, 300, 560);
        win_.end();
        tree_->set_directory(&dir_);
        tree_->listen_changes(&changes_);
    }
    void TearDown() override { setenv("HOME", saved_home_.c_str(), 1); }
    // The item of a folder on the path below the test folder ("" for the test folder itself).
    TreeItem* item_of(const std::string& below) {
        TreeItem* p = tree_->root()->first_child();
        std::string path = t_.path() + (below.empty() ? "" : "/" + below);
        size_t at = 1;
        while (p && at <= path.size()) {
            size_t slash = path.find('/', at);
            if (slash == std::string::npos) slash = path.size();
            p = child(p, path.substr(at, slash - at));
            at = slash + 1;
        }
        return p;
    }
    void pick(TreeItem* item) { paint::testing::real_click(&win_, 200, tree_->row_y(item)); }
    TestDir t_;
    std::string saved_home_;
    Directory dir_;
    CallbackList changes_;
    Fl_Window win_{300, 560, "Tree"};
    ShownTree* tree_;
};

TEST_F(FolderTree, ThePathIsOpenWithTheSubFoldersOfEveryLevel) {
    TreeItem* top = tree_->root()->first_child();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(text(top), "");
    EXPECT_EQ(top->next_sibling(), top);  // the root level alone
    EXPECT_TRUE(top->open());
    TreeItem* here = item_of("");
    ASSERT_NE(here, nullptr);
    // Sorted by name without case; the self-link is no folder; the loop is listed once, as a stub.
    EXPECT_EQ(children(here), (std::vector<std::string>{"a", "loop", "Mid", "~"}));
    EXPECT_TRUE(child(here, "loop")->stub());
    EXPECT_EQ(child(here, "loop")->first_child(), nullptr);
    TreeItem* a = item_of("a");
    TreeItem* b = item_of("a/b");
    EXPECT_EQ(children(a), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(a->open() && !a->stub() && b->open() && !b->stub());
    EXPECT_TRUE(child(a, "c")->stub());
    EXPECT_EQ(children(b), (std::vector<std::string>{"y"}));
    EXPECT_EQ(tree_->selected(), b);
    EXPECT_EQ(tree_->item_path(b), t_.file("a/b"));
    EXPECT_EQ(tree_->item_path(top), "");
    EXPECT_EQ(tree_->item_path(top->first_child()), "/" + text(top->first_child()));
}

TEST_F(FolderTree, PickingOpensClosesFollowsLoopsAndTakesTildeAsAName) {
    win_.show();
    ASSERT_TRUE(paint::testing::wait_for([&] { return paint::testing::viewable(&win_); }));
    TreeItem* b = item_of("a/b");
    TreeItem* c = item_of("a/c");
    ASSERT_TRUE(b && c);

    // A red triangle in front of each folder that has or may have sub-folders, 3 + 10 per ancestor in.
    {
        const std::string png = t_.file("shot.png");
        const int cy = tree_->row_y(c);
        const int before = tree_->draws;
        tree_->redraw();
        ASSERT_TRUE(paint::testing::wait_for([&] { return tree_->draws > before; }));
        XSync(fl_display, 0);
        ASSERT_TRUE(tkdos::testing::screenshot(png));
        tkdos::testing::Shot shot = tkdos::testing::read_shot(png);
        ASSERT_TRUE(shot.ok());
        int rx = 0, ry = 0, X, Y, W, H;
        tree_->bbox(X, Y, W, H);
        paint::testing::root_position(&win_, X + 3 + 10 * c->ancestors() - 5 + 1, cy, rx, ry);
        EXPECT_EQ(shot.px(rx, ry), 0xFF0000u);
    }

    pick(c);
    ASSERT_TRUE(paint::testing::wait_for([&] { return std::string(dir_.path()) == t_.file("a/c"); }));
    EXPECT_TRUE(c->open() && !c->stub());
    EXPECT_EQ(children(c), (std::vector<std::string>{"z"}));
    EXPECT_EQ(children(b), (std::vector<std::string>{"y"}));  // b keeps what it had
    EXPECT_EQ(tree_->selected(), c);

    pick(c);  // again: it closes, keeps its triangle, and stays current
    ASSERT_TRUE(paint::testing::wait_for([&] { return c->stub(); }));
    EXPECT_EQ(c->first_child(), nullptr);
    EXPECT_FALSE(c->open());
    EXPECT_EQ(std::string(dir_.path()), t_.file("a/c"));

    // The loop goes one level deeper per pick and lists its folder once: nothing runs away.
    TreeItem* loop = item_of("loop");
    pick(loop);
    ASSERT_TRUE(paint::testing::wait_for([&] { return std::string(dir_.path()) == t_.file("loop"); }));
    EXPECT_EQ(children(loop), (std::vector<std::string>{"a", "loop", "Mid", "~"}));
    TreeItem* inner = child(loop, "loop");
    EXPECT_TRUE(inner->stub());
    pick(inner);
    ASSERT_TRUE(paint::testing::wait_for([&] { return std::string(dir_.path()) == t_.file("loop/loop"); }));
    EXPECT_EQ(children(inner).size(), 4u);

    // A folder called "~" is that folder, not the home folder.
    TreeItem* tilde = item_of("~");
    pick(tilde);
    ASSERT_TRUE(paint::testing::wait_for([&] { return std::string(dir_.path()) == t_.file("~"); }));
    EXPECT_EQ(children(tilde), (std::vector<std::string>{"in"}));

    // Another widget's change of folder: the tree follows and selects it.
    ASSERT_TRUE(dir_.cd(t_.file("Mid").c_str()));
    changes_.notify(nullptr);
    EXPECT_EQ(tree_->selected(), item_of("Mid"));
    EXPECT_TRUE(item_of("Mid")->open());
}

}  // namespace
}  // namespace paint
