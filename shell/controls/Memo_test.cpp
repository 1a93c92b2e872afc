/*
 * Drives the memo control with dispatched keys, simulated mouse input and direct calls, then
 * checks its lines, cursor, selection, files and pixels. Each test opens a window through the Mem
 * fixture, whose Init hook creates the memo and whose Paint hook lays it out at S().Width, so a
 * test wanting another memo replaces Init before it calls OpenMemo. The hooks are lambdas without
 * captures and share state with the test bodies through S() or statics. Lines and State turn the
 * memo into short strings to compare, while ExpectConsistent checks the line list itself. Text
 * goes in and out through files on the fixture's drive, where clipbrd.txt is the clipboard.
 */
#include "shell/controls/Memo.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/controls/ScrollBar.h"
#include "shell/kernel/CodePage.h"

namespace kemra {
namespace {

using namespace platform::literals;
namespace bios = platform::bios;
namespace mouse = platform::mouse;

// State shared by the window hooks and the test bodies. SetUp assigns a fresh Seen, so no memo
// pointer, count or flag passes from one test to the next.
struct Seen {
    PCtl Memo = nullptr;
    int Width = 256;  // the memo's text width
    int Saves = 0;
    bool Moved = false;  // the drag's motion was given
};
// The one Seen instance, reached by a function because the hook lambdas capture nothing and so can
// only use objects with static storage.
Seen& S() {
    static Seen s;
    return s;
}

TMemoData& D(PCtl c) { return MemoOf(c); }

// Converts UTF-8 to a host character set (the fixtures of the code pages).
std::string Iconv(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    EXPECT_NE(cd, iconv_t(-1));
    // Twice the UTF-8 length is ample for the single-byte sets used here: a Cyrillic letter takes
    // two bytes in UTF-8 and one in the result.
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* op = out.data();
    size_t il = utf8.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &in, &il, &op, &ol), size_t(-1)) << to;
    iconv_close(cd);
    // iconv leaves in ol the bytes it did not fill, so the difference is the length written. One
    // Cyrillic letter gives a buffer of 4, ol of 3 and a result of 1 byte.
    out.resize(out.size() - ol);
    return out;
}

// One editable memo at (10, 10) of the client area, S().Width pixels of text wide, 130 high; it has
// the focus. The code-page tables of the run tree are loaded.
class Mem : public testing::Controls {
protected:
    // The base SetUp runs first because the copies below need its drive, and the tables must be on
    // that drive before LoadCodePages is called.
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        for (const char* f : {"win1251.kod", "koi8.kod"}) std::filesystem::copy(tree / f, drive.host(f));
        LoadCodePages();
        // The drawing test switches this flag both ways, so each test starts from the same setting
        // and TearDown puts it back.
        FastScroll = true;
        // Kept so that TearDown can undo the small heap budget that the load-refusal test sets.
        budget_ = platform::mem::Budget();
        // A default only: tests that need a view or an early load assign their own Init before the
        // window opens.
        testing::Prog().Init = [](PProg me) {
            S().Memo = Memo_Create(me, mkEditable);
            me->FocusCtl = S().Memo;
        };
        // Beyond the text width the rectangle needs 8 pixels for the memo's borders and 16 for the
        // scroll bar, so Width 256 gives a right edge of 290. Width is read at each paint, which
        // lets a test change it and paint again.
        testing::Prog().Paint = [](PProg) { Memo_Paint(S().Memo, 10, 10, 10 + S().Width + 8 + 16, 140); };
    }
    // Puts back the process-wide settings a test may have changed, even when an assertion ended
    // that test early, and only then lets the base class take down its part.
    void TearDown() override {
        bios::SetShiftFlags(0);
        platform::mem::SetBudget(budget_);
        FastScroll = true;
        testing::Controls::TearDown();
    }
    std::size_t budget_ = 0;
    // Init has run by the time Open returns, so S().Memo is set here. Hooks that affect creation
    // must be assigned before this call.
    PCtl OpenMemo() {
        Open();
        return S().Memo;
    }
    // Sends one key through the program's dispatcher, not straight to the memo. The shift state
    // goes both into the BIOS flags and into the call, and is cleared afterwards so that later
    // keys and clicks count as unshifted.
    static void Key(char key, char ext = 0, uint16_t shift = 0) {
        bios::SetShiftFlags(shift);
        DispatchKey(key, ext, shift);
        bios::SetShiftFlags(0);
    }
    static void Type(std::string_view s) {
        for (char ch : s) Key(ch);
    }
    // Uses the same rectangle as the Paint hook. Call it after changing S().Width, since the new
    // width takes effect in Memo_Paint.
    static void Repaint(PCtl c) { Memo_Paint(c, 10, 10, 10 + S().Width + 8 + 16, 140); }
    // Loads Text as the whole memo from t.txt.
    void Load(PCtl c, const std::string& text, const std::string& name = "t.txt") {
        drive.write(name, text);
        // A failed ASSERT leaves only this helper; the calling test goes on with whatever the memo
        // then holds.
        ASSERT_TRUE(Memo_LoadFile(c, name, true));
    }
    // The display lines, each followed by "/" inside a paragraph and "|" at its end.
    static std::string Lines(PCtl c) {
        std::string s;
        // A slash thus marks a soft wrap and a bar a real break: "aaaa aaaa aaaa" cut after its
        // second word reads "aaaa aaaa /aaaa|".
        for (TMemoLine* l = D(c).First; l; l = l->Next) s += std::string(LineText(l)) + (l->EndOfPara ? "|" : "/");
        return s;
    }
    // The text (paragraphs joined by "\n"), then the cursor and the selection: "text @L:C [L:C-L:C]".
    static std::string State(PCtl c) {
        const TMemoData& d = D(c);
        std::string t = Memo_GetText(c), s;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // A break is two characters in the memo's text and one in the result, so the second is
            // skipped. At the last character compare sees a shorter piece, which never equals the
            // pair.
            if (t.compare(i, 2, "\r\n") == 0) {
                s += '\n';
                ++i;
            } else {
                s += t[i];
            }
        }
        // Lines count from 1 and columns from 0, so the start of the text is 1:0.
        s += " @" + std::to_string(d.CurLine) + ":" + std::to_string(d.CurCol);
        if (d.SelActive)
            s += " [" + std::to_string(d.SelStartLine) + ":" + std::to_string(d.SelStartCol) + "-" +
                 std::to_string(d.SelEndLine) + ":" + std::to_string(d.SelEndCol) + "]";
        return s;
    }
    // The list's links, count and cursor record agree.
    static void ExpectConsistent(PCtl c, const std::string& what) {
        // Walks the list once and compares it with the stored count and cursor. It uses EXPECT, so
        // one broken link does not hide the other mismatches; the text in what tells which case or
        // step failed.
        const TMemoData& d = D(c);
        int32_t n = 0;
        TMemoLine* prev = nullptr;
        for (TMemoLine* l = d.First; l; prev = l, l = l->Next) {
            ++n;
            EXPECT_EQ(l->Prev, prev) << what;
            // A display line holds at most 255 characters, however wide the memo is.
            EXPECT_LE(LineText(l).size(), 255u) << what;
        }
        EXPECT_EQ(d.LineCount, n) << what;
        // After the walk prev is the last line. It must exist, since even an empty memo keeps one
        // line, and it must close its paragraph.
        EXPECT_TRUE(prev && prev->EndOfPara) << what;
        // The cursor is stored twice, as a line number and as a pointer to the line, and an edit
        // that updates one without the other is caught here.
        EXPECT_TRUE(d.CurLineRec && d.CurLineRec == Memo_LineAt(c, d.CurLine)) << what;
        EXPECT_LE(d.CurCol, int32_t(LineText(d.CurLineRec).size())) << what;
    }
    static int TW(std::string_view s) {
        // The font is selected first so that the width does not depend on the font that the last
        // drawing left behind.
        SetFont(DefaultFont);
        return TextWidth(s);
    }
};

// Ukrainian prose, long enough for its code page to be recognised.
constexpr char kUkrainian[] =
    "Привіт, світе! Їжак їсть ґрунт; Єва й Ігор ідуть додому.\r\nДругий рядок: щастя, юнь, яблуко, ґава, "
    "поїзд, єнот, осінь, небо, вітер, вода.\r\nІ останній рядок без кінця, де немає нічого, крім слів";

// Extended key codes, sent in ext with key 0. Keys that have a character or a control code go in
// key instead, such as 13 for Enter or 1 for Ctrl+A.
constexpr char kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kDel = 83,
               kF2 = 60;
constexpr uint16_t kShift = bios::kLeftShift;

// An empty text is one line that ends its paragraph, not an empty list, so the cursor has a line
// to stand on.
TEST_F(Mem, ANewMemoIsOneEmptyLine) {
    PCtl c = OpenMemo();
    EXPECT_EQ(Lines(c), "|");
    EXPECT_EQ(State(c), " @1:0");
    EXPECT_EQ(D(c).CodePage, cpDos866);
    ExpectConsistent(c, "new");
}

// Wrapping breaks after a blank, which stays at the end of the upper line. With room for "aaaa
// aaaa a" the third word does not fit, so the result is "aaaa aaaa " and "aaaa". The break case
// shows that CR LF, a lone LF and a lone CR each end a paragraph.
TEST_F(Mem, ParagraphsWrapAtSeveralWidths) {
    PCtl c = OpenMemo();
    struct Case {
        std::string text;
        std::string fits;  // the widest line the width holds
        const char* lines;
    } cases[] = {
        {"aaaa aaaa aaaa", "aaaa aaaa aaaa", "aaaa aaaa aaaa|"},
        {"aaaa aaaa aaaa", "aaaa aaaa a", "aaaa aaaa /aaaa|"},
        {"aaaa aaaa aaaa", "aaaa aaa", "aaaa /aaaa /aaaa|"},
        {"aaaaaaaaaa", "aaaa", "aaaa/aaaa/aa|"},  // a word wider than the line is cut
        {"a\tb", "a   b", "a   b|"},              // a tab is three blanks
        {"x\r\n\r\ny\n\nz\rw", "xxxxxx", "x||y||z|w|"},
        {"end\r\n", "xxxxxx", "end||"},  // the last break is kept as an empty paragraph
    };
    for (const Case& k : cases) {
        // The width is measured from a sample string, so the cases hold for whatever font is
        // loaded. The repaint comes before the load so that the text is wrapped at this width.
        S().Width = TW(k.fits);
        Repaint(c);
        Load(c, k.text);
        EXPECT_EQ(Lines(c), k.lines) << k.text << " in " << k.fits;
        ExpectConsistent(c, k.text);
    }
}

TEST_F(Mem, ANewWidthWrapsAgainAndTheCursorStaysOnItsCharacter) {
    PCtl c = OpenMemo();
    S().Width = TW("aaaa bbbb ");
    Repaint(c);
    Load(c, "aaaa bbbb cccc dddd eeee");
    ASSERT_EQ(Lines(c), "aaaa bbbb /cccc dddd /eeee|");
    // The cursor before "dddd" after a selection of "bbbb cccc" (the step over the wrap moves no character).
    for (int i = 0; i < 5; ++i) Key(0, kRight);
    for (int i = 0; i < 10; ++i) Key(0, kRight, kShift);
    ASSERT_EQ(State(c), "aaaa bbbb cccc dddd eeee @2:4 [1:5-2:4]");
    S().Width = TW("aaaa bbbb cccc dddd ");
    Repaint(c);
    EXPECT_EQ(Lines(c), "aaaa bbbb cccc dddd /eeee|");
    EXPECT_EQ(State(c), "aaaa bbbb cccc dddd eeee @1:14 [1:5-1:14]");
    ExpectConsistent(c, "wider");
}

TEST_F(Mem, TextLoadedWhileTheWindowOpensIsWrappedAtTheRealWidthOnItsFirstPaint) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "aaaa ";
    drive.write("t.txt", text);
    // Loading inside Init puts the text in before any paint has told the memo its width, so it is
    // first wrapped at the provisional 300 pixels checked below.
    testing::Prog().Init = [](PProg me) {
        S().Memo = Memo_Create(me, mkEditable);
        ASSERT_TRUE(Memo_LoadFile(S().Memo, "t.txt", true));
        EXPECT_EQ(D(S().Memo).FormatWidth, 300);
    };
    S().Width = TW("aaaa aaaa ");
    PCtl c = OpenMemo();
    EXPECT_EQ(D(c).FormatWidth, S().Width);
    // The text is 30 groups of five characters, two groups fit on a line, and so 15 lines remain
    // after the wrap at the real width.
    EXPECT_EQ(D(c).LineCount, 15);
    EXPECT_EQ(LineText(D(c).First), "aaaa aaaa ");
    ExpectConsistent(c, "first paint");
}

TEST_F(Mem, LongParagraphsKeepEveryCharacter) {
    PCtl c = OpenMemo();
    // A paragraph of 1000 characters without a blank and one of words, in the memo and in a view
    // so wide that 255 characters fit on a line long before the width is full.
    std::string word;
    for (int i = 0; i < 1000; ++i) word += char('a' + i % 26);
    std::string words;
    while (words.size() < 900) words += "слово "_cp866.str();
    const std::string text = word + "\r\n" + words + "\r\n" + word;
    Load(c, text);
    ExpectConsistent(c, "narrow");
    EXPECT_EQ(Memo_GetText(c), text);
    PCtl wide = Memo_Create(c->Owner, mkView);
    // Hidden and never painted by the hook, so the rectangle set by hand stays. At 20000 pixels it
    // is the 255-character limit, not the width, that cuts the lines.
    wide->Visible = 0;
    SetRect(0, 0, 20000, 100, wide->Rect);
    drive.write("w.txt", text);
    ASSERT_TRUE(Memo_LoadFile(wide, "w.txt", true));
    ExpectConsistent(wide, "wide");
    EXPECT_EQ(Memo_GetText(wide), text);
    EXPECT_EQ(LineText(D(wide).First).size(), 255u);
    ASSERT_TRUE(Memo_SaveFile(wide, "w2.txt", false, false, true));
    EXPECT_EQ(drive.read("w2.txt"), text);
    // Typing into a full line and joining two full lines keep every character too.
    D(wide).Kind = mkEditable;
    D(wide).CurCol = 10;
    ASSERT_TRUE(Memo_OnKey(wide, '#', 0));
    ExpectConsistent(wide, "typed into a full line");
    std::string expected = text;
    expected.insert(10, "#");
    EXPECT_EQ(Memo_GetText(wide), expected);
    D(wide).CurLineRec = Memo_LineAt(wide, 4);
    D(wide).CurLine = 4;
    D(wide).CurCol = int32_t(LineText(D(wide).CurLineRec).size());
    ASSERT_EQ(D(wide).CurLineRec->EndOfPara, 1);
    ASSERT_TRUE(Memo_OnKey(wide, 0, kDel));
    ExpectConsistent(wide, "joined");
    // The break to remove is the CR LF pair right after the 1001 characters of the first
    // paragraph.
    expected.erase(1001, 2);
    EXPECT_EQ(Memo_GetText(wide), expected);
}

TEST_F(Mem, FilesRoundTripInTheirCodePageByteForByte) {
    PCtl c = OpenMemo();
    const std::string ukrainian = kUkrainian;
    // Each case is loaded, checked on recognition, saved unchanged, then edited, saved and loaded
    // again. The bytes are compared each time, so a letter that 866 cannot show still has to come
    // back as it was.
    struct Case {
        const char* name;
        std::string bytes;
        int codePage;
        bool latinI = false;  // its Ukrainian i shows as the Latin i
    } cases[] = {
        {"866",
         "Привiт, свiте! Їжак їсть; Єва й Iгор.\r\nДругий рядок: щастя, юнь, яблуко, поїзд, "
         "єнот.\r\nI останнiй рядок без кiнця"_cp866.str(),
         cpDos866},
        {"Windows-1251", Iconv(ukrainian, "CP1251"), cpWin1251, true},
        {"KOI8", Iconv(ukrainian, "KOI8-U"), cpKoi8, true},
        {"Windows-1251 with Latin letters too", Iconv(ukrainian + " Linux i Windows.", "CP1251"), cpWin1251},
        {"KOI8 with Latin letters too", Iconv("Linux i Windows. " + ukrainian, "KOI8-U"), cpKoi8},
        {"ASCII", "Plain text, nothing else.\r\nSecond line\r\n", cpDos866},
        {"ASCII with a break at the end", "one\r\n", cpDos866},
    };
    for (const Case& k : cases) {
        Load(c, k.bytes, "in.txt");
        EXPECT_EQ(D(c).CodePage, k.codePage) << k.name;
        if (k.codePage != cpDos866) {
            // Shown in 866: the letters 866 has are there.
            EXPECT_NE(Memo_GetText(c).find("Їжак їсть"_cp866.str()), std::string::npos) << k.name;
            // The i is shown as the Latin one only when the file has no Latin letters. In a text
            // that has both, the two would become the same character and could not be told apart
            // when saving.
            EXPECT_EQ(Memo_GetText(c).find("Привiт"_cp866.str()) != std::string::npos, k.latinI) << k.name;
        }
        ASSERT_TRUE(Memo_SaveFile(c, "out.txt", false, false, true)) << k.name;
        EXPECT_EQ(drive.read("out.txt"), k.bytes) << k.name;
        // Edited and saved, it is still in its code page; loaded again, it is recognised again.
        Type("!");
        ASSERT_TRUE(Memo_SaveFile(c, "out.txt", false, false, true));
        EXPECT_EQ(drive.read("out.txt"), "!" + k.bytes) << k.name;
        ASSERT_TRUE(Memo_LoadFile(c, "out.txt", true));
        EXPECT_EQ(D(c).CodePage, k.codePage) << k.name;
    }
}

TEST_F(Mem, PastedTextIsSavedInTheFilesCodePage) {
    PCtl c = OpenMemo();
    const std::string win = Iconv(kUkrainian, "CP1251");
    Load(c, win);
    ASSERT_EQ(D(c).CodePage, cpWin1251);
    // The clipboard file holds 866 text whatever the memo's code page is, so the pasted letters
    // have to be converted along with the rest when the file is saved.
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "їжак "_cp866.str()));
    // Ctrl+V, with the cursor still at the start after the load.
    Key(22);
    ASSERT_TRUE(Memo_SaveFile(c, "t.txt", false, false, true));
    EXPECT_EQ(drive.read("t.txt"), Iconv(std::string("їжак ") + kUkrainian, "CP1251"));
}

TEST_F(Mem, ACharacterTheCodePageLacksSendsTheTextTo866) {
    PCtl c = OpenMemo();
    // Tables in which every letter of the file's code page is "а": no other letter can be written.
    Load(c, "абв"_cp866.str());
    // The lower half maps each byte to itself and the upper half to one letter, so "а" can be
    // written while "б" and "в" have no code to go to.
    std::string table(256, char(0xA0));
    for (int i = 0; i < 128; ++i) table[i] = char(i);
    // These tables replace the loaded ones for the rest of this test; SetUp loads the real ones
    // again for the next.
    SetCodePageTables(table, table);
    D(c).CodePage = cpWin1251;
    ASSERT_TRUE(Memo_SaveFile(c, "t.txt", false, false, true));
    // One letter that cannot be written moves the whole text to 866, not just that letter, and the
    // memo then takes 866 as its code page.
    EXPECT_EQ(drive.read("t.txt"), "абв"_cp866.str());
    EXPECT_EQ(D(c).CodePage, cpDos866);
    // A letter without a code must not reach the file as a zero byte either.
    EXPECT_EQ(drive.read("t.txt").find('\0'), std::string::npos);
}

TEST_F(Mem, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
    PCtl c = OpenMemo();
    Load(c, "old text", "A.TXT");
    Type("new ");
    struct Case {
        const char* name;
        bool makeBak;
    } cases[] = {{"plain", false}, {"with a backup", true}};
    for (const Case& k : cases) {
        // Armed again for each case, so that the save with a backup meets a failing write as well
        // as the plain one.
        platform::dos::FailWritesForTest(1);
        EXPECT_FALSE(Memo_SaveFile(c, "A.TXT", false, k.makeBak, true)) << k.name;
        EXPECT_EQ(drive.read("A.TXT"), "old text") << k.name;
        EXPECT_TRUE(Logged("Cannot write")) << k.name;
    }
    // A save that works keeps the old contents in the backup beside the file.
    drive.mkdir("DOCS");
    drive.write("DOCS/B.TXT", "before");
    ASSERT_TRUE(Memo_SaveFile(c, "DOCS\\B.TXT", false, true, true));
    // The memo kept its edited text through both failed saves, so the first one that works still
    // writes all of it.
    EXPECT_EQ(drive.read("DOCS/B.TXT"), "new old text");
    EXPECT_EQ(drive.read("DOCS/B.bak"), "before");
}

TEST_F(Mem, F2SavesToTheFileTheTextCameFrom) {
    PCtl c = OpenMemo();
    drive.mkdir("DOCS");
    const std::string koi = Iconv(std::string("Лист до Івана. ") + kUkrainian, "KOI8-U");
    drive.write("DOCS/NOTE.TXT", koi);
    ASSERT_TRUE(Memo_LoadFile(c, "DOCS\\NOTE.TXT", true));
    Type("!");
    Key(0, kF2);
    EXPECT_EQ(drive.read("DOCS/NOTE.TXT"), "!" + koi);
    // F2 also leaves a backup, holding the bytes from before the edit in their own code page.
    EXPECT_EQ(drive.read("DOCS/NOTE.bak"), koi);
    // Both spellings are looked for because names on the host may be case-sensitive.
    EXPECT_FALSE(std::filesystem::exists(drive.host("text.txt")));
    EXPECT_FALSE(std::filesystem::exists(drive.host("TEXT.TXT")));
    // A new text has no file: F2 writes nothing; a program's save takes F2 when it has one.
    Memo_Clear(c);
    Type("x");
    Key(0, kF2);
    EXPECT_FALSE(std::filesystem::exists(drive.host("text.txt")));
    // With a save procedure set, F2 calls it. The count is kept in S() because the lambda captures
    // nothing.
    Memo_SetOnSave(c, [](PProg, PCtl) { ++S().Saves; });
    Key(0, kF2);
    EXPECT_EQ(S().Saves, 1);
}

TEST_F(Mem, TheLogHoldsNamesAndSizesButNoText) {
    PCtl c = OpenMemo();
    const std::string secret = "Таємниця"_cp866.str();
    Load(c, secret + " zebra42\r\ntwo " + secret, "SECRET.TXT");
    Type(secret);
    // Select all, copy, delete, paste and Enter follow, so the text passes through the selection
    // and clipboard code before the log is read.
    Key(1);
    Key(3);
    Key(0, kDel);
    Key(22);
    Key(13);
    ASSERT_TRUE(Memo_SaveFile(c, "SECRET.TXT", false, true, true));
    const std::string log = LogText();
    // The name has to be there: an empty log would pass the two checks below without proving
    // anything.
    EXPECT_NE(log.find("SECRET.TXT"), std::string::npos);
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(log.find("zebra42"), std::string::npos);
}

TEST_F(Mem, LoadRefusalsLeaveTheMemoAsThePartSays) {
    PCtl c = OpenMemo();
    Load(c, "kept");
    EXPECT_FALSE(Memo_LoadFile(c, "missing.txt", true));
    // A missing file is noticed before the old text is given up, unlike the file that is too large
    // further down.
    EXPECT_EQ(Memo_GetText(c), "kept");
    EXPECT_TRUE(Logged("File not found: missing.txt"));
    drive.write("empty.txt", "");
    // An empty file is a successful load: the memo becomes empty and takes the file's name.
    EXPECT_TRUE(Memo_LoadFile(c, "empty.txt", true));
    EXPECT_EQ(Memo_GetText(c), "");
    EXPECT_EQ(Memo_FileName(c), "empty.txt");
    // A file larger than the heap can hold is refused; the memo is emptied and names no file.
    Load(c, "kept");
    drive.write("big.txt", std::string(200000, 'x'));
    // Leaves 100000 bytes above what is in use now, half the size of the file. TearDown restores
    // the old budget.
    platform::mem::SetBudget(platform::mem::Used() + 100000);
    EXPECT_FALSE(Memo_LoadFile(c, "big.txt", true));
    EXPECT_TRUE(Logged("Probably not enough memory: big.txt"));
    EXPECT_EQ(Memo_GetText(c), "");
    EXPECT_EQ(Memo_FileName(c), "");
}

TEST_F(Mem, EditingKeys) {
    PCtl c = OpenMemo();
    struct Step {
        char key, ext;
        uint16_t shift;
    };
    // One row gives the cursor's place, the keys and the expected State. In "back and forth" the
    // cursor goes from 1:4 left to 1:2, right again to 1:4, where the selection is empty, and left
    // to 1:3, which gives [1:3-1:4]. The smaller end is written first whichever way the selection
    // grew.
    struct Case {
        const char* name;
        int line, col;
        std::vector<Step> keys;
        const char* after;
    } cases[] = {
        {"Shift+Right three times",
         1,
         2,
         {{0, kRight, kShift}, {0, kRight, kShift}, {0, kRight, kShift}},
         "abc def\nabx @1:5 [1:2-1:5]"},
        {"then Shift+Left shrinks it",
         1,
         2,
         {{0, kRight, kShift}, {0, kRight, kShift}, {0, kRight, kShift}, {0, kLeft, kShift}},
         "abc def\nabx @1:4 [1:2-1:4]"},
        {"back and forth",
         1,
         4,
         {{0, kLeft, kShift}, {0, kLeft, kShift}, {0, kRight, kShift}, {0, kRight, kShift}, {0, kLeft, kShift}},
         "abc def\nabx @1:3 [1:3-1:4]"},
        {"Right at the end goes to the next line", 1, 7, {{0, kRight, 0}}, "abc def\nabx @2:0"},
        {"Left at the start goes to the line above", 2, 0, {{0, kLeft, 0}}, "abc def\nabx @1:7"},
        {"Down keeps the column", 1, 2, {{0, kDown, 0}}, "abc def\nabx @2:2"},
        {"Down to a shorter line", 1, 6, {{0, kDown, 0}}, "abc def\nabx @2:3"},
        {"Up at the top stays", 1, 2, {{0, kUp, 0}}, "abc def\nabx @1:2"},
        {"Home and End", 1, 3, {{0, kEnd, 0}, {0, kLeft, 0}, {0, kHome, 0}}, "abc def\nabx @1:0"},
        {"Shift+Right over the break", 1, 6, {{0, kRight, kShift}, {0, kRight, kShift}}, "abc def\nabx @2:0 [1:6-2:0]"},
        {"Shift+Up selects back", 2, 2, {{0, kUp, kShift}}, "abc def\nabx @1:2 [1:2-2:2]"},
        {"PgDn and PgUp", 1, 1, {{0, kPgDn, 0}, {0, kPgUp, 0}}, "abc def\nabx @1:1"},
        {"typing inserts", 1, 3, {{'x', 0, 0}, {'y', 0, 0}}, "abcxy def\nabx @1:5"},
        {"typing replaces the selection", 1, 0, {{0, kEnd, kShift}, {'z', 0, 0}}, "z\nabx @1:1"},
        {"Enter splits the line", 1, 3, {{13, 0, 0}}, "abc\n def\nabx @2:0"},
        {"Backspace joins it again", 1, 3, {{13, 0, 0}, {8, 0, 0}}, "abc def\nabx @1:3"},
        {"Backspace", 2, 2, {{8, 0, 0}}, "abc def\nax @2:1"},
        {"Del", 1, 0, {{0, kDel, 0}}, "bc def\nabx @1:0"},
        {"Del at the end of a line joins the next", 1, 7, {{0, kDel, 0}}, "abc defabx @1:7"},
        {"Del at the end of the text does nothing", 2, 3, {{0, kDel, 0}}, "abc def\nabx @2:3"},
        {"Del of a selection over the break",
         1,
         4,
         {{0, kEnd, kShift}, {0, kRight, kShift}, {0, kRight, kShift}, {0, kDel, 0}},
         "abc bx @1:4"},
        {"Ctrl+A", 1, 3, {{1, 0, 0}}, "abc def\nabx @1:3 [1:0-2:3]"},
        {"Ctrl+A then Backspace", 1, 3, {{1, 0, 0}, {8, 0, 0}}, " @1:0"},
    };
    for (const Case& k : cases) {
        Load(c, "abc def\r\nabx");
        // Line number, line record and column describe one place and must be set together;
        // Memo_UpdateCursorX is then called to bring the cursor's pixel position in step with
        // them.
        D(c).CurLine = k.line;
        D(c).CurLineRec = Memo_LineAt(c, k.line);
        D(c).CurCol = k.col;
        Memo_UpdateCursorX(c);
        for (const Step& s : k.keys) Key(s.key, s.ext, s.shift);
        EXPECT_EQ(State(c), k.after) << k.name;
        ExpectConsistent(c, k.name);
    }
    // Backspace at the very start is not the memo's; an unknown key neither.
    Load(c, "abc");
    // False means that the key was not used, so the caller may do something else with it. Left at
    // the start moves nothing, yet it still counts as handled.
    EXPECT_FALSE(Memo_OnKey(c, 8, 0));
    EXPECT_FALSE(Memo_OnKey(c, 0, 59));
    EXPECT_TRUE(Memo_OnKey(c, 0, kLeft));
}

TEST_F(Mem, TypingWrapsTheParagraphAsItGrows) {
    PCtl c = OpenMemo();
    S().Width = TW("aaaa aaaa ");
    Repaint(c);
    Type("aaaa aaaa aaaa aaaa");
    EXPECT_EQ(Lines(c), "aaaa aaaa /aaaa aaaa|");
    EXPECT_EQ(State(c), "aaaa aaaa aaaa aaaa @2:9");
    ExpectConsistent(c, "typed");
    // Deleting at the start of the paragraph pulls the words back up.
    Key(0, kUp);
    Key(0, kHome);
    // Five deletions take away "aaaa ", leaving 14 characters; the paragraph is wrapped again and
    // the first line fills up from the second.
    for (int i = 0; i < 5; ++i) Key(0, kDel);
    EXPECT_EQ(Lines(c), "aaaa aaaa /aaaa|");
    EXPECT_EQ(State(c), "aaaa aaaa aaaa @1:0");
    ExpectConsistent(c, "deleted");
    // Across a wrap, Del takes the next character of the paragraph and Backspace the one before.
    Load(c, "aaaa aaaa bbbb");
    Key(0, kEnd);
    Key(0, kDel);
    EXPECT_EQ(State(c), "aaaa aaaa bbb @1:10");
    Key(0, kDown);
    Key(0, kHome);
    // Removes the blank at offset 9, before the wrap. "aaaabbb" is then one word, too wide to stay
    // behind "aaaa ", so it moves down whole, and the cursor at offset 9 lands at 2:4.
    Key(8);
    EXPECT_EQ(State(c), "aaaa aaaabbb @2:4");
    EXPECT_EQ(Lines(c), "aaaa /aaaabbb|");
    ExpectConsistent(c, "across the wrap");
}

// Random editing keeps the list whole and edits the text as a plain string would be edited at the
// cursor's place (a selection replaced, cut and pasted through clipbrd.txt), in a memo of short
// lines and in one whose lines reach 255 characters.
TEST_F(Mem, RandomEditingMatchesAPlainStringModel) {
    PCtl narrow = OpenMemo();
    PCtl wide = Memo_Create(narrow->Owner, mkEditable);
    wide->Visible = 0;
    SetRect(0, 0, 20000, 100, wide->Rect);
    for (PCtl c : {narrow, wide}) {
        // A fixed seed makes each run repeat the same keys, so the step number in a failure is
        // enough to find it again.
        unsigned seed = 12345;
        auto next = [&](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so the upper ones are
            // used.
            return (seed >> 8) % n;
        };
        std::string model, clipboard;
        auto text = [&] {
            std::string t = Memo_GetText(c), out;
            for (std::size_t i = 0; i < t.size(); ++i)
                if (t.compare(i, 2, "\r\n") == 0) out += '\n', ++i;
                else out += t[i];
            return out;
        };
        // Turns a line and column into an offset in the model. EndOfPara adds 1 for the "\n" of a
        // real break and 0 for a soft wrap: in "abc def" and "abx", 2:2 is 7 + 1 + 2 = 10.
        auto offsetOf = [&](int32_t line, int32_t col) {
            std::size_t off = 0;
            TMemoLine* l = D(c).First;
            for (int32_t n = 1; n < line; ++n, l = l->Next) off += LineText(l).size() + l->EndOfPara;
            return off + std::size_t(col);
        };
        // The file must be absent while the clipboard string is still empty, so that a paste
        // before the first cut changes neither the memo nor the model.
        platform::dos::EraseFile("clipbrd.txt");
        Memo_Clear(c);
        std::size_t longest = 0, biggest = 0;
        for (int step = 0; step < 4000; ++step) {
            const TMemoData& d = D(c);
            // All positions are worked out before the key is sent. Since d refers to the live
            // data, reading it afterwards would give the new cursor and selection.
            const std::size_t off = offsetOf(d.CurLine, d.CurCol);
            const bool sel = d.SelActive;
            const std::size_t a = sel ? offsetOf(d.SelStartLine, d.SelStartCol) : off;
            const std::size_t b = sel ? offsetOf(d.SelEndLine, d.SelEndCol) : off;
            // Without a selection a and b are both the cursor's offset, so the same call is a
            // plain insertion.
            auto replaceSelection = [&](const std::string& with) { model.replace(a, b - a, with); };
            const unsigned op = next(24);
            if (op < 10) {
                const char ch = "ab cd ef  gh"[next(12)];
                ASSERT_TRUE(Memo_OnKey(c, ch, 0));
                replaceSelection(std::string(1, ch));
            } else if (op == 10) {
                // In the wide memo only about one Enter in 40 is let through; more breaks would
                // keep the paragraphs too short to reach the 255-character limit.
                if (c == wide && next(40) != 0) continue;  // long paragraphs there
                Memo_OnKey(c, 13, 0);
                replaceSelection("\n");
            } else if (op == 11) {
                Memo_OnKey(c, 0, kDel);
                // Del and Backspace remove just the selection when there is one. Otherwise they
                // take one character, and at the end or start of the text nothing.
                if (sel) replaceSelection("");
                else if (off < model.size()) model.erase(off, 1);
            } else if (op == 12) {
                Memo_OnKey(c, 8, 0);
                if (sel) replaceSelection("");
                else if (off > 0) model.erase(off - 1, 1);
            } else if (op == 13) {
                Memo_OnKey(c, 24, 0);  // Ctrl+X
                if (sel) {
                    clipboard = model.substr(a, b - a);
                    replaceSelection("");
                }
            } else if (op == 14) {
                Memo_OnKey(c, 22, 0);  // Ctrl+V
                // Without the file a paste leaves even the selection alone, so the model is
                // changed only when the file exists.
                if (FileExists("clipbrd.txt")) replaceSelection(clipboard);
            } else {
                const char keys[] = {kLeft, kRight, kUp, kDown, kHome, kEnd, kPgUp, kPgDn};
                const char k = keys[next(8)];
                const uint16_t shift = next(2) ? kShift : 0;
                // Memo_OnKey has no shift argument; whether a movement key selects is read from
                // these flags, which are cleared right after.
                bios::SetShiftFlags(shift);
                Memo_OnKey(c, 0, k);
                bios::SetShiftFlags(0);
            }
            // Stops at the first difference, because each later step would only repeat it.
            ASSERT_EQ(text(), model) << "step " << step << (c == wide ? " (wide)" : "");
            ExpectConsistent(c, "step " + std::to_string(step));
            if (D(c).SelActive) {
                EXPECT_LE(offsetOf(D(c).SelStartLine, D(c).SelStartCol), offsetOf(D(c).SelEndLine, D(c).SelEndCol));
                EXPECT_LE(offsetOf(D(c).SelEndLine, D(c).SelEndCol), model.size());
            }
            for (TMemoLine* l = D(c).First; l; l = l->Next) longest = std::max(longest, LineText(l).size());
            biggest = std::max(biggest, model.size());
        }
        ExpectConsistent(c, c == wide ? "wide" : "narrow");
        // Shows that the run did edit a text of some size; the next check shows that the wide memo
        // reached full lines.
        EXPECT_GT(biggest, 100u);
        if (c == wide) EXPECT_EQ(longest, 255u);
    }
}

TEST_F(Mem, TheClipboardIsClipbrdTxt) {
    PCtl c = OpenMemo();
    S().Width = TW("aaaa bbbb ");
    Repaint(c);
    // Each row selects with shifted keys and then sends one control key: 3 copies, 24 cuts and 22
    // pastes. In the first row End goes to 1:10, one Right crosses the wrap to 2:0 and four more
    // reach 2:4, so "bbbb cccc" is copied without a break.
    struct Case {
        const char* name;
        int line, col;
        std::vector<char> select;  // Shift+ these extended keys
        char key;
        const char* after;
        const char* clipboard;  // nullptr: left as it was
    } cases[] = {
        {"Copy across a soft wrap is one line",
         1,
         5,
         {kEnd, kRight, kRight, kRight, kRight, kRight},
         3,
         "aaaa bbbb cccc\nxy @2:4 [1:5-2:4]",
         "bbbb cccc"},
        {"Copy across a paragraph end",
         2,
         2,
         {kEnd, kRight, kRight},
         3,
         "aaaa bbbb cccc\nxy @3:1 [2:2-3:1]",
         "cc\r\nx"},
        {"Cut", 1, 0, {kRight, kRight}, 24, "aa bbbb cccc\nxy @1:0", "aa"},
        {"Copy without a selection leaves the file", 1, 0, {}, 3, "aaaa bbbb cccc\nxy @1:0", nullptr},
        {"Paste in the middle of the last line", 3, 1, {}, 22, "aaaa bbbb cccc\nxold\nsecondy @4:6", nullptr},
        {"Paste over a selection", 3, 0, {kEnd}, 22, "aaaa bbbb cccc\nold\nsecond @4:6", nullptr},
    };
    for (const Case& k : cases) {
        // Written anew for each case, since copy and cut overwrite it and two of the other cases
        // paste it.
        ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "old\r\nsecond"));
        Load(c, "aaaa bbbb cccc\r\nxy");
        ASSERT_EQ(Lines(c), "aaaa bbbb /cccc|xy|");
        D(c).CurLine = k.line;
        D(c).CurLineRec = Memo_LineAt(c, k.line);
        D(c).CurCol = k.col;
        Memo_UpdateCursorX(c);
        for (char ext : k.select) Key(0, ext, kShift);
        Key(k.key);
        EXPECT_EQ(State(c), k.after) << k.name;
        EXPECT_EQ(drive.read("clipbrd.txt"), k.clipboard ? k.clipboard : "old\r\nsecond") << k.name;
        ExpectConsistent(c, k.name);
    }
    // Without clipbrd.txt a paste does nothing, not even to the selection.
    platform::dos::EraseFile("clipbrd.txt");
    Load(c, "abc");
    Key(1);
    Key(22);
    EXPECT_EQ(State(c), "abc @1:0 [1:0-1:3]");
    // A cut whose clipboard cannot be written keeps the text.
    platform::dos::FailWritesForTest(1);
    // The selection from Ctrl+A is still there. The text may be removed only once the clipboard
    // file is written, or a failed write would lose it.
    Key(24);
    EXPECT_EQ(State(c), "abc @1:0 [1:0-1:3]");
}

TEST_F(Mem, TheSecondaryButtonOpensTheEditMenu) {
    PCtl c = OpenMemo();
    Load(c, "abc def");
    std::vector<std::string> captions;
    // The separator is an item with an empty caption, so it counts when items are reached by
    // position.
    for (PMenuItem it = D(c).EditMenu->Items; it; it = it->Next) captions.push_back(PStr(it->Caption));
    EXPECT_EQ(captions, (std::vector<std::string>{"Вирiзати"_cp866.str(), "Зкопiювати"_cp866.str(),
                                                  "Вставити"_cp866.str(), "", "Видiлити все"_cp866.str()}));
    // A right click, then a click on "Видiлити все" (the fifth item, 70 pixels below the top).
    ChooseFromPopup(c->Rect.X1 + 30, c->Rect.Y1 + 10, 20, 75, [] { return D(S().Memo).SelActive; });
    EXPECT_EQ(State(c), "abc def @1:0 [1:0-1:7]");
    // The items act on the memo whose menu it is: Cut through its click procedure.
    PMenuItem cut = D(c).EditMenu->Items;
    // Calls the item's procedure directly while the whole text is selected, so cutting leaves the
    // memo empty.
    cut->OnClick(c->Owner, cut);
    EXPECT_EQ(State(c), " @1:0");
    EXPECT_EQ(drive.read("clipbrd.txt"), "abc def");
}

TEST_F(Mem, ThePointerPlacesTheCursorAndDragsASelection) {
    PCtl c = OpenMemo();
    Load(c, "abc def\r\nabc jkl\r\nabcdef");
    // The first row of text begins 3 pixels right of the memo's corner and 4 below it.
    const int lh = D(c).LineHeight, x0 = c->Rect.X1 + 3, y0 = c->Rect.Y1 + 4;
    // One pixel past "ab" and half a row into the second line, so rounding cannot move the click
    // to a neighbouring column or row.
    Press(x0 + TW("ab") + 1, y0 + lh + lh / 2);
    EXPECT_EQ(State(c), "abc def\nabc jkl\nabcdef @2:2");
    // Below the last line a click does nothing.
    Press(x0 + 5, y0 + 5 * lh + 2);
    EXPECT_EQ(State(c), "abc def\nabc jkl\nabcdef @2:2");
    // Held and moved down a line and right: the selection follows the pointer.
    static int dx, dy;
    dx = TW("abc") - TW("a");
    dy = lh;
    testing::Prog().Idle = [](PProg) {
        // The motion is given once, and only while the memo holds the pointer with the button
        // down. It ends one pixel past "abc" on the third line, hence the end at 3:3.
        if (TrackedCtl == S().Memo && MouseButtons() && !S().Moved) {
            S().Moved = true;
            mouse::InputMotion(dx, dy);
        }
        return false;
    };
    Press(x0 + TW("a") + 1, y0 + lh + lh / 2);
    EXPECT_EQ(State(c), "abc def\nabc jkl\nabcdef @3:3 [2:1-3:3]");
}

TEST_F(Mem, ADragHeldAtTheBottomEdgeScrollsAndSelectsOn) {
    PCtl c = OpenMemo();
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    Load(c, text);
    static int dy, passes;
    // Takes the pointer from the press, 10 pixels below the top, to the last pixel row before the
    // bottom edge.
    dy = c->Rect.Y2 - 1 - (c->Rect.Y1 + 10);
    passes = 0;
    testing::Prog().Idle = [](PProg) {
        if (TrackedCtl != S().Memo || !MouseButtons()) return false;
        if (!S().Moved) {
            S().Moved = true;
            // The pointer moves only this once, so the scrolling that follows comes from holding
            // it there. After 40 more idle passes the button is released and the drag ends.
            mouse::InputMotion(0, int16_t(dy));
        } else if (++passes == 40) {
            mouse::InputButtons(0);
        }
        return false;
    };
    PressHeld(c->Rect.X1 + 10, c->Rect.Y1 + 10);
    const TMemoData& d = D(c);
    EXPECT_GT(d.TopLine, 5);
    ASSERT_TRUE(d.SelActive);
    EXPECT_EQ(d.SelStartLine, 1);
    EXPECT_EQ(d.SelEndLine, d.CurLine);
    // The cursor has to keep up with the scrolling and stand at least on the last visible row.
    EXPECT_GE(d.CurLine, d.TopLine + d.VisibleRows - 1);
    ExpectConsistent(c, "after the drag");
}

TEST_F(Mem, AViewOnlyScrolls) {
    testing::Prog().Init = [](PProg me) {
        S().Memo = Memo_Create(me, mkView);
        me->FocusCtl = S().Memo;
    };
    PCtl c = OpenMemo();
    Load(c, "one\r\ntwo\r\nthree");
    for (char ext : {kEnd, kPgDn, kDown}) {
        // The whole text fits, so there is nothing to scroll, but the view still takes the
        // movement keys.
        EXPECT_TRUE(Memo_OnKey(c, 0, ext));
        EXPECT_EQ(D(c).TopLine, 1);
    }
    EXPECT_FALSE(Memo_OnKey(c, 'x', 0));
    EXPECT_EQ(Memo_GetText(c), "one\r\ntwo\r\nthree");
    std::string many;
    for (int i = 1; i <= 100; ++i) many += "line " + std::to_string(i) + "\r\n";
    Load(c, many);
    const int32_t rows = D(c).VisibleRows;
    ASSERT_GT(rows, 3);
    // Each step goes on from the one before. The hundred lines end in a break, which makes 101
    // with the empty last one, so the greatest top line is 101 - rows + 1. A page moves rows - 1
    // lines and keeps one in view: with 8 rows, PgDn goes from 2 to 9.
    struct Case {
        char ext;
        int32_t top;
    } steps[] = {{kDown, 2},
                 {kPgDn, 2 + rows - 1},
                 {kUp, rows},
                 {kEnd, 101 - rows + 1},
                 {kDown, 101 - rows + 1},
                 {kPgUp, 101 - rows + 1 - rows + 1},
                 {kHome, 1},
                 {kUp, 1}};
    for (const Case& s : steps) {
        Memo_OnKey(c, 0, s.ext);
        EXPECT_EQ(D(c).TopLine, s.top) << int(s.ext);
    }
}

TEST_F(Mem, TheDrawnMemoShowsFrameTextSelectionAndScrollBar) {
    PCtl c = OpenMemo();
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "Рядок "_cp866.str() + std::to_string(i) + "\r\n";
    Load(c, text);
    const TRect r = c->Rect;
    const int lh = D(c).LineHeight;
    EXPECT_EQ(Px(r.X1, r.Y1 + 20), EditDarker);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 20), EditDark);
    EXPECT_EQ(Px(r.X2 - 2, r.Y2 - 2), EditBG);
    // Each visible row holds its line's text in EditFont, and nothing right of it.
    auto inkIn = [&](int row, int x1, int x2) {
        int n = 0;
        for (int y = r.Y1 + 4 + row * lh; y < r.Y1 + 4 + (row + 1) * lh; ++y)
            for (int x = x1; x <= x2; ++x) n += Px(x, y) == EditFont;
        return n;
    };
    const int w6 = TW("Рядок 6"_cp866.view());
    // Row 5 shows the sixth line. The strip right of its text must be empty, so neither a longer
    // neighbour nor old ink shows there.
    EXPECT_GT(inkIn(5, r.X1 + 4, r.X1 + 4 + w6), 10);
    EXPECT_EQ(inkIn(5, r.X1 + 6 + w6, r.X2 - 3), 0);
    // The scroll bar stands in the 16 pixels right of the memo.
    PCtl bar = D(c).ScrollBar;
    EXPECT_EQ(bar->Rect.X1, r.X2 + 2);
    EXPECT_EQ(KindOf<TScrollBarData>(bar).Max, D(c).LineCount);
    EXPECT_EQ(KindOf<TScrollBarData>(bar).Page, D(c).VisibleRows);
    // A selection is an EditSel bar under its characters.
    Key(0, kEnd, kShift);
    const int wSel = TW("Рядок 1"_cp866.view());
    auto selIn = [&](int x1, int x2) {
        int n = 0;
        for (int y = r.Y1 + 4; y < r.Y1 + 4 + lh; ++y)
            for (int x = x1; x <= x2; ++x) n += Px(x, y) == EditSel;
        return n;
    };
    // The letters are drawn over the bar and hide part of it, so only a third of its area is asked
    // for.
    EXPECT_GT(selIn(r.X1 + 3, r.X1 + 3 + wSel), wSel * lh / 3);
    EXPECT_EQ(selIn(r.X1 + 5 + wSel, r.X2 - 3), 0);
    // Scrolled by the wheel, row 0 shows what row 3 showed, with rows moved and drawn alike.
    for (bool fast : {true, false}) {
        FastScroll = fast;
        Memo_Scroll(c, -100, true);
        const std::vector<uint8_t> before = Snapshot();
        // Three lines down, the picture's row 3 becomes row 0. The loop compares them pixel by
        // pixel, leaving out the frame columns.
        Memo_Scroll(c, 3, true);
        EXPECT_EQ(D(c).TopLine, 4);
        EXPECT_EQ(KindOf<TScrollBarData>(bar).Pos, 4);
        for (int y = 0; y < lh; ++y)
            for (int x = r.X1 + 4; x < r.X2 - 3; ++x)
                ASSERT_EQ(Px(x, r.Y1 + 4 + y), before[std::size_t(r.Y1 + 4 + 3 * lh + y) * ScreenWidth + x])
                    << "fast " << fast << " at " << x << "," << y;
    }
}

TEST_F(Mem, AViewsMenuCopiesButNeverChangesTheText) {
    testing::Prog().Init = [](PProg me) { S().Memo = Memo_Create(me, mkView); };
    PCtl c = OpenMemo();
    Load(c, "read only");
    ASSERT_TRUE(platform::dos::WriteFileAtomic("clipbrd.txt", "pasted"));
    TrackedCtl = c;
    // Runs a menu item by its position, counting the separator, so Select all is 4.
    auto choose = [&](int index) {
        PMenuItem it = D(c).EditMenu->Items;
        for (int i = 0; i < index; ++i) it = it->Next;
        it->OnClick(c->Owner, it);
    };
    // Comes first so that Paste and Cut have a selection to replace or remove; without one their
    // refusal would prove little.
    choose(4);  // Select all
    choose(2);  // Paste
    choose(0);  // Cut
    EXPECT_EQ(Memo_GetText(c), "read only");
    // The refused Cut did not write the clipboard either.
    EXPECT_EQ(drive.read("clipbrd.txt"), "pasted");
    choose(1);  // Copy
    EXPECT_EQ(drive.read("clipbrd.txt"), "read only");
}

TEST_F(Mem, TheFocusedCursorBlinksOnTheScreen) {
    PCtl c = OpenMemo();
    Load(c, "abc");
    Key(0, kEnd);
    static std::vector<uint8_t> seen;
    seen.clear();
    testing::Prog().Idle = [](PProg) {
        const TMemoData& d = D(S().Memo);
        // Samples the middle of the cursor on the first line. The cursor stands after the last
        // letter, so no glyph covers that pixel.
        seen.push_back(Px(d.CursorX, S().Memo->Rect.Y1 + 4 + d.LineHeight / 2));
        // Returning true ends Wait, here after 31 samples.
        return seen.size() > 30;
    };
    Wait();
    int on = 0, off = 0;
    for (uint8_t v : seen) on += v == EditFont, off += v == EditBG;
    EXPECT_GT(on, 5);
    EXPECT_GT(off, 5);
    // No sample may have a third colour: the pixel is either the cursor or the background.
    EXPECT_EQ(on + off, int(seen.size()));
}

TEST_F(Mem, TheWheelAndTheScrollBarMoveTheText) {
    PCtl c = OpenMemo();
    std::string text;
    for (int i = 1; i <= 60; ++i) text += std::to_string(i) + "\r\n";
    Load(c, text);
    c->OnWheel(c, 2);
    EXPECT_EQ(D(c).TopLine, 7);
    c->OnWheel(c, -1);
    EXPECT_EQ(D(c).TopLine, 4);
    c->OnWheel(c, 100);
    EXPECT_EQ(D(c).TopLine, 61 - D(c).VisibleRows + 1);
    // The bar's notification moves the text to the bar's position.
    TScrollBarData& bar = KindOf<TScrollBarData>(D(c).ScrollBar);
    // The position is set before the notification because OnChange passes the memo but no
    // position.
    bar.Pos = 20;
    bar.OnChange(c->Owner, c);
    EXPECT_EQ(D(c).TopLine, 20);
    EXPECT_EQ(bar.Max, 61);
}

TEST_F(Mem, WithoutAUsableFontTheBuiltInOneDrawsTheText) {
    const TFontImage kept = DefaultFont;
    // The default font is empty only while the memo is created, then put back at once, so the
    // checks below concern the font the memo chose for itself.
    DefaultFont = {};
    PCtl c = OpenMemo();
    DefaultFont = kept;
    EXPECT_EQ(D(c).Font, BuiltInFont());
    EXPECT_GT(D(c).LineHeight, 0);
    Load(c, "text");
    Type("more ");
    EXPECT_EQ(Memo_GetText(c), "more text");
    int ink = 0;
    for (int y = c->Rect.Y1 + 4; y < c->Rect.Y1 + 4 + D(c).LineHeight; ++y)
        for (int x = c->Rect.X1 + 3; x < c->Rect.X2 - 3; ++x) ink += Px(x, y) == EditFont;
    EXPECT_GT(ink, 10);
    // Data that is no font must not replace a font that can draw.
    Memo_SetFont(c, "not a font");
    EXPECT_EQ(D(c).Font, BuiltInFont());
}

TEST_F(Mem, AViewIsFramedAndGreyed) {
    // Set before OpenMemo, so the window opens with a view. Its frame colours and its Disabled
    // background are checked against those of an editable memo in the drawing test.
    testing::Prog().Init = [](PProg me) { S().Memo = Memo_Create(me, mkView); };
    PCtl c = OpenMemo();
    Load(c, "view");
    const TRect r = c->Rect;
    EXPECT_EQ(Px(r.X1, r.Y1 + 20), Static);
    EXPECT_EQ(Px(r.X1 + 1, r.Y1 + 20), WindowBG);
    EXPECT_EQ(Px(r.X2 - 3, r.Y2 - 3), Disabled);
}

}  // namespace
}  // namespace kemra
