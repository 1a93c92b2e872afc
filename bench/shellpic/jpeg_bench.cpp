// The shell's JPEG load against libjpeg, in one run at three sizes, each job the same on both sides:
//  - samples: decoding to Y Cb Cr (chroma repeated, no colour conversion) against libjpeg's default transform;
//  - true colour: decoding and converting to R, G, B against libjpeg to RGB. The shell opens only 8-bit modes,
//    so no load of it delivers this; it is the load's part before the palette;
//  - palette: the shell's load as it is (decoded, converted, mapped onto the 256-colour palette in force with its
//    error diffusion, in strips) against libjpeg decoding onto the same palette with its Floyd-Steinberg dithering
//    (quantize_colors with the palette as its colormap). This is the output a load gives.
// Each figure is the minimum of several runs, ours and libjpeg's taken in turn.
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

// The minimum time of each of two jobs, run in turn so that both see the same state of a loaded machine.
template <class A, class B>
std::pair<double, double> Paired(A a, B b, int runs) {
    double bestA = 1e30, bestB = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        a();
        bestA = std::min(bestA, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        t0 = std::chrono::steady_clock::now();
        b();
        bestB = std::min(bestB, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return {bestA, bestB};
}

// The shell's decoding and colour conversion to R, G, B planes of the whole picture.
std::size_t ShellRgb(const std::string& file) {
    kemra::jpeg::Decoder d;
    kemra::jpeg::Refusal why;
    if (!d.ReadHeaders(file, why)) std::fprintf(stderr, "refused: %s\n", why.Error.c_str()), std::exit(1);
    const int w = d.Frame().Width, h = d.Frame().Height;
    const std::size_t stride = (std::size_t(w) + 7) & ~std::size_t(7), plane = stride * h;
    std::vector<uint8_t> out(plane * 3);
    d.Decode([&](const kemra::jpeg::Band& b) {
        for (int r = 0; r < b.Rows; ++r) {
            uint8_t* red = out.data() + std::size_t(b.Y0 + r) * stride;
            kemra::jpeg::BandRowToRgb(b, r, w, red, red + plane, red + 2 * plane);
        }
    });
    return out.size();
}

}  // namespace

int main() {
    platform::mem::SetBudget(std::size_t(256) << 20);  // the shell's heap budget bounds the samples too
    picgen::JpegOptions opt;
    opt.Quality = 90;
    // A 6 x 6 x 6 colour cube and a grey ramp, so that the dithering has real colours to choose between.
    for (int i = 0; i < 256; ++i) {
        auto& c = kemra::Palette[i];
        if (i < 216)
            c.Red = uint8_t(i / 36 * 63 / 5), c.Green = uint8_t(i / 6 % 6 * 63 / 5), c.Blue = uint8_t(i % 6 * 63 / 5);
        else c.Red = c.Green = c.Blue = uint8_t((i - 216) * 63 / 39);
    }
    kemra::MakeColorCube();
    std::printf("baseline 4:2:0 photo-like pictures, quality 90; ratio = shell / libjpeg (goal: at most 2.2)\n");
    std::printf("%-10s | %-26s | %-26s | %-26s | %-8s | %s\n", "", "samples", "true colour (RGB)", "palette (the load)",
                "load vs", "");
    std::printf("%-10s | %8s %8s %6s   | %8s %8s %6s   | %8s %8s %6s   | %-8s | %s\n", "picture", "shell", "libjpeg",
                "ratio", "shell", "libjpeg", "ratio", "shell", "libjpeg", "ratio", "RGB", "indices");
    std::size_t sink = 0;
    for (auto [pw, ph] : {std::pair{1000, 750}, {2000, 1500}, {6000, 4000}}) {
        const std::string jpg = picgen::WriteJpeg(pw, ph, Photo(pw, ph), opt);
        const int runs = pw > 4000 ? 5 : 9;
        const auto samples = Paired(
            [&] {
                kemra::jpeg::Samples s;
                kemra::jpeg::Refusal why;
                if (kemra::jpeg::DecodeSamples(jpg, s, why)) sink += s.Data.size();
                else std::fprintf(stderr, "refused: %s\n", why.Error.c_str()), std::exit(1);
            },
            [&] { sink += Libjpeg(jpg, Output::Samples); }, runs);
        const auto rgb = Paired([&] { sink += ShellRgb(jpg); }, [&] { sink += Libjpeg(jpg, Output::Rgb); }, runs);
        const auto palette = Paired(
            [&] {
                kemra::TPicture p = kemra::DecodeJPG(jpg, "BENCH.JPG");
                if (!p) std::fprintf(stderr, "not loaded\n"), std::exit(1);
                kemra::FreePicture(p);
            },
            [&] { sink += Libjpeg(jpg, Output::Palette); }, runs);
        // A checksum of the palette indices, outside the timing, to see that a faster load gives the same picture.
        uint32_t check = 0;
        kemra::TPicture p = kemra::DecodeJPG(jpg, "BENCH.JPG");
        kemra::PictureRows rows(p);
        for (int y = 0; y < ph; ++y) {
            const uint8_t* row = rows.Row(y);
            for (int x = 0; x < pw; ++x) check = check * 31 + row[x];
        }
        kemra::FreePicture(p);
        sink += check;
        auto cell = [](std::pair<double, double> t) {
            std::printf("%5.1f ms %5.1f ms %6.2f   | ", t.first * 1e3, t.second * 1e3, t.first / t.second);
        };
        std::printf("%4dx%-5d | ", pw, ph);
        cell(samples);
        cell(rgb);
        cell(palette);
        // The load against libjpeg's lighter job to RGB, as this comparison was first made.
        std::printf("%6.2f   | %08x\n", palette.first / rgb.second, check);
        std::fflush(stdout);
    }
    return sink ? 0 : 1;
}
