// JPEG through libjpeg: the program's streams behind a 512-byte source and destination manager; library
// failures jump back and are reported as "libjpeg error" unless a stream error came first.
#include "paint/ImageFormat.h"

#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

#include <vector>

namespace paint {

namespace {

// base has to stay the first member: the library only knows a pointer to it, and jpeg_jump_back
// casts that pointer back to the whole struct. JpegSource and JpegDestination rely on the same
// layout.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// The library requires that its error_exit does not return. The jump lands at whichever setjmp
// filled the buffer last, so that frame must still be active.
void jpeg_jump_back(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1); }

struct JpegSource {
    jpeg_source_mgr base;
    InputStream* stream;
    JOCTET buffer[512];
};

// Serves as both init_source and term_source; read_jpeg has already set up an empty buffer.
void source_nothing(j_decompress_ptr) {}

// Called when the buffer is used up. A short read is fine, as only the bytes received are
// announced. It returns TRUE in every case, so decoding is never suspended.
boolean source_fill(j_decompress_ptr cinfo) {
    JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
    size_t got = src->stream->read(src->buffer, sizeof src->buffer);
    if (got == 0) {
        // The data ended early: a fake end-of-image code ends decoding instead of an empty buffer.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = got;
    return TRUE;
}

// Zero and negative counts are ignored, which also makes the cast to size_t below valid.
void source_skip(j_decompress_ptr cinfo, long n) {
    JpegSource* src = reinterpret_cast<JpegSource*>(cinfo->src);
    if (n <= 0) return;
    if (static_cast<size_t>(n) <= src->base.bytes_in_buffer) {
        src->base.next_input_byte += n;
        src->base.bytes_in_buffer -= static_cast<size_t>(n);
    } else {
        // The stream stands behind the bytes still buffered, so these count towards the skip. With
        // 200 left at stream position 512, skipping 700 seeks to 512 + 700 - 200 = 1012.
        src->stream->seek(src->stream->tell() + n - static_cast<long>(src->base.bytes_in_buffer));
        // An empty buffer makes the library call source_fill, which reads from the new position.
        src->base.bytes_in_buffer = 0;
    }
}

struct JpegDestination {
    jpeg_destination_mgr base;
    OutputStream* stream;
    JOCTET buffer[512];
};

void destination_nothing(j_compress_ptr) {}

boolean destination_empty(j_compress_ptr cinfo) {
    JpegDestination* dst = reinterpret_cast<JpegDestination*>(cinfo->dest);
    // The library calls this with the buffer full and does not keep free_in_buffer up to date for
    // it, so the whole buffer is written whatever that field says.
    dst->base.free_in_buffer = sizeof dst->buffer;
    dst->stream->write_exact(dst->buffer, sizeof dst->buffer);
    dst->base.next_output_byte = dst->buffer;
    return TRUE;
}

void destination_term(j_compress_ptr cinfo) {
    JpegDestination* dst = reinterpret_cast<JpegDestination*>(cinfo->dest);
    // Writes only the used part: with 412 of the 512 bytes free, 100 go out. Without this last
    // step the end of the file would be lost.
    dst->stream->write_exact(dst->buffer, sizeof dst->buffer - dst->base.free_in_buffer);
    dst->base.next_output_byte = dst->buffer;
}

// State outside the frames that call setjmp: nothing with a destructor is skipped by the jump.
struct JpegRead {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    JpegSource src;
    // Belongs to read_jpeg, which either hands it to its caller or deletes it, also after a jump
    // in the middle of the rows.
    Image* image = nullptr;
    std::vector<JSAMPLE> row;
    bool too_large = false;
    long long width = 0, height = 0;
};

bool jpeg_read_body(JpegRead& r) {
    // Takes over from the setjmp in read_jpeg, so errors from here on end in this frame. Progress
    // is kept in r, where it survives the jump.
    if (setjmp(r.err.jump)) return false;
    jpeg_read_header(&r.cinfo, TRUE);
    // Grey and YCbCr both come out as RGB; kinds the library cannot turn into RGB stop with its error.
    r.cinfo.out_color_space = JCS_RGB;
    r.width = r.cinfo.image_width;
    r.height = r.cinfo.image_height;
    // Checked before jpeg_start_decompress, so an oversized header costs no decoding memory. The
    // long long factors keep the product from overflowing.
    if (r.width * r.height > kMaxImagePixels) {
        r.too_large = true;
        return false;
    }
    jpeg_start_decompress(&r.cinfo);
    // The loop below unpacks exactly three samples per pixel.
    if (r.cinfo.output_components != 3) jpeg_jump_back(reinterpret_cast<j_common_ptr>(&r.cinfo));
    r.image = Image::try_create(static_cast<int>(r.cinfo.output_width), static_cast<int>(r.cinfo.output_height));
    if (!r.image) {
        r.too_large = true;
        return false;
    }
    r.row.resize(static_cast<size_t>(r.cinfo.output_width) * 4);
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        JSAMPROW rows[1] = {r.row.data()};
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = static_cast<int>(r.cinfo.output_scanline);
        if (jpeg_read_scanlines(&r.cinfo, rows, 1) != 1) jpeg_jump_back(reinterpret_cast<j_common_ptr>(&r.cinfo));
        Pixel* out = r.image->pixel(0, y);
        // Red goes to the low byte and the top byte stays 0, which means opaque: pure red becomes
        // 0x000000FF.
        for (JDIMENSION x = 0; x < r.cinfo.output_width; ++x)
            out[x] = Pixel(r.row[3 * x]) | Pixel(r.row[3 * x + 1]) << 8 | Pixel(r.row[3 * x + 2]) << 16;
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

struct JpegWrite {
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    JpegDestination dst;
    std::vector<JSAMPLE> row;
};

bool jpeg_write_body(JpegWrite& w, Image* image) {
    if (setjmp(w.err.jump)) return false;
    w.cinfo.image_width = static_cast<JDIMENSION>(image->width());
    w.cinfo.image_height = static_cast<JDIMENSION>(image->height());
    w.cinfo.input_components = 3;
    w.cinfo.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so the input description must be complete before
    // it.
    jpeg_set_defaults(&w.cinfo);
    jpeg_start_compress(&w.cinfo, TRUE);
    for (int y = 0; y < image->height(); ++y) {
        const Pixel* p = image->pixel(0, y);
        for (int x = 0; x < image->width(); ++x) {
            // Only the three colour bytes are copied; the transparency in the top byte is left out
            // of the file.
            w.row[3 * static_cast<size_t>(x)] = static_cast<JSAMPLE>(p[x]);
            w.row[3 * static_cast<size_t>(x) + 1] = static_cast<JSAMPLE>(p[x] >> 8);
            w.row[3 * static_cast<size_t>(x) + 2] = static_cast<JSAMPLE>(p[x] >> 16);
        }
        JSAMPROW rows[1] = {w.row.data()};
        jpeg_write_scanlines(&w.cinfo, rows, 1);
    }
    // Flushes the last partial buffer through destination_term.
    jpeg_finish_compress(&w.cinfo);
    return true;
}

}  // namespace

Image* read_jpeg(InputStream* stream) {
    JpegRead r;
    // The error manager comes first, since creating the decompressor can already fail.
    r.cinfo.err = jpeg_std_error(&r.err.base);
    r.err.base.error_exit = jpeg_jump_back;
    if (setjmp(r.err.jump)) {
        stream->error("Decoding jpeg data", "libjpeg error");
        return nullptr;
    }
    jpeg_create_decompress(&r.cinfo);
    r.src.stream = stream;
    r.src.base.init_source = source_nothing;
    r.src.base.fill_input_buffer = source_fill;
    r.src.base.skip_input_data = source_skip;
    r.src.base.resync_to_restart = jpeg_resync_to_restart;
    r.src.base.term_source = source_nothing;
    // Nothing is buffered, so the library's first access calls source_fill.
    r.src.base.bytes_in_buffer = 0;
    r.src.base.next_input_byte = nullptr;
    // Set after jpeg_create_decompress, which clears the struct.
    r.cinfo.src = &r.src.base;
    // Tells an error that was there before from one raised during this read; only the latter takes
    // precedence over "libjpeg error".
    const bool had_error = stream->has_error();
    const bool ok = jpeg_read_body(r);
    jpeg_destroy_decompress(&r.cinfo);
    // A failed read shows the library only the end of the data; the stream's error stands.
    if (ok && (had_error || !stream->has_error())) return r.image;
    // Reached also when decoding finished but the stream failed on the way: the picture then ends
    // in made-up data and is dropped. Deleting null does nothing.
    delete r.image;
    if (r.too_large)
        stream->error("creating image", "%lldx%lld pixels are more than this program can hold", r.width, r.height);
    else if (!ok && (had_error || !stream->has_error())) stream->error("Decoding jpeg data", "libjpeg error");
    return nullptr;
}

void write_jpeg(OutputStream* stream, Image* image) {
    JpegWrite w;
    w.cinfo.err = jpeg_std_error(&w.err.base);
    w.err.base.error_exit = jpeg_jump_back;
    if (setjmp(w.err.jump)) {
        stream->error("Encoding jpeg data", "libjpeg error");
        return;
    }
    jpeg_create_compress(&w.cinfo);
    w.dst.stream = stream;
    w.dst.base.init_destination = destination_nothing;
    w.dst.base.empty_output_buffer = destination_empty;
    w.dst.base.term_destination = destination_term;
    // Since init_destination does nothing, the empty buffer is set up here, before compression
    // starts.
    w.dst.base.next_output_byte = w.dst.buffer;
    w.dst.base.free_in_buffer = sizeof w.dst.buffer;
    w.cinfo.dest = &w.dst.base;
    w.row.resize(static_cast<size_t>(image->width()) * 3 + 3);
    const bool had_error = stream->has_error();
    const bool ok = jpeg_write_body(w, image);
    jpeg_destroy_compress(&w.cinfo);
    if (!ok && (had_error || !stream->has_error())) stream->error("Encoding jpeg data", "libjpeg error");
}

}  // namespace paint
