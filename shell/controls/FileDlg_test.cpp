#include "shell/controls/FileDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/FileDlgPaths.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/ListBox.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace dos = platform::dos;
namespace bios = platform::bios;

// What the parent heard: "OpenFile C:\..." or "SaveFile C:\...".
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// The notepad's part: a parent that opens the dialog, and on "SaveFile" writes its text to the path
// it was given, as an editor does.
class FileDlg : public testing::Controls {
protected:
    std::filesystem::path second;  // drive D:

    void SetUp() override {
        testing::Controls::SetUp();
        LoadKernelPictures();
        FileDlgUnitInit();
        RegBuiltIn("Parent", "", "", [](PProg me) {
            testing::PlainInit(me);
            me->OnMessage = [](PProg, PProg, std::string_view Msg, void* Data) -> void* {
                const std::string path = PStr(static_cast<PString>(Data));
                Heard().push_back(std::string(Msg) + " " + path);
                if (Msg == "SaveFile") {
                    EXPECT_TRUE(dos::WriteFileAtomic(path, "new text"));
                }
                return nullptr;
            };
        });
        Heard().clear();
        // Settings the first controls add to kemra.ini are added here, not in a dialog's memory count.
        SetFileSection("kemra.ini", "Controls");
        GetInt("CursorBlinkPeriod", 5);
        drive.write("DOCS/readme.txt", "hello");
        drive.write("DOCS/Notes.TXT", "old notes");
        drive.write("DOCS/picture.bmp", "BM");
        drive.write("DOCS/LICENSE", "free");
        drive.mkdir("DOCS/Work");
        drive.mkdir("DOCS/.git");
        drive.mkdir("DOCS/Old");
        std::string tmpl = (std::filesystem::temp_directory_path() / "kemra-drive-XXXXXX").string();
        second = mkdtemp(tmpl.data());
        std::filesystem::create_directories(second / "Music");
        std::ofstream(second / "Music" / "song.wav") << "RIFF";
        dos::MapDrive('D', second.string());
    }
    void TearDown() override {
        CloseAllPrograms();
        FreeKernelPictures();
        testing::Controls::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(second, ec);
    }
    // The dialog as the parent's child, in the folder C:\DOCS.
    static PProg Open(char Mode, std::string_view Mask, std::string_view Folder = "C:\\DOCS") {
        dos::ChDir(Folder);
        PProg parent = RunBuiltInInt("Parent", "", nullptr);
        RunFileDlg(parent, Mode, Mask);
        return parent->Child;
    }
    static PProg Dialog() { return FindProg(kFileDlgName); }
    static PProg Question() { return FindProg("FileDlg dialog"); }
    static TFileDlgData& D() { return *static_cast<TFileDlgData*>(Dialog()->Data); }
    static void Key(char K, char Ext = 0) { DispatchKey(K, Ext, 0); }
    // A hint the dialog shows returns at once: a key waits.
    static void KeyThroughHint(char K) {
        bios::PushKey(0x39, ' ');
        Key(K);
        bios::ClearKeys();
    }
    // Each row of a list: its texts apart by blanks.
    static std::vector<std::string> Rows(PCtl List) {
        std::vector<std::string> out;
        for (int i = 1; i <= ListBox_GetCount(List); ++i) {
            const TListItem* it = ListBox_GetItem(List, i);
            std::string row(ListBox_CellText(it, 1));
            for (int c = 2; c <= 4 && !ListBox_CellText(it, c).empty(); ++c)
                row += " " + std::string(ListBox_CellText(it, c));
            out.push_back(row);
        }
        return out;
    }
    static std::vector<std::string> FolderRows() { return Rows(D().FolderList); }
    static std::vector<std::string> FileNames() {
        std::vector<std::string> out;
        for (int i = 1; i <= ListBox_GetCount(D().FileList); ++i)
            out.emplace_back(ListBox_CellText(ListBox_GetItem(D().FileList, i), 1));
        return out;
    }
    // Enters the folder list's row Text as the user does: the list focused, the row selected, Enter.
    static void EnterFolder(std::string_view Text) {
        SetFocusCtl(Dialog(), D().FolderList);
        const int n = ListBox_FindItem(D().FolderList, Text);
        ASSERT_GT(n, 0) << Text;
        ListBox_Select(D().FolderList, n);
        Key(13);
    }
    static void TypeName(std::string_view Name) {
        SetFocusCtl(Dialog(), D().NameInput);
        InpLine_SetText(D().NameInput, Name);
        Key(13);
    }
};

TEST_F(FileDlg, ListsTheFolderAndItsMaskedFilesWithTheirColumns) {
    struct tm t {};
    t.tm_year = 105, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 14, t.tm_isdst = -1;
    const utimbuf times{mktime(&t), mktime(&t)};
    ASSERT_EQ(utime(drive.host("DOCS/readme.txt").c_str(), &times), 0);
    ASSERT_EQ(utime(drive.host("DOCS/Notes.TXT").c_str(), &times), 0);
    ASSERT_TRUE(Open('o', "*.txt"));
    EXPECT_EQ(PStr(Dialog()->WinTitle), "Вiдкрити файл"_cp866.str());
    EXPECT_EQ(Label_GetText(D().FolderLabel), "C:\\DOCS");
    // "..", then the folders in byte order, none beginning with a dot; only the .txt files.
    EXPECT_EQ(FolderRows(), (std::vector<std::string>{"..", "Old", "Work"}));
    EXPECT_EQ(Rows(D().FileList), (std::vector<std::string>{"Notes Txt 9 7/3/2005", "Readme Txt 5 7/3/2005"}));
    EXPECT_EQ(Dialog()->FocusCtl, D().FileList);
    EXPECT_EQ(D().NameInput, nullptr);
    // The hint of the row under the pointer, none outside the rows.
    TListData& list = KindOf<TListData>(D().FileList);
    list.OnItemHint(Dialog(), D().FileList, ListBox_GetItem(D().FileList, 2));
    EXPECT_EQ(PStr(D().FileList->Hint), " Файл: Readme.Txt\rРозмiр: 5 байт\r Дата: 7/3/2005"_cp866.str());
    list.OnItemHint(Dialog(), D().FileList, nullptr);
    EXPECT_EQ(PStr(D().FileList->Hint), "");
    CloseAllPrograms();
    EXPECT_TRUE(Logged("Memory freed correctly"));
    EXPECT_FALSE(Logged("Used memory ="));

    // A parameter shorter than three characters lists every file; a file without extension is
    // handed back by its bare name.
    RunChild(RunBuiltInInt("Parent", "", nullptr), kFileDlgName, "o");
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(D().Mask, "*.*");
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"License", "Notes", "Picture", "Readme"}));
    SetFocusCtl(Dialog(), D().FileList);
    ListBox_Select(D().FileList, 1);
    Key(13);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OpenFile C:\\DOCS\\License"});
    EXPECT_EQ(*dos::ReadFile("C:\\DOCS\\License"), "free");
}

// The size column in fixed pitch: sizes of one to five digits keep each digit where the same digit
// of a longer size is, so their last digits end in one pixel column, and no two digits touch.
TEST_F(FileDlg, TheSizeColumnLinesUpItsDigits) {
    const std::vector<std::string> sizes = {"5", "45", "345", "12345"};
    for (std::size_t i = 0; i < sizes.size(); ++i)
        drive.write("SIZES/F" + std::to_string(i) + ".txt", std::string(std::stoul(sizes[i]), 'x'));
    ASSERT_TRUE(Open('o', "*.txt", "C:\\SIZES"));
    PCtl list = D().FileList;
    ASSERT_EQ(ListBox_GetCount(list), int(sizes.size()));
    const TListData& d = KindOf<TListData>(list);
    const TRect r = list->Rect;
    const int start = r.X1 + d.Cols[0].Width + 21 + d.Cols[1].Width + 17, end = start + d.Cols[2].Width + 17;
    ASSERT_LT(end, r.X2);
    std::vector<std::pair<int, int>> longer;
    for (int i = int(sizes.size()); i >= 1; --i) {
        EXPECT_EQ(ListBox_CellText(ListBox_GetItem(list, i), 3), sizes[std::size_t(i) - 1]);
        const int y = r.Y1 + 4 + (i - d.TopIndex) * kListRowHeight;
        // The row's own background (the first row is selected): what lies left of its picture.
        const auto runs = InkRuns(start, y, end - 1, y + kListRowHeight - 1, Px(r.X1 + 3, y + 8));
        ASSERT_EQ(runs.size(), sizes[std::size_t(i) - 1].size()) << sizes[std::size_t(i) - 1];
        if (!longer.empty()) EXPECT_TRUE(std::equal(runs.begin(), runs.end(), longer.begin())) << i;
        longer = runs;
    }
}

TEST_F(FileDlg, FoldersAndDrivesChangeWhatIsShownAndOpenGivesTheChosenPath) {
    ASSERT_TRUE(Open('o', "*.*"));
    EnterFolder("Work");
    EXPECT_EQ(D().Folder, "C:\\DOCS\\Work");
    EXPECT_EQ(FolderRows(), std::vector<std::string>{".."});
    EXPECT_TRUE(FileNames().empty());
    // Nothing to open: a hint, and the dialog stays.
    SetFocusCtl(Dialog(), D().FileList);
    KeyThroughHint(13);
    ASSERT_NE(Dialog(), nullptr);
    EnterFolder("..");
    EnterFolder("..");
    // A drive's root: no "..".
    EXPECT_EQ(D().Folder, "C:");
    EXPECT_EQ(Label_GetText(D().FolderLabel), "C:");
    EXPECT_NE(FolderRows().front(), "..");
    EXPECT_GT(ListBox_FindItem(D().FolderList, "Docs"), 0);

    // The drive menu: C: and D:, fixed drives; choosing D: shows its root and the drop-down says so.
    std::vector<std::string> drives;
    for (PMenuItem it = D().DriveMenu->Items; it; it = it->Next) drives.push_back(PStr(it->Caption));
    EXPECT_EQ(drives, (std::vector<std::string>{"C: ", "D: "}));
    PMenuItem d = D().DriveMenu->Items->Next;
    d->OnClick(Dialog(), d);
    EXPECT_EQ(D().Folder, "D:");
    EXPECT_EQ(Button_GetCaption(DropDown_GetButton(D().DriveDrop)), "D:");
    EnterFolder("Music");
    SetFocusCtl(Dialog(), D().FileList);
    Key(13);
    EXPECT_EQ(Heard(), std::vector<std::string>{"OpenFile D:\\Music\\Song.Wav"});
    EXPECT_EQ(*dos::ReadFile("D:\\Music\\Song.Wav"), "RIFF");
}

TEST_F(FileDlg, SavingANewNameWritesItAndAnExistingFileIsAskedAbout) {
    ASSERT_TRUE(Open('s', "*.txt"));
    EXPECT_EQ(PStr(Dialog()->WinTitle), "Зберегти файл"_cp866.str());
    EXPECT_EQ(InpLine_GetText(D().NameInput), ".txt");
    EXPECT_EQ(Dialog()->FocusCtl, D().NameInput);
    // Choosing a file puts its name in the line.
    SetFocusCtl(Dialog(), D().FileList);
    Key(0, 0x50);
    EXPECT_EQ(InpLine_GetText(D().NameInput), "Readme.Txt");

    // An empty name: a hint, nothing sent.
    InpLine_SetText(D().NameInput, "  ");
    SetFocusCtl(Dialog(), D().NameInput);
    KeyThroughHint(13);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Heard().empty());

    // An existing file: asked; "No" keeps the dialog and the file.
    TypeName("notes.txt");
    ASSERT_NE(Question(), nullptr);
    EXPECT_EQ(Question()->Parent, Dialog());
    Key(13);  // the question's default is to keep the file
    EXPECT_EQ(Question(), nullptr);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(drive.read("DOCS/Notes.TXT"), "old notes");
    // Asked again; "Yes" replaces it.
    Key(13);
    ASSERT_NE(Question(), nullptr);
    Key(9);
    Key(' ');
    EXPECT_EQ(Question(), nullptr);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"SaveFile C:\\DOCS\\notes.txt"});
    EXPECT_EQ(drive.read("DOCS/Notes.TXT"), "new text");
    EXPECT_TRUE(Logged("Memory freed correctly"));
    EXPECT_FALSE(Logged("Used memory ="));

    // A new name is saved at once, without a question.
    Heard().clear();
    ASSERT_TRUE(Open('s', "*.*"));
    EXPECT_EQ(InpLine_GetText(D().NameInput), "");
    TypeName("letter.txt");
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Heard(), std::vector<std::string>{"SaveFile C:\\DOCS\\letter.txt"});
    EXPECT_EQ(drive.read("DOCS/letter.txt"), "new text");
}

TEST_F(FileDlg, ATypedNameIsResolvedAndNeverWritesOutsideTheFolderShown) {
    ASSERT_TRUE(Open('s', "*.txt"));
    // "..\" leads to the folder above: the dialog goes there and waits; a second Save writes there.
    TypeName("..\\up.txt");
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(D().Folder, "C:");
    EXPECT_EQ(InpLine_GetText(D().NameInput), "up.txt");
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(std::filesystem::exists(drive.host("up.txt")));
    Key(13);
    EXPECT_EQ(Heard(), std::vector<std::string>{"SaveFile C:\\up.txt"});
    EXPECT_EQ(drive.read("up.txt"), "new text");

    Heard().clear();
    ASSERT_TRUE(Open('s', "*.txt"));
    // Wildcards set the mask; a folder or a drive typed is gone to.
    TypeName("*.bmp");
    EXPECT_EQ(D().Mask, "*.bmp");
    EXPECT_EQ(FileNames(), std::vector<std::string>{"Picture"});
    TypeName("work");
    EXPECT_EQ(D().Folder, "C:\\DOCS\\work");
    EXPECT_EQ(InpLine_GetText(D().NameInput), "");
    TypeName("d:");
    EXPECT_EQ(D().Folder, "D:");
    EXPECT_EQ(Button_GetCaption(DropDown_GetButton(D().DriveDrop)), "D:");
    TypeName("C:\\DOCS");
    EXPECT_EQ(D().Folder, "C:\\DOCS");
    // What cannot be resolved is refused with a hint and changes nothing.
    for (const char* bad : {"q:\\x.txt", "nosuch\\x.txt", "..\\..\\..\\x.txt", "a|b.txt", "new\\", "*\\*.txt"}) {
        SetFocusCtl(Dialog(), D().NameInput);
        InpLine_SetText(D().NameInput, bad);
        KeyThroughHint(13);
        ASSERT_NE(Dialog(), nullptr) << bad;
        EXPECT_EQ(D().Folder, "C:\\DOCS") << bad;
        EXPECT_EQ(Dialog()->FocusCtl, D().NameInput) << bad;  // the user types again at once
    }
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(std::filesystem::exists(drive.host("x.txt")));
    EXPECT_FALSE(std::filesystem::exists(drive.host("DOCS/new")));
}

TEST_F(FileDlg, StartsInTheNavigationPanelsFolderAndAnOtherModeAcceptsNothing) {
    // A running "Navi" answers "GetDir" with its folder; one that is not there is passed over.
    static PString answer;
    answer = nullptr;  // again at each run of the test (the last run freed it)
    RegBuiltIn("Navi", "", "", [](PProg me) {
        testing::PlainInit(me);
        me->OnMessage = [](PProg, PProg, std::string_view Msg, void*) -> void* {
            return Msg == "GetDir" ? answer : nullptr;
        };
    });
    RunBuiltInInt("Navi", "", nullptr);
    ReassignPStr("C:\\DOCS\\Work\\", answer);
    ASSERT_TRUE(Open('o', "*.*", "C:\\"));
    EXPECT_EQ(D().Folder, "C:\\DOCS\\Work");
    CloseProg(Dialog());
    ReassignPStr("C:\\NONE", answer);
    ASSERT_TRUE(Open('o', "*.*", "C:\\DOCS"));
    EXPECT_EQ(D().Folder, "C:\\DOCS");
    CloseAllPrograms();
    FreePStr(answer, "test");

    // A mode letter other than o and s: the dialog shows, its acceptance does nothing.
    RunChild(RunBuiltInInt("Parent", "", nullptr), kFileDlgName, "x *.txt");
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(PStr(Dialog()->WinTitle), "Вiдкрити файл"_cp866.str());
    SetFocusCtl(Dialog(), D().FileList);
    Key(13);
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Heard().empty());
    CloseAllPrograms();

    // A path longer than the message's 255 characters is refused, not cut to another file's name.
    std::string deep = "DOCS";
    while (deep.size() < 250) deep += "/" + std::string(40, 'd');
    drive.mkdir(deep);
    std::string dosDeep = "C:\\" + deep;
    for (char& c : dosDeep)
        if (c == '/') c = '\\';
    ASSERT_TRUE(Open('s', "*.txt", dosDeep));
    SetFocusCtl(Dialog(), D().NameInput);
    InpLine_SetText(D().NameInput, "long.txt");
    KeyThroughHint(13);
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Heard().empty());
}

TEST(FileDlgPaths, TypedNamesResolveAgainstTheFolderShown) {
    platform::testing::ScratchDrive drive;
    drive.mkdir("DOCS/Work");
    drive.write("DOCS/a.txt", "");
    const struct {
        const char* typed;
        TypedKind kind;
        const char* folder;
        const char* name;
    } cases[] = {
        {"", TypedKind::Empty, "", ""},
        {" a.txt ", TypedKind::File, "C:\\DOCS", "a.txt"},
        {"b.txt", TypedKind::File, "C:\\DOCS", "b.txt"},
        {"Work/c.txt", TypedKind::File, "C:\\DOCS\\Work", "c.txt"},
        {"..\\DOCS\\.\\d.txt", TypedKind::File, "C:\\DOCS", "d.txt"},
        {"\\e.txt", TypedKind::File, "C:", "e.txt"},
        {"c:f.txt", TypedKind::File, "C:", "f.txt"},
        {"..", TypedKind::Folder, "C:", ""},
        {"WORK", TypedKind::Folder, "C:\\DOCS\\WORK", ""},
        {"C:", TypedKind::Folder, "C:", ""},
        {"*.wav", TypedKind::Mask, "C:\\DOCS", "*.wav"},
        {"work\\a?.*", TypedKind::Mask, "C:\\DOCS\\work", "a?.*"},
        {"x:\\g.txt", TypedKind::BadDrive, "", ""},
        {"1:", TypedKind::BadDrive, "", ""},
        {"..\\..\\h.txt", TypedKind::BadPath, "", ""},
        {"none\\i.txt", TypedKind::BadPath, "", ""},
        {"none\\*.txt", TypedKind::BadPath, "", ""},
        {"a.txt\\", TypedKind::BadPath, "", ""},
        {"a<b.txt", TypedKind::BadName, "", ""},
        {"ab:c", TypedKind::BadName, "", ""},
    };
    for (const auto& c : cases) {
        const TTypedName r = ResolveTypedName("C:\\DOCS", c.typed);
        EXPECT_EQ(int(r.Kind), int(c.kind)) << c.typed;
        EXPECT_EQ(r.Folder, c.folder) << c.typed;
        EXPECT_EQ(r.Name, c.name) << c.typed;
    }
    EXPECT_EQ(ParentFolder("C:\\DOCS\\Work"), "C:\\DOCS");
    EXPECT_EQ(ParentFolder("C:\\DOCS"), "C:");
    EXPECT_EQ(ParentFolder("C:"), "C:");
    EXPECT_TRUE(FolderExists("C:"));
    EXPECT_FALSE(FolderExists("C:\\DOCS\\a.txt"));
}

}  // namespace
}  // namespace kemra
