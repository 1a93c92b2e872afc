/*
 * Runs the settings functions against real files on a scratch drive and checks three things: the
 * values returned, the exact bytes left on disk and the lines written to the log. The loaded files
 * and the selection are global, so the fixture clears them after each test. Several tests provoke
 * a save merely by reading a missing key or selecting a missing section.
 */
#include "shell/graphics/Ini.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DosFs.h"
#include "platform/TestDrive.h"
#include "shell/graphics/Log.h"

using namespace kemra;

namespace {
// Gives each test its own drive and log. TearDown undoes the global state, IniUpCase included,
// since a file left loaded would be selected by the next Load of that name instead of being read.
struct IniFiles : ::testing::Test {
    platform::testing::ScratchDrive drive;
    void SetUp() override { Log::Init("test.log", true); }
    void TearDown() override {
        FreeAllIni();
        IniUpCase = true;
        Log::Done();
    }
    std::string log() const { return drive.read("test.log"); }
};
}  // namespace

TEST_F(IniFiles, MissingKeyIsAddedWithItsDefaultAndReadBackUpperCased) {
    drive.write("kemra.ini", "[Boot]\r\nSkinDir=skin\\default\\\r\n");
    Ini::Load("kemra.ini");
    SetSection("Boot");
    EXPECT_EQ(GetStr("Font", "fonts\\default.raf"), "fonts\\default.raf");
    // The save writes the whole file anew, which is where the blank line after the section comes
    // from.
    EXPECT_EQ(drive.read("kemra.ini"), "[Boot]\r\nSkinDir=skin\\default\\\r\nFont=fonts\\default.raf\r\n\r\n");
    EXPECT_EQ(GetStr("font", "other"), "FONTS\\DEFAULT.RAF");
    IniUpCase = false;
    EXPECT_EQ(GetStr("FONT", "other"), "fonts\\default.raf");
    std::string l = log();
    EXPECT_NE(l.find("ERROR  Ini: GetStr - Key not found: Font\r\n"
                     "       Cur file = KEMRA.INI, cur section = Boot\r\n"
                     "       Returning default string: fonts\\default.raf\r\n"),
              std::string::npos);
}

TEST_F(IniFiles, KeysBeforeTheFirstSectionAreReadableButNotSaved) {
    drive.write("a.ini", "Top=1 ; comment\r\n\r\n[S]\r\nK = v\r\n");
    Ini::Load("A.INI");
    // Read before any SetSection, while the unnamed section that holds Top is still current.
    EXPECT_EQ(GetInt("top", 0), 1);
    SetSection("S");
    EXPECT_EQ(GetStr("K ", "x"), " V");  // blanks beside "=" belong to name and value
    EXPECT_EQ(GetInt("K ", 42), 42);
    EXPECT_NE(log().find("Key value is not valid integer: K = v"), std::string::npos);
    SetStr("New", "x");
    // Top is gone because the unnamed section is not written, while "K = v" comes back exactly,
    // its blanks being part of the name and the value.
    EXPECT_EQ(drive.read("a.ini"), "[S]\r\nK = v\r\nNew=x\r\n\r\n");
}

TEST_F(IniFiles, SectionCaseMattersKeyCaseDoesNot) {
    drive.write("b.ini", "[Mouse]\nSpeed=8\n");
    Ini::Load("b.ini");
    SetSection("MOUSE");  // another section
    // [MOUSE] was created empty a line earlier, so the default 5 is returned and stored there,
    // leaving the 8 of [Mouse] alone.
    EXPECT_EQ(GetInt("Speed", 5), 5);
    SetSection("Mouse");
    EXPECT_EQ(GetInt("SPEED", 5), 8);
    // Lines read with a bare line feed are written back with carriage return and line feed.
    EXPECT_EQ(drive.read("b.ini"), "[Mouse]\r\nSpeed=8\r\n\r\n[MOUSE]\r\nSpeed=5\r\n\r\n");
}

TEST_F(IniFiles, ARepeatedSectionNameSelectsTheFirstAndAddedSectionsAreFound) {
    drive.write("c.ini", "[A]\nK=1\n[B]\nK=2\n[A]\nK=3\nL=4\n");
    Ini::Load("c.ini");
    SetSection("A");
    EXPECT_EQ(GetInt("K", 0), 1);
    EXPECT_EQ(GetInt("L", 9), 9);  // added to the first [A], not read from the second
    SetSection("C");               // a new section, appended after the last
    SetStr("K", "5");
    SetSection("B");
    EXPECT_EQ(GetInt("K", 0), 2);
    SetSection("C");
    EXPECT_EQ(GetInt("K", 0), 5);
    // The second [A] cannot be selected, yet it keeps its place and its keys in the saved file.
    EXPECT_EQ(drive.read("c.ini"),
              "[A]\r\nK=1\r\nL=9\r\n\r\n[B]\r\nK=2\r\n\r\n[A]\r\nK=3\r\nL=4\r\n\r\n[C]\r\nK=5\r\n\r\n");
}

TEST_F(IniFiles, BooleansAndBrokenLines) {
    drive.write("c.ini", "[S\nyes=yes\non=On\ntwo=2\none=1\ngarbage line\n");
    Ini::Load("c.ini");
    SetSection("S");  // the header without its bracket still names the section
    EXPECT_TRUE(GetBool("yes", false));
    // The default is true, but the key exists with a value that is none of YES, TRUE or 1, so the
    // answer is false.
    EXPECT_FALSE(GetBool("on", true));
    EXPECT_FALSE(GetBool("two", true));
    EXPECT_TRUE(GetBool("one", false));
    EXPECT_TRUE(GetBool("missing", true));
    std::string l = log();
    EXPECT_NE(l.find("Ini file section header has no closing \"]\"\r\n       Treating it as [S]\r\n"),
              std::string::npos);
    EXPECT_NE(l.find("Ini line have no \"[\" nor \"=\": \"garbage line\"\r\n       Ignoring this line\r\n"),
              std::string::npos);
    EXPECT_NE(l.find("Returning default value: True"), std::string::npos);
}

TEST_F(IniFiles, ADamagedFileIsKeptBesideItBeforeItIsWrittenAgain) {
    // Each of these loses something at the next save: a key before any section, a line that is no
    // key, a header without its bracket, a line too long to keep whole.
    const std::string cases[] = {
        "X=800\r\n[Mouse]\r\nSpeed=16\r\n",
        "[Mouse]\r\nSpeed=16\r\n\x01\x02 binary junk\r\n",
        "[Mouse\r\nSpeed=16\r\n",
        "[Mouse]\r\nSpeed=16\r\nName=" + std::string(300, 'n') + "\r\n",
    };
    // In the last case the long line is cut to 255 characters, "Name=" and 250 letters, so only
    // the .bad copy still holds all 300.
    for (const std::string& text : cases) {
        drive.write("kemra.ini", text);
        Ini::Load("kemra.ini");
        SetSection("Mouse");
        EXPECT_EQ(GetInt("Speed", 8), 16) << "the keys that could be read are used";
        // This is the first save of the round: Speed was present and the section existed, so
        // nothing was written until now.
        GetStr("Hand", "RIGHT");  // a missing key: the file is written
        EXPECT_EQ(drive.read("KEMRA.INI.bad"), text) << "what the user had is kept as it was";
        EXPECT_NE(drive.read("kemra.ini").find("[Mouse]\r\nSpeed=16\r\n"), std::string::npos) << text;
        EXPECT_NE(log().find("ERROR  Ini: Load - Damaged INI file: kemra.ini"), std::string::npos);
        EXPECT_NE(log().find("SYSTEM Ini: SaveIni - Damaged INI file kept as: KEMRA.INI.bad"), std::string::npos);
        // Kept once: later saves write only the file itself.
        drive.write("KEMRA.INI.bad", "kept");
        SetStr("Speed", "12");
        EXPECT_EQ(drive.read("KEMRA.INI.bad"), "kept");
        // Without this, the next round's Load would find kemra.ini already in memory and not read
        // the new text.
        FreeAllIni();
        std::filesystem::remove(drive.host("KEMRA.INI.bad"));
    }
    // A whole file keeps no copy.
    drive.write("kemra.ini", "[Mouse]\r\nSpeed=16\r\n");
    Ini::Load("kemra.ini");
    SetSection("Mouse");
    GetStr("Hand", "RIGHT");
    EXPECT_FALSE(std::filesystem::exists(drive.host("KEMRA.INI.bad")));
    // Without a copy the damaged file is not written over.
    FreeAllIni();
    drive.write("kemra.ini", "X=1\r\n[Mouse]\r\n");
    Ini::Load("kemra.ini");
    SetSection("Mouse");
    // The first write SaveIni attempts is the .bad copy. With that one failing it stops, and the
    // damaged file stays as it was.
    platform::dos::FailWritesForTest(1);
    GetStr("Hand", "RIGHT");
    EXPECT_EQ(drive.read("kemra.ini"), "X=1\r\n[Mouse]\r\n");
    EXPECT_NE(log().find("Cannot keep the damaged INI file as KEMRA.INI.bad"), std::string::npos);
}

TEST_F(IniFiles, LoadingTwiceSelectsTheLoadedCopy) {
    drive.write("d.ini", "[S]\nk=1\n");
    Ini::Load("d.ini");
    drive.write("d.ini", "[S]\nk=2\n");
    // The other letter case still names the loaded file, so k stays 1 although the disk now says
    // 2.
    Ini::Load("D.ini");
    SetSection("S");
    EXPECT_EQ(GetInt("k", 0), 1);
    EXPECT_NE(log().find("File already loaded\r\n       Selecting this file indtead\r\n"), std::string::npos);
    Ini::Load("none.ini");
    EXPECT_NE(log().find("File not found, ignoring\r\n       Ignoring load request\r\n"), std::string::npos);
}

TEST_F(IniFiles, AFailedWriteLeavesTheOldFileIntact) {
    drive.write("e.ini", "[S]\r\nk=1\r\n");
    Ini::Load("e.ini");
    SetSection("S");
    // Fails one write only. Memory already holds 2 by then, while the disk keeps 1; the next
    // SetStr saves normally.
    platform::dos::FailWritesForTest(1);
    SetStr("k", "2");
    EXPECT_EQ(drive.read("e.ini"), "[S]\r\nk=1\r\n");
    EXPECT_NE(log().find("ERROR  Ini: SaveIni - Cannot write INI file: E.INI"), std::string::npos);
    SetStr("k", "3");
    EXPECT_EQ(drive.read("e.ini"), "[S]\r\nk=3\r\n\r\n");
}

TEST_F(IniFiles, WithoutAFileReadsGiveDefaults) {
    EXPECT_EQ(GetInt("x", 3), 3);
    // FindRec reports the missing file first, then the getter its missing key. No "Cur file" line
    // follows, as there is none to name.
    EXPECT_NE(log().find("ERROR  Ini: FindRec - No Ini file loaded, ignoring\r\n"
                         "ERROR  Ini: GetInt - Key not found: x\r\n"
                         "       Returning default value: 3\r\n"),
              std::string::npos);
    SetFile("fresh.ini");  // not loaded: an empty file record, nothing on disk yet
    EXPECT_FALSE(platform::dos::ReadFile("fresh.ini"));
    SetSection("New");
    // Selecting the missing section is what first puts the file on disk.
    EXPECT_EQ(drive.read("FRESH.INI"), "[New]\r\n\r\n");
    FreeFile("fresh.ini");
    EXPECT_EQ(CurFile, nullptr);
}
