/*
 * Picks a reader or writer by extension and wraps it in the steps that loading and saving share.
 * Both directions go through file_type and find_format, open a stream, run the format's function
 * and then judge the result. Loading hands its error text back to the caller, while saving passes
 * it to the installed reporter. Running out of memory inside a reader or writer is turned into an
 * ordinary stream error.
 */
#include "paint/ImageFormat.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace paint {

const std::vector<ImageFormat>& format_table() {
    static const std::vector<ImageFormat> table = {
        {"bmp", read_bmp, write_bmp},   {"dib", read_bmp, write_bmp},    {"jfif", read_jpeg, write_jpeg},
        {"jpg", read_jpeg, write_jpeg}, {"jpeg", read_jpeg, write_jpeg}, {"png", read_png, write_png},
        {"xpm", read_xpm, write_xpm},
    };
    return table;
}

// Exact, case-sensitive match. The pointer leads into the static table and stays valid while the
// program runs.
const ImageFormat* find_format(const std::string& type) {
    for (const ImageFormat& f : format_table())
        if (type == f.extension) return &f;
    return nullptr;
}

std::optional<std::string> file_type(const char* path, const char* type) {
    // A given type is returned as it stands, without lower-casing, so "PNG" passed here matches no
    // row of the table.
    if (type && *type && std::strcmp(type, "*") != 0) return std::string(type);
    const char* dot = std::strrchr(path, '.');
    if (!dot) return std::nullopt;
    // A path ending in a dot gives an empty string, not nullopt, and is then refused as an unknown
    // extension.
    std::string t(dot + 1);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

std::vector<std::string> list_formats() {
    std::vector<std::string> names;
    for (const ImageFormat& f : format_table()) names.emplace_back(f.extension);
    return names;
}

Image* create_image_or_error(ErrorCreator& creator, int64_t width, int64_t height) {
    Image* image = nullptr;
    // The range is checked before the casts, which could otherwise turn 4294967295 into -1. Two
    // sides of 0x7fffffff still multiply within 64 bits, so try_create can test the product.
    if (width >= 0 && height >= 0 && width <= 0x7fffffff && height <= 0x7fffffff)
        image = Image::try_create(static_cast<int>(width), static_cast<int>(height));
    if (!image)
        creator.error("creating image", "%lldx%lld pixels are more than this program can hold",
                      static_cast<long long>(width), static_cast<long long>(height));
    return image;
}

static const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

Image* load_image(const char* path, const char* type, std::string* error) {
    std::string message;
    Image* image = nullptr;
    std::optional<std::string> t = file_type(path, type);
    const ImageFormat* format = t ? find_format(*t) : nullptr;
    if (!t) {
        message = std::string("File '") + path + "' has no extension -> unknown file type";
    } else if (!format) {
        message = std::string("File '") + path + "' has unknown extension";
    } else {
        FileInputStream stream(path);
        if (stream.has_error()) {
            message = stream.error_text();
        } else {
            try {
                image = format->reader(&stream);
            } catch (const std::bad_alloc&) {
                image = nullptr;
                stream.error("reading", "not enough memory");
            }
            if (!image) {
                // The text is copied into message because the stream ends with this block, before
                // *error is filled.
                message = stream.has_error() ? stream.error_text() : "Error while reading";
            } else {
                image->set_attr("File", path);
                image->set_attr("Name", base_name(path));
                // A new Image starts out modified; one just read matches its file.
                image->set_modified(false);
            }
        }
    }
    if (error) *error = image ? std::string() : message;
    return image;
}

static void report_to_stderr(const char* title, const char* text) { std::fprintf(stderr, "%s: %s\n", title, text); }

static SaveReporter save_reporter = report_to_stderr;

// Null selects the default again, so save_reporter can be called without a check. save_progress
// may be null and is tested at each call.
void set_save_reporter(SaveReporter reporter) { save_reporter = reporter ? reporter : report_to_stderr; }

static SaveProgress save_progress = nullptr;

void set_save_progress(SaveProgress progress) { save_progress = progress; }

void report_save_progress(double done) {
    if (save_progress) save_progress(done);
}

bool save_image(Image* image, const char* path, const char* type) {
    std::optional<std::string> t = file_type(path, type);
    if (!t) {
        std::string text = std::string("File '") + path + "' has no extension. Unknown file type. Not saved";
        save_reporter("Unknown extension", text.c_str());
        return false;
    }
    const ImageFormat* format = find_format(*t);
    if (!format) {
        std::string text = std::string("File '") + path + "' has unknown extension. Not saved";
        save_reporter("Unknown extension", text.c_str());
        return false;
    }
    // Opened only once the format is known, so a refused type never touches the disk.
    FileOutputStream stream(path);
    if (stream.has_error()) {
        save_reporter("Error while opening file", stream.error_text());
        return false;
    }
    try {
        // The writer returns nothing; its failure shows only as an error on the stream, tested
        // after closing.
        format->writer(&stream, image);
    } catch (const std::bad_alloc&) {
        stream.error("writing", "not enough memory");
    }
    // Closing renames the finished file over the old one; a failure there is a failed write too.
    stream.close();
    if (stream.has_error()) {
        save_reporter("Error while writing to file", stream.error_text());
        return false;
    }
    // Attributes change only after the file is in place. The modified flag is left for the caller
    // to clear.
    image->set_attr("Name", base_name(path));
    image->set_attr("File", path);
    return true;
}

}  // namespace paint
