// One input: a page file. Its first byte picks the view width; the page is read into lines, broken into
// chunks, laid out and drawn into the screen's memory, then freed.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/graphics/Fonts.h"
#include "shell/kernel/HtmlLayout.h"
#include "shell/kernel/HtmlPage.h"

namespace {

const std::string& PageFont() {
    static const std::string font = [] {
        std::ifstream f(HTML_FUZZ_FONT, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }();
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kemra;
    static const int kWidths[] = {400, 1, 0, 37, 32767, 640, 120, 70000};
    const int width = size ? kWidths[data[0] % 8] : 400;
    HtmlFont = PageFont();
    LoadHTMLText(std::string_view(reinterpret_cast<const char*>(data), size));
    BreakToChunks();
    ParseChunks(width, 300);
    DrawPage(0, 0, 399, 299, size % 50);
    FreeSrcLines();
    FreeChunks();
    FreePageItems();
    HtmlFont = {};
    return 0;
}
