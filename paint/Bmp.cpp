// Windows bitmaps: uncompressed 1, 4, 8 and 24 bits per pixel and 8-bit run-length encoding read; uncompressed
// 24-bit written.
#include "paint/ImageFormat.h"

#include <vector>

namespace paint {

namespace {

// The file stores blue, green, red and a fourth byte; a Pixel has red lowest. Bytes 30 20 10 80
// (hex) become 0x80302010.
Pixel palette_pixel(const uint8_t* entry) {
    return Pixel(entry[2]) | Pixel(entry[1]) << 8 | Pixel(entry[0]) << 16 | Pixel(entry[3]) << 24;
}

}  // namespace

// The caller owns the returned image. On failure the result is null and the error is recorded on
// the stream.
Image* read_bmp(InputStream* stream) {
    BinaryInputReader in(stream, false);
    in.set_handler(throw_error);
    Image* image = nullptr;
    try {
        uint8_t b = in.read_u8();
        uint8_t m = in.read_u8();
        if (b != 'B' || m != 'M') in.error("checking type", "This is not a MS DIB/BMP file");
        in.read_u32();
        in.read_u32();
        in.read_u32();
        // The later Windows info headers (108 and 124 bytes, as ImageMagick writes them) begin with the same 40 bytes;
        // their colour-space fields are skipped.
        const uint32_t header_size = in.read_u32();
        if (header_size != 40 && header_size != 108 && header_size != 124)
            in.error("checking type", "This is not the MS windows file type");
        uint32_t width = in.read_u32();
        uint32_t height = in.read_u32();
        uint16_t planes = in.read_u16();
        // Both sizes are read unsigned, so a negative height is refused here too: -1 reads as
        // 4294967295.
        if (planes != 1 || width >= 65536 || height >= 65536)
            in.error("reading header", "Invalid value for planes,width or height");
        uint16_t bits = in.read_u16();
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24) in.error("reading header", "bits is not 1,4,8 or 24");
        uint32_t compression = in.read_u32();
        if (compression >= 3) in.error("reading header", "unknown compression type %4x", compression);
        in.read_u32();
        in.read_u32();
        in.read_u32();
        uint32_t colours = in.read_u32();
        in.read_u32();
        // Steps over the extra fields four bytes at a time: 17 reads for a 108-byte header, none
        // for 40.
        for (uint32_t i = 40; i < header_size; i += 4) in.read_u32();
        // Zero stands for the full palette, 16 entries at 4 bits; 24-bit files then have none.
        if (colours == 0 && bits != 24) colours = 1u << bits;
        // Entries are taken one at a time, so a count beyond the file's end costs no more than the file holds.
        // Indexes past the palette's end read opaque black.
        std::vector<Pixel> palette;
        for (uint32_t i = 0; i < colours; ++i) {
            uint8_t entry[4];
            in.read_bytes(entry, 4);
            palette.push_back(palette_pixel(entry));
        }
        // With at least 256 entries, every index a byte can hold lies inside the vector.
        if (palette.size() < 256) palette.resize(256, 0);
        if (compression == 2) in.error("Decoding image", "unsupported compression");

        // Rows are padded to whole groups of four bytes: 10 pixels of 1 bit need 2 bytes and take
        // 4.
        const uint64_t row_bytes = ((uint64_t(bits) * width + 7) / 8 + 3) / 4 * 4;
        if (compression == 0) {
            int64_t left = stream->remaining();
            // Checked before the image is allocated. The product needs 64 bits: 60000 x 60000 at
            // 24 bits is 10800000000 bytes. A negative remaining() skips the check.
            if (left >= 0 && row_bytes * height > static_cast<uint64_t>(left))
                in.error("reading", "reading past end of file");
        }
        image = create_image_or_error(in, width, height);
        const int w = static_cast<int>(width), h = static_cast<int>(height);
        if (compression == 0) {
            std::vector<uint8_t> row(static_cast<size_t>(row_bytes));
            // The file holds the bottom row first.
            for (int y = h - 1; y >= 0; --y) {
                in.read_bytes(row.data(), row.size());
                Pixel* out = image->pixel(0, y);
                if (bits == 24) {
                    for (int x = 0; x < w; ++x) {
                        const uint8_t* p = &row[static_cast<size_t>(x) * 3];
                        out[x] = Pixel(p[2]) | Pixel(p[1]) << 8 | Pixel(p[0]) << 16;
                    }
                } else {
                    const unsigned mask = (1u << bits) - 1;
                    // The leftmost pixel sits in the highest bits of its byte.
                    unsigned shift = 8 - bits;
                    for (int x = 0; x < w; ++x) {
                        uint8_t byte = row[static_cast<size_t>(x) * bits / 8];
                        out[x] = palette[(byte >> shift) & mask];
                        // Wraps to the top of the next byte: at 4 bits the shift goes 4, 0, 4; at
                        // 8 bits it stays 0.
                        shift = (shift - bits) & 7;
                    }
                }
            }
        } else {
            long x = 0, y = h - 1;
            // Pixels outside the image are dropped, but x still advances, so a run too long for
            // its row does not spill into the next one.
            auto put = [&](uint8_t index) {
                if (x >= 0 && x < w && y >= 0 && y < h)
                    *image->pixel(static_cast<int>(x), static_cast<int>(y)) = palette[index];
                ++x;
            };
            // Ends at the 0, 1 marker; data that stops earlier throws from a read.
            for (;;) {
                uint8_t count = in.read_u8();
                uint8_t value = in.read_u8();
                if (count > 0) {
                    for (int i = 0; i < count; ++i) put(value);
                } else if (value == 0) {
                    --y;
                    x = 0;
                } else if (value == 1) {
                    break;
                } else if (value == 2) {
                    // A jump to the right and up; the pixels passed over keep the colour the image
                    // was created with.
                    x += in.read_u8();
                    y -= in.read_u8();
                } else {
                    // The value is 3 to 255 here, so the run fits the buffer.
                    uint8_t run[256];
                    in.read_bytes(run, value);
                    for (int i = 0; i < value; ++i) put(run[i]);
                    // Literal runs are padded to an even length: three indexes are followed by one
                    // spare byte.
                    if (value & 1) in.read_u8();
                }
            }
        }
        return image;
    } catch (StreamError* error) {
        // The image is null if the failure came before its creation, otherwise partly decoded;
        // delete handles both.
        delete image;
        stream->raise(error->clone());
        return nullptr;
    }
}

void write_bmp(OutputStream* stream, Image* image) {
    BinaryOutputWriter out(stream, false);
    out.set_handler(throw_error);
    try {
        const uint32_t w = static_cast<uint32_t>(image->width()), h = static_cast<uint32_t>(image->height());
        // Rounds up to a multiple of four: a width of 3 gives 9 bytes, stored as 12.
        const uint64_t row_bytes = (uint64_t(w) * 3 + 3) & ~uint64_t(3);
        if (54 + row_bytes * h > 0xFFFFFFFFu) out.error("writing", "the image is too large for a BMP file");
        out.write_bytes("BM", 2);
        // Holds the place of the file size, a reserved field and the data offset, which are filled
        // in at the end.
        out.write_u32(0);
        out.write_u32(0);
        out.write_u32(0);
        out.write_u32(40);
        out.write_u32(w);
        out.write_u32(h);
        out.write_u16(1);
        out.write_u16(24);
        out.write_u32(0);
        out.write_u32(static_cast<uint32_t>(row_bytes * h));
        out.write_u32(72);
        out.write_u32(72);
        out.write_u32(0);
        out.write_u32(0);
        const uint32_t data_offset = static_cast<uint32_t>(stream->tell());
        // Only the first w * 3 bytes are overwritten, so the padding stays zero.
        std::vector<uint8_t> row(static_cast<size_t>(row_bytes) + 4, 0);
        for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
            const Pixel* p = image->pixel(0, y);
            for (uint32_t x = 0; x < w; ++x) {
                // Blue goes first, and the Pixel's top byte is not written.
                row[x * 3] = static_cast<uint8_t>(p[x] >> 16);
                row[x * 3 + 1] = static_cast<uint8_t>(p[x] >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(p[x]);
            }
            out.write_bytes(row.data(), static_cast<size_t>(row_bytes));
        }
        // Must be taken before seeking back. A 3 x 2 image ends at 54 + 24 = 78.
        const uint32_t end = static_cast<uint32_t>(stream->tell());
        stream->seek(2);
        // The seek bypasses the writer, so its failure is turned into a throw by hand.
        if (stream->has_error()) out.raise(stream->last_error()->clone());
        out.write_u32(end);
        // Rewrites the reserved zero to reach the offset field at byte 10.
        out.write_u32(0);
        out.write_u32(data_offset);
    } catch (StreamError* error) {
        stream->raise(error->clone());
    }
}

}  // namespace paint
