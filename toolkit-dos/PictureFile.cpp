/*
 * Recognises a picture by its first bytes, checks its header against the size limits, then either
 * decodes it here (GIF, through giflib) or hands the file name to FLTK's shared image readers.
 * check_picture picks the checker for the format; the checker fills the PictureHeader as it goes
 * and returns an empty string to accept, or the reason for refusing. load_picture asks FLTK's
 * shared cache first, so a cached picture is neither read nor checked again. decode_gif runs the
 * check itself and can therefore be called directly on bytes in memory.
 */
#include "toolkit-dos/PictureFile.h"

#include <gif_lib.h>

#include "platform/HostFile.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tkdos {

namespace {

// The index is not checked here, so a checker must compare the size before it reads. The cast
// keeps bytes from 0x80 up from turning negative.
unsigned u8(std::string_view b, size_t at) { return static_cast<unsigned char>(b[at]); }
unsigned le16(std::string_view b, size_t at) { return u8(b, at) | u8(b, at + 1) << 8; }
std::uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | std::uint32_t(le16(b, at + 2)) << 16; }
unsigned be16(std::string_view b, size_t at) { return u8(b, at) << 8 | u8(b, at + 1); }
std::uint32_t be32(std::string_view b, size_t at) { return std::uint32_t(be16(b, at)) << 16 | be16(b, at + 2); }

// substr clips at the end, so input shorter than the signature simply compares unequal.
bool starts(std::string_view b, std::string_view with) { return b.substr(0, with.size()) == with; }

std::string size_error(long w, long h) {
    if (w <= 0 || h <= 0) return "the picture has no pixels (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    // The sides are tested before the product, which then stays below 2^30 and cannot overflow.
    // 30000x30000 passes the side limit, but its 900,000,000 pixels exceed the 33,554,432 allowed.
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        return "the picture is too large (" + std::to_string(w) + "x" + std::to_string(h) + " pixels)";
    return {};
}

constexpr const char* kCutShort = "the file is cut short";

std::string check_bmp(std::string_view b, PictureHeader& h) {
    h.format = "BMP";
    if (b.size() < 18) return kCutShort;
    const std::uint32_t info = le32(b, 14);
    if (info != 12 && info != 40 && info != 52 && info != 56 && info != 64 && info != 108 && info != 124)
        return "unknown BMP header size " + std::to_string(info);
    // From here on the fields read below lie inside the data: the 12-byte header ends at byte 26,
    // the larger ones at 54 or later.
    if (b.size() < 14 + info) return kCutShort;
    long w, ht;
    unsigned planes, bpp;
    std::uint32_t compression = 0, colours = 0;
    if (info == 12) {
        w = le16(b, 18);
        ht = le16(b, 20);
        planes = le16(b, 22);
        bpp = le16(b, 24);
    } else {
        // The sign must survive: a negative width has to reach size_error as such to be refused,
        // while a negative height is legal and is turned round below.
        w = static_cast<std::int32_t>(le32(b, 18));
        ht = static_cast<std::int32_t>(le32(b, 22));
        planes = le16(b, 26);
        bpp = le16(b, 28);
        compression = le32(b, 30);
        colours = le32(b, 46);
        if (ht < 0) ht = -ht;  // top-down rows
    }
    h.w = w;
    h.h = ht;
    if (std::string e = size_error(w, ht); !e.empty()) return e;
    if (planes != 1) return "a BMP has one plane, not " + std::to_string(planes);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return "unknown BMP bit depth " + std::to_string(bpp);
    const bool fits = compression == 0 || (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4) ||
                      (compression == 3 && (bpp == 16 || bpp == 32));
    if (!fits) return "unknown BMP compression " + std::to_string(compression);
    // A count of 0 passes. At 4 bits a pixel more than 16 colours are refused, at 24 bits more
    // than 256.
    if (colours > 256 || (bpp <= 8 && colours > (1u << bpp)))
        return "the BMP claims " + std::to_string(colours) + " colours";
    const std::uint32_t offset = le32(b, 10);
    if (offset > b.size()) return kCutShort;
    if (compression == 0) {
        // Rows are padded to 32 bits: 5 pixels of 24 bits make 120 bits, and (120 + 31) / 32 * 4
        // gives 16 bytes. Run-length data have no length that follows from the size, so they skip
        // this sum.
        const std::uint64_t row = (std::uint64_t(w) * bpp + 31) / 32 * 4;
        if (offset + row * std::uint64_t(ht) > b.size()) return kCutShort;
    }
    return {};
}

std::string check_png(std::string_view b, PictureHeader& h) {
    h.format = "PNG";
    // 8 bytes of signature, 4 of length, 4 of type, 13 of header data and 4 of checksum.
    if (b.size() < 33) return kCutShort;
    if (be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return "the PNG does not start with its header";
    const std::uint32_t w = be32(b, 16), ht = be32(b, 20);
    // A value above 31 bits becomes -1, so that it is reported as too large rather than as a
    // picture without pixels.
    h.w = w > 0x7fffffffu ? -1 : long(w);
    h.h = ht > 0x7fffffffu ? -1 : long(ht);
    if (h.w < 0 || h.h < 0) return "the picture is too large";
    return size_error(h.w, h.h);
}

// Walks from marker to marker, starting after the two signature bytes, until a frame header gives
// the size. The loop condition guarantees the four bytes of marker and length that a step reads.
std::string check_jpeg(std::string_view b, PictureHeader& h) {
    h.format = "JPEG";
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (u8(b, at) != 0xFF) return "the JPEG's markers are damaged";
        const unsigned marker = u8(b, at + 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // These markers stand alone; reading a length after them would take the next marker for
        // one.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // The end of the image or the start of the scan data came before a frame, so no size can
        // follow.
        if (marker == 0xD9 || marker == 0xDA) return "the JPEG has no frame header";
        const unsigned length = be16(b, at + 2);
        if (length < 2) return "the JPEG's markers are damaged";
        // C4, C8 and CC lie within the range of the frame markers but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 2 + length > b.size()) return kCutShort;
            h.h = be16(b, at + 5);
            h.w = be16(b, at + 7);
            return size_error(h.w, h.h);
        }
        // The length counts its own two bytes but not the marker's.
        at += 2 + length;
    }
    return kCutShort;
}

std::string check_gif(std::string_view b, PictureHeader& h) {
    h.format = "GIF";
    // 6 bytes of signature and 7 of screen descriptor.
    if (b.size() < 13) return kCutShort;
    h.w = le16(b, 6);
    h.h = le16(b, 8);
    // The screen may be given as 0x0; the frame's own size is checked when it is decoded.
    if (h.w == 0 && h.h == 0) return {};
    return size_error(h.w, h.h);
}

// Skips blanks and "#" comments of a PNM header, then reads one number.
bool pnm_number(std::string_view b, size_t& at, long& value) {
    for (;;) {
        while (at < b.size() && std::isspace(u8(b, at))) ++at;
        if (at < b.size() && b[at] == '#') {
            while (at < b.size() && b[at] != '\n') ++at;
            continue;
        }
        break;
    }
    // A sign is no digit, so a negative number fails here.
    if (at >= b.size() || !std::isdigit(u8(b, at))) return false;
    value = 0;
    while (at < b.size() && std::isdigit(u8(b, at))) {
        value = value * 10 + (b[at++] - '0');
        // Tested after each digit, so a long run of digits stops before the value can grow without
        // bound.
        if (value > 0x7fffffffL) return false;
    }
    return true;
}

std::string check_pnm(std::string_view b, PictureHeader& h) {
    h.format = "PNM";
    // check_picture has already seen two bytes and a kind from 1 to 6.
    const char kind = b[1];
    size_t at = 2;
    long maxval = 1;
    if (!pnm_number(b, at, h.w) || !pnm_number(b, at, h.h)) return "the PNM header is damaged";
    // Kinds 1 and 4 are bitmaps, whose header has no largest value; maxval keeps its 1 for them.
    if (kind != '1' && kind != '4' && !pnm_number(b, at, maxval)) return "the PNM header is damaged";
    if (std::string e = size_error(h.w, h.h); !e.empty()) return e;
    if (maxval < 1 || maxval > 65535) return "the PNM's largest value " + std::to_string(maxval) + " is not allowed";
    if (kind >= '4') {  // raw samples after one blank
        const std::uint64_t sample = maxval > 255 ? 2 : 1;
        // Kind 4 packs eight pixels to a byte and starts each row on a new one, so a width of 10
        // takes 17 / 8 = 2 bytes a row. Kind 5 has one sample a pixel, kind 6 three.
        const std::uint64_t need = kind == '4'   ? std::uint64_t(h.w + 7) / 8 * h.h
                                   : kind == '5' ? sample * h.w * h.h
                                                 : 3 * sample * h.w * h.h;
        if (at + 1 + need > b.size()) return kCutShort;
    }
    return {};
}

// The first quoted string of each line, as the stock XPM reader takes them.
std::vector<std::string_view> xpm_strings(std::string_view b) {
    // The views point into b and are valid only as long as its bytes are.
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < b.size()) {
        size_t end = b.find('\n', at);
        if (end == std::string_view::npos) end = b.size();
        std::string_view line = b.substr(at, end - at);
        at = end + 1;
        const size_t open = line.find('"');
        if (open == std::string_view::npos) continue;
        size_t close = open + 1;
        while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
        // A backslash at the end of the line can carry close one past it, hence >= rather than ==.
        // An unclosed string is dropped.
        if (close >= line.size()) continue;
        out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

std::string check_xpm(std::string_view b, PictureHeader& h) {
    h.format = "XPM";
    const std::vector<std::string_view> s = xpm_strings(b);
    if (s.empty()) return "the XPM has no values line";
    long colours = 0, cpp = 0;
    // sscanf needs a terminated string, which a view into the file is not.
    const std::string values(s[0]);
    if (std::sscanf(values.c_str(), "%ld %ld %ld %ld", &h.w, &h.h, &colours, &cpp) != 4)
        return "the XPM's values line is damaged";
    if (std::string e = size_error(h.w, h.h); !e.empty()) return e;
    if (cpp < 1 || cpp > 2) return "the XPM takes " + std::to_string(cpp) + " characters a pixel";
    if (colours < 1 || colours > (cpp == 1 ? 256 : 65536))
        return "the XPM claims " + std::to_string(colours) + " colours";
    // One values line, then the colours, then the rows: a 4x3 picture with 2 colours needs 6
    // strings, and its rows are strings 3 to 5.
    if (long(s.size()) < 1 + colours + h.h) return kCutShort;
    for (long y = 0; y < h.h; ++y)
        if (long(s[1 + colours + y].size()) < h.w * cpp) return "row " + std::to_string(y + 1) + " of the XPM is short";
    return {};
}

struct GifInput {
    std::string_view bytes;
    size_t at = 0;
};

// Feeds giflib from memory. At the end of the bytes it returns less than asked, which giflib
// reports as a failed read; decode_gif turns that into "cut short".
int gif_read(GifFileType* gif, GifByteType* to, int n) {
    auto* in = static_cast<GifInput*>(gif->UserData);
    const size_t take = std::min(size_t(n), in->bytes.size() - in->at);
    std::memcpy(to, in->bytes.data() + in->at, take);
    in->at += take;
    return int(take);
}

std::string gif_error(int code) {
    // giflib returns null for a code it has no text for.
    const char* text = GifErrorString(code);
    return text ? text : "the GIF cannot be read";
}

// Reads what an extension record holds: the transparent colour of a graphic control block.
bool read_extension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    while (block) {
        // block[0] is the length of the block, bit 0 of block[1] tells whether a clear colour is
        // set, and block[4] is its index. A later control block without that bit clears an earlier
        // colour.
        if (code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
        // Further blocks of the same record must not be taken for another control block.
        code = 0;
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

}  // namespace

std::string check_picture(std::string_view b, PictureHeader* header) {
    PictureHeader own;
    // The checkers write to the header unconditionally, so a caller that passes none gets a local
    // one. After a refusal it may hold the format and part of the size.
    PictureHeader& h = header ? *header : own;
    h = PictureHeader{};
    if (long(b.size()) > kMaxPictureFile) return "the file is too large";
    if (starts(b, "BM")) return check_bmp(b, h);
    if (starts(b, "\x89PNG\r\n\x1a\n")) return check_png(b, h);
    if (starts(b, "\xFF\xD8")) return check_jpeg(b, h);
    if (starts(b, "GIF87a") || starts(b, "GIF89a")) return check_gif(b, h);
    if (starts(b, "/* XPM */")) return check_xpm(b, h);
    if (b.size() >= 2 && b[0] == 'P' && b[1] >= '1' && b[1] <= '6') return check_pnm(b, h);
    return "unknown picture format";
}

// Returns a new image that the caller owns.
Fl_RGB_Image* decode_gif(std::string_view bytes, std::string& error) {
    PictureHeader screen;
    error = check_picture(bytes, &screen);
    if (error.empty() && std::strcmp(screen.format, "GIF") != 0) error = "not a GIF";
    if (!error.empty()) return nullptr;
    // giflib keeps a pointer to this, so it must live until DGifCloseFile.
    GifInput input{bytes};
    int code = 0;
    GifFileType* gif = DGifOpen(&input, gif_read, &code);
    if (!gif) {
        error = gif_error(code);
        return nullptr;
    }
    Fl_RGB_Image* out = nullptr;
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) break;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!read_extension(gif, transparent)) break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            error = "the GIF holds no picture";
            break;
        }
        if (DGifGetImageDesc(gif) != GIF_OK) break;
        const GifImageDesc& d = gif->Image;
        // The canvas grows to hold a frame that sticks out: a screen 4 wide with a frame of width
        // 4 at left 2 gives 6. Both sizes are checked before anything is allocated from them.
        const long w = std::max<long>(screen.w, long(d.Left) + d.Width);
        const long ht = std::max<long>(screen.h, long(d.Top) + d.Height);
        if (error = size_error(w, ht); !error.empty()) break;
        if (error = size_error(d.Width, d.Height); !error.empty()) break;
        // The frame's own colours take precedence over those of the screen.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || !map->Colors) {
            error = "the GIF has no colours";
            break;
        }
        std::vector<GifPixelType> pixels(size_t(d.Width) * d.Height);
        bool read = true;
        // An interlaced frame stores its rows in four passes: with 10 rows these are 0 and 8, then
        // 4, then 2 and 6, then the odd ones.
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (d.Interlace ? 4 : 1) && read; ++pass)
            for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height && read; y += d.Interlace ? kStep[pass] : 1)
                read = DGifGetLine(gif, pixels.data() + size_t(y) * d.Width, d.Width) == GIF_OK;
        if (!read) break;
        // Where the frame does not cover the screen, and at its transparent colour, the picture is clear.
        const bool alpha = transparent >= 0 || w != d.Width || ht != d.Height;
        const int depth = alpha ? 4 : 3;
        // The zeroed array matters: pixels skipped below, or never covered by the frame, keep
        // alpha 0.
        auto* rgb = new uchar[size_t(w) * ht * depth]();
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = pixels[size_t(y) * d.Width + x];
                uchar* p = rgb + ((size_t(d.Top) + y) * w + d.Left + x) * depth;
                if (index == transparent) continue;
                // An index beyond the colour map is drawn black instead of being looked up.
                const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                if (alpha) p[3] = 255;
            }
        out = new Fl_RGB_Image(rgb, int(w), int(ht), depth);
        // Makes the image delete the array along with itself.
        out->alloc_array = 1;
        break;
    }
    // A plain break above means that giflib failed, and its code must be read before the file is
    // closed.
    if (!out && error.empty()) error = gif->Error == D_GIF_ERR_READ_FAILED ? kCutShort : gif_error(gif->Error);
    DGifCloseFile(gif, &code);
    return out;
}

namespace {

// A picture decoded here, kept in the shared cache under its file name like the stock readers' pictures.
class DecodedPicture : public Fl_Shared_Image {
public:
    DecodedPicture(const char* name, Fl_Image* image) : Fl_Shared_Image(name, image) {
        // The shared image now deletes the wrapped one with itself, and add() enters it in the
        // cache where load_picture looks.
        alloc_image_ = 1;
        add();
    }
};

bool read_whole(const std::string& path, std::string& data, std::string& error) {
    int err = 0;
    if (platform::ReadHostFile(path, data, err, std::size_t(kMaxPictureFile) + 1)) return true;
    error = err == EFBIG ? "the file is too large" : std::strerror(err);
    return false;
}

}  // namespace

// If the file cannot be read, the header is left untouched.
std::string check_picture_file(const std::string& path, PictureHeader* header) {
    std::string data, error;
    if (!read_whole(path, data, error)) return error;
    return check_picture(data, header);
}

Fl_Shared_Image* load_picture(const std::string& path, std::string& error) {
    error.clear();
    // A hit counts as a further reference, so each successful load needs its own release().
    if (Fl_Shared_Image* cached = Fl_Shared_Image::find(path.c_str())) return cached;
    std::string data;
    if (!read_whole(path, data, error)) return nullptr;
    PictureHeader header;
    error = check_picture(data, &header);
    if (!error.empty()) return nullptr;
    if (std::strcmp(header.format, "GIF") == 0) {
        Fl_RGB_Image* image = decode_gif(data, error);
        return image ? new DecodedPicture(path.c_str(), image) : nullptr;
    }
    Fl_Shared_Image* image = Fl_Shared_Image::get(path.c_str());
    // A stock reader that fails can still leave an image object without a size; its reference is
    // given back here.
    if (!image || image->w() <= 0 || image->h() <= 0) {
        if (image) image->release();
        error = std::string("the ") + header.format + " data are damaged";
        return nullptr;
    }
    return image;
}

}  // namespace tkdos
