// The tab widget in a real window on the test display: layout, row order, clicks and drawing.
#include <gtest/gtest.h>

#include <chrono>

#include "diary/CMultiTabs.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>

#include <memory>
#include <vector>

#include "diary/test_display.h"

namespace {

const char* const kLabels[9] = {"Journal",       "Appointments", "Contacts", "ToDo", "Holidays",
                                "Global Search", "Preferences",  "Help",     "About"};

struct TabsFixture : ::testing::Test {
    std::unique_ptr<Fl_Double_Window> win;
    CMultiTabs* tabs = nullptr;
    std::vector<Fl_Group*> pages;
    int callbacks = 0;

    void build(int width, const std::vector<const char*>& labels) {
        ASSERT_TRUE(diary::testing::use_private_display());
        win = std::make_unique<Fl_Double_Window>(width + 20, 240);
        tabs = new CMultiTabs(10, 10, width, 220);
        tabs->callback([](Fl_Widget*, void* self) { ++static_cast<TabsFixture*>(self)->callbacks; }, this);
        for (size_t i = 0; i < labels.size(); ++i) {
            Fl_Group* g = tabs->add_page_colored(labels[i], fl_rgb_color(40 + 20 * i, 200, 100));
            g->labelsize(13);
            g->end();
            pages.push_back(g);
        }
        tabs->end();
        win->end();
        win->show();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((!win->shown() || win->damage()) && std::chrono::steady_clock::now() < deadline) Fl::wait(0.05);
        ASSERT_TRUE(win->shown() && !win->damage());
        Fl::flush();
    }

    // The tab of a page as laid out now.
    const TabRect* tab_of(Fl_Widget* page, int* row_index = nullptr) const {
        const TabRowSet& set = tabs->rows();
        for (int r = 0; r < set.count; ++r)
            for (int k = 0; k < set.rows[r]->count; ++k)
                if (set.rows[r]->tabs[k]->page == page) {
                    if (row_index) *row_index = r;
                    return set.rows[r]->tabs[k];
                }
        return nullptr;
    }

    void click(Fl_Widget* page) {
        const TabRect* t = tab_of(page);
        ASSERT_NE(t, nullptr);
        Fl::e_x = tabs->x() + t->x + t->w / 2;
        Fl::e_y = tabs->y() + t->y + 10;
        tabs->handle(FL_PUSH);
        Fl::flush();  // as between real events: the tabs are drawn (and laid out) again
        tabs->handle(FL_RELEASE);
    }
};

TEST_F(TabsFixture, NineTabsWrapIntoRowsThatFillTheWidth) {
    build(300, {std::begin(kLabels), std::end(kLabels)});
    const TabRowSet& set = tabs->rows();
    ASSERT_GE(set.count, 2);
    EXPECT_EQ(tabs->band_height(), 20 * set.count);
    int seen = 0;
    for (int r = 0; r < set.count; ++r) {
        const TabRow* row = set.rows[r];
        ASSERT_GT(row->count, 0);
        const TabRect* last = row->tabs[row->count - 1];
        // Spread: the row ends at the right edge less 2, short by what the division drops.
        EXPECT_LE(last->x + last->w, tabs->w() - 2);
        EXPECT_GT(last->x + last->w, tabs->w() - 2 - row->count);
        for (int k = 0; k < row->count; ++k) {
            EXPECT_EQ(row->tabs[k]->y, 20 * r);
            EXPECT_EQ(row->tabs[k]->h, 20);
            if (k > 0) {
                EXPECT_GE(row->tabs[k]->x, row->tabs[k - 1]->x + row->tabs[k - 1]->w);
            }
            ++seen;
        }
    }
    EXPECT_EQ(seen, 9);
    // The first page was created visible; the others hidden; its row touches the pages.
    int row = -1;
    tab_of(pages[0], &row);
    EXPECT_EQ(row, set.count - 1);
    for (Fl_Group* p : pages) {
        EXPECT_EQ(p->y(), tabs->y() + tabs->band_height() + 2);
        EXPECT_EQ(p->x(), tabs->x() + 2);
        EXPECT_EQ(p->w(), tabs->w() - 4);
        EXPECT_EQ(p->h(), tabs->h() - tabs->band_height() - 4);
    }
}

TEST_F(TabsFixture, ClickingAnUpperRowBringsItDown) {
    build(300, {std::begin(kLabels), std::end(kLabels)});
    const TabRowSet& set = tabs->rows();
    ASSERT_GE(set.count, 2);
    // A page whose tab lies in the top row.
    Fl_Widget* upper = set.rows[0]->tabs[0]->page;
    Fl_Widget* lower_page = set.rows[set.count - 1]->tabs[0]->page;
    click(upper);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(tabs->value(), upper);
    EXPECT_TRUE(upper->visible());
    EXPECT_FALSE(pages[0]->visible());
    tabs->redraw();
    Fl::flush();  // the layout is made again on every draw
    int row = -1;
    const TabRect* t = tab_of(upper, &row);
    EXPECT_EQ(row, set.count - 1);
    EXPECT_EQ(t->y, 20 * (set.count - 1));
    tab_of(lower_page, &row);
    EXPECT_LT(row, set.count - 1);

    // Releasing on the selected tab changes nothing and calls nobody.
    click(upper);
    EXPECT_EQ(callbacks, 1);
    // Below the band the pages get the events, not the tabs.
    Fl::e_x = tabs->x() + 50;
    Fl::e_y = tabs->y() + tabs->band_height() + 50;
    EXPECT_EQ(tabs->which(Fl::e_x, Fl::e_y), nullptr);
}

TEST_F(TabsFixture, ALabelWiderThanTheWidgetGetsAWholeRow) {
    build(200, {"A", "A label far too wide for the tab band", "B"});
    const TabRowSet& set = tabs->rows();
    ASSERT_EQ(set.count, 3);
    const TabRect* wide = tab_of(pages[1]);
    EXPECT_EQ(wide->x, 0);
    EXPECT_EQ(wide->w, tabs->w() - 2);
    EXPECT_EQ(tabs->band_height(), 60);
}

TEST_F(TabsFixture, ValuePicksOneShownPage) {
    build(500, {"One", "Two", "Three"});
    EXPECT_EQ(tabs->value(), pages[0]);
    EXPECT_EQ(tabs->value(pages[2]), 1);
    EXPECT_EQ(tabs->value(pages[2]), 0);
    EXPECT_EQ(tabs->value(), pages[2]);
    pages[0]->show();  // two shown: the first wins, the later one is hidden
    EXPECT_EQ(tabs->value(), pages[0]);
    EXPECT_FALSE(pages[2]->visible());
    pages[0]->hide();  // none shown: the last one
    EXPECT_EQ(tabs->value(), pages[2]);
    EXPECT_TRUE(pages[2]->visible());
    EXPECT_EQ(tabs->rows().count, 1);
    EXPECT_EQ(tabs->band_height(), 20);
}

TEST_F(TabsFixture, TabsAreDrawnInTheirPagesColours) {
    build(500, {"One", "Two", "Three"});
    tabs->value(pages[1]);
    tabs->redraw();
    Fl::flush();
    const TabRect* sel = tab_of(pages[1]);
    const TabRect* other = tab_of(pages[2]);
    win->make_current();
    std::vector<unsigned char> rgb(static_cast<size_t>(win->w()) * win->h() * 3);
    fl_read_image(rgb.data(), 0, 0, win->w(), win->h());
    auto px = [&](int x, int y) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * win->w() + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    auto colour_of = [](Fl_Widget* w) {
        unsigned c = Fl::get_color(w->color());
        return static_cast<int>(c >> 8);
    };
    int band_bottom = tabs->y() + tabs->band_height();
    // Inside each tab: its page's colour; the cut corner at the top left shows the widget behind.
    EXPECT_EQ(px(tabs->x() + sel->x + sel->w - 4, tabs->y() + 12), colour_of(pages[1]));
    EXPECT_EQ(px(tabs->x() + other->x + other->w - 4, tabs->y() + 12), colour_of(pages[2]));
    EXPECT_NE(px(tabs->x() + sel->x + 3, tabs->y() + 1), colour_of(pages[1]));
    // The selected tab runs into its page: no edge line under it.
    EXPECT_EQ(px(tabs->x() + sel->x + sel->w - 4, band_bottom), colour_of(pages[1]));
    EXPECT_NE(px(tabs->x() + other->x + other->w - 4, band_bottom), colour_of(pages[2]));
    // The page area below the band is drawn in the shown page's colour.
    EXPECT_EQ(px(tabs->x() + 100, band_bottom + 60), colour_of(pages[1]));
}

}  // namespace
