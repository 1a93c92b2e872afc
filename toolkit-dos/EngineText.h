// Text for the engine's frame buffer: one TrueType face through FreeType, ISO 8859-1 characters,
// drawn blended over a known background (quantised to the palette in 8-bit modes). Without the
// face every character is a plain box, so that a program stays readable enough to be used.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit-dos/Engine.h"

namespace tkdos::engine {

class EngineFont {
public:
    EngineFont(const std::string& file, int pixels);
    ~EngineFont();
    EngineFont(const EngineFont&) = delete;
    EngineFont& operator=(const EngineFont&) = delete;

    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }  // why the face is missing
    int line_height() const { return line_; }
    int advance() const { return advance_; }  // the face is monospaced; boxes take the same room

    // Draws Latin-1 text with its top at y; returns the x after it.
    int draw(ScreenDevice* psd, int x, int y, std::string_view latin1, Rgb fg, Rgb bg);

private:
    struct Glyph {
        int left = 0, top = 0, w = 0, h = 0;
        std::vector<uint8_t> coverage;
    };
    const Glyph& glyph(unsigned char c);

    bool loaded_ = false;
    std::string error_;
    int pixels_, line_, ascent_, advance_;
    void* library_ = nullptr;
    void* face_ = nullptr;
    std::array<std::unique_ptr<Glyph>, 256> cache_;
};

}  // namespace tkdos::engine
