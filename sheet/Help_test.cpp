// The Help menu: every item opens its own page of the program's help in the help window.
#include "sheet/Help.h"
#include "sheet/Menus.h"
#include "sheet/SheetWidgetSupport.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>
#include <unistd.h>

#include <cstring>
#include <set>

namespace {

class HelpTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        the_sheet = sheet;
        ASSERT_TRUE(getcwd(previous, sizeof previous));
        ASSERT_EQ(chdir(TAVREK_RUN_DIR), 0);  // the pages lie in doc/ beside the program
    }
    void TearDown() override {
        if (help_window) help_window->hide();
        ASSERT_EQ(chdir(previous), 0);
        the_sheet = nullptr;
        WidgetFixture::TearDown();
    }
    char previous[4096] = {};
};

TEST_F(HelpTest, EveryHelpItemShowsItsOwnPage) {
    // The codes as the menu bar's Help submenu carries them.
    std::vector<int> codes;
    bool in_help = false;
    for (int i = 0; i < menubar_table->size(); ++i) {
        const Fl_Menu_Item& m = menubar_table[i];
        if (!m.text) {
            in_help = false;
            continue;
        }
        if (in_help) codes.push_back(int(m.argument()));
        if (std::strcmp(m.text, "Help") == 0) in_help = true;
    }
    ASSERT_EQ(codes, (std::vector<int>{710, 720, 730, 740, 745, 750, 760, 765, 770, 799}));
    std::set<std::string> titles;
    for (int code : codes) {
        run_command(code);
        ASSERT_TRUE(help_window && help_view) << code;
        EXPECT_TRUE(help_window->shown()) << code;
        EXPECT_EQ(help_window->w(), 550);
        EXPECT_EQ(help_window->h(), 650);
        ASSERT_TRUE(help_view->filename()) << code;
        EXPECT_NE(std::strstr(help_view->filename(), help_page(code)), nullptr) << code;
        // Our own page, not the view's "file not found" text.
        const char* body = help_view->value();
        ASSERT_TRUE(body) << code;
        EXPECT_NE(std::strstr(body, "<h2>"), nullptr) << code;
        titles.insert(help_view->title());
    }
    EXPECT_EQ(titles.size(), codes.size());  // ten pages, each its own
    // A page that is missing is said so by the view; the window still opens.
    ASSERT_EQ(chdir("/"), 0);
    run_command(710);
    EXPECT_TRUE(help_window->shown());
    EXPECT_EQ(std::strstr(help_view->value() ? help_view->value() : "", "<h2>"), nullptr);
}

}  // namespace
