// Decodes one 2000 x 1500 baseline 4:2:0 picture to samples with the shell's decoder and with libjpeg
// (its default transform, chroma repeated, no colour conversion) and prints the ratio of the times. Then loads
// pictures of three sizes the way the shell shows them (decoded, mapped onto the palette with dithering, in strips)
// against libjpeg decoding the same files onto the same palette, to show how the cost grows with the size.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/Memory.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Jpeg.h"
#include "shell/graphics/Pic.h"
#include "tools/picgen/JpegWriter.h"

namespace {

std::vector<uint8_t> Photo(int w, int h) {
    std::mt19937 rnd(11);
    std::vector<uint8_t> px(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(std::size_t(y) * w + x) * 3];
            const double s = std::sin(x * 0.01) * std::cos(y * 0.013);
            p[0] = uint8_t(std::clamp(128 + 100 * s + int(rnd() % 17) - 8, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(90 + 60 * std::sin((x + y) * 0.004) + int(rnd() % 9) - 4, 0.0, 255.0));
            p[2] = uint8_t((x / 40 + y / 30) % 2 ? 200 : 40);
        }
    return px;
}

enum class Output { Samples, Rgb, Palette };

// libjpeg's decode of the file to samples (its default transform, chroma repeated, no colour conversion), to RGB,
// or, doing the same job as the shell's loader, to indices into the palette in force with its Floyd-Steinberg
// dithering.
std::size_t Libjpeg(const std::string& file, Output output) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    if (output == Output::Samples) {
        d.do_fancy_upsampling = FALSE;
        d.out_color_space = JCS_YCbCr;
    } else {
        d.out_color_space = JCS_RGB;
    }
    if (output == Output::Palette) {
        d.quantize_colors = TRUE;
        d.dither_mode = JDITHER_FS;
        d.actual_number_of_colors = 256;
        d.colormap = (*d.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d), JPOOL_IMAGE, 256, 3);
        for (int i = 0; i < 256; ++i) {
            d.colormap[0][i] = JSAMPLE(kemra::Palette[i].Red * 4);
            d.colormap[1][i] = JSAMPLE(kemra::Palette[i].Green * 4);
            d.colormap[2][i] = JSAMPLE(kemra::Palette[i].Blue * 4);
        }
    }
    jpeg_start_decompress(&d);
    const std::size_t rowBytes = std::size_t(d.output_width) * d.output_components;
    std::vector<uint8_t> out(rowBytes * d.output_height);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.data() + std::size_t(d.output_scanline) * rowBytes;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out.size();
}

template <class F>
double Best(F f, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    const int w = 2000, h = 1500;
    platform::mem::SetBudget(std::size_t(256) << 20);  // the shell's heap budget bounds the samples too
    picgen::JpegOptions opt;
    opt.Quality = 90;
    const std::string file = picgen::WriteJpeg(w, h, Photo(w, h), opt);
    std::size_t sink = 0;
    const double ours = Best(
        [&] {
            kemra::jpeg::Samples s;
            kemra::jpeg::Refusal why;
            if (kemra::jpeg::DecodeSamples(file, s, why)) sink += s.Data.size();
            else std::fprintf(stderr, "refused: %s\n", why.Error.c_str()), std::exit(1);
        },
        7);
    const double theirs = Best([&] { sink += Libjpeg(file, Output::Samples); }, 7);
    std::printf("picture %dx%d, %zu bytes\n", w, h, file.size());
    std::printf("shell decoder %.1f ms, libjpeg %.1f ms, ratio %.2f (goal: at most 3)\n", ours * 1e3, theirs * 1e3,
                ours / theirs);
    // A 6 x 6 x 6 colour cube and a grey ramp, so that the dithering has real colours to choose between.
    for (int i = 0; i < 256; ++i) {
        auto& c = kemra::Palette[i];
        if (i < 216)
            c.Red = uint8_t(i / 36 * 63 / 5), c.Green = uint8_t(i / 6 % 6 * 63 / 5), c.Blue = uint8_t(i % 6 * 63 / 5);
        else c.Red = c.Green = c.Blue = uint8_t((i - 216) * 63 / 39);
    }
    kemra::MakeColorCube();
    std::printf(
        "\nloading onto the palette: the shell, libjpeg onto the same palette (its Floyd-Steinberg dithering),"
        " libjpeg to RGB\n");
    std::printf("%-11s %14s %12s %6s %12s %6s  %s\n", "picture", "shell load", "libjpeg map", "ratio", "libjpeg RGB",
                "ratio", "indices");
    for (auto [pw, ph] : {std::pair{1000, 750}, {2000, 1500}, {6000, 4000}}) {
        const std::string jpg = picgen::WriteJpeg(pw, ph, Photo(pw, ph), opt);
        const int runs = pw > 4000 ? 3 : 5;
        uint32_t check = 0;
        const double load = Best(
            [&] {
                kemra::TPicture p = kemra::DecodeJPG(jpg, "BENCH.JPG");
                if (!p) std::fprintf(stderr, "not loaded\n"), std::exit(1);
                // A checksum of the palette indices, to see that a faster load gives the same picture.
                check = 0;
                for (int y = 0; y < ph; ++y) {
                    const uint8_t* row = kemra::PictureRow(p, y);
                    for (int x = 0; x < pw; ++x) check = check * 31 + row[x];
                }
                kemra::FreePicture(p);
            },
            runs);
        sink += check;
        const double mapped = Best([&] { sink += Libjpeg(jpg, Output::Palette); }, runs);
        const double rgb = Best([&] { sink += Libjpeg(jpg, Output::Rgb); }, runs);
        std::printf("%4dx%-6d %11.1f ms %9.1f ms %6.2f %9.1f ms %6.2f  %08x\n", pw, ph, load * 1e3, mapped * 1e3,
                    load / mapped, rgb * 1e3, load / rgb, check);
        std::fflush(stdout);
    }
    return sink ? 0 : 1;
}
