/*
 * Runs picture files from the test data folder through load_picture and compares the outcome with
 * a table or with another decoder. Damaged files must give a null image and a reason containing
 * the expected words, or load at the stated size. Sound files must also pass check_picture_file
 * with the right format name. The last test compares GIF pixels with the output of the convert
 * program, which must therefore be installed. Images go through FLTK's shared cache, so each test
 * releases what it loads.
 */
#include "toolkit-dos/PictureFile.h"

#include <FL/Fl_Shared_Image.H>
#include <gtest/gtest.h>

#include <string>

#include "toolkit-dos/testing/XDriver.h"

namespace {

// The macro must expand to a string literal, since it is joined to the text that follows it.
const std::string kBad = TKDOS_TESTDATA "/bad-pictures/", kGood = TKDOS_TESTDATA "/pictures/";

// Damaged pictures: each is refused with its reason before a stock reader sees it, or read without harm.
TEST(PictureFile, DamagedPicturesAreRefusedWithTheirReason) {
    // Adds FLTK's readers for formats such as PNG and JPEG to the shared image class; without it
    // load_picture could not get those pictures from the cache's loader.
    fl_register_images();
    struct Case {
        const char* file;
        // Matched as a part of the message, so the wording around it may change.
        const char* reason;  // empty: readable at the size given
        int w = 0, h = 0;
    };
    // The reasons come from several stages. "cut short" and "too large" are texts of the checks,
    // "screen descriptor" and "defective" are giflib's own words, and "damaged" for png-cut.png
    // appears after the header has passed and the stock reader has failed. The last entry has an
    // empty name, so its path is the folder itself. The system's messages are expected in English.
    const Case cases[] = {
        {"bmp-cut16.bmp", "cut short"},
        {"bmp-cut30.bmp", "cut short"},
        {"bmp-30000.bmp", "too large (30000x30000"},
        {"bmp-60000.bmp", "too large (60000x60000"},
        {"bmp-neg60000.bmp", "too large (60000x60000"},  // top-down rows
        {"bmp-colors.bmp", "claims 100000 colours"},
        {"bmp-depth0.bmp", "bit depth 0"},
        {"bmp-depth7.bmp", "bit depth 7"},
        {"bmp-hsize.bmp", "header size"},
        {"bmp-width0.bmp", "no pixels (0x2)"},
        {"bmp-negwidth.bmp", "no pixels (-5x2)"},
        {"bmp-offset.bmp", "cut short"},
        {"bmp-rle8-junk.bmp", "", 16, 16},  // runs beyond the rows are the reader's to drop
        {"bmp-rle4-junk.bmp", "", 16, 16},
        {"bmp-bitfields.bmp", "", 4, 2},
        {"png-2g.png", "too large"},
        {"png-30000.png", "too large (30000x30000"},
        {"png-60000.png", "too large (60000x60000"},
        {"png-cut.png", "damaged"},
        {"png-w0.png", "no pixels"},
        {"jpeg-65000.jpg", "too large (65000x65000"},
        {"jpeg-cut.jpg", "cut short"},
        {"jpeg-nosos.jpg", "damaged"},
        {"gif-cut-header.gif", "screen descriptor"},
        {"gif-cut-desc.gif", "cut short"},
        {"gif-cut-lzw.gif", "cut short"},
        {"gif-nodata.gif", "cut short"},
        {"gif-bigcode.gif", "cut short"},
        {"gif-junk-lzw.gif", "defective"},
        {"gif-65535.gif", "too large (65535x65535"},
        {"gif-outside.gif", "too large (60000x60000"},  // a frame far beyond its small screen
        {"gif-zero.gif", "no pixels"},
        {"xpm-huge.xpm", "too large (60000x60000"},
        {"xpm-colors.xpm", "claims 2000000000 colours"},
        {"xpm-cpp0.xpm", "0 characters a pixel"},
        {"xpm-cpp99.xpm", "99 characters a pixel"},
        {"xpm-cut.xpm", "cut short"},
        {"xpm-neg.xpm", "no pixels"},
        {"pnm-huge.ppm", "too large (60000x60000"},
        {"pnm-cut.ppm", "cut short"},
        {"pnm-max0.ppm", "largest value 0"},
        {"pnm-neg.pgm", "header is damaged"},
        {"pnm-maxbig.pgm", "", 4, 4},
        {"missing.png", "No such file"},
        {"", "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        Fl_Shared_Image* img = tkdos::load_picture(kBad + c.file, error);
        // An empty reason marks a file that must load.
        if (*c.reason) {
            EXPECT_EQ(img, nullptr) << c.file;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        } else {
            // ASSERT leaves the whole test, so the image is not used when null; the EXPECT lines
            // let the remaining files run.
            ASSERT_NE(img, nullptr) << c.file << ": " << error;
            EXPECT_EQ(img->w(), c.w) << c.file;
            EXPECT_EQ(img->h(), c.h) << c.file;
        }
        // Also releases an image that came back although a refusal was expected.
        if (img) img->release();
    }
}

// Sound pictures of every format pass the check and come back at their size.
TEST(PictureFile, SoundPicturesOfEveryFormatAreRead) {
    fl_register_images();
    struct Case {
        const char* file;
        const char* format;
        int w, h;
    } cases[] = {
        {"good8.bmp", "BMP", 6, 4},  {"good24.bmp", "BMP", 5, 3}, {"rle8.bmp", "BMP", 3, 5}, {"good.png", "PNG", 6, 4},
        {"good.jpg", "JPEG", 16, 8}, {"good.xpm", "XPM", 4, 3},   {"good.ppm", "PNM", 4, 3}, {"good.gif", "GIF", 4, 3},
    };
    for (const Case& c : cases) {
        tkdos::PictureHeader header;
        // The check is called on its own first, as load_picture does not hand out the format it
        // found.
        EXPECT_EQ(tkdos::check_picture_file(kGood + c.file, &header), "") << c.file;
        EXPECT_STREQ(header.format, c.format) << c.file;
        std::string error;
        Fl_Shared_Image* img = tkdos::load_picture(kGood + c.file, error);
        ASSERT_NE(img, nullptr) << c.file << ": " << error;
        EXPECT_EQ(img->w(), c.w) << c.file;
        EXPECT_EQ(img->h(), c.h) << c.file;
        img->release();
    }
}

// GIF through giflib gives the pixels another decoder gives: plain, interlaced, and with a clear colour.
TEST(PictureFile, GifFramesMatchAnotherDecoder) {
    for (const char* name : {"good.gif", "interlaced.gif", "transparent.gif"}) {
        const std::string file = kGood + name;
        std::string error;
        Fl_Shared_Image* img = tkdos::load_picture(file, error);
        ASSERT_NE(img, nullptr) << name << ": " << error;
        // Raw output with four bytes a pixel (red, green, blue, alpha) and no header, so a 4x3
        // picture gives 48 bytes.
        const std::string want = tkdos::testing::capture({"convert", file, "rgba:-"});
        const int w = img->w(), h = img->h(), d = img->d();
        ASSERT_EQ(want.size(), size_t(w) * h * 4) << name;
        // The decoded rows follow each other without padding, so pixel i starts at i * d.
        const auto* got = reinterpret_cast<const unsigned char*>(img->data()[0]);
        for (int i = 0; i < w * h; ++i) {
            const auto* px = reinterpret_cast<const unsigned char*>(want.data()) + i * 4;
            const bool clear = px[3] == 0;
            // With 4 channels both decoders must agree on which pixels are clear; with 3 there is
            // no alpha, so the other decoder may not report a clear one.
            if (d == 4) ASSERT_EQ(got[i * d + 3] == 0, clear) << name << " pixel " << i;
            else ASSERT_FALSE(clear) << name;
            // The colour beneath a clear pixel has no meaning and may differ between decoders.
            if (clear) continue;
            for (int k = 0; k < 3; ++k) ASSERT_EQ(got[i * d + k], px[k]) << name << " pixel " << i;
        }
        // Asked again, the cache gives the same decoded picture.
        Fl_Shared_Image* again = tkdos::load_picture(file, error);
        // The same pointer, not merely equal pixels, shows that the file was not decoded twice.
        EXPECT_EQ(again, img);
        // Two loads hold two references, hence two releases.
        again->release();
        img->release();
    }
}

}  // namespace
