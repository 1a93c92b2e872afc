/*
 * Checks the XPM writer and reader, mostly on in-memory streams and once through a file on disk.
 * Most tests build an Image or an XPM text, send it through write_to_text or read_text, and
 * compare exact text, pixels or error messages. Both helpers also check the stream's error state,
 * so a test that looks only at pixels still fails on a stray error. A pixel holds transparency in
 * the top byte, then blue, green and red: 0x000000FF is opaque red. A transparent pixel reads back
 * as 0xFFFF00FF whatever colour lay under it when it was written.
 */
#include "paint/ImageFormat.h"
#include "paint/TestDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace paint {
namespace {

// The name matters to the result, because the writer builds the C array name from it. The check is
// EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
std::string write_to_text(Image& image, const char* name = "pic.xpm") {
    MemoryOutputStream out(name);
    write_xpm(&out, &image);
    EXPECT_FALSE(out.has_error()) << out.error_text();
    return std::string(out.data().begin(), out.data().end());
}

// The raw pointer from read_xpm goes straight into a unique_ptr, so the caller owns the image. On
// success *error is set to an empty string, not left as it was. The name turns up inside the error
// messages that ErrorTexts compares.
std::unique_ptr<Image> read_text(const std::string& text, std::string* error = nullptr, const char* name = "pic.xpm") {
    MemoryInputStream in(text.data(), text.size(), name);
    std::unique_ptr<Image> image(read_xpm(&in));
    if (error) *error = in.has_error() ? in.error_text() : "";
    EXPECT_EQ(image == nullptr, in.has_error()) << "a failed read leaves exactly one recorded error";
    return image;
}

TEST(Xpm, WritesTheProgramsOwnLayout) {
    Image image(3, 2);
    *image.pixel(1, 0) = 0x000000FF;
    *image.pixel(2, 1) = 0x80FFFFFF;  // transparency 128: None
    *image.pixel(0, 1) = 0x7F00FF00;  // transparency 127: an opaque colour
    // The array name is the last part of the path with space and dots turned into underscores.
    // Codes go out in the order the scan meets the colours: white '!' at (0,0), red '~' at (1,0),
    // green '#' at (0,1). The pixels left unset come out white, and None takes the space and
    // counts as the fourth colour.
    EXPECT_EQ(write_to_text(image, "/some/dir/old pic.copy.xpm"),
              "/* XPM */\n"
              "static char* old_pic_copy_xpm[]={\n"
              "\"3 2 4 1\",\n"
              "\"  c None\",\n"
              "\"! c #ffffff\",\n"
              "\"~ c #ff0000\",\n"
              "\"# c #00ff00\",\n"
              "\"!~!\",\n"
              "\"#! \"};\n");
}

TEST(Xpm, OnlyTransparentPixelsGiveOneColourLine) {
    Image image(2, 2);
    // Fully transparent black: the colour bytes are lost in the file, so the pixels come back as
    // 0xFFFF00FF and not as 0xFF000000.
    std::fill(image.pixels(), image.pixels() + 4, 0xFF000000u);
    std::string text = write_to_text(image);
    EXPECT_NE(text.find("\"2 2 1 1\",\n\"  c None\",\n\"  \",\n\"  \"};\n"), std::string::npos) << text;
    auto back = read_text(text);
    ASSERT_TRUE(back);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back->pixels()[i], 0xFFFF00FFu);
}

TEST(Xpm, CharactersPerPixelFollowTheColourCount) {
    // One character tells 93 colours apart and two tell 93 * 93 = 8649, so the cases sit on both
    // sides of each limit.
    struct Case {
        int colours;  // including None
        int cpp;
    } cases[] = {{93, 1}, {94, 2}, {8649, 2}, {8650, 3}};
    for (const Case& c : cases) {
        const int opaque = c.colours - 1;
        // One pixel per opaque colour, plus a last one that is transparent and brings in None.
        Image image(opaque + 1, 1);
        // The largest product is 8648 * 977 = 8449096, below 0xFFFFFF, so the remainder never
        // folds two pixels onto one colour and the count in the header is exact. Even pixels get
        // transparency 5, which is still opaque to the writer and must be gone after reading;
        // hence the mask in the comparison below.
        for (int x = 0; x < opaque; ++x)
            *image.pixel(x, 0) = static_cast<Pixel>(x * 977 % 0xFFFFFF) | (x & 1 ? 0 : 0x05000000u);
        *image.pixel(opaque, 0) = 0xFF123456;
        std::string text = write_to_text(image);
        std::string header =
            "\"" + std::to_string(opaque + 1) + " 1 " + std::to_string(c.colours) + " " + std::to_string(c.cpp) + "\"";
        EXPECT_NE(text.find(header), std::string::npos) << c.colours;
        auto back = read_text(text);
        ASSERT_TRUE(back) << c.colours;
        for (int x = 0; x < opaque; ++x)
            ASSERT_EQ(*back->pixel(x, 0), *image.pixel(x, 0) & 0xFFFFFF) << c.colours << " " << x;
        EXPECT_EQ(*back->pixel(opaque, 0), 0xFFFF00FFu);
    }
}

TEST(Xpm, ReadsForeignSpellings) {
    // Puts several variations into one text: a comment between the strings, a hot spot after the
    // four header numbers, an "s" entry ahead of "c", lower-case "none", and colours with more or
    // fewer than six digits.
    const std::string text =
        "/* XPM */\n"
        "static char * const icon_xpm[] = {\n"
        "/* width height ncolors cpp x_hot y_hot */\n"
        "\"4 2 4 2 0 0\",\n"
        "\"aa s sym c #FF8000\",\n"
        "\"bb c none\",\n"
        "\"cc c #123456789ABC\",\n"
        "\"dd c #AB\",\n"
        "\"aabbccdd\",\n"
        "\"ddccbbaa\"\n"
        "};\n";
    auto image = read_text(text);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 4);
    EXPECT_EQ(*image->pixel(0, 0), 0x000080FFu);
    EXPECT_EQ(*image->pixel(1, 0), 0xFFFF00FFu);
    // The groups are 1234, 5678 and 9ABC, which give red 12, green 56 and blue 9A.
    EXPECT_EQ(*image->pixel(2, 0), 0x009A5612u) << "#RRRRGGGGBBBB takes the high pair of each group";
    EXPECT_EQ(*image->pixel(3, 0), 0x000000ABu) << "missing fields are 0";
    EXPECT_EQ(*image->pixel(0, 1), 0x000000ABu);
}

TEST(Xpm, ReadsConstDeclarationsAndDosLineEnds) {
    // ImageMagick writes "static const char *"; a file saved on DOS has CR LF line ends.
    const std::string body = "\"2 1 2 1\",\n\"a c #FF0000\",\n\"b c None\",\n\"ab\"\n};\n";
    const std::string texts[] = {
        "/* XPM */\nstatic const char *magick[] = {\n" + body,
        "/* XPM */\nstatic const char * const magick[] = {\n" + body,
        "/* XPM */\r\nstatic char *dos[] = {\r\n\"2 1 2 1\",\r\n\"a c #FF0000\",\r\n\"b c None\",\r\n\"ab\"\r\n};\r\n",
        "/* XPM */\r\nstatic const char *both[] = {\r\n// comment\r\n" + body,
    };
    // The texts describe the same two pixels, so one pair of checks serves them all. The last one
    // mixes CR LF and LF line ends and has a // comment before the first string.
    for (const std::string& text : texts) {
        std::string error;
        auto image = read_text(text, &error);
        ASSERT_TRUE(image) << error << "\n" << text;
        EXPECT_EQ(*image->pixel(0, 0), 0x000000FFu);
        EXPECT_EQ(*image->pixel(1, 0), 0xFFFF00FFu);
    }
}

TEST(Xpm, RepeatedCodeKeepsTheFirstColour) {
    // The header counts two colours and both lines are read, though they share the code "a". The
    // pixel takes #010203, which is 0x00030201 in blue, green, red order.
    auto image = read_text("static char *x[]={\"1 1 2 1\",\"a c #010203\",\"a c #040506\",\"a\"};");
    ASSERT_TRUE(image);
    EXPECT_EQ(*image->pixel(0, 0), 0x00030201u);
}

TEST(Xpm, ErrorTexts) {
    const std::string head = "static char *p[]={";
    // The error is the complete expected message. A header takes four numbers, or six with a hot
    // spot, so two, five or a trailing word make a bad header string; numbers that are negative,
    // too large or zero where that is not allowed make an invalid value.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "Error while parsing pic.xpm:needed static, but found end of file"},
        {"static int", "Error while parsing pic.xpm:needed char, but found an identifier"},
        {"static char *p[]={\"1 1 1 1\",\"a c #000000\",\"a\"", ""},
        {head + "\"1 1 1 1 0\",", "Error while decoding XPM pic.xpm:bad header string"},
        {head + "\"1 1 1 1 0 0 X\",", "Error while decoding XPM pic.xpm:bad header string"},
        {head + "\"1 1\",", "Error while decoding XPM pic.xpm:bad header string"},
        {head + "\"1 1 1 5\",", "Error while decoding XPM pic.xpm:invalid value in header"},
        {head + "\"70000 1 1 1\",", "Error while decoding XPM pic.xpm:invalid value in header"},
        {head + "\"1 1 0 1\",", "Error while decoding XPM pic.xpm:invalid value in header"},
        {head + "\"1 1 -1 1\",", "Error while decoding XPM pic.xpm:invalid value in header"},
        {head + "\"1 1 99999999999999999999 1\",", "Error while decoding XPM pic.xpm:invalid value in header"},
        // A header that promises more than the file could hold.
        {head + "\"60000 60000 1 1\",\"a c #000000\",\"a\"};",
         "Error while decoding XPM pic.xpm:invalid value in header"},
        {head + "\"1 1 30000000 1\",\"a c #000000\",\"a\"};",
         "Error while decoding XPM pic.xpm:invalid value in header"},
        {head + "\"1 1 1 1\",\"a c\"", "Error while decoding XPM color pic.xpm:color identity too short"},
        {head + "\"1 1 1 1\",\"a g #000\"", "Error while decoding XPM color pic.xpm:color is not of type 'c'"},
        {head + "\"1 1 1 1\",\"a c red\"", "Error while decoding XPM color pic.xpm:bad format for a c red"},
        {head + "\"2 1 1 1\",\"a c #000000\",\"a\"",
         "Error while decoding XPM data pic.xpm:not enough data for line y=0"},
        {head + "\"2 2 1 1\",\"a c #000000\",\"aa\",\"a\"",
         "Error while decoding XPM data pic.xpm:not enough data for line y=1"},
        {head + "\"2 1 1 1\",\"a c #000000\",\"ab\"",
         "Error while decoding XPM data pic.xpm:unhashed color found at (1,0)"},
        {head + "\"1 2 1 1\",\"a c #000000\",\"a\"", "Error while parsing pic.xpm:needed ',', but found end of file"},
        {head + "\"1 1 1 1\",\"a c #000000\";", "Error while parsing pic.xpm:needed ',', but found ';'"},
        {head + "\"1 1 1 1\" \"a c #000000\"", "Error while parsing pic.xpm:needed ',', but found a string"},
        {head + "\"1 1 1 1\",\"a c #0\\q\"", "Error while parsing pic.xpm:Unknown \\? construction in string"},
    };
    // An empty expected error means that the read must succeed. The third case ends right after
    // its last pixel row, without a closing brace, and is still accepted.
    for (const Case& c : cases) {
        std::string error;
        auto image = read_text(c.text, &error);
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Xpm, ReadsTheFileItWroteThroughTheFileLayer) {
    testing::TestDir dir;
    std::string path = dir.file("round.xpm");
    Image image(5, 4);
    // The largest value is 19 * 0x030507, which stays below 0x01000000, so the top byte is 0 and
    // the 20 pixels are opaque and all different.
    for (int i = 0; i < 20; ++i) image.pixels()[i] = static_cast<Pixel>(i * 0x030507);
    {
        // The inner block ends the output stream's life before the input stream opens the same
        // path.
        FileOutputStream out(path.c_str());
        write_xpm(&out, &image);
    }
    FileInputStream in(path.c_str());
    std::unique_ptr<Image> back(read_xpm(&in));
    ASSERT_TRUE(back) << in.error_text();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(back->pixels()[i], image.pixels()[i]);
}

}  // namespace
}  // namespace paint
