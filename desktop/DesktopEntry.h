// What the desktop reads and writes as text: desktop-entry files (.dop), the icon positions in
// qevo.cfg, and the grid that places icons without a saved position.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qevo {

struct DesktopEntry {
    std::string Type, Name, Comment, Icon, TryExec, Exec, Path, MimeType;
    bool is_folder() const { return Type.rfind("Directory", 0) == 0; }
    // The image file: Icon when it names an XPM picture, else the default icon.
    std::string image_file() const;
};

// One "key=value" per line; a later line with the same key wins; other lines are ignored.
DesktopEntry parse_desktop_entry(std::string_view text);

struct IconPosition {
    std::string name;
    int x = 0, y = 0;
};
constexpr int kMaxIcons = 200;

// qevo.cfg lines "name,x,y"; reading stops at the first line with an empty name or after 200.
std::vector<IconPosition> parse_icon_positions(std::string_view text);
std::string format_icon_positions(const std::vector<IconPosition>& icons);
// The first entry with exactly this name.
const IconPosition* find_position(const std::vector<IconPosition>& table, std::string_view name);

// Places icons in columns from (20, 20), 70 pixels apart, a new column 100 pixels to the right
// when the next place would lie below the area; no place once the area is full.
class IconGrid {
public:
    IconGrid(int area_w, int area_h) : w_(area_w), h_(area_h) {}
    int x() const { return x_; }
    int y() const { return y_; }
    bool full() const { return full_; }
    // Takes the current place for an icon and moves on.
    void advance();

private:
    int w_, h_;
    int x_ = 20, y_ = 20;
    bool full_ = false;
};

}  // namespace qevo
