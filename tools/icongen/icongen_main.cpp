// icongen OUTDIR: writes OUTDIR/ICONS/<name>.xpm for the desktop's icons and OUTDIR/wallimg.png.
// Every picture is drawn here from simple shapes.
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Side of the square icons in cells. Canvas and the XPM header both take it from here, but the
// pictures in main use fixed coordinates from 0 to 31 and would not scale with it.
constexpr int N = 32;

// A character grid in which each cell holds a colour key of the icon. Shapes overwrite what lies
// under them, so the order of the drawing calls decides what stays visible.
struct Canvas {
    // A blank cell is the transparent key that write_xpm declares, so cells left undrawn stay
    // see-through.
    std::vector<std::string> rows = std::vector<std::string>(N, std::string(N, ' '));
    // All shapes draw through this bounds check, so parts beyond the grid are dropped rather than
    // written outside a row.
    void set(int x, int y, char c) {
        if (x >= 0 && y >= 0 && x < N && y < N) rows[y][x] = c;
    }
    // Both corners are included: (2, 5) to (29, 26) fills 28 by 22 cells. Corners given in reverse
    // order draw nothing.
    void rect(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    void frame(int x0, int y0, int x1, int y1, char c) {
        for (int x = x0; x <= x1; ++x) set(x, y0, c), set(x, y1, c);
        for (int y = y0; y <= y1; ++y) set(x0, y, c), set(x1, y, c);
    }
    // Compares squared distances, so no rounding enters; radius 2 gives rows of 1, 3, 5, 3 and 1
    // cells.
    void disc(int cx, int cy, int r, char c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) set(x, y, c);
    }
    // Takes one step per cell of the longer axis, so the line has no gaps. From (7, 15) to (11,
    // 18) there are 4 steps and y runs 15, 15, 16, 17, 18, because the division drops the
    // fraction. The max with 1 keeps a single-point line from dividing by zero.
    void line(int x0, int y0, int x1, int y1, char c) {
        int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n; ++i) set(x0 + (x1 - x0) * i / std::max(n, 1), y0 + (y1 - y0) * i / std::max(n, 1), c);
    }
};

struct Icon {
    const char* name;
    // Each key draw uses must be listed here, as the XPM rows refer to colours by these
    // characters. A quote or a backslash cannot be a key, since the rows are written as C strings.
    std::vector<std::pair<char, const char*>> colours;  // ' ' is always transparent
    std::function<void(Canvas&)> draw;
};

bool write_xpm(const std::filesystem::path& file, const Icon& icon) {
    Canvas c;
    icon.draw(c);
    // The name becomes part of a C identifier, so other characters turn into underscores; the file
    // name keeps the original spelling. The cast matters because isalnum is undefined for negative
    // char values.
    std::string id = icon.name;
    for (char& ch : id)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    std::ofstream out(file, std::ios::binary);
    out << "/* XPM */\nstatic char *" << id << "_xpm[] = {\n";
    // XPM header: width, height, number of colours, characters per pixel. The extra colour is the
    // transparent blank, so Exec with four colours gets "32 32 5 1".
    out << "\"" << N << " " << N << " " << icon.colours.size() + 1 << " 1\",\n";
    out << "\"  c None\",\n";
    for (auto& [k, v] : icon.colours) out << "\"" << k << " c " << v << "\",\n";
    for (int y = 0; y < N; ++y) out << "\"" << c.rows[y] << "\"" << (y + 1 < N ? "," : "") << "\n";
    out << "};\n";
    // If the file could not be opened, the stream is already in a failed state and the writes
    // above did nothing, so this test reports that too.
    return bool(out);
}

bool write_wallpaper(const std::filesystem::path& file) {
    const int w = 640, h = 480;
    std::FILE* f = std::fopen(file.string().c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a nonzero value, so this must be set
    // before the calls that write the picture.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of RGB bytes, refilled for each line, so the whole picture is never held in memory.
    std::vector<unsigned char> row(w * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A deep blue sky turning teal towards the bottom, with soft diagonal waves.
            double t = static_cast<double>(y) / h;
            // Runs from 0 to 1 and is constant where x + 2y is, which makes the bands diagonal. A
            // band repeats about every 232 pixels across and 116 down.
            double wave = 0.5 + 0.5 * std::sin((x + 2 * y) / 37.0);
            // The sums stay within a byte: red at most 40, green at most 152, blue at most 182.
            // Larger factors need this checked again, as the cast does not clamp.
            row[x * 3 + 0] = static_cast<unsigned char>(20 + 20 * t);
            row[x * 3 + 1] = static_cast<unsigned char>(50 + 90 * t + 12 * wave);
            row[x * 3 + 2] = static_cast<unsigned char>(120 + 50 * (1 - t) + 12 * wave);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered data, so a write error may show up only here.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen OUTDIR\n");
        return 1;
    }
    std::filesystem::path out = argv[1];
    // Creates OUTDIR too if needed, which the wallpaper relies on; directories that exist are no
    // error.
    std::filesystem::create_directories(out / "ICONS");
    const std::vector<Icon> icons = {
        {"Exec",
         {{'g', "#C0C0C0"}, {'b', "#000080"}, {'k', "#000000"}, {'w', "#FFFFFF"}},
         [](Canvas& c) {
             c.rect(2, 5, 29, 26, 'g');
             c.frame(2, 5, 29, 26, 'k');
             c.rect(3, 6, 28, 9, 'b');
             c.rect(5, 12, 26, 24, 'w');
             // Two strokes meeting at (11, 18) form a prompt sign, followed by a cursor line.
             c.line(7, 15, 11, 18, 'k');
             c.line(7, 21, 11, 18, 'k');
             c.line(13, 21, 18, 21, 'k');
         }},
        {"kwm",
         {{'r', "#B02020"}, {'w', "#FFFFFF"}, {'k', "#000000"}},
         [](Canvas& c) {
             c.rect(4, 4, 27, 28, 'w');
             c.rect(4, 4, 27, 10, 'r');
             c.frame(4, 4, 27, 28, 'k');
             // Rows start at 14, 18 and 22 and columns at 7, 11, 15, 19 and 23, giving 15 dots of
             // 2 by 2.
             for (int y = 14; y <= 25; y += 4)
                 for (int x = 7; x <= 24; x += 4) c.rect(x, y, x + 1, y + 1, 'k');
         }},
        {"tavrek",
         {{'w', "#FFFFFF"}, {'k', "#000000"}, {'g', "#208020"}},
         [](Canvas& c) {
             c.rect(3, 4, 28, 27, 'w');
             c.rect(3, 4, 28, 8, 'g');
             // Six lines, the last exactly on the right edge at 28. The horizontal ones stop at
             // 24, so the bottom edge has none.
             for (int x = 3; x <= 28; x += 5) c.line(x, 4, x, 27, 'k');
             for (int y = 4; y <= 27; y += 5) c.line(3, y, 28, y, 'k');
         }},
        {"korvadine",
         {{'y', "#E0C040"}, {'k', "#000000"}, {'r', "#D02020"}, {'b', "#2040D0"}, {'g', "#20A020"}},
         [](Canvas& c) {
             c.disc(15, 16, 12, 'y');
             c.disc(10, 11, 2, 'r');
             c.disc(17, 9, 2, 'b');
             c.disc(22, 14, 2, 'g');
             // Painting with the blank key cuts a transparent hole through the yellow disc.
             c.disc(13, 22, 3, ' ');
             c.line(20, 28, 30, 18, 'k');
         }},
        {"vimora",
         {{'b', "#4080E0"}, {'g', "#30A030"}, {'y', "#F0E040"}, {'k', "#000000"}},
         [](Canvas& c) {
             c.rect(3, 6, 28, 25, 'b');
             c.disc(22, 11, 3, 'y');
             // A hill built from vertical strokes: its top is row 22 at both ends and rises to row
             // 16 at x = 15 and 16.
             for (int x = 3; x <= 28; ++x) c.line(x, 25, x, 25 - (x < 16 ? x - 3 : 28 - x) / 2 - 3, 'g');
             // Drawn last, because the hill covers the bottom row and both side columns.
             c.frame(3, 6, 28, 25, 'k');
         }},
        {"tarnix",
         {{'r', "#E02020"}, {'g', "#20C020"}, {'b', "#2040E0"}, {'y', "#E0E020"}, {'k', "#604020"}},
         [](Canvas& c) {
             c.rect(2, 3, 29, 28, 'k');
             c.disc(8, 9, 3, 'r');
             c.disc(16, 9, 3, 'g');
             c.disc(24, 9, 3, 'b');
             c.disc(8, 21, 3, 'y');
             c.disc(16, 21, 3, 'r');
             c.disc(24, 21, 3, 'g');
         }},
        {"Zubrik",
         {{'g', "#808080"}, {'d', "#203020"}, {'w', "#E0E0E0"}, {'k', "#000000"}},
         [](Canvas& c) {
             c.rect(6, 2, 25, 29, 'g');
             c.frame(6, 2, 25, 29, 'k');
             c.rect(8, 4, 23, 9, 'd');
             // Nine keys of 3 by 3, starting at rows 12, 17 and 22 and columns 8, 13 and 18.
             for (int y = 12; y <= 26; y += 5)
                 for (int x = 8; x <= 21; x += 5) c.rect(x, y, x + 2, y + 2, 'w');
         }},
        {"readme",
         {{'w', "#FFFFFF"}, {'k', "#000000"}, {'b', "#3050A0"}},
         [](Canvas& c) {
             c.rect(7, 3, 24, 28, 'w');
             c.frame(7, 3, 24, 28, 'k');
             // The step of 3 makes y alternate between odd and even, so long and short text lines
             // take turns.
             for (int y = 7; y <= 25; y += 3) c.line(10, y, y % 2 ? 21 : 18, y, 'b');
         }},
        {"shell",
         {{'k', "#000000"}, {'g', "#C0C0C0"}, {'w', "#FFFFFF"}},
         [](Canvas& c) {
             c.rect(2, 5, 29, 26, 'k');
             c.frame(2, 5, 29, 26, 'g');
             c.line(5, 9, 9, 9, 'w');
             c.line(5, 10, 9, 10, 'w');
             c.rect(11, 9, 12, 10, 'w');
         }},
        {"folder",
         {{'y', "#E0B040"}, {'d', "#A07820"}},
         [](Canvas& c) {
             c.rect(2, 7, 13, 10, 'd');
             // Covers the lowest row of the tab, so the tab seems to stand behind the folder's
             // front.
             c.rect(2, 10, 29, 27, 'y');
             c.frame(2, 10, 29, 27, 'd');
         }},
    };
    // The first failure ends the run with status 1; icons already written stay, and the wallpaper
    // is not attempted.
    for (const Icon& i : icons)
        if (!write_xpm(out / "ICONS" / (std::string(i.name) + ".xpm"), i)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", i.name);
            return 1;
        }
    if (!write_wallpaper(out / "wallimg.png")) {
        std::fprintf(stderr, "icongen: cannot write wallimg.png\n");
        return 1;
    }
    return 0;
}
