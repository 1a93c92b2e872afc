/*
 * Exercises the byte streams, their error handling and the C tokenizer that reads from them, on
 * real files and on memory. Most failures are provoked and then checked by full text, so the
 * wording "Error while <action> <name>:<text>" is part of what these tests fix. File output is
 * judged by what is on disk after the stream's scope has ended, since the target changes only at
 * close. The tokenizer cases go through one helper that collects a whole token list, and further
 * tests drive the lexer directly.
 */
#include "paint/CCodeLexer.h"
#include "paint/Stream.h"
#include "platform/HostFile.h"
#include "paint/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace paint {
namespace {

using testing::TestDir;

// The file has three bytes, so reading three leaves the position at the end. Asking for zero more
// there must succeed, while asking for four from the start must fail although three could be
// delivered.
TEST(FileInputStream, ReadExactOfNothingNeverFailsAndShortReadsNameTheFile) {
    TestDir dir;
    std::string path = dir.file("three.bin");
    testing::write_file(path, "abc");
    FileInputStream in(path.c_str());
    ASSERT_FALSE(in.has_error());
    EXPECT_EQ(in.size(), 3);
    char buffer[8] = {};
    in.read_exact(buffer, 3);
    in.read_exact(buffer, 0);
    EXPECT_FALSE(in.has_error());
    in.seek(0);
    in.read_exact(buffer, 4);
    ASSERT_TRUE(in.has_error());
    EXPECT_EQ(std::string(in.error_text()), "Error while reading " + path + ":reading past end of file");
}

// The constructor opens the file, before a caller can install another handler, so a failed open
// reaches the default handler and has to be looked up with has_error. Reading such a stream gives
// 0 bytes, the same result as the end of the data.
TEST(FileInputStream, OpenFailureIsRecordedNotThrown) {
    TestDir dir;
    std::string path = dir.file("missing.png");
    FileInputStream in(path.c_str());
    EXPECT_TRUE(in.has_error());
    EXPECT_EQ(std::string(in.error_text()), "Error while opening(r) " + path + ":No such file or directory");
    char b;
    EXPECT_EQ(in.read(&b, 1), 0u);
}

// The default handler only stores the error and lets error() return; after the switch to
// throw_error the same call stores it first and then throws. That order is why the caught pointer
// equals last_error() and must not be deleted by the catcher.
TEST(ErrorCreator, ThrowingHandlerRecordsThenThrowsAndLaterErrorsReplace) {
    MemoryInputStream in("", 0, "mem");
    in.error("parsing", "first %d", 1);
    EXPECT_STREQ(in.error_text(), "Error while parsing mem:first 1");
    in.set_handler(throw_error);
    try {
        in.error("decoding", "second");
        FAIL() << "no throw";
    } catch (StreamError* e) {
        EXPECT_EQ(e, in.last_error());  // still owned by the creator
        EXPECT_EQ(e->creator(), &in);
        EXPECT_STREQ(e->message(), "Error while decoding mem:second");
    }
    MemoryInputStream other("", 0, "other");
    // The clone still names the first stream as its creator until raise() takes it over. Passing
    // last_error() itself would give one object two owners. The message is kept as it was, so it
    // says "mem" even inside the stream called "other".
    other.raise(in.last_error()->clone());
    EXPECT_STREQ(other.error_text(), "Error while decoding mem:second");
    EXPECT_EQ(other.last_error()->creator(), &other);
}

// The inner braces matter: leaving them destroys the stream, which closes it and renames the
// temporary file over the target. While the first stream is open the target still has the 12 bytes
// of "old contents".
TEST(FileOutputStream, ReplacesTheTargetOnlyWhenEverythingWasWritten) {
    TestDir dir;
    std::string path = dir.file("picture.bmp");
    testing::write_file(path, "old contents");
    {
        FileOutputStream out(path.c_str());
        out.write_exact("new", 3);
        EXPECT_EQ(testing::read_file(path).size(), 12u) << "the target is untouched while writing";
    }
    auto bytes = testing::read_file(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");

    {
        FileOutputStream out(path.c_str());
        out.write_exact("partial", 7);
        // All seven bytes were accepted, so it is this recorded error alone that keeps close from
        // renaming the temporary file.
        out.error("writing", "could not append more data - disk full?");
    }
    bytes = testing::read_file(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new") << "a failed write keeps the old file";
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    // What a save killed half-way left beside the picture goes with the next save of it.
    testing::write_file(platform::SaveTempPrefix(path) + "Zq81xw", std::string(4096, 'x'));
    { FileOutputStream(path.c_str()).write_exact("again", 5); }
    files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "the stale temporary file is removed";
}

// The error must name the path the caller asked for, not that of the temporary file beside it.
TEST(FileOutputStream, OpenFailureInAMissingFolder) {
    TestDir dir;
    std::string path = dir.file("no/such/folder/x.png");
    FileOutputStream out(path.c_str());
    ASSERT_TRUE(out.has_error());
    EXPECT_EQ(std::string(out.error_text()), "Error while opening(w) " + path + ":No such file or directory");
    EXPECT_EQ(out.write("x", 1), 0u);
}

// Writes a four-byte placeholder and two more bytes, then goes back and overwrites the
// placeholder. The position ends at 4, yet the file keeps all six bytes, because seeking back does
// not shorten it. The writer does not own the stream, so the file is closed when out itself goes
// out of scope.
TEST(FileOutputStream, SeekBackAndPatch) {
    TestDir dir;
    std::string path = dir.file("patch.bin");
    {
        FileOutputStream out(path.c_str());
        BinaryOutputWriter w(&out, false);
        w.write_u32(0);
        w.write_u16(0x0201);
        out.seek(0);
        w.write_u32(0xA1B2C3D4);
        EXPECT_EQ(out.tell(), 4);
    }
    EXPECT_EQ(testing::read_file(path), (std::vector<unsigned char>{0xD4, 0xC3, 0xB2, 0xA1, 0x01, 0x02}));
}

// The fields take 1 + 2 + 4 = 7 of the 8 bytes, so one is left and the next read_u16 runs past the
// end. Only the reader has the throwing handler: the stream records its error quietly, and the
// reader raises a clone of it, which is why the creator is r.
TEST(BinaryInputReader, LittleEndianFieldsAndPassedOnErrors) {
    const unsigned char data[] = {0x42, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xEE};
    MemoryInputStream in(data, sizeof data, "fields");
    BinaryInputReader r(&in, false);
    EXPECT_EQ(r.read_u8(), 0x42);
    EXPECT_EQ(r.read_u16(), 0x1234);
    EXPECT_EQ(r.read_u32(), 0x12345678u);
    EXPECT_FALSE(r.has_error());
    r.set_handler(throw_error);
    EXPECT_THROW(r.read_u16(), StreamError*);
    EXPECT_STREQ(r.error_text(), "Error while reading fields:reading past end of file");
    EXPECT_EQ(r.last_error()->creator(), &r);
}

// All tokens of a text with the paint program's keywords, each with its text where it has one.
std::vector<std::pair<int, std::string>> lex(const std::string& source, std::string* error = nullptr) {
    static const char* const keywords[] = {"static", "char", nullptr};
    MemoryInputStream in(source.data(), source.size(), "src");
    CCodeLexer lexer(&in, keywords, false);
    std::vector<std::pair<int, std::string>> tokens;
    // The limit ends the loop with a failed comparison rather than a hang, should the lexer stop
    // advancing.
    for (int guard = 0; guard < 10000; ++guard) {
        int t = lexer.token();
        bool has_text = t == CCodeLexer::kIdentifier || t == CCodeLexer::kString;
        tokens.emplace_back(t, has_text ? lexer.text_string() : "");
        // Leaving before next() keeps the final end or error token in the list, so each expected
        // list ends with one.
        if (t == CCodeLexer::kEndOfFile || t == CCodeLexer::kError) break;
        lexer.next();
    }
    if (error) *error = lexer.has_error() ? lexer.error_text() : "";
    return tokens;
}

using Tokens = std::vector<std::pair<int, std::string>>;
// A keyword's token is kKeyword plus its index in the null-terminated keyword list, so kStatic and
// kChar depend on "static" and "char" standing in that order.
constexpr int kId = CCodeLexer::kIdentifier, kStr = CCodeLexer::kString, kEnd = CCodeLexer::kEndOfFile,
              kErr = CCodeLexer::kError, kStatic = CCodeLexer::kKeyword, kChar = CCodeLexer::kKeyword + 1;

// The lexer sees the escapes undecoded and turns \x41 into 'A' and \n into a line feed.
// Punctuation comes back as its own character code, and no blanks are needed between tokens.
TEST(CCodeLexer, TokensOfAnXpmDeclaration) {
    EXPECT_EQ(lex("static char*x[]={\"a\\x41\\n\"}"), (Tokens{{kStatic, ""},
                                                              {kChar, ""},
                                                              {'*', ""},
                                                              {kId, "x"},
                                                              {'[', ""},
                                                              {']', ""},
                                                              {'=', ""},
                                                              {'{', ""},
                                                              {kStr, "aA\n"},
                                                              {'}', ""},
                                                              {kEnd, ""}}));
}

TEST(CCodeLexer, Cases) {
    // A keyword matches as a prefix at the start of a token, so "character" splits into char and
    // "acter", while "xstatic_1" stays whole. A carriage return is a token, not white space. Byte
    // 0xE9 arrives as a signed char: 233 - 256 = -23. An unclosed comment simply ends the input,
    // but an unclosed string is an error. Identifiers may have 255 characters, not 256.
    struct Case {
        std::string source;
        Tokens tokens;
        std::string error;
    } cases[] = {
        {"character", {{kChar, ""}, {kId, "acter"}, {kEnd, ""}}, ""},
        {"xstatic_1 $y", {{kId, "xstatic_1"}, {kId, "$y"}, {kEnd, ""}}, ""},
        {"/* a **/ x", {{kId, "x"}, {kEnd, ""}}, ""},
        {"a // to the end", {{kId, "a"}, {kEnd, ""}}, ""},
        {"a // line\nb", {{kId, "a"}, {kId, "b"}, {kEnd, ""}}, ""},
        {"/* never closed", {{kEnd, ""}}, ""},
        {"a/b", {{kId, "a"}, {'/', ""}, {kId, "b"}, {kEnd, ""}}, ""},
        {"\r1", {{13, ""}, {'1', ""}, {kEnd, ""}}, ""},
        {"\xE9", {{-23, ""}, {kEnd, ""}}, ""},
        {"\"\\\"\\'\\\\\\a\\B\\e\\f\\N\\r\\t\\v\\xfF\"",
         {{kStr, std::string("\"'\\\a\b\x1b\f\n\r\t\v\xff")}, {kEnd, ""}},
         ""},
        {"\"char static\"", {{kStr, "char static"}, {kEnd, ""}}, ""},
        {"\"\\x4\"", {{kErr, ""}}, "Error while parsing src:Invalid \\xhex data in string"},
        {"\"\\u0041\"", {{kErr, ""}}, "Error while parsing src:Sorry - unicode not yet supported"},
        {"\"\\q\"", {{kErr, ""}}, "Error while parsing src:Unknown \\? construction in string"},
        {"\"open", {{kErr, ""}}, "Error while parsing src:String without end"},
        {std::string(255, 'i'), {{kId, std::string(255, 'i')}, {kEnd, ""}}, ""},
        {std::string(256, 'i'), {{kErr, ""}}, "Error while parsing src:identifier too long"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(lex(c.source, &error), c.tokens) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

// A refused accept() leaves the current token in place, so the '{' is still there for expect() to
// report.
TEST(CCodeLexer, ExpectNamesBothTokensAndAcceptReadsOnlyOnAMatch) {
    static const char* const keywords[] = {"static", "char", nullptr};
    const std::string source = "{ x";
    MemoryInputStream in(source.data(), source.size(), "pic.xpm");
    CCodeLexer lexer(&in, keywords, false);
    EXPECT_FALSE(lexer.accept('['));
    EXPECT_EQ(lexer.token(), '{');
    lexer.expect('[');
    EXPECT_STREQ(lexer.error_text(), "Error while parsing pic.xpm:needed '[', but found '{'");
    EXPECT_STREQ(lexer.token_name(kStatic), "static");
    EXPECT_STREQ(lexer.token_name(CCodeLexer::kInteger), "an integer");
    EXPECT_STREQ(lexer.token_name(5000), "an invalid token (this can't happen)");
    // A lexer with an error gives only error tokens.
    EXPECT_EQ(lexer.next(), kErr);
}

// The stream is empty as well as failed, so a lexer that looked only at the byte count would
// report a normal end of file. The stream's complete message becomes the text of the lexer's own
// error, hence the doubled prefix.
TEST(CCodeLexer, ReadErrorOfTheInputBecomesAnErrorToken) {
    static const char* const keywords[] = {"static", "char", nullptr};
    MemoryInputStream in("", 0, "broken");
    in.error("reading", "device not ready");
    CCodeLexer lexer(&in, keywords, false);
    EXPECT_EQ(lexer.token(), kErr);
    EXPECT_STREQ(lexer.error_text(), "Error while parsing broken:Error while reading broken:device not ready");
}

}  // namespace
}  // namespace paint

namespace paint {
namespace {

// Saving through a symbolic link must replace the file it points to; a rename over the link's own
// path would turn the link into a plain file.
TEST(FileOutputStream, AnOverwriteKeepsPermissionsAndLinks) {
    testing::TestDir dir;
    std::string real = dir.file("real.png"), link = dir.file("link.png");
    testing::write_file(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    std::filesystem::create_symlink(real, link);
    {
        FileOutputStream out(link.c_str());
        out.write_exact("new", 3);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    auto bytes = testing::read_file(real);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace paint
