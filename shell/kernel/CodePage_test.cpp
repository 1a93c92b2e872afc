/*
 * Checks the code page tables, the detection and the recoding, partly with the real table files
 * and partly with small made-up tables. The fixture loads both real files before each of its
 * tests, and its helpers turn 866 text into file bytes and run the detection on them. The last two
 * tests replace the global tables with their own, which does no harm to the others because SetUp
 * fills them anew each time.
 */
#include "shell/kernel/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/Cp866.h"
#include "platform/TestDrive.h"

namespace kemra {
namespace {

using namespace platform::literals;

// A file that cannot be opened comes back as an empty string, which the size checks in SetUp then
// report.
std::string RunTreeFile(const std::string& name) {
    const char* tree = std::getenv("KEMRA_RUN_TREE");
    std::ifstream f(std::string(tree ? tree : ".") + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class CodePages : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on missing or
    // cut-off tables.
    void SetUp() override {
        win = RunTreeFile("win1251.kod");
        koi = RunTreeFile("koi8.kod");
        ASSERT_EQ(win.size(), 256u);
        ASSERT_EQ(koi.size(), 256u);
        SetCodePageTables(win, koi);
    }
    // Builds the bytes of a file in code page cp from 866 text, using the inverse blocks; cp 0
    // returns the text unchanged.
    static std::string To(const std::string& text866, int cp) {
        std::string s;
        for (char c : text866) s.push_back(char(RecodeForSave(uint8_t(c), cp)));
        return s;
    }
    static int Detect(const std::string& s) {
        return DetectCodePage(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    std::string win, koi;
};

// Every entry of both tables against a source other than the C library's converters: Python's codecs.
TEST_F(CodePages, EveryEntryAgreesWithPythonsCodecs) {
    const char* script =
        "python3 -c \"\n"
        "for cp in ('cp1251', 'koi8_u'):\n"
        "    out = []\n"
        "    for b in range(256):\n"
        "        try:\n"
        "            out.append(bytes([b]).decode(cp).encode('cp866')[0])\n"
        "        except (UnicodeDecodeError, UnicodeEncodeError):\n"
        "            out.append(0)\n"
        "    print(' '.join(map(str, out)))\n"
        "\"";
    FILE* p = popen(script, "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[4096];
    // Reads the pipe to its end before pclose, so the script can write all its numbers and its
    // exit status tells whether it succeeded.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    ASSERT_EQ(pclose(p), 0) << "python3 is part of the set-up";
    std::istringstream in(text);
    // The order must match the script's: 256 numbers for cp1251 first, then 256 for koi8_u. A byte
    // that has no 866 character is expected as 0.
    for (const std::string* table : {&win, &koi}) {
        for (int b = 0; b < 256; ++b) {
            int want = -1;
            ASSERT_TRUE(in >> want);
            EXPECT_EQ(uint8_t((*table)[b]), want) << (table == &win ? "cp1251 " : "koi8-u ") << b;
        }
    }
}

TEST_F(CodePages, TablesHoldThePublishedMappings) {
    struct Case {
        int cp;
        uint8_t foreign, dos;
    };
    const Case cases[] = {
        {cpWin1251, 'A', 'A'},   {cpWin1251, 0xC0, 0x80},  // А
        {cpWin1251, 0xFF, 0xEF}, {cpWin1251, 0xAA, 0xF2},  // я, Є
        {cpWin1251, 0xBF, 0xF5}, {cpWin1251, 0xB3, 0x00},  // ї; і has no 866 character
        {cpKoi8, 'z', 'z'},      {cpKoi8, 0xE1, 0x80},     // А
        {cpKoi8, 0xD1, 0xEF},    {cpKoi8, 0xA7, 0xF5},     // я, ї
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cp << " " << int(c.foreign));
        EXPECT_EQ(CodePageTables[c.cp][c.foreign], c.dos);
        // The way back is checked only for real characters: several foreign bytes can map to 0,
        // and the inverse keeps just one of them.
        if (c.dos) EXPECT_EQ(RecodeForSave(c.dos, c.cp), c.foreign);
    }
}

TEST_F(CodePages, RecognisesTheCodePageOfAText) {
    // Code page 866 has no Ukrainian і: texts use the Latin i in its place.
    const std::string text =
        "Привiт! Це звичайний текст записника, написаний украiнською мовою. "
        "Вiн має багато лiтер о, е, а, и та н, як i будь-який iнший текст."_cp866;
    EXPECT_EQ(Detect(text), cpDos866);
    EXPECT_EQ(Detect(To(text, cpWin1251)), cpWin1251);
    EXPECT_EQ(Detect(To(text, cpKoi8)), cpKoi8);
    // Without Cyrillic letters all three score alike: KOI8.
    EXPECT_EQ(Detect("Plain ASCII text, nothing else.\r\n"), cpKoi8);
    EXPECT_EQ(Detect(""), cpKoi8);
    // Only the first 7000 bytes count.
    EXPECT_EQ(Detect(std::string(7000, 'x') + To(text, cpWin1251)), cpKoi8);
}

TEST_F(CodePages, RecodeRoundTrip) {
    const std::string text = "Записник: 12 рядкiв, Ї та є."_cp866;
    for (int cp : {cpWin1251, cpKoi8}) {
        std::string file = To(text, cp);
        // Makes sure the text really changed, or the comparison after Memo_Recode would prove
        // nothing.
        EXPECT_NE(file, text);
        Memo_Recode(nullptr, file.data(), file.size(), cp);
        EXPECT_EQ(file, text) << cp;
    }
    std::string same = text;
    Memo_Recode(nullptr, same.data(), same.size(), cpDos866);
    EXPECT_EQ(same, text);
    EXPECT_EQ(RecodeForSave(0x80, cpDos866), 0x80);
}

TEST(CodePageTablesBuilt, InversesAndShortTables) {
    std::string a(256, '\0');
    for (int i = 0; i < 256; ++i) a[i] = char(i);
    a[0x41] = 'Z';  // 'Z' named twice: the larger index wins; 'A' named by no entry
    SetCodePageTables(a, std::string("\x01\x02", 2));
    // Entries 0x41 and 0x5A both hold 'Z'; the inverse is written in rising order, so 0x5A, which
    // is 'Z' itself, overwrites 0x41.
    EXPECT_EQ(RecodeForSave('Z', cpWin1251), 'Z');
    EXPECT_EQ(RecodeForSave('A', cpWin1251), 0);
    EXPECT_EQ(CodePageTables[cpKoi8][1], 2);
    EXPECT_EQ(CodePageTables[cpKoi8][2], 0) << "a short table keeps zeros";
    EXPECT_EQ(RecodeForSave(2, cpKoi8), 1);

    // Equal scores of tables 0 and 1 above table 2 give 1.
    for (int i = 0; i < 256; ++i) a[i] = char(i);
    // With an identity table, tables 0 and 1 count alike and the five letters rank among the nine
    // characters used, scoring at least 1245. The empty KOI8 table counts every byte as character
    // 0, so the letters stay at their own codes and score only 435.
    SetCodePageTables(a, std::string());
    const std::string text = "оеаин текст"_cp866;
    EXPECT_EQ(DetectCodePage(reinterpret_cast<const uint8_t*>(text.data()), text.size()), cpWin1251);
}

TEST(CodePageFiles, LoadedFromTheCurrentFolder) {
    platform::testing::ScratchDrive drive;
    // Only one of the two files is written. Block 2 must come out as zeros even if an earlier test
    // had filled it.
    drive.write("win1251.kod", std::string(256, '\x07'));
    LoadCodePages();
    EXPECT_EQ(CodePageTables[cpWin1251][200], 7);
    EXPECT_EQ(CodePageTables[cpKoi8][200], 0) << "a missing file leaves zeros";
}

}  // namespace
}  // namespace kemra
