/*
 * Checks how a path and a type choose a format, and how load_image and save_image behave with real
 * files in a temporary directory. The successful cases write a small picture and read it back,
 * looking at size, attributes and the modified flag. The failing ones compare whole messages, so a
 * change of wording in the library shows up here. Save failures arrive through the global
 * reporter, which Reports captures for the length of a test.
 */
#include "paint/ImageFormat.h"
#include "paint/TestDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace paint {
namespace {

using testing::TestDir;

// The last dot is looked for in the whole path, not just in the file name, so "dir.d/README"
// yields "d/readme". A given type such as "xpm" beats the name, while "*" and null leave the
// choice to it.
TEST(FileType, FromTheTypeOrTheNameAfterTheLastDot) {
    struct Case {
        const char* path;
        const char* type;
        std::optional<std::string> expected;
    } cases[] = {
        {"photo.JPEG", "*", "jpeg"},
        {"archive.tar.bmp", "*", "bmp"},
        {"dir.d/README", "*", "d/readme"},
        {"noextension", "*", std::nullopt},
        {"noextension", nullptr, std::nullopt},
        {"x.png", "xpm", "xpm"},
        {"Ä.PnG", "*", "png"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_type(c.path, c.type), c.expected) << c.path;
}

TEST(FormatTable, SevenExtensionsInTheirOrder) {
    EXPECT_EQ(list_formats(), (std::vector<std::string>{"bmp", "dib", "jfif", "jpg", "jpeg", "png", "xpm"}));
    for (const std::string& t : list_formats()) EXPECT_NE(find_format(t), nullptr) << t;
    // The lookup is case-sensitive; lower-casing is the work of file_type, so "JPG" finds nothing
    // here.
    EXPECT_EQ(find_format("JPG"), nullptr);
    EXPECT_EQ(find_format("gif"), nullptr);
    EXPECT_EQ(find_format("dib")->reader, find_format("bmp")->reader);
}

// The reporter is a plain function pointer without a data argument, so the captured pairs have to
// be static. Clearing them in the constructor keeps one test's reports out of the next, and the
// destructor brings back the default reporter.
struct Reports {
    static inline std::vector<std::pair<std::string, std::string>> seen;
    static void record(const char* title, const char* text) { seen.emplace_back(title, text); }
    Reports() {
        seen.clear();
        set_save_reporter(record);
    }
    ~Reports() { set_save_reporter(nullptr); }
};

std::unique_ptr<Image> picture() {
    auto image = std::make_unique<Image>(6, 5);
    // Each of the 30 pixels gets its own colour, and no channel carries into the next: the last
    // one, 29 * 0x070503, is 0x00CB9157. The top byte stays 0, so all are opaque.
    for (int i = 0; i < 30; ++i) image->pixels()[i] = static_cast<Pixel>(i * 0x070503);
    return image;
}

TEST(LoadAndSave, EveryFormatByNameAndAttributes) {
    TestDir dir;
    Reports reports;
    for (const char* name : {"a.bmp", "b.DIB", "c.png", "d.xpm", "photo.JPEG", "e.jpg", "f.jfif"}) {
        auto image = picture();
        std::string path = dir.file(name);
        ASSERT_TRUE(save_image(image.get(), path.c_str(), "*")) << name;
        EXPECT_STREQ(image->get_attr("Name"), name);
        EXPECT_EQ(image->get_attr("File"), path);
        EXPECT_TRUE(image->modified()) << "the callers clear the flag";
        // The preset text proves that a successful load empties the error string.
        std::string error = "stale";
        std::unique_ptr<Image> back(load_image(path.c_str(), "*", &error));
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(error, "");
        EXPECT_FALSE(back->modified());
        EXPECT_STREQ(back->get_attr("Name"), name);
        EXPECT_EQ(back->get_attr("File"), path);
        // Only the size is compared, not the pixels, because the list includes JPEG names and that
        // format is lossy.
        EXPECT_EQ(back->width(), 6);
        EXPECT_EQ(back->height(), 5);
    }
    EXPECT_TRUE(reports.seen.empty());
}

TEST(LoadAndSave, GivenTypeWinsOverTheName) {
    TestDir dir;
    auto image = picture();
    std::string path = dir.file("really-a-png.dat");
    ASSERT_TRUE(save_image(image.get(), path.c_str(), "png"));
    std::string error;
    std::unique_ptr<Image> back(load_image(path.c_str(), "png", &error));
    ASSERT_TRUE(back) << error;
    // PNG is lossless, so the last pixel has to come back exactly.
    EXPECT_EQ(back->pixels()[29], image->pixels()[29]);
    // The same file read as "bmp" must fail in the reader: the given type is followed even when
    // the content disagrees.
    std::unique_ptr<Image> wrong(load_image(path.c_str(), "bmp", &error));
    EXPECT_EQ(wrong, nullptr);
    EXPECT_EQ(error, "Error while checking type " + path + ":This is not a MS DIB/BMP file");
}

// One case for each stage that can fail: no extension, unknown extension, opening and decoding.
// The README case needs a temporary directory without a dot in its path, since file_type would
// take the text after that dot as the extension.
TEST(LoadAndSave, LoadFailuresGiveTheirMessage) {
    TestDir dir;
    std::string broken = dir.file("broken.xpm");
    testing::write_file(broken, "static char *x[] = {\"1 1 1\",");
    struct Case {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.file("README"), "File '" + dir.file("README") + "' has no extension -> unknown file type"},
        {dir.file("x.gif"), "File '" + dir.file("x.gif") + "' has unknown extension"},
        {dir.file("missing.png"), "Error while opening(r) " + dir.file("missing.png") + ":No such file or directory"},
        {broken, "Error while decoding XPM " + broken + ":bad header string"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<Image> image(load_image(c.path.c_str(), "*", &error));
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(LoadAndSave, SaveFailuresAreReportedAndReturnFalse) {
    TestDir dir;
    Reports reports;
    auto image = picture();
    std::string missing = dir.file("no/folder/x.png");
    EXPECT_FALSE(save_image(image.get(), dir.file("plain").c_str(), "*"));
    EXPECT_FALSE(save_image(image.get(), dir.file("x.tga").c_str(), "*"));
    EXPECT_FALSE(save_image(image.get(), missing.c_str(), "*"));
    // One report per failed save, in call order.
    ASSERT_EQ(reports.seen.size(), 3u);
    EXPECT_EQ(reports.seen[0],
              std::make_pair(std::string("Unknown extension"),
                             "File '" + dir.file("plain") + "' has no extension. Unknown file type. Not saved"));
    EXPECT_EQ(reports.seen[1], std::make_pair(std::string("Unknown extension"),
                                              "File '" + dir.file("x.tga") + "' has unknown extension. Not saved"));
    EXPECT_EQ(reports.seen[2], std::make_pair(std::string("Error while opening file"),
                                              "Error while opening(w) " + missing + ":No such file or directory"));
    EXPECT_STREQ(image->get_attr("Name"), "New Image") << "attributes stay as they were";
    EXPECT_EQ(image->get_attr("File"), nullptr);
}

TEST(LoadAndSave, AFailedOverwriteKeepsTheOldFile) {
    TestDir dir;
    Reports reports;
    std::string path = dir.file("keep.bmp");
    auto small = picture();
    ASSERT_TRUE(save_image(small.get(), path.c_str(), "*"));
    auto old_bytes = testing::read_file(path);
    // The disk fills up: files cannot grow beyond 4 KiB while the large picture is written.
    Image large(200, 200);
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the stream can record.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered; a process without privileges could not raise a lowered hard
    // limit again.
    rlimit limited = before;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool saved = save_image(&large, path.c_str(), "*");
    // The limit holds for the whole process, so it is lifted before any check can leave the test
    // early.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(saved);
    ASSERT_EQ(reports.seen.size(), 1u);
    EXPECT_EQ(reports.seen[0].first, "Error while writing to file");
    EXPECT_EQ(reports.seen[0].second, "Error while writing " + path + ":could not append more data - disk full?");
    EXPECT_EQ(testing::read_file(path), old_bytes);
    // A single directory entry means that the temporary file of the failed save is gone too.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace paint
