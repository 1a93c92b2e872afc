// Two font rules of the DOS graphics engine, kept as small functions: its font alias file under the
// 8.3 name "fonts.ali", and the second character map for one family of TrueType files (the engine's
// text takes it). Aliases have no caller on X11: the toolkit's text fonts come through Xft and
// fontconfig, which read no alias file, and the few core fonts it asks for by name ("fixed") are
// resolved by the X server from the fonts.alias files of its own font path, never by the program.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tkdos {

// The font an alias stands for in the text of an alias file: lines "alias<tab or blank>font",
// empty lines and lines beginning with "!" skipped, the alias compared exactly.
std::optional<std::string> font_alias_in(std::string_view text, std::string_view alias);
// Looks in dir/fonts.alias, or in dir/fonts.ali when that cannot be opened.
std::optional<std::string> find_font_alias(const std::string& dir, std::string_view alias);

// Whether a face loaded from this file takes its second character map: the name ends in "termcs",
// one more character and ".ttf" (any letter case for the extension), and the face has two maps.
bool wants_second_charmap(std::string_view file, bool loaded, int charmap_count);

}  // namespace tkdos
