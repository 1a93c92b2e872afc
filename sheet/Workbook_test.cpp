// Workbook files: saving and loading every slot, one sheet into a slot, compressed workbooks unpacked by
// gunzip whatever their names hold, the CSV copy, and what failures leave behind.
#include "sheet/Dialogs.h"
#include "sheet/Inserts.h"
#include "sheet/Menus.h"
#include "sheet/SheetText.h"
#include "sheet/SheetWidgetSupport.h"
#include "sheet/Workbook.h"
#include "platform/HostFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool quit_called = false;

class WorkbookTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        install_inserts();
        install_sheet_texts();
        install_workbooks();
        dir = fs::temp_directory_path() / ("tavrek-wb-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        old_cwd = fs::current_path();
        fs::current_path(dir);
        sheet_count = 3;
        sheet_texts.resize(3);
        sheet_names.resize(3);
        for (int i = 0; i < 3; ++i) {
            sheet_texts.at(i) = empty_sheet_text;
            sheet_names.at(i) = "Sheet " + std::to_string(i + 1);
        }
        selected_sheet = grid_sheet = 0;
        save_in_rows = 0;
        active_rows = active_cols = 1;
        quiet_save = 1;
        saved_clock = sheet_clock;
        sheet_clock = [] { return std::time_t(1798761600); };
        messages.clear();
        show_message = [this](const std::string& m) { messages.push_back(m); };
        quit_called = false;
        quit_program = [] { quit_called = true; };
        the_sheet = sheet;
    }
    void TearDown() override {
        the_sheet = nullptr;
        sheet_clock = saved_clock;
        use_toolkit_dialogs();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
        file_name = "default.tvk";
        sheet_count = 5;
        WidgetFixture::TearDown();
    }
    // Three different sheets in the three slots, the first one in the grid.
    void three_sheets() {
        grid.at(0, 0).text = "first";
        grid.at(3, 2).text = "=a1";
        sheet_names.at(0) = "alpha";
        run_command(2);
        grid.at(1, 1).text = "second";
        grid.at(1, 1).font = 5;
        sheet_names.at(1) = "beta";
        run_command(3);
        grid.at(2, 4).text = "third";
        fmtmap["e3"] = "%6.2f";
        sheet_names.at(2) = "gamma";
        run_command(1);
    }
    fs::path dir, old_cwd;
    std::function<std::time_t()> saved_clock;
    std::vector<std::string> messages;
};

TEST_F(WorkbookTest, SaveThenLoadAllSheetsReadsEverySlotBack) {
    three_sheets();
    file_name = (dir / "book.tvk").string();
    run_command(25);
    std::string saved = slurp(file_name);
    std::vector<std::string> texts, names;
    for (int i = 0; i < 3; ++i) texts.push_back(sheet_texts.at(i)), names.push_back(sheet_names.at(i));
    std::istringstream in(saved);
    std::string l1, l2, l3, l4, l5;
    std::getline(in, l1), std::getline(in, l2), std::getline(in, l3), std::getline(in, l4), std::getline(in, l5);
    EXPECT_EQ(l1.rfind(file_name + " tavrek ", 0), 0u) << l1;
    EXPECT_EQ(l2, "12`8` , total rows/cols;");
    EXPECT_EQ(l3, std::to_string(window_w) + "`" + std::to_string(window_h) + "` , window sizes");
    EXPECT_EQ(l4, "3` - number of sheets ");
    EXPECT_EQ(l5, "alpha`1` -name and sheetno");
    EXPECT_NE(saved.find("\n\n|\ngamma`3` -name and sheetno\n"), std::string::npos);

    for (int i = 0; i < 3; ++i) sheet_texts.at(i) = "junk", sheet_names.at(i) = "x";
    grid.at(5, 5).text = "stray";
    grid.at(0, 0).text = "junk";
    int shown = 0;
    file_name_shown = [&] { ++shown; };
    run_command(24);
    file_name_shown = nullptr;
    EXPECT_EQ(shown, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet_names.at(i), names[i]);
        EXPECT_EQ(sheet_texts.at(i), texts[i]);
    }
    EXPECT_EQ(text(0, 0), "first");  // A1 is the user's: the file's name goes to the title only
    EXPECT_EQ(text(3, 2), "=a1");
    EXPECT_EQ(text(5, 5), "");
    EXPECT_EQ(cold_start, 1);
    run_command(3);
    EXPECT_EQ(text(2, 4), "third");
    EXPECT_EQ(fmtmap["e3"], "%6.2f");
    run_command(2);
    EXPECT_EQ(grid.at(1, 1).font, 5);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorkbookTest, MoreSheetsThanSlotsReadsTheFirstOnes) {
    std::string book = "x tavrek date\n5`5` , total rows/cols;\n1`1` , window sizes\n5` - number of sheets \n";
    for (int i = 1; i <= 5; ++i)
        book += "s" + std::to_string(i) + "`" + std::to_string(i) + "` -name and sheetno\n0--------valid tvk\n\n|\n";
    std::ofstream(dir / "five.tvk") << book;
    file_name = "five.tvk";
    load_workbook_file(*sheet, -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "no sheets required is 5 - available 3");
    EXPECT_EQ(sheet_names.at(2), "s3");
    EXPECT_EQ(text(0, 0), "");
    EXPECT_EQ(sheet->rows(), 12);  // a file of 5 × 5 never makes the table smaller
    EXPECT_EQ(sheet->cols(), 8);
}

TEST_F(WorkbookTest, SingleSheetOpenGoesIntoTheSelectedSlot) {
    three_sheets();
    file_name = (dir / "one.tvk").string();
    run_command(25);
    run_command(2);  // slot 1 in the grid
    std::string slot0 = sheet_texts.at(0);
    grid.at(7, 7).text = "mine";
    choose_file = [&](const std::string& title, const std::string& pattern, const std::string& preset) {
        EXPECT_EQ(title, "select ");
        EXPECT_EQ(pattern, "*.tvk*\tAll Files(*)");
        EXPECT_EQ(preset, "data/default.tvk");
        return std::optional<std::string>(file_name);
    };
    run_command(32);
    EXPECT_EQ(sheet_names.at(1), "alpha");
    EXPECT_EQ(text(3, 2), "=a1");
    EXPECT_EQ(text(7, 7), "");
    EXPECT_EQ(sheet_texts.at(0), slot0);
    // A cancelled chooser loads nothing and keeps the name.
    std::string name = file_name;
    grid.at(7, 7).text = "kept";
    choose_file = [](const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>();
    };
    run_command(23);
    EXPECT_EQ(file_name, name);
    EXPECT_EQ(text(7, 7), "kept");
}

TEST_F(WorkbookTest, CompressedWorkbooksAreUnpackedWhateverTheirNames) {
    three_sheets();
    for (std::string name : {"w.tvk", "sub dir/a b;$(touch HACKED)'\".tvk", "-f.tvk"}) {
        fs::create_directories(dir / "sub dir");
        file_name = name;
        run_command(25);
        ASSERT_TRUE(fs::exists(name)) << name;
        ASSERT_EQ(tkdos::testing::run({"gzip", "-f", "--", name}), 0);
        ASSERT_TRUE(fs::exists(name + ".gz"));
        file_name = name + ".gz";
        std::ofstream(name) << "an unpacked file of the same name";
        grid.at(0, 0).text = "changed";
        run_command(24);
        EXPECT_EQ(file_name, name);
        // Unpacked into memory: the compressed file stays, a file of the unpacked name is not written over.
        EXPECT_TRUE(fs::exists(name + ".gz"));
        EXPECT_EQ(slurp(name), "an unpacked file of the same name");
        fs::remove(name);
        EXPECT_EQ(text(3, 2), "=a1") << name;
        EXPECT_EQ(text(0, 0), "first") << name;
        EXPECT_TRUE(messages.empty()) << name;
    }
    EXPECT_FALSE(fs::exists("HACKED"));
    // ".gz" inside the name is not a compressed file.
    file_name = "w.tvk";
    run_command(25);
    fs::rename("w.tvk", "w.gz.tvk");
    file_name = "w.gz.tvk";
    run_command(24);
    EXPECT_EQ(file_name, "w.gz.tvk");
    EXPECT_EQ(text(3, 2), "=a1");
}

TEST_F(WorkbookTest, FailuresKeepTheSheetsAndSaySo) {
    three_sheets();
    // gunzip cannot unpack: the message names the command; nothing but the selection and locks changes.
    std::ofstream("bad.tvk.gz") << "not gzip";
    grid.at(1, 1).set_bitB(FB_LOCKED);
    std::string slot1 = sheet_texts.at(1);
    file_name = "bad.tvk.gz";
    run_command(24);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "failed to open : gunzip -f bad.tvk.gz");
    EXPECT_EQ(file_name, "bad.tvk");  // a later save never writes plain text over the compressed file
    EXPECT_EQ(slurp("bad.tvk.gz"), "not gzip");
    EXPECT_EQ(text(0, 0), "first");
    EXPECT_FALSE(grid.at(1, 1).bitB(FB_LOCKED));
    EXPECT_EQ(sheet_texts.at(1), slot1);
    // A missing file: reported on the trace only.
    messages.clear();
    file_name = "missing.tvk";
    run_command(24);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(trace_text().find("cannot open file for input missing.tvk"), std::string::npos);
    EXPECT_EQ(text(0, 0), "first");
    // A save that cannot be written: message, no file, and Quit does not end the program.
    file_name = (dir / "no such folder" / "x.tvk").string();
    run_command(50);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "cannot open file for output.\nNo such file or directory\n");
    EXPECT_FALSE(quit_called);
    // A save that fails at the rename leaves what was there.
    fs::create_directories("taken.tvk/inside");
    file_name = "taken.tvk";
    messages.clear();
    EXPECT_EQ(save_workbook(*sheet), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(fs::is_directory("taken.tvk/inside"));
    int leftovers = 0;
    for (auto& e : fs::directory_iterator(dir)) leftovers += e.path().filename().string().rfind("taken.tvk.", 0) == 0;
    EXPECT_EQ(leftovers, 0);
    // A good Quit saves and ends; what a killed save left beside the workbook goes with it.
    file_name = "quit.tvk";
    std::ofstream(platform::SaveTempPrefix("quit.tvk") + "k1LL3d") << "half";
    run_command(50);
    EXPECT_TRUE(quit_called);
    EXPECT_TRUE(fs::exists("quit.tvk"));
    EXPECT_FALSE(fs::exists(platform::SaveTempPrefix("quit.tvk") + "k1LL3d"));
}

TEST_F(WorkbookTest, NewReadsItsTemplateAndNeverConsumesOrWritesIt) {
    // Without a template New fails; Quit afterwards must not create one from plain sheet text.
    fs::create_directories("data");
    grid.at(0, 0).text = "mine";
    run_command(20);
    ASSERT_EQ(messages.size(), 1u);
    run_command(50);
    EXPECT_TRUE(quit_called);
    EXPECT_FALSE(fs::exists("data/default.tvk.gz"));
    // With a template: New loads it every time and leaves it as it was.
    three_sheets();
    file_name = "data/template.tvk";
    run_command(25);
    ASSERT_EQ(tkdos::testing::wait_exit(
                  tkdos::testing::spawn({"gzip", "-c", "data/template.tvk"}, {}, {}, "data/default.tvk.gz")),
              0);
    const std::string packed = slurp("data/default.tvk.gz");
    for (int round = 0; round < 2; ++round) {
        messages.clear();
        grid.at(0, 0).text = "scribble";
        run_command(20);
        EXPECT_TRUE(messages.empty()) << round;
        EXPECT_EQ(text(0, 0), "first") << round;
        EXPECT_EQ(file_name, "data/default.tvk");
        EXPECT_EQ(slurp("data/default.tvk.gz"), packed) << round;
        run_command(25);
        EXPECT_EQ(slurp("data/default.tvk.gz"), packed) << round;
    }
}

// A packed file that unpacks beyond any workbook is stopped early and never fills the memory; a file that is
// no workbook is said so. Both leave the sheets shown and the files as they were.
TEST_F(WorkbookTest, OversizedAndGarbageWorkbooksAreRefusedAndNothingIsLost) {
    three_sheets();
    // Many gzip members of a megabyte of zeros each: small packed, beyond the limit unpacked.
    { std::ofstream("zeros") << std::string(1 << 20, '\0'); }
    ASSERT_EQ(tkdos::testing::run({"gzip", "-f", "-9", "zeros"}), 0);
    const std::string member = slurp("zeros.gz");
    const long members = max_workbook_bytes / (1 << 20) + 2;
    {
        std::ofstream bomb("bomb.tvk.gz", std::ios::binary);
        for (long i = 0; i < members; ++i) bomb << member;
    }
    std::ofstream("junk.tvk") << "GIF89a\x01\x02 no sheets here\n\xff\xfe\n";
    std::ofstream("empty.tvk");
    {
        std::ofstream packed("junk2.tvk", std::ios::binary);
        packed << "\x89PNG\r\n";
    }
    ASSERT_EQ(tkdos::testing::run({"gzip", "-f", "junk2.tvk"}), 0);
    const std::string slot1 = sheet_texts.at(1);
    struct Case {
        const char* file;
        const char* message;
        const char* file_after;
    } cases[] = {
        {"bomb.tvk.gz", "failed to open : gunzip -f bomb.tvk.gz (unpacked, the file is too large for a workbook)",
         "bomb.tvk"},
        {"junk.tvk", "cannot read file junk.tvk : it is not a tavrek workbook", "junk.tvk"},
        {"empty.tvk", "cannot read file empty.tvk : it is not a tavrek workbook", "empty.tvk"},
        {"junk2.tvk.gz", "cannot read file junk2.tvk : it is not a tavrek workbook", "junk2.tvk"},
    };
    for (const Case& c : cases) {
        messages.clear();
        file_name = c.file;
        run_command(24);
        ASSERT_EQ(messages.size(), 1u) << c.file;
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(file_name, c.file_after);
        EXPECT_EQ(text(0, 0), "first") << c.file;
        EXPECT_EQ(text(3, 2), "=a1") << c.file;
        EXPECT_EQ(sheet_texts.at(1), slot1) << c.file;
        EXPECT_EQ(sheet_names.at(0), "alpha") << c.file;
    }
    EXPECT_EQ(fs::file_size("bomb.tvk.gz"), member.size() * size_t(members));
    EXPECT_FALSE(fs::exists("bomb.tvk"));
    // The limit holds for a plain file too.
    fs::resize_file("empty.tvk", std::uintmax_t(max_workbook_bytes) + 1);
    messages.clear();
    file_name = "empty.tvk";
    run_command(24);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "cannot open file for input empty.tvk : the file is too large for a workbook");
    EXPECT_EQ(text(0, 0), "first");
}

TEST_F(WorkbookTest, SaveUncompressedReportsAndTheNameComesFromFolders) {
    grid.at(0, 0).text = "v";
    fs::create_directories("a/b");
    file_name = "a/b/c.tvk";
    run_command(27);
    std::string t = trace_text();
    EXPECT_NE(t.find("data file has been saved as : a/b/c.tvk"), std::string::npos);
    EXPECT_NE(t.find("size is: " + std::to_string(fs::file_size("a/b/c.tvk")) + " Bytes.\n"), std::string::npos);
    run_command(24);
    EXPECT_EQ(text(0, 0), "v");
    // Save as: the entered name becomes the current one.
    ask_text = [](const std::string& prompt, const std::string& preset) {
        EXPECT_EQ(prompt, "enter data file name");
        EXPECT_EQ(preset, "a/b/c.tvk");
        return std::optional<std::string>("d.tvk");
    };
    run_command(28);
    EXPECT_EQ(file_name, "d.tvk");
    EXPECT_TRUE(fs::exists("d.tvk"));
}

TEST_F(WorkbookTest, CsvCopyOfTheSheet) {
    file_name = "book.tvk";
    grid.at(0, 0).text = "5";
    run_command(40);
    std::string csv = slurp("export.csv");
    std::istringstream in(csv);
    std::string l1, l2, l3, l4, l5;
    std::getline(in, l1), std::getline(in, l2), std::getline(in, l3), std::getline(in, l4), std::getline(in, l5);
    EXPECT_EQ(l1.rfind("book.tvk tavrek ", 0), 0u);
    EXPECT_EQ(l2, "");
    EXPECT_EQ(l3, std::string(display_text(0, 0)) + ",,");
    EXPECT_EQ(l4, ",,");
    EXPECT_EQ(l5, "end of data;");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "saved print data to export.csv \n");
    grid.at(2, 3).text = "far";
    run_command(40);
    std::string wide = slurp("export.csv");
    EXPECT_NE(wide.find("\n,,,far,\n"), std::string::npos);
}

}  // namespace
