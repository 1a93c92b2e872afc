// The single door between files and Image documents: a table of seven extensions with their readers and
// writers (XPM, BMP, PNG, JPEG), loading and saving by path.
#pragma once

#include "paint/Image.h"
#include "paint/Stream.h"

#include <optional>
#include <string>
#include <vector>

namespace paint {

using ImageReader = Image* (*)(InputStream* stream);
using ImageWriter = void (*)(OutputStream* stream, Image* image);

struct ImageFormat {
    const char* extension;
    ImageReader reader;
    ImageWriter writer;
};

// The seven rows, in the order the "Type" choice offers them.
const std::vector<ImageFormat>& format_table();
const ImageFormat* find_format(const std::string& type);

// type itself unless it is null, empty or "*"; else the lower-cased text after the path's last '.'.
std::optional<std::string> file_type(const char* path, const char* type);
std::vector<std::string> list_formats();

// A new image read from path, or null with the message in *error.
Image* load_image(const char* path, const char* type, std::string* error);

// Where save_image reports a failure: a title and a message. The user interface puts up its question box;
// until one is installed the report goes to standard error.
using SaveReporter = void (*)(const char* title, const char* text);
void set_save_reporter(SaveReporter reporter);
// Told how far the writer of a large picture has come (0 to 1), often: the user interface shows it and keeps
// its windows drawn. None until one is installed.
using SaveProgress = void (*)(double done);
void set_save_progress(SaveProgress progress);
void report_save_progress(double done);
// Writes the image through a temporary file beside path; true when the file was written. On failure the old
// file and the image's attributes are left as they were, and the reporter was told why.
bool save_image(Image* image, const char* path, const char* type);

// Each reader leaves exactly one recorded error on the stream when it returns null; each writer leaves one
// recorded error when it fails.
Image* read_xpm(InputStream* stream);
void write_xpm(OutputStream* stream, Image* image);
Image* read_bmp(InputStream* stream);
void write_bmp(OutputStream* stream, Image* image);
Image* read_png(InputStream* stream);
void write_png(OutputStream* stream, Image* image);
Image* read_jpeg(InputStream* stream);
void write_jpeg(OutputStream* stream, Image* image);

// A new image of the size a reader found, or null after recording the error on creator.
Image* create_image_or_error(ErrorCreator& creator, int64_t width, int64_t height);

}  // namespace paint
