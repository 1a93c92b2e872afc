/*
 * Runs libjpeg from memory to memory: WriteJpeg compresses a pixel vector into a string, and
 * ReferenceJpegSamples decodes such a string to raw samples. Both handle failure alike: libjpeg
 * calls OnError, which formats the message into ErrorJump and jumps back to the setjmp of the
 * running function, where the libjpeg object is destroyed and the exception thrown. The jump
 * target must therefore be set before the first call that can fail.
 */
#include "tools/picgen/JpegWriter.h"

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace picgen {

namespace {

// mgr has to stay the first member: libjpeg holds a pointer to it, and OnError casts that pointer
// back to the whole struct.
struct ErrorJump {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorJump*>(c->err);
    (*c->err->format_message)(c, e->text);
    std::longjmp(e->jump, 1);
}

}  // namespace

std::string WriteJpeg(int width, int height, const std::vector<uint8_t>& pixels, const JpegOptions& opt) {
    jpeg_compress_struct c{};
    ErrorJump err{};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        std::free(buffer);
        throw std::runtime_error(std::string("libjpeg: ") + err.text);
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = opt.Grey ? 1 : 3;
    c.in_color_space = opt.Grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space and overwrite the sampling factors, so the colour
    // space is set before this call and the sampling after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, opt.Quality, TRUE);
    if (!opt.Grey) {
        c.comp_info[0].h_samp_factor = opt.HSample;
        c.comp_info[0].v_samp_factor = opt.VSample;
        for (int i = 1; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    }
    c.restart_interval = unsigned(opt.RestartInterval);
    if (opt.Progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    const int stride = width * c.input_components;
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + std::size_t(c.next_scanline) * stride);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // libjpeg allocated the buffer and stored its final length in size on finishing; the bytes are
    // copied out before the block is freed.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> ReferenceJpegSamples(const std::string& file, int& width, int& height, int& components) {
    jpeg_decompress_struct d{};
    ErrorJump err{};
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&d);
        throw std::runtime_error(std::string("libjpeg: ") + err.text);
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    d.dct_method = JDCT_FLOAT;
    d.do_fancy_upsampling = FALSE;
    d.out_color_space = d.num_components == 1 ? JCS_GRAYSCALE : JCS_YCbCr;
    jpeg_start_decompress(&d);
    width = int(d.output_width);
    height = int(d.output_height);
    components = d.output_components;
    // The output dimensions are settled by jpeg_start_decompress, so the vector is sized after it.
    std::vector<uint8_t> out(std::size_t(width) * height * components);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.data() + std::size_t(d.output_scanline) * width * components;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return out;
}

}  // namespace picgen
