// The address book as a user meets it: opened from the main menu, contacts added, typed into,
// renamed and deleted, checked on the host's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::Find;
using kemra::testing::ReadBmp8;
using kemra::testing::ShellRun;

namespace {

// The window at (100, 60), 420 x 300 (winpos.dat); its client starts at (104, 80).
const std::string kPlace = "Friends\r\n100 60\r\n420 300\r\n\r\n";
std::string Click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\ntick 6\n"; }
const std::string kAddGirl = Click(130, 95) + Click(150, 136), kAddBoy = Click(130, 95) + Click(150, 154),
                  kDelete = Click(215, 95) + Click(240, 136);
// The list's rows and the input lines by their key's place (Name 0, Nick 1, Phone 2).
std::string Row(int n) { return Click(180, 144 + 18 * (n - 1)); }
std::string Field(int n) { return Click(450, 141 + 25 * n); }
std::string Type(const std::string& utf8) { return "type " + utf8 + "\ntick 6\n"; }
// Empties the nick input, which holds "Friend" (or as many letters).
std::string ClearNick(int letters = 6) {
    std::string s = Field(1) + "key End\n";
    for (int i = 0; i < letters; ++i) s += "key Backspace\n";
    return s + "tick 4\n";
}
const std::string kCloseMessage = "key Enter\ntick 10\n";

std::string Contact(const std::string& name, const std::string& nick, const std::string& phone) {
    return "[Friend]\r\nName=" + platform::Utf8ToCp866(name, 'i') + "\r\nNick=" + platform::Utf8ToCp866(nick, 'i') +
           "\r\nPhone=" + phone + "\r\nBirthday=\r\nCountry=\r\nAddress=\r\nEmail=\r\nWWW=\r\n\r\n";
}

class Friends : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override { std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlace; }
    // The contact files in Prog\Friends, by their host names.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(shell.dir / "prog" / "friends"))
            if (e.path().extension() != ".bmp") names.insert(e.path().filename().string());
        return names;
    }
    std::string File(const std::string& name) const { return shell.read("prog/friends/" + name); }
    bool Told(const std::string& utf8) const {
        return shell.read("kemra.log").find("Friends: Tell - " + platform::Utf8ToCp866(utf8, 'i')) != std::string::npos;
    }
};

TEST_F(Friends, ContactsAreAddedRenamedRefusedAndDeletedAsFiles) {
    // Two girls and a boy; the second girl's nick would take the first one's file.
    const std::string first = kemra::testing::FromMainMenu(shell, "girl-r.bmp") + kAddGirl + Type("Олена Петрівна") +
                              ClearNick() + Type("Оля") + Field(2) + Type("+380 44 1234567") + kAddGirl + ClearNick() +
                              Type("Оля") + kAddBoy + kCloseMessage + "key F9\ntick 2\nexit\n";
    ASSERT_EQ(shell.run(first), 1) << shell.stderrText;
    const std::string olya = Contact("Олена Петрівна", "Оля", "+380 44 1234567");
    EXPECT_EQ(Files(), (std::set<std::string>{"FRIEND.GAL", "FRIEND.GUY", "OLYA.GAL"}));
    EXPECT_EQ(File("OLYA.GAL"), olya);
    EXPECT_EQ(File("FRIEND.GAL"), Contact("", "Friend", "")) << "the refused nick is not kept";
    EXPECT_EQ(File("FRIEND.GUY"), Contact("", "Friend", ""));
    EXPECT_TRUE(Told("Контакт iз файлом OLYA.GAL уже є."));
    // Each row shows its contact's picture.
    const auto shot = kemra::testing::ShotNumber(shell, 1);
    EXPECT_EQ(Find(shot, ReadBmp8(shell.read("pic/girl-r.bmp")), 108).second, 136);
    EXPECT_EQ(Find(shot, ReadBmp8(shell.read("pic/boy.bmp")), 108).second, 136 + 36);

    // Again, started by name: the rows sorted, the girl Friend first. The boy's empty nick is
    // refused; one of path characters gives a file in the folder all the same. Then the girl goes.
    std::filesystem::remove(shell.dir / "autoexec.dat");
    const std::string second = "tick 20\nrun Friends\ntick 20\n" + Row(2) + ClearNick() + Row(1) + kCloseMessage +
                               Row(2) + ClearNick() + Type("..\\Ян/:*?") + Row(1) + kDelete + "exit\n";
    ASSERT_EQ(shell.run(second), 1) << shell.stderrText;
    EXPECT_TRUE(Told("Нiк \"\" не дає iменi файла"));
    EXPECT_EQ(Files(), (std::set<std::string>{"OLYA.GAL", "YAN.GUY"}));
    EXPECT_EQ(File("OLYA.GAL"), olya);
    EXPECT_EQ(File("YAN.GUY"), Contact("", "..\\Ян/:*?", ""));
    for (const auto& e : std::filesystem::recursive_directory_iterator(shell.dir)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".GAL" || ext == ".GUY") {
            EXPECT_EQ(e.path().parent_path(), shell.dir / "prog" / "friends");
        }
    }
}

TEST_F(Friends, TextTypedRightAfterAClickAndJustBeforeTheNextIsKept) {
    // As a quick hand types: a click on the name's line and the name at once, then at once a click
    // on the phone's line and the phone.
    ASSERT_EQ(shell.run("tick 20\nrun Friends\ntick 20\n" + kAddGirl + "click 450 141\ntype Тарас\nclick 450 191\n" +
                        "type 123\nclick 450 141\ntick 6\nexit\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(File("FRIEND.GAL"), Contact("Тарас", "Friend", "123"));
}

}  // namespace
