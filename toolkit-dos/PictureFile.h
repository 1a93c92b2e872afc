// Picture files from outside, made safe for the toolkit's stock image readers: each header is checked
// (sizes, counts, lengths) against limits before a reader sees the file, and GIF goes through giflib.
#pragma once
#include <FL/Fl_Image.H>
#include <FL/Fl_Shared_Image.H>

#include <string>
#include <string_view>

namespace tkdos {

// The largest picture the programs take: each side, and all its pixels.
constexpr long kMaxPictureSide = 32767;
constexpr long kMaxPicturePixels = 1L << 25;
// A picture file larger than this is not read at all.
constexpr long kMaxPictureFile = 256L << 20;

struct PictureHeader {
    const char* format = "";  // "BMP", "GIF", "JPEG", "PNG", "PNM", "XPM"
    long w = 0, h = 0;
};

// Checks a picture held in memory: the empty text when a reader may take it, otherwise why not.
std::string check_picture(std::string_view bytes, PictureHeader* header = nullptr);

// Checks a picture file the same way (a file that cannot be read gives the system's error text).
std::string check_picture_file(const std::string& path, PictureHeader* header = nullptr);

// The first frame of a GIF, decoded by giflib within the limits; nullptr and the reason when it cannot be.
Fl_RGB_Image* decode_gif(std::string_view bytes, std::string& error);

// The picture file through the toolkit's shared image cache, checked first (GIF decoded by giflib):
// nullptr and the reason when it cannot be read. The caller releases the image.
Fl_Shared_Image* load_picture(const std::string& path, std::string& error);

}  // namespace tkdos
