/*
 * Loads one face through FreeType and draws text with it, pixel by pixel, into a screen device.
 * The constructor either completes the face or leaves loaded_ false with a reason in error_, and
 * draw then falls back to boxes. Glyphs are rendered on first use and kept in cache_, so later
 * draws only blend stored coverage with the two given colours.
 */
#include "toolkit-dos/EngineText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit-dos/EngineFonts.h"

namespace tkdos::engine {

// The metrics start with values for the boxes and are replaced only once a face is ready: 16
// pixels give a line of 20 and an advance of 9.
EngineFont::EngineFont(const std::string& file, int pixels)
    : pixels_(pixels), line_(pixels + pixels / 4), ascent_(pixels), advance_(pixels * 6 / 10) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error_ = "FreeType cannot start";
        return;
    }
    library_ = lib;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
        // The failed face is released here, while library_ is already stored and is left to the
        // destructor.
        error_ = file + ": font not found or unreadable";
        if (face) FT_Done_Face(face);
        return;
    }
    // One family of TrueType files keeps its glyphs under the second character map.
    if (wants_second_charmap(file, true, face->num_charmaps)) FT_Set_Charmap(face, face->charmaps[1]);
    face_ = face;
    loaded_ = true;
    // FreeType gives these metrics in 1/64 pixel, hence the shift by 6.
    ascent_ = int(face->size->metrics.ascender >> 6);
    line_ = int(face->size->metrics.height >> 6);
    if (FT_Load_Char(face, 'M', FT_LOAD_DEFAULT) == 0) advance_ = int(face->glyph->advance.x >> 6);
}

EngineFont::~EngineFont() {
    // The face goes first, because closing the library destroys its faces too.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const EngineFont::Glyph& EngineFont::glyph(unsigned char c) {
    auto& slot = cache_[c];
    if (slot) return *slot;
    // The slot is filled before rendering, so a character that fails stays cached as an empty
    // glyph and is not tried again.
    slot = std::make_unique<Glyph>();
    auto face = static_cast<FT_Face>(face_);
    // Latin-1 codes are the first 256 Unicode code points.
    if (face && FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        slot->left = face->glyph->bitmap_left;
        // bitmap_top counts up from the baseline, while top counts down from the top of the line:
        // ascent 12 and bitmap_top 9 give 3.
        slot->top = ascent_ - face->glyph->bitmap_top;
        slot->w = int(b.width);
        slot->h = int(b.rows);
        slot->coverage.resize(std::size_t(slot->w) * slot->h);
        for (int y = 0; y < slot->h; ++y)
            for (int x = 0; x < slot->w; ++x) slot->coverage[std::size_t(y) * slot->w + x] = b.buffer[y * b.pitch + x];
    }
    return *slot;
}

int EngineFont::draw(ScreenDevice* psd, int x, int y, std::string_view text, Rgb fg, Rgb bg) {
    const Pixel ink = pixel_for(psd, fg);
    for (unsigned char c : text) {
        if (!loaded_) {
            if (c != ' ') {
                // A plain box per character: the frame of the cell.
                const int w = advance_ - 2, h = line_ - 3;
                // With an advance of 9 and a line of 20 the frame covers x + 1 to x + 7 and y + 1
                // to y + 17, which leaves a gap to the next box.
                fill_rect(psd, x + 1, y + 1, w, 1, ink);
                fill_rect(psd, x + 1, y + h, w, 1, ink);
                fill_rect(psd, x + 1, y + 1, 1, h, ink);
                fill_rect(psd, x + w, y + 1, 1, h, ink);
            }
            x += advance_;
            continue;
        }
        const Glyph& g = glyph(c);
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx) {
                const int a = g.coverage[std::size_t(gy) * g.w + gx];
                if (a == 0) continue;
                // Adding 127 rounds the division by 255. Ink 200 over background 100 at coverage
                // 128 gives 150. The background is the caller's bg, as the buffer is not read
                // back.
                auto mix = [a](uint8_t f, uint8_t b) { return uint8_t((f * a + b * (255 - a) + 127) / 255); };
                const Rgb c2{mix(fg.r, bg.r), mix(fg.g, bg.g), mix(fg.b, bg.b)};
                draw_pixel(psd, x + g.left + gx, y + g.top + gy, a == 255 ? ink : pixel_for(psd, c2));
            }
        x += advance_;
    }
    return x;
}

}  // namespace tkdos::engine
