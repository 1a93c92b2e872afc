// PNG through libpng. Library failures come back through its jump point; stream failures are recorded on the
// stream first and then stop the library the same way, so the stream's own message is the one reported.
#include "paint/ImageFormat.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <vector>

namespace paint {

static_assert(std::endian::native == std::endian::little, "pixels are handed to the libraries as bytes R, G, B, T");

namespace {

void png_read_callback(png_structp png, png_bytep buffer, png_size_t n) {
    InputStream* stream = static_cast<InputStream*>(png_get_io_ptr(png));
    bool had_error = stream->has_error();
    stream->read_exact(buffer, n);
    if (!had_error && stream->has_error()) png_error(png, "stream");
}

void png_write_callback(png_structp png, png_bytep buffer, png_size_t n) {
    OutputStream* stream = static_cast<OutputStream*>(png_get_io_ptr(png));
    bool had_error = stream->has_error();
    stream->write_exact(buffer, n);
    if (!had_error && stream->has_error()) png_error(png, "stream");
}

void png_flush_callback(png_structp) {}

// libpng's messages are not the user's: the error is reported by its text on the stream.
void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_quiet_warning(png_structp, png_const_charp) {}

// Kept outside the functions that call setjmp, so nothing with a destructor lives in a frame longjmp skips.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Image* image = nullptr;
    std::vector<png_bytep> rows;
    bool too_large = false;
    int64_t width = 0, height = 0;
};

bool png_read_body(PngRead& r, InputStream* stream) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, stream, png_read_callback);
    png_set_user_limits(r.png, 0x7fffffff, 0x7fffffff);
    png_read_info(r.png, r.info);
    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    // Refused from the header: libpng's row buffers come with png_read_update_info, after this.
    if (r.width * r.height > kMaxImagePixels) {
        r.too_large = true;
        return false;
    }
    const int colour_type = png_get_color_type(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    // Every kind of PNG becomes 8-bit RGBA rows: palettes and grey expanded, missing alpha opaque.
    if (depth == 16) png_set_strip_16(r.png);
    if (depth < 8) png_set_packing(r.png);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    // The filler is added after the alpha inversion: 0 is already the transparency of an opaque pixel.
    if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_set_add_alpha(r.png, 0, PNG_FILLER_AFTER);
    png_set_invert_alpha(r.png);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<size_t>(r.width) * 4) png_error(r.png, "row size");
    r.image = Image::try_create(static_cast<int>(r.width), static_cast<int>(r.height));
    if (!r.image) {
        r.too_large = true;
        return false;
    }
    r.rows.resize(static_cast<size_t>(r.height));
    for (int64_t y = 0; y < r.height; ++y)
        r.rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(r.image->pixel(0, static_cast<int>(y)));
    png_read_image(r.png, r.rows.data());
    png_read_end(r.png, nullptr);
    return true;
}

struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    png_uint_32 height = 0;
};

// How far the rows of an interlaced picture are written: Adam7's seven passes hold 1/64, 1/64, 1/32, 1/16, 1/8,
// 1/4 and 1/2 of the pixels.
void png_row_written(png_structp png, png_uint_32 row, int pass) {
    static const double share[7] = {1 / 64.0, 1 / 64.0, 1 / 32.0, 1 / 16.0, 1 / 8.0, 1 / 4.0, 1 / 2.0};
    double done = 0;
    for (int p = 0; p < pass && p < 7; ++p) done += share[p];
    if (pass < 7) {
        const png_uint_32 rows = PNG_PASS_ROWS(static_cast<PngWrite*>(png_get_error_ptr(png))->height, pass);
        if (rows > 0) done += share[pass] * std::min<double>(row, rows) / rows;
    }
    report_save_progress(std::min(done, 1.0));
}

bool png_write_body(PngWrite& w, OutputStream* stream, Image* image) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, stream, png_write_callback, png_flush_callback);
    png_set_write_status_fn(w.png, png_row_written);
    // Chosen by measurement on photographs: level 7 with the strategy for filtered rows writes twice as fast as
    // level 9, and the files grow by about two percent.
    png_set_compression_level(w.png, 7);
    png_set_compression_strategy(w.png, Z_FILTERED);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(image->width()), static_cast<png_uint_32>(image->height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_set_invert_alpha(w.png);
    png_set_interlace_handling(w.png);
    png_write_image(w.png, w.rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

Image* read_png(InputStream* stream) {
    PngRead r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!r.png) {
        stream->error("Reading png header", "Could not create pngstruct ?");
        return nullptr;
    }
    r.info = png_create_info_struct(r.png);
    if (!r.info) {
        png_destroy_read_struct(&r.png, nullptr, nullptr);
        stream->error("Reading png header", "Could not create pnginfo ?");
        return nullptr;
    }
    const bool had_error = stream->has_error();
    const bool ok = png_read_body(r, stream);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    if (ok) return r.image;
    delete r.image;
    if (r.too_large)
        stream->error("creating image", "%lldx%lld pixels are more than this program can hold",
                      static_cast<long long>(r.width), static_cast<long long>(r.height));
    else if (had_error || !stream->has_error()) stream->error("Reading png header", "Unknown bad stuff happened");
    return nullptr;
}

void write_png(OutputStream* stream, Image* image) {
    PngWrite w;
    w.height = static_cast<png_uint_32>(image->height());
    // The error pointer is unused by the quiet handlers; the row counter finds the picture's height through it.
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, png_quiet_error, png_quiet_warning);
    if (!w.png) {
        stream->error("Writing png header", "Could not create pngstruct ?");
        return;
    }
    w.info = png_create_info_struct(w.png);
    if (!w.info) {
        png_destroy_write_struct(&w.png, nullptr);
        stream->error("Writing png header", "Could not create pnginfo ?");
        return;
    }
    w.rows.resize(static_cast<size_t>(image->height()));
    for (int y = 0; y < image->height(); ++y)
        w.rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(image->pixel(0, y));
    const bool had_error = stream->has_error();
    const bool ok = png_write_body(w, stream, image);
    png_destroy_write_struct(&w.png, &w.info);
    if (!ok && (had_error || !stream->has_error())) stream->error("Writing png header", "Unknown bad stuff happened");
}

}  // namespace paint
