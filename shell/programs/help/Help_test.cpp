#include "shell/programs/help/Help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/HtmlView.h"
#include "shell/kernel/HtmlLayout.h"

namespace kemra {
namespace {

using namespace platform::literals;

// The title rows cover a missing blank on either side of the text, a comment that does not open
// the line and comments with nothing in them. The link rows show that a bare name keeps its case
// and that an extension other than .HTM is refused.
TEST(HelpNames, TitlesFromTheFirstLineAndTopicsFromLinks) {
    struct Title {
        const char* line;
        const char* title;
    } titles[] = {{"<!-- Start -->", "Start"},        {"<!-- Start-->", "Start"}, {"<!--Start -->", ""},
                  {"<html><!-- Start -->", ""},       {"<!-- -->", ""},           {"<!-- ", ""},
                  {"<!-- Two words -->", "Two words"}};
    for (const Title& t : titles) EXPECT_EQ(HelpTitleOfLine(t.line), t.title) << t.line;
    struct Link {
        const char* href;
        const char* topic;
    } links[] = {{"NOTEPAD.HTM", "NOTEPAD"},
                 {"notepad", "notepad"},
                 {"..\\KEMRA.HTM", ""},
                 {"SUB\\A.HTM", ""},
                 {"C:A.HTM", ""},
                 {"/ETC/A.HTM", ""},
                 {"HTTP://X.ORG", ""},
                 {"LONGERTHAN8.HTM", ""},
                 {"A.TXT", ""},
                 {"", ""},
                 {".HTM", ""}};
    for (const Link& l : links) EXPECT_EQ(HelpTopicOfLink(l.href), l.topic) << l.href;
}

class HelpTest : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        HtmlFont = LoadFontRes("fonts\\dflt.chr");
        // Only the menu title matters here: NOTEPAD.htm has no title comment, so the viewer falls
        // back on the one registered for the program.
        RegBuiltIn("Notepad", "Записник"_cp866.view(), "", [](PProg me) { InitWindow(me, "Test", wbClose); });
        HelpUnitInit();
        drive.write("help/Kemra.htm", "<!-- Contents -->\r\n<body>Start <a href=notepad.htm>Notepad</a>");
        drive.write("help/NOTEPAD.htm", "<body>The notepad");
        drive.write("help/Other.htm", "<body>Other");
    }
    void TearDown() override {
        // Programs close first, while the font and the controls they may still use exist; HtmlFont
        // is then reset so that it does not outlive the font resource.
        CloseAllPrograms();
        FreeRes("fonts\\dflt.chr");
        HtmlFont = {};
        testing::Controls::TearDown();
    }
    static PProg Start(const std::string& Topic) {
        RunBuiltIn(kHelpName, Topic);
        return FindProg(kHelpName);
    }
    static THelpData& D(PProg Me) { return *static_cast<THelpData*>(Me->Data); }
    static std::string Caption(PProg Me) { return Button_GetCaption(DropDown_GetButton(D(Me).DropDown)); }
    // The first item of the layout tells which page is loaded, as the three pages begin with
    // different words.
    static std::string FirstText() { return HtmlItemHead ? PStr(HtmlItemHead->Text) : std::string(); }
    static std::string Title(PProg Me, const std::string& Name) {
        for (int i = 0; i < D(Me).TopicCount; ++i)
            if (PStr(D(Me).Topics[i].Name) == Name) return PStr(D(Me).Topics[i].Title);
        // A text none of the pages has as title, so a topic missing from the list fails the
        // comparison with a readable message.
        return "(none)";
    }
};

// Starts with "Notepad" to see a page with a known name, then asks for one that has no file.
TEST_F(HelpTest, TopicsTakeTheirTitlesAndUnknownTopicsShowTheContents) {
    PProg me = Start("Notepad");
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(D(me).TopicCount, 3);
    EXPECT_EQ(Title(me, "KEMRA"), "Contents") << "from the first line's comment";
    EXPECT_EQ(Title(me, "NOTEPAD"), "Записник"_cp866.view()) << "the built-in program's menu title";
    EXPECT_EQ(Title(me, "OTHER"), "OTHER") << "the name";
    EXPECT_EQ(Caption(me), "Записник"_cp866.view());
    EXPECT_EQ(FirstText(), "The notepad");

    // "OpenHelp" of a topic without a page shows the contents.
    PString name = nullptr;
    AssignPStr("Gone", name);
    SendMsg(nullptr, me, "OpenHelp", name);
    // The message's string stays the sender's: the viewer has made its own copy by now, and the
    // checks below read that.
    FreePStr(name, "test");
    EXPECT_EQ(PStr(me->Param), "Kemra");
    EXPECT_EQ(Caption(me), "Contents");
    EXPECT_EQ(FirstText(), "Start");
}

// The three messages leave Kemra, Other and Notepad on the history with Other in view. Three
// Backspaces take them off from the newest; the last two find nothing and Kemra stays.
TEST_F(HelpTest, BackspaceWalksBackThroughWhatWasShown) {
    PProg me = Start("");
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(PStr(me->Param), "Kemra");
    for (const char* t : {"Other", "Notepad", "Other"}) {
        PString name = nullptr;
        AssignPStr(t, name);
        SendMsg(nullptr, me, "OpenHelp", name);
        FreePStr(name, "test");
    }
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        DispatchKey(8, 0, 0);
        seen.push_back(PStr(me->Param));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Notepad", "Other", "Kemra", "Kemra", "Kemra"}));
}

TEST_F(HelpTest, ATopicChosenFromTheListShowsItsPage) {
    PProg me = Start("Notepad");
    ASSERT_NE(me, nullptr);
    PMenuItem item = D(me).Menu ? D(me).Menu->Items : nullptr;
    while (item && PStr(item->Caption) != "OTHER") item = item->Next;
    ASSERT_NE(item, nullptr);
    // Calls the item's handler as the menu would, with the program as sender.
    item->OnClick(me, item);
    EXPECT_EQ(PStr(me->Param), "OTHER");
    EXPECT_EQ(Caption(me), "OTHER");
    EXPECT_EQ(FirstText(), "Other");
    DispatchKey(8, 0, 0);
    // The parameter was "OTHER" in upper case because the list holds names so; the step back
    // brings "Notepad" as it was first written.
    EXPECT_EQ(PStr(me->Param), "Notepad");
    EXPECT_EQ(FirstText(), "The notepad");
}

TEST_F(HelpTest, OnlyTheFirstFiftyPagesAreListed) {
    // With the fixture's three pages this makes 58 files, eight more than the list takes.
    for (int i = 0; i < 55; ++i) drive.write("help/T" + std::to_string(i) + ".htm", "<body>x");
    PProg me = Start("");
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(D(me).TopicCount, kMaxHelpTopics);
    // The menu is counted on its own, since a topic and its menu item are added by separate calls
    // and must stay equal in number.
    int items = 0;
    for (PMenuItem it = D(me).Menu ? D(me).Menu->Items : nullptr; it; it = it->Next) ++items;
    EXPECT_EQ(items, kMaxHelpTopics);
}

}  // namespace
}  // namespace kemra
