// Bytes as a picture file: the header check and the GIF decoder never crash, hang or pass the limits, and
// whatever the check lets through the stock readers read without harm.
#include <FL/Fl_Shared_Image.H>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "toolkit-dos/PictureFile.h"

namespace {

void check_size(long w, long h) {
    if (w < 1 || h < 1 || w > tkdos::kMaxPictureSide || h > tkdos::kMaxPictureSide || w * h > tkdos::kMaxPicturePixels)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        fl_register_images();
        return "/tmp/toolkit-picture-fuzz-" + std::to_string(getpid());
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tkdos::PictureHeader header;
    const std::string why = tkdos::check_picture(bytes, &header);
    if (why.empty() && *header.format != 'G') check_size(header.w, header.h);
    std::string error;
    if (Fl_RGB_Image* gif = tkdos::decode_gif(bytes, error)) {
        check_size(gif->w(), gif->h());
        delete gif;
    } else if (error.empty()) {
        std::abort();
    }
    // Through a file, as the programs read it: checked, then the stock reader or giflib.
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (Fl_Shared_Image* image = tkdos::load_picture(file, error)) {
        check_size(image->w(), image->h());
        image->release();
    } else if (error.empty()) {
        std::abort();
    }
    std::remove(file.c_str());
    return 0;
}
