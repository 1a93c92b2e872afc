/*
 * Checks how a help page is read and broken up: source lines, tag and text chunks, attribute
 * lookup, colour values, the debug trace and the heap bytes given back. The page is global state,
 * so the tests look at the lists behind HtmlSrcHead and HtmlChunkHead after a load instead of at
 * returned objects. The fixture turns those lists into vectors of strings, which lets a table
 * state a whole page as input and its complete result. Log checks read the file that the fixture
 * opens on its scratch drive before each test.
 */
#include "shell/kernel/HtmlPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Memory.h"
#include "platform/TestDrive.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/HtmlLayout.h"

namespace kemra {
namespace {

class HtmlPageTest : public ::testing::Test {
protected:
    platform::testing::ScratchDrive drive;
    void SetUp() override { Log::Init("kemra.log", true); }
    // The lists are globals and outlive the fixture object, so they are emptied here; otherwise
    // the next test would start with this test's page and heap use.
    void TearDown() override {
        FreeSrcLines();
        FreeChunks();
        FreePageItems();
        Log::Done();
    }

    // Copies the texts out, so the result stays valid when the next load frees the records. The
    // list begins with an empty line before the file's first one, which is why each expected list
    // below starts with "".
    static std::vector<std::string> Lines() {
        std::vector<std::string> r;
        for (THtmlLine* l = HtmlSrcHead; l; l = l->Next) r.push_back(PStr(l->Text));
        return r;
    }
    // Each chunk as one text: a text with "_" for its blanks before and after, a tag as written
    // back with its attributes in list order, separated by ";".
    static std::vector<std::string> Chunks(std::string_view page) {
        // Loading must come first, since BreakToChunks works on the source lines it leaves. The
        // tables call this again and again without freeing anything, so their exact lists also
        // show that no chunk of the previous page remains.
        LoadHTMLText(page);
        BreakToChunks();
        std::vector<std::string> r;
        for (THtmlChunk* c = HtmlChunkHead; c; c = c->Next) {
            if (c->Kind == hcText) {
                // A blank kept as a flag prints as "_", while one that belongs to the text prints
                // as a space. That tells "big </b>" apart from a text ending in &nbsp;.
                std::string s = (c->TextFlags & htBlankBefore) ? "_" : "";
                s += PStr(c->Text);
                if (c->TextFlags & htBlankAfter) s += "_";
                r.push_back(s);
                continue;
            }
            std::string s = c->IsOpening ? "<" : "</";
            s += c->Name.View();
            for (THtmlParam* a = c->Params; a; a = a->Next) {
                // The first attribute follows a space and later ones a semicolon. As the list is
                // newest first, <p title=x align=y> comes back as <P ALIGN=Y;TITLE=X>.
                s += a == c->Params ? " " : ";";
                s += std::string(a->Name.View()) + "=" + PStr(a->Value);
            }
            r.push_back(s + ">");
        }
        return r;
    }
    // Reads the log while it is still open, so a test can call this again for the lines added
    // since. A last line without CR LF is kept, and an empty log gives no lines.
    std::vector<std::string> LogLines() {
        std::string text = drive.read("kemra.log");
        std::vector<std::string> r;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t e = text.find("\r\n", at);
            if (e == std::string::npos) e = text.size();
            r.push_back(text.substr(at, e - at));
            at = e + 2;
        }
        return r;
    }
};

using V = std::vector<std::string>;

// Two length rules meet here. Once a line has 200 characters the next blank ends it and is
// dropped: 200 letters, "x" and " tail" give 201 characters and then "tail". Without such a blank
// the line stops at 255, and the "ccc" after it appears in no line.
TEST_F(HtmlPageTest, LineEndsBlanksAndLongLines) {
    const std::string l200(200, 'a'), l255(255, 'b');
    struct Case {
        const char* name;
        std::string file;
        V lines;
    } cases[] = {
        {"LF", "one\ntwo", {"", "one", "two"}},
        {"CR LF gives the lines of LF", "one\r\ntwo", {"", "one", "two"}},
        {"LF CR counts as one break", "one\n\rtwo", {"", "one", "two"}},
        {"two CR LF pairs make one empty line", "one\r\n\r\ntwo", {"", "one", "", "two"}},
        {"CR CR makes an empty line", "one\r\rtwo", {"", "one", "", "two"}},
        {"a break at the end ends an empty last line", "one\n", {"", "one", ""}},
        {"blanks, tabs and 255 trimmed", " \t\xFFone two\t \xFF", {"", "one two"}},
        {"a blank after 200 characters ends the line", l200 + "x tail", {"", l200 + "x", "tail"}},
        {"a line of 255 without a late blank keeps 255", l255 + "ccc", {"", l255}},
        {"an empty file is the one empty line", "", {"", ""}},
    };
    for (const Case& c : cases) {
        LoadHTMLText(c.file);
        EXPECT_EQ(Lines(), c.lines) << c.name;
    }
}

TEST_F(HtmlPageTest, TagsTextsAttributesAndEntities) {
    // The lengths are picked around the limits: 30 is over the 18 of a name, and 200 fits a source
    // line of 255 while twice 200 does not. Unquoted on one line, "<a href=" takes 8 characters
    // and leaves 247 for the value, so the ">" and the "x" are lost. Quoted over two lines, the
    // value becomes 200 letters, one blank for the line end and 54 more, 255 in all.
    const std::string longName(30, 'n'), longValue(200, 'v');
    struct Case {
        const char* name;
        std::string page;
        V chunks;
    } cases[] = {
        {"text around a tag keeps its blanks as flags",
         "Hello <b>big</b> world",
         {"Hello_", "<B>", "big", "</B>", "_world"}},
        {"a tag across two lines", "see <img\nsrc=a.gif>", {"see_", "<IMG SRC=A.GIF>"}},
        {"quotes removed, newest attribute first",
         "<font color=\"#FF0000\" size=+1>x",
         {"<FONT SIZE=+1;COLOR=#FF0000>", "x"}},
        {"quotes keep blanks and = inside a value",
         "<p title=\"a = b\" align=center>",
         {"<P ALIGN=CENTER;TITLE=A = B>"}},
        {"a word without = is an attribute with no value", "<td nowrap width=5>", {"<TD WIDTH=5;NOWRAP=>"}},
        {"opening and closing P told apart by the slash", "</p><p>", {"</P>", "<P>"}},
        {"entities replaced until none is left", "a &amp;lt; b", {"a < b"}},
        {"every entity kind", "&lt;b&gt; &amp; x&nbsp;y", {"<b> & x y"}},
        {"nbsp at the edges survives trimming", "<b>&nbsp;x&nbsp;</b>", {"<B>", " x ", "</B>"}},
        {"a tag ending a line gives the next text a blank before", "<b>\nword", {"<B>", "_word"}},
        {"a blank-only text is dropped and marks the next one", "<b> </b>x", {"<B>", "</B>", "_x"}},
        {"lines of text are joined with one blank", "one\n\ntwo\nthree<br>", {"one two three", "<BR>"}},
        {"a line end before a tag is a blank after the text", "word\n<b>", {"word_", "<B>"}},
        {"an unterminated tag runs to the end of the file", "text <b class=x", {"text_", "<B CLASS=X>"}},
        {"an unterminated tag swallows the lines after it", "<b\nmore\ntext", {"<B TEXT=;MORE=>"}},
        {"a stray > is text", "a > b", {"a > b"}},
        {"an empty tag has an empty name", "<>x", {"<>", "x"}},
        {"a comment is a tag that nothing understands", "<!-- note -->x", {"<!-- --=;NOTE=>", "x"}},
        {"names cut to 18 characters",
         "<" + longName + " " + longName + "=1>",
         {"<" + std::string(18, 'N') + " " + std::string(18, 'N') + "=1>"}},
        {"a quoted value over two lines keeps 255 characters",
         "<a href=\"" + longValue + "\n" + longValue + "\">",
         {"<A HREF=" + std::string(200, 'V') + " " + std::string(54, 'V') + ">"}},
        {"a source line keeps 255 characters, losing the end of a long tag",
         "<a href=" + longValue + longValue + ">x",
         {"<A HREF=" + std::string(247, 'V') + ">"}},
        {"lower-case values are upper-cased, texts are not", "<a href=Page.htm>Text", {"<A HREF=PAGE.HTM>", "Text"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Chunks(c.page), c.chunks) << c.name;
}

TEST_F(HtmlPageTest, LongParagraphSplitsAtTheLineThatNoLongerFits) {
    // Six lines of 49 letters: 49 * 5 + 4 blanks = 249, and the sixth line would pass 255.
    std::string page;
    std::vector<std::string> lines;
    for (int i = 0; i < 6; ++i) {
        // Every line has its own letter, so a split at the wrong place shows in the comparison.
        // The last "\n" also makes an empty last line, which must add no third chunk.
        lines.push_back(std::string(49, char('a' + i)));
        page += lines.back() + "\n";
    }
    const V chunks = Chunks(page);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], lines[0] + " " + lines[1] + " " + lines[2] + " " + lines[3] + " " + lines[4]);
    // The line end between the two chunks is not lost: the second text has a blank before it.
    EXPECT_EQ(chunks[1], "_" + lines[5]);
}

TEST_F(HtmlPageTest, DeepNestingAndHugeMarkupStayWithinBounds) {
    std::string deep;
    // The 5000 rounds give 10000 tags, and the final text makes 10001 chunks. There is no line end
    // in the 85001 characters, so the loader breaks them at blanks, which occur only inside the
    // font tags; tags continued on the next source line are therefore covered too.
    for (int i = 0; i < 5000; ++i) deep += "<b><font size=+1>";
    deep += "x";
    EXPECT_EQ(Chunks(deep).size(), 10001u);

    // One unterminated tag of a megabyte: one chunk, its attributes cut to heap strings.
    std::string huge = "<a";
    // No ">" ever comes, and the quote opened after w0= meets its partner only after w1=. The
    // whole input must still end up as a single tag.
    for (int i = 0; i < 100000; ++i) huge += " w" + std::to_string(i) + "=\"" + std::string(5, 'q');
    const V chunks = Chunks(huge);
    ASSERT_EQ(chunks.size(), 1u);
    // Only the start is compared, because the test asks for one bounded chunk and leaves open
    // which attributes survive.
    EXPECT_EQ(chunks[0].substr(0, 3), "<A ");
}

TEST_F(HtmlPageTest, GetParamFindsAttributesOfTagsOnly) {
    Chunks("<IMG src=pic.gif Width=40>text");
    // Points into the current page, so it is good only until the next load. Its Next is the chunk
    // of "text", used below to show that a text has no attributes.
    const THtmlChunk* img = HtmlChunkHead;
    // The name is found whatever its case, in the page or in the call. The value comes back in
    // upper case, as it was stored.
    EXPECT_EQ(GetParam(img, "width"), "40");
    EXPECT_EQ(GetParam(img, "SRC"), "PIC.GIF");
    EXPECT_EQ(GetParam(img, "HEIGHT"), "");
    EXPECT_EQ(GetParam(img->Next, "SRC"), "");
    EXPECT_EQ(GetParam(nullptr, "SRC"), "");
}

TEST_F(HtmlPageTest, ColourValues) {
    // Must run before the table is built, because the expected values are read from ColorCube. The
    // cube is indexed by the high hex digit of each component: #0a1b2c has 0, 1 and 2, so 0 * 256
    // + 1 * 16 + 2 = 18. The leading # is optional for names, numbers and hex colours alike, and a
    // name that is not known gives 0.
    MakeColorCube();
    struct Case {
        const char* value;
        int index;
    } cases[] = {
        {"BLACK", 0},
        {"red", 12},
        {"#green", 10},
        {"Blue", 9},
        {"SILVER", 7},
        {"13", 13},
        {"#5", 5},
        {"nonsense", 0},
        {"", 0},
        {"#FF0000", ColorCube[15 * 256]},
        {"#0a1b2c", ColorCube[0 * 256 + 1 * 16 + 2]},
        {"00FF00", ColorCube[15 * 16]},
        {"YELLOW", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlColor(c.value), c.index) << c.value;
}

TEST_F(HtmlPageTest, DebugLogTracesASmallPage) {
    // The second line holds only blanks. The expected trace goes from the closing tag straight to
    // "Done!", so that line must not log a text chunk.
    drive.write("page.htm", "Hi <b>all</b>\r\n   \r\n");
    HtmlLoadPage("page.htm");
    const V want = {
        "DEBUG  HTML: HTML_BreakToChunks - Entering...",
        "DEBUG  HTML: AddTextChunk - \"Hi \"",
        "DEBUG  HTML: BreakToChunks - Tag found: <b>",
        "DEBUG  HTML: AddTagChunk - \"b\"",
        "DEBUG  HTML: AddTextChunk - \"all\"",
        "DEBUG  HTML: BreakToChunks - Tag found: </b>",
        "DEBUG  HTML: AddTagChunk - \"/b\"",
        "DEBUG  HTML: HTML_BreakToChunks - Done!",
    };
    V lines = LogLines();
    auto first = std::find(lines.begin(), lines.end(), want[0]);
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(V(first, std::min(lines.end(), first + want.size())), want);

    // A blank-only text logs why it was dropped.
    Chunks("<b> </b>");
    lines = LogLines();
    auto empty = std::find(lines.begin(), lines.end(), "DEBUG  HTML: AddTextChunk - \" \"");
    ASSERT_NE(empty, lines.end());
    EXPECT_EQ(*(empty + 1), "       Empty string, ignoring");
}

TEST_F(HtmlPageTest, MissingFileAndShortHeapLeaveTheOldPageGone) {
    drive.write("page.htm", "<body>text");
    HtmlLoadPage("page.htm");
    ASSERT_NE(HtmlChunkHead, nullptr);

    // The old page goes even though there is nothing to replace it with, so a view never shows the
    // previous file under a new name.
    HtmlLoadPage("nothere.htm");
    EXPECT_EQ(HtmlChunkHead, nullptr);
    EXPECT_EQ(HtmlSrcHead, nullptr);
    V lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR  HTML: HTML_LoadFile - File not found: nothere.htm"),
              lines.end());

    // The limit is set from the present use, with the page already empty, so just 8191 bytes can
    // be allocated and the load buffer does not fit. The old budget returns before the checks,
    // since a failing ASSERT leaves the function and would pass the small heap on to later tests.
    const std::size_t budget = platform::mem::Budget();
    platform::mem::SetBudget(platform::mem::Used() + 8191);
    HtmlLoadPage("page.htm");
    platform::mem::SetBudget(budget);
    EXPECT_EQ(HtmlSrcHead, nullptr);
    EXPECT_EQ(HtmlChunkHead, nullptr);
    lines = LogLines();
    auto err = std::find(lines.begin(), lines.end(), "ERROR  HTML: LoadHTML - Not enough memory to allocate buffer");
    ASSERT_NE(err, lines.end());
    EXPECT_EQ(*(err + 1), "       Ignoring load request :(");
}

TEST_F(HtmlPageTest, FreeingReturnsEveryHeapByte) {
    const std::size_t before = platform::mem::Used();
    // The page has attributes, an entity and both kinds of tag, so names, values, texts and the
    // records themselves all count in the balance. No layout is made, so lines and chunks are all
    // there is to free.
    Chunks("<html><body bgcolor=#ffffff><p align=center>Some <b>text</b> &amp; more<img src=x.gif></body>");
    // Without this check the final comparison would also pass if loading had allocated nothing.
    EXPECT_GT(platform::mem::Used(), before);
    FreeSrcLines();
    FreeChunks();
    EXPECT_EQ(platform::mem::Used(), before);
}

}  // namespace
}  // namespace kemra
