/*
 * Finds the font behind an alias by scanning the lines of an alias file, and decides from a file
 * name and map count whether a face needs its second character map. The file lookup only reads the
 * text and leaves the parsing to font_alias_in.
 */
#include "toolkit-dos/EngineFonts.h"

#include <strings.h>

#include <fstream>
#include <sstream>

#include "toolkit-dos/TextLines.h"

namespace tkdos {

std::optional<std::string> font_alias_in(std::string_view text, std::string_view alias) {
    TextLines lines(text);
    for (std::string_view line; lines.next(line);) {
        if (line.empty() || line[0] == '!') continue;
        // A tab anywhere in the line wins over an earlier blank, so an alias may itself contain
        // blanks.
        size_t sep = line.find('\t');
        if (sep == std::string_view::npos) sep = line.find(' ');
        if (sep == std::string_view::npos) continue;
        if (line.substr(0, sep) != alias) continue;
        size_t value = line.find_first_not_of(" \t", sep);
        // An alias with only blanks after it yields an empty string, which differs from not found.
        return std::string(value == std::string_view::npos ? std::string_view() : line.substr(value));
    }
    return std::nullopt;
}

std::optional<std::string> find_font_alias(const std::string& dir, std::string_view alias) {
    for (const char* name : {"/fonts.alias", "/fonts.ali"}) {
        std::ifstream in(dir + name, std::ios::binary);
        if (!in) continue;
        std::ostringstream s;
        s << in.rdbuf();
        return font_alias_in(s.str(), alias);  // the first file that opens is the only one read
    }
    return std::nullopt;
}

bool wants_second_charmap(std::string_view file, bool loaded, int charmap_count) {
    if (!loaded || charmap_count < 2) return false;
    // "termcs" + one character + ".ttf" at the end of the name.
    if (file.size() < 11) return false;
    std::string ext(file.substr(file.size() - 4));
    if (strcasecmp(ext.c_str(), ".ttf") != 0) return false;
    // The last 11 characters are 6 + 1 + 4, so a directory or other prefix does not matter.
    return file.substr(file.size() - 11, 6) == "termcs";
}

}  // namespace tkdos
