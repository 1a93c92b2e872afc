/*
 * Tests the resource cache through its public functions, with a counting decoder in place of the
 * BMP loader and small files written to the fixture's drive. The cases cover counting and release
 * by bare name, equal names in two folders, the size limit, the substitute for unreadable
 * pictures, the final clean-up and the joining of strips. Results are judged by returned pointers,
 * entry counts, free memory and exact log text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

class Cache : public testing::Kernel {
protected:
    void TearDown() override {
        // Puts the LoadBMP decoder back, so a fake one set by a test does not reach the next.
        SetPicResDecoder(nullptr);
        testing::Kernel::TearDown();
    }
};

// A fake decoder: a 2 x 1 picture whose first pixel says how many decodes there were.
int gDecodes = 0;
// The first pixel carries the running count, so a picture from a second decode would differ from
// the first. A name containing "broken" plays the unreadable file.
TPicture FakeDecode(const std::string& name) {
    ++gDecodes;
    if (name.find("broken") != std::string::npos) return nullptr;
    PImage img = AllocImage(2, 1);
    img->Row(0)[0] = uint8_t(gDecodes);
    img->Row(0)[1] = 7;
    return AsPicture(img);
}

TEST_F(Cache, ReferencesAreCountedAndABareNameReleasesAPathLoad) {
    gDecodes = 0;
    SetPicResDecoder(FakeDecode);
    PImage a = LoadPicRes("pic\\f_txt.bmp");
    PImage b = LoadPicRes("PIC\\F_TXT.BMP");  // the same file, as DOS sees it
    EXPECT_EQ(a, b);
    EXPECT_EQ(gDecodes, 1);
    // The count is 2 after the two loads. This release by bare name lowers it to 1 and the entry
    // stays, the next one by path removes it, and the third finds nothing and is logged.
    FreeRes("f_txt.bmp");
    EXPECT_EQ(ResCount(), 1);
    FreeRes("pic\\f_txt.bmp");
    EXPECT_EQ(ResCount(), 0);
    FreeRes("f_txt.bmp");
    EXPECT_TRUE(Logged("ERROR  Kernel: FreeRes - Resource not found: f_txt.bmp\r\n       Ignoring destroy request"));
}

TEST_F(Cache, FilesOfOneNameInTwoFoldersAreTwoEntries) {
    drive.write("one/font.raf", "first");
    drive.write("two/font.raf", "second");
    const uint8_t* a = LoadRes("one\\font.raf");
    const uint8_t* b = LoadRes("two\\font.raf");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::memcmp(a, "first", 5), 0);
    EXPECT_EQ(std::memcmp(b, "second", 6), 0);
    EXPECT_EQ(ResCount(), 2);
    // After one of the two equal names is gone, the other must still give its own bytes.
    FreeRes("two\\font.raf");
    EXPECT_EQ(std::memcmp(LoadRes("one\\font.raf"), "first", 5), 0);
}

TEST_F(Cache, WholeFilesUpTo65535BytesAreLoaded) {
    struct Case {
        // 65535 is the last size accepted and 65536 the first refused. The single byte shows that
        // there is no lower limit above it.
        std::size_t size;
        bool loaded;
    } cases[] = {{65535, true}, {65536, false}, {1, true}};
    for (const Case& c : cases) {
        drive.write("f.raf", std::string(c.size, 'x'));
        const uint8_t* p = LoadRes("f.raf");
        EXPECT_EQ(p != nullptr, c.loaded) << c.size;
        // The release matters: an entry left in the cache would answer the next round with the old
        // bytes, and the newly written file would not be read.
        if (p) FreeRes("f.raf");
    }
    EXPECT_TRUE(Logged("ERROR  Kernel: LoadRes - File size is >64K, cannot load\r\n       Ignoring load request"));
    EXPECT_EQ(LoadRes("fonts\\none.raf"), nullptr);
    EXPECT_TRUE(Logged("ERROR  Kernel: LoadRes - File not found: fonts\\none.raf\r\n       Ignoring load request"));
    EXPECT_TRUE(LoadFontRes("fonts\\none.raf").empty());
}

TEST_F(Cache, AnUnreadablePictureIsCachedAsTheBlackPixel) {
    gDecodes = 0;
    SetPicResDecoder(FakeDecode);
    PImage a = LoadPicRes("broken.bmp");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width, 1);
    EXPECT_EQ(a->Height, 1);
    // The same pointer and a decode count of 1 show that the failure itself was cached.
    EXPECT_EQ(LoadPicRes("broken.bmp"), a);
    EXPECT_EQ(gDecodes, 1);
}

TEST_F(Cache, WhatIsStillHeldAtTheEndIsFreedAndLoggedAsLost) {
    SetPicResDecoder(FakeDecode);
    drive.write("f.raf", std::string(300, 'x'));
    const int32_t before = platform::mem::MemAvail();
    LoadRes("f.raf");
    LoadPicRes("a.bmp");  // 2 x 1: 6 bytes
    FreeAllRes();
    EXPECT_EQ(platform::mem::MemAvail(), before);
    // FreeAllRes goes from the newest entry to the oldest, so the picture's 6 bytes are logged
    // before the file's 300.
    EXPECT_TRUE(Logged("ERROR  Kernel: FreeAllRes - Lost resource, size = 6\r\n"));
    EXPECT_TRUE(Logged("ERROR  Kernel: FreeAllRes - Lost resource, size = 300\r\n"));
    DestroyRes("a.bmp");
    EXPECT_TRUE(Logged("ERROR  Kernel: DestroyRes - Resource not found:a.bmp\r\n       Ignoring destroy request"));
}

TEST_F(Cache, ATallPictureIsKeptAsOneBlock) {
    // The real loader: a BMP file tall enough to come back in strips.
    SetPicResDecoder([](const std::string&) {
        TPicture p = AllocPicture(300, 700, 100);
        // Each row is filled with its own value from 1 to 200, so a row copied to the wrong place
        // shows up. Row 650 gives 650 % 200 + 1 = 51.
        for (int y = 0; y < 700; ++y) std::memset(PictureRow(p, y), y % 200 + 1, 300);
        return p;
    });
    PImage img = LoadPicRes("biglogo.bmp");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width, 300);
    EXPECT_EQ(img->Height, 700);
    EXPECT_EQ(img->Row(650)[10], 650 % 200 + 1);
    FreeRes("biglogo.bmp");
    EXPECT_EQ(ResCount(), 0);
}

}  // namespace
}  // namespace kemra
