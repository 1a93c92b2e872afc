// The toolkit's file chooser with the DOS rules, as a real window: the probe shows only the chooser
// and prints its answer; keys and clicks are real, and what the chooser shows is read from screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "toolkit-dos/testing/XDriver.h"

namespace t = tkdos::testing;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kWhite = 0xFFFFFF, kSelected = 0x000080;

class DosChooser : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new t::PrivateDisplay; }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(display_->ok());
        base_ = fs::temp_directory_path() / ("tkdos_chooser_win_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(root() / "DOCS" / "Sub");
        fs::create_directories(base_ / "d");
        for (const char* f : {"ALPHA.TXT", "README.TXT", "ZETA.TXT"}) std::ofstream(root() / "DOCS" / f) << "x";
        std::ofstream(base_ / "d" / "FILE.TXT") << "y";
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(base_);
    }
    fs::path root() const { return base_ / "c"; }

    // The chooser opened at start, with drive C on root() (the working folder) and D on base_/d.
    std::string open(const std::string& start) {
        pid_ = t::spawn({TKDOS_PROBE, "Choose", "choose", start},
                        {"DOS_DRIVES=C=" + root().string() + ";D=" + (base_ / "d").string()}, root().string(),
                        (base_ / "answer.txt").string());
        win_ = t::find_window("Choose");
        if (!win_.empty()) t::run({"xdotool", "windowfocus", "--sync", win_});
        return win_;
    }
    // Keys and text in one call, so that they reach the chooser in this order (a "type" takes its text
    // with "--args 1", else every word after it is typed).
    void input(const std::vector<std::string>& steps) {
        std::vector<std::string> argv = {"xdotool", "windowfocus", "--sync", win_};
        argv.insert(argv.end(), steps.begin(), steps.end());
        t::run(argv);
    }
    std::string answer() {
        EXPECT_EQ(t::wait_exit(pid_), 3);
        pid_ = -1;
        std::ifstream in(base_ / "answer.txt");
        std::string line;
        std::getline(in, line);
        return line;
    }
    t::Shot shot() {
        const std::string png = (base_ / "shot.png").string();
        t::run({"import", "-window", win_, "PNG24:" + png});
        t::Shot s = t::read_shot(png);
        fs::remove(png);
        return s;
    }
    // The list's rows (19 pixels each from y 46): how many show a name, and which is selected (0: none).
    struct Rows {
        int named = 0, selected = 0;
    };
    Rows rows() {
        Rows r;
        const t::Shot s = shot();
        if (!s.ok()) return r;
        for (int row = 0; row < 10; ++row) {
            const int y = 46 + row * 19;
            if (s.px(250, y + 9) == kSelected) r.selected = row + 1;
            if (s.count_not(14, y + 2, 300, 15, kWhite) > 0) r.named = row + 1;
        }
        return r;
    }
    bool rows_become(int named, int selected) {
        return t::until([&] {
            const Rows r = rows();
            return r.named == named && r.selected == selected;
        });
    }
    static std::string wait_box() {
        std::vector<std::string> b;
        t::until([&] { return !(b = t::untitled_windows()).empty(); });
        return b.empty() ? std::string() : b.front();
    }
    // The chooser's new-folder button, then the name typed into its question.
    std::string new_folder(const std::string& name) {
        // From elsewhere: a move to where the pointer already is never reports back.
        t::run({"timeout", "20", "xdotool", "mousemove", "--window", win_, "400", "200", "mousemove", "--sync",
                "--window", win_, "467", "22", "click", "1"});
        const std::string box = wait_box();
        if (box.empty()) return {};
        t::run({"xdotool", "windowfocus", "--sync", box, "type", name});
        t::run({"xdotool", "key", "Return"});
        EXPECT_TRUE(t::until([&] { return t::untitled_windows().empty() || t::untitled_windows().front() != box; }))
            << name;
        return box;
    }

    static t::PrivateDisplay* display_;
    fs::path base_;
    pid_t pid_ = -1;
    std::string win_;
};
t::PrivateDisplay* DosChooser::display_ = nullptr;

// A DOS path typed letter by letter is taken as typed: the backslash after DOCS shows that folder,
// and a lower-case start completes to the upper-case name of its file.
TEST_F(DosChooser, TypingADosPathChangesFolderAndCompletesInAnyCase) {
    ASSERT_FALSE(open(".").empty());
    ASSERT_TRUE(rows_become(2, 0));  // "../" and "DOCS/"
    input({"type", "--delay", "20", "--args", "1", "C:\\DOCS\\re"});
    // "../", "Sub/" and the three files; the completed name's row is selected.
    EXPECT_TRUE(rows_become(5, 4));
    input({"key", "Return"});
    EXPECT_EQ(answer(), "chosen [C:\\DOCS\\README.TXT]");
}

// A new name matching no file: the chooser's folder is put in front of it as it is typed, and the
// letters typed after that stay in their order.
TEST_F(DosChooser, ANewNameTypedKeepsItsLettersInOrder) {
    ASSERT_FALSE(open(".").empty());
    ASSERT_TRUE(rows_become(2, 0));
    input({"type", "--delay", "20", "--args", "1", "new.txt", "key", "Return"});
    EXPECT_EQ(answer(), "chosen [C:\\new.txt]");
}

// Enter on a bare drive opens that drive instead of answering with it.
TEST_F(DosChooser, EnterOnADriveLetterOpensThatDrive) {
    ASSERT_FALSE(open(".").empty());
    ASSERT_TRUE(rows_become(2, 0));
    const t::Shot before = shot();
    input({"type", "--args", "1", "D:", "key", "Return"});
    // The second row, "DOCS/" before, becomes drive D's FILE.TXT.
    EXPECT_TRUE(t::until([&] {
        const t::Shot s = shot();
        if (!s.ok() || !before.ok()) return false;
        for (int y = 67; y < 82; ++y)
            for (int x = 14; x < 314; ++x)
                if (s.px(x, y) != before.px(x, y)) return true;
        return false;
    }));
    EXPECT_EQ(rows().named, 2);
    input({"key", "End", "type", "--args", "1", "fi", "key", "Return"});
    EXPECT_EQ(answer(), "chosen [D:\\FILE.TXT]");
}

// A preset file written in other letters than the file's selects the file's row when the chooser opens.
TEST_F(DosChooser, APresetFileSelectsItsRowInAnyLetterCase) {
    ASSERT_FALSE(open("c:\\docs\\readme.txt").empty());
    EXPECT_TRUE(rows_become(5, 4));  // ../ Sub/ ALPHA.TXT README.TXT ZETA.TXT
    input({"key", "Escape"});
    EXPECT_EQ(answer(), "chosen []");
}

// A new folder's name is made in the chooser's folder, or as written when it begins with a separator;
// a name DOS refuses, or one under a folder that does not exist, is reported and nothing is made.
TEST_F(DosChooser, NewFoldersAreMadeWhereTheirNamesSayAndRefusedOnesReported) {
    ASSERT_FALSE(open("C:\\DOCS").empty());
    ASSERT_TRUE(rows_become(5, 0));
    ASSERT_FALSE(new_folder("New1").empty());
    EXPECT_TRUE(t::until([&] { return fs::is_directory(root() / "DOCS" / "New1"); }));
    EXPECT_TRUE(rows_become(1, 0));  // the chooser shows the new, empty folder: only "../"
    ASSERT_FALSE(new_folder("\\TOP").empty());
    EXPECT_TRUE(t::until([&] { return fs::is_directory(root() / "TOP"); }));

    for (const std::string refused : {"A*B", "NOPE\\X"}) {
        ASSERT_FALSE(new_folder(refused).empty()) << refused;
        const std::string alert = wait_box();
        ASSERT_FALSE(alert.empty()) << refused << ": no message";
        t::run({"xdotool", "windowfocus", "--sync", alert, "key", "Return"});
        EXPECT_TRUE(t::until([] { return t::untitled_windows().empty(); })) << refused;
    }
    int entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(root())) entries += e.is_directory();
    EXPECT_EQ(entries, 4);  // DOCS, DOCS/Sub, DOCS/New1 and TOP
    input({"key", "Escape"});
    EXPECT_EQ(answer(), "chosen []");
}

}  // namespace
