/*
 * Drives the properties dialog through its own keys and controls and checks the result on disk, in
 * the log, on the status line and in what the parent was told. The fixture registers a small
 * parent program whose message handler records each reported path, and every test opens the dialog
 * as that parent's child. A test then edits the controls, sends Enter or Esc, and reads the
 * outcome. The dialog's data dies with it, so its fields can be read only while it is open,
 * whereas the recorded paths outlive it until the next SetUp.
 */
#include "shell/controls/FileProps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/InpLine.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace dos = platform::dos;

// What the parent heard: the paths of "FilePropsChanged".
std::vector<std::string>& Told() {
    // A function-local static, because the parent's message handler captures nothing and needs a
    // place it can reach by name.
    static std::vector<std::string> told;
    return told;
}

// The file manager's part: a parent program that opens the dialog and hears of changes.
class FileProps : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        LoadKernelPictures();
        FilePropsUnitInit();
        RegBuiltIn("Parent", "", "", [](PProg me) {
            testing::PlainInit(me);
            me->OnMessage = [](PProg, PProg, std::string_view Msg, void* Data) -> void* {
                // The dialog frees its string as soon as SendMsg returns, so the text is stored
                // here as a std::string and not as the pointer.
                if (Msg == "FilePropsChanged") Told().push_back(PStr(static_cast<PString>(Data)));
                return nullptr;
            };
        });
        // The list is static and outlives a test; without this, paths from an earlier test would
        // be counted in the next.
        Told().clear();
        // The input line's setting is added to kemra.ini here, not by the first dialog, whose memory
        // check it would upset.
        SetFileSection("kemra.ini", "Controls");
        GetInt("CursorBlinkPeriod", 5);
        drive.write("DOCS/readme.txt", "hello");
        drive.mkdir("DOCS/Work");
    }
    void TearDown() override {
        // Closing runs the dialog's OnClose, which releases its pictures and may still message the
        // parent, so it comes before the pictures and the base fixture go.
        CloseAllPrograms();
        FreeKernelPictures();
        testing::Controls::TearDown();
    }
    static PProg Open(const std::string& Path) {
        PProg parent = RunBuiltInInt("Parent", "", nullptr);
        ShowFileProps(parent, Path);
        return parent->Child;
    }
    static PProg Dialog() { return FindProg(kFilePropsName); }
    // Looked up anew on each call. It needs an open dialog, and a reference kept from it is dead
    // once Enter or Esc has closed the dialog.
    static TFPropData& D() { return *static_cast<TFPropData*>(Dialog()->Data); }
    static std::string Text(PCtl Lbl) { return Label_GetText(Lbl); }
    static void Key(char K) { DispatchKey(K, 0, 0); }
    // Toggles a box as the user does: focus, Space.
    static void Toggle(PCtl Box) {
        SetFocusCtl(Dialog(), Box);
        Key(' ');
    }
    // Relative paths of everything on the drive, in a sorted set, so two snapshots compare equal
    // whatever order the directory is walked in. Contents are not compared.
    std::set<std::string> Entries() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(drive.root()))
            out.insert(std::filesystem::relative(e.path(), drive.root()).string());
        return out;
    }
    // The mask drops the file type bits and keeps the permissions.
    mode_t Mode(const std::string& rel) const {
        struct stat st {};
        stat(drive.host(rel).c_str(), &st);
        return st.st_mode & 07777;
    }
};

TEST_F(FileProps, AFileIsRenamedInPlaceAndItsReadOnlyBitSetAndCleared) {
    struct tm t {};
    // tm_year counts from 1900 and tm_mon from 0, so 105 and 2 are March 2005; -1 lets mktime work
    // out daylight saving. The odd second is deliberate input for the rounding: 9 is shown as 08.
    t.tm_year = 105, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9, t.tm_isdst = -1;
    const utimbuf times{mktime(&t), mktime(&t)};
    ASSERT_EQ(utime(drive.host("DOCS/readme.txt").c_str(), &times), 0);
    ASSERT_TRUE(Open("C:\\DOCS\\readme.txt"));
    TFPropData& d = D();
    EXPECT_EQ(PStr(Dialog()->WinTitle), "readme.txt - властивостi"_cp866.str());
    EXPECT_EQ(Text(d.TypeValue), "Текст (TXT)"_cp866.str());
    EXPECT_EQ(Text(d.PlaceValue), "C:\\DOCS");
    EXPECT_EQ(Text(d.DateValue), "07.03.2005, 14:05:08");  // DOS keeps even seconds
    EXPECT_EQ(Text(d.SizeValue), "5 байт"_cp866.str());
    EXPECT_EQ(Check_GetChecked(d.ChkReadOnly), 0);
    EXPECT_EQ(Dialog()->FocusCtl, d.NameInput);
    // The copy button puts the location into the clipboard file.
    KindOf<TButtonData>(d.CopyBtn).OnClick(Dialog(), d.CopyBtn);
    EXPECT_EQ(drive.read("clipbrd.txt"), "C:\\DOCS\r\n");

    InpLine_SetText(d.NameInput, "notes.txt");
    Toggle(d.ChkReadOnly);
    // Focus is on the check box, yet Enter reaches the default button, OkBtn. OnApply renames
    // first and then sets the attributes on the new path.
    Key(13);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(drive.read("DOCS/notes.txt"), "hello");
    EXPECT_FALSE(std::filesystem::exists(drive.host("DOCS/readme.txt")));
    EXPECT_EQ(Mode("DOCS/notes.txt") & 0222, 0u);
    // One message for two changes: CloseAndTell clears Changed before closing, so OnClose does not
    // send a second.
    EXPECT_EQ(Told(), std::vector<std::string>{"C:\\DOCS\\notes.txt"});
    EXPECT_TRUE(Logged("Memory freed correctly"));
    EXPECT_FALSE(Logged("Used memory ="));

    // Opened again it shows the bit; clearing it only keeps the name and tells the same path.
    CloseAllPrograms();
    ASSERT_TRUE(Open("C:\\DOCS\\notes.txt"));
    EXPECT_EQ(Check_GetChecked(D().ChkReadOnly), 1);
    Toggle(D().ChkReadOnly);
    Key(13);
    EXPECT_NE(Mode("DOCS/notes.txt") & S_IWUSR, 0u);
    EXPECT_EQ(Told(), (std::vector<std::string>{"C:\\DOCS\\notes.txt", "C:\\DOCS\\notes.txt"}));
}

TEST_F(FileProps, ANameThatWouldLeaveTheFolderIsRefusedAndNothingMoves) {
    // The folder exists so that "sub\x.txt" would name a real destination: the refusal has to come
    // from the name check, not from a missing path.
    drive.mkdir("DOCS/sub");
    const std::set<std::string> before = Entries();
    const struct {
        const char* name;
        std::string says;
    } cases[] = {
        {"..\\x.txt", "Iм'я не може мiстити \\"_cp866.str()}, {"sub\\x.txt", "Iм'я не може мiстити \\"_cp866.str()},
        {"sub/x.txt", "Iм'я не може мiстити /"_cp866.str()},  {"C:x.txt", "Iм'я не може мiстити :"_cp866.str()},
        {"*.txt", "Iм'я не може мiстити *"_cp866.str()},      {"read?e.txt", "Iм'я не може мiстити ?"_cp866.str()},
        {"..", "Недопустиме iм'я: .."_cp866.str()},           {"   ", "Iм'я не може бути порожнiм"_cp866.str()},
    };
    // The first offending character is the one reported. "..\x.txt" is not equal to "..", so it
    // passes the dot check and is stopped at its backslash.
    for (const auto& c : cases) {
        ASSERT_TRUE(Open("C:\\DOCS\\readme.txt")) << c.name;
        InpLine_SetText(D().NameInput, c.name);
        Key(13);
        ASSERT_NE(Dialog(), nullptr) << c.name;
        EXPECT_EQ(D().StatusText, c.says) << c.name;
        EXPECT_EQ(Entries(), before) << c.name;
        Key(27);  // closed unchanged: the parent hears nothing
        EXPECT_EQ(Dialog(), nullptr) << c.name;
        CloseAllPrograms();
    }
    EXPECT_TRUE(Told().empty());
}

TEST_F(FileProps, EveryFailureIsSaidAndTheDialogStaysOpen) {
    // A name in use.
    drive.write("DOCS/taken.txt", "other");
    ASSERT_TRUE(Open("C:\\DOCS\\readme.txt"));
    // Differs from the existing taken.txt only in case, which DOS names ignore. The rename fails
    // with "access denied", and OnApply turns that into "already exists" because the target is
    // there.
    InpLine_SetText(D().NameInput, "TAKEN.TXT");
    Key(13);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(D().StatusText, "Не перейменовано: таке iм'я вже є"_cp866.str());
    EXPECT_EQ(drive.read("DOCS/readme.txt"), "hello");
    EXPECT_EQ(drive.read("DOCS/taken.txt"), "other");
    EXPECT_TRUE(Logged("Cannot rename C:\\DOCS\\readme.txt to C:\\DOCS\\TAKEN.TXT"));
    CloseAllPrograms();

    // Renamed, but a dot name cannot stop being hidden: the rename stands, the title follows it, and
    // the parent hears of it when the dialog closes.
    drive.write("DOCS/.profile", "");
    ASSERT_TRUE(Open("C:\\DOCS\\.profile"));
    EXPECT_EQ(Check_GetChecked(D().ChkHidden), 1);
    InpLine_SetText(D().NameInput, ".config");
    Toggle(D().ChkHidden);
    Key(13);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(D().StatusText, "Атрибути не змiнено: доступ заборонено"_cp866.str());
    EXPECT_TRUE(std::filesystem::exists(drive.host("DOCS/.config")));
    EXPECT_EQ(PStr(Dialog()->WinTitle), ".config - властивостi"_cp866.str());
    // The failed attribute step returns before CloseAndTell, leaving Changed set; Esc below then
    // delivers the new path.
    EXPECT_TRUE(Told().empty());
    Key(27);
    EXPECT_EQ(Told(), std::vector<std::string>{"C:\\DOCS\\.config"});
    CloseAllPrograms();

    // An entry that cannot be read: said at once, nothing can be applied, Enter closes.
    const struct {
        const char* path;
        std::string says;
    } unreadable[] = {
        {"C:\\DOCS\\none.txt", "Не вiдкривається: файл не знайдено"_cp866.str()},
        {"C:\\DOCS\\*.txt", "Не вiдкривається: файл не знайдено"_cp866.str()},
        {"C:\\DOCS\\..", "Не вiдкривається: шлях не знайдено"_cp866.str()},
        {"Q:\\x.txt", "Не вiдкривається: шлях не знайдено"_cp866.str()},
    };
    // "*.txt" would match readme.txt, but ReadEntry turns wildcards away before searching.
    // "C:\DOCS\.." comes down to the drive's root, whose three-character path has no directory
    // record.
    for (const auto& u : unreadable) {
        ASSERT_TRUE(Open(u.path)) << u.path;
        EXPECT_EQ(D().StatusText, u.says) << u.path;
        EXPECT_EQ(D().OkBtn->Enabled, 0) << u.path;
        EXPECT_EQ(D().NameInput->Enabled, 0) << u.path;
        // For an unreadable entry the default control is CloseBtn, so Enter closes instead of
        // applying.
        Key(13);
        EXPECT_EQ(Dialog(), nullptr) << u.path;
        CloseAllPrograms();
    }
    // The one path is still that of .config; the unreadable entries added none.
    EXPECT_EQ(Told().size(), 1u);
    EXPECT_EQ(drive.read("DOCS/readme.txt"), "hello");
}

TEST_F(FileProps, AFolderKeepsItsAttributesAndShowsNoDateOrSize) {
    // Without write permission the folder carries the read-only attribute, so the checks below can
    // tell an untouched attribute from a lost one.
    ASSERT_EQ(chmod(drive.host("DOCS/Work").c_str(), 0555), 0);
    ASSERT_TRUE(Open("C:\\DOCS\\Work"));
    TFPropData& d = D();
    EXPECT_EQ(Text(d.TypeValue), "Папка"_cp866.str());
    EXPECT_EQ(Text(d.DateValue), "-");
    EXPECT_EQ(Text(d.SizeValue), "-");
    EXPECT_EQ(KindOf<TLabelData>(d.DateCaption).Style, lsDisabled);
    for (PCtl box : {d.ChkReadOnly, d.ChkHidden, d.ChkArchive, d.ChkSystem}) {
        EXPECT_EQ(box->Enabled, 0);
        // Unchecked even though the folder is read-only: OnInit ticks a box only for a file.
        // Applying these boxes would clear the bit, which is why OnApply skips folders.
        EXPECT_EQ(Check_GetChecked(box), 0);
    }
    InpLine_SetText(d.NameInput, "Done");
    Key(13);
    EXPECT_EQ(Told(), std::vector<std::string>{"C:\\DOCS\\Done"});
    EXPECT_TRUE(std::filesystem::is_directory(drive.host("DOCS/Done")));
    EXPECT_EQ(Mode("DOCS/Done"), 0555u);
    EXPECT_EQ(*dos::GetAttr("C:\\DOCS\\Done"), dos::faDirectory | dos::faReadOnly);
    CloseAllPrograms();

    // In a drive's root the location keeps its backslash; sizes come in groups of three digits.
    drive.write("top.bin", std::string(1234567, 'x'));
    ASSERT_TRUE(Open("C:\\top.bin"));
    // The trailing backslash is cut only from locations longer than three characters: "C:\DOCS\"
    // becomes "C:\DOCS", while "C:\" stays whole.
    EXPECT_EQ(Text(D().PlaceValue), "C:\\");
    EXPECT_EQ(Text(D().SizeValue), "1 234 567 байт"_cp866.str());
    EXPECT_EQ(Text(D().TypeValue), "Невiдомий тип (BIN)"_cp866.str());
}

}  // namespace
}  // namespace kemra
