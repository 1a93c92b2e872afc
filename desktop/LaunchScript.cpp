/*
 * Builds and checks the text that starts programs: the batch script, the words of a command, host
 * names, and the programs that belong to chosen files. Apart from dispatch_chosen_file, which
 * calls the launch function it is given, the functions only compute a result from their arguments
 * and start nothing themselves. The tables at the end pair each menu label with the value behind
 * it, and xkb_layout_of also uses the keyboard table as its list of known codes.
 */
#include "desktop/LaunchScript.h"

#include <cctype>

namespace qevo {

namespace {

// The drive and "cd" lines of a folder given with a trailing backslash.
void folder_lines(std::string& out, std::string_view folder) {
    // In DOS "cd" does not change the current drive, so the drive gets a line of its own first:
    // "d:\work\" becomes "d:" and "cd \work". A folder without a drive gets only the "cd" line.
    std::string_view rest = folder;
    if (folder.size() >= 2 && folder[1] == ':') {
        out.append(folder.substr(0, 2)).append("\r\n");
        rest = folder.substr(2);
    }
    // Only a trailing separator is dropped, and the root stays the root.
    if (!rest.empty() && (rest.back() == '\\' || rest.back() == '/')) rest.remove_suffix(1);
    // For "d:\" nothing is left once the separator is dropped, and a bare "cd" would only print
    // the current folder, so the root is written out.
    std::string dir(rest.empty() ? std::string_view("\\") : rest);
    out.append("cd ").append(dir).append("\r\n");
}

}  // namespace

bool is_batch_command(std::string_view command) { return command.find(".bat") != std::string_view::npos; }

std::string program_file(std::string_view command, std::string_view folder) {
    std::string s(folder);
    s.append(command);
    size_t blank = s.find(' ');
    if (blank != std::string::npos) s.resize(blank);
    return s;
}

std::string build_launch_script(std::string_view command, std::string_view folder, std::string_view start_folder,
                                std::string_view desktop_drive) {
    std::string out;
    // The start folder is entered before anything else, so a program started by its full path runs
    // with it as the current folder.
    if (!start_folder.empty()) folder_lines(out, start_folder);
    out += "@echo Loading application...\r\n";
    // A batch file started from another without "call" does not return, and the lines that go back
    // to the desktop would not run. It is called by its bare command, so its own folder is entered
    // first and replaces the start folder as the current one. A program instead gets the folder
    // put directly in front of its name, so folder must end in a backslash.
    if (is_batch_command(command)) {
        if (!folder.empty()) folder_lines(out, folder);
        out.append("call ").append(command).append("\r\n");
    } else {
        out.append(folder).append(command).append("\r\n");
    }
    // The program may have left another drive or folder current. Only the first two characters are
    // used, so a longer path such as "C:\x" also gives "C:".
    out.append(desktop_drive.substr(0, 2)).append("\r\n");
    out += "cd \\desktop\r\n";
    return out;
}

bool unsafe_for_batch(std::string_view text) {
    // The bytes are read as unsigned so that letters above 0x7F from a DOS code page pass; as
    // negative chars they would count as below 32. A tab is refused with the other control
    // characters.
    for (unsigned char c : text)
        if (c < 32 || c == 127 || c == '<' || c == '>' || c == '|') return true;
    return false;
}

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        // After trailing blanks no word is left and j equals i, so no empty word is added.
        if (j > i) out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

bool is_host_name_or_address(std::string_view s) {
    // 253 and 63, used for the labels below, are the DNS limits for a whole name and for one
    // label.
    if (s.empty() || s.size() > 253) return false;
    bool colon = s.find(':') != std::string_view::npos;
    if (colon) {  // IPv6
        for (char c : s)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        return true;
    }
    // Labels of letters, digits and inner hyphens, separated by single dots; dotted IPv4 is one case.
    size_t start = 0;
    // The "<=" matters for a name ending in a dot: for "a." start becomes 2, the size, and one
    // more round finds the empty label and refuses it.
    while (start <= s.size()) {
        size_t dot = s.find('.', start);
        std::string_view label = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

void dispatch_chosen_file(std::string_view path, bool executable, const LaunchFn& launch) {
    std::string text(path);
    for (char& c : text)
        if (c == '/') c = '\\';
    // This comes before the executable test so that a batch file opens in the editor even when it
    // is marked executable.
    if (text.find(".bat") != std::string::npos) {
        text = "editor " + text;
        launch(text, "c:\\deskapps\\", "");
    } else if (executable) {
        launch(text, "", "");
    }
    struct Row {
        const char* ext;
        const char* program;
        const char* folder;
    };
    static const Row rows[] = {
        {".dop", "editor ", "c:\\deskapps\\"}, {".cfg", "editor ", "c:\\deskapps\\"},
        {".txt", "editor ", "c:\\deskapps\\"}, {".pdf", "mupdf ", "c:\\deskapps\\mupdf\\"},
        {".gif", "vimora ", "c:\\deskapps\\"}, {".png", "vimora ", "c:\\deskapps\\"},
        {".jpg", "vimora ", "c:\\deskapps\\"}, {".xpm", "vimora ", "c:\\deskapps\\"},
    };
    // There is no break: when launch returns, the remaining rows are still tried, and on the text
    // as already rewritten. "a.txt.png" goes to the editor first, and the .png row then puts
    // "vimora " in front of that whole command.
    for (const Row& r : rows) {
        if (text.find(r.ext) != std::string::npos) {
            text = r.program + text;
            launch(text, r.folder, "");
        }
    }
}

// The size here and in the header must match the number of rows. Unfilled rows would hold null
// pointers, which the comparison in xkb_layout_of must not be given.
const MenuEntry kKeyboardLayouts[21] = {
    {"Belgium", "be"},    {"Brazil", "br"},      {"Canadian-French", "cf"}, {"Czech Republic", "cz"},
    {"Denmark", "dk"},    {"Finland", "su"},     {"France", "fr"},          {"Germany", "gr"},
    {"Hungary", "hu"},    {"Italy", "it"},       {"Latin America", "la"},   {"Netherlands", "nl"},
    {"Norway", "no"},     {"Poland", "pl"},      {"Portugal", "po"},        {"Spain", "sp"},
    {"Sweden", "sv"},     {"Switzerland", "sf"}, {"United Kingdom", "uk"},  {"United States", "us"},
    {"Yugoslavia", "yu"},
};

XkbLayout xkb_layout_of(std::string_view keyb_code) {
    // Most DOS codes are the country's X layout name; these are not.
    static const struct {
        const char *code, *layout, *variant;
    } renamed[] = {
        {"cf", "ca", ""}, {"su", "fi", ""}, {"gr", "de", ""},   {"la", "latam", ""}, {"po", "pt", ""},
        {"sp", "es", ""}, {"sv", "se", ""}, {"sf", "ch", "fr"}, {"uk", "gb", ""},    {"yu", "rs", "latin"},
    };
    // These codes also stand in kKeyboardLayouts, so they must be looked up first. Otherwise "gr"
    // would be returned as it is, which X takes for Greek rather than German.
    for (const auto& r : renamed)
        if (keyb_code == r.code) return {r.layout, r.variant};
    for (const MenuEntry& k : kKeyboardLayouts)
        if (keyb_code == k.value) return {k.value, ""};
    return {};
}

// Each value holds width, height and the bits per colour channel as separate words: 565 adds up to
// the 16 bits of the label, 8888 to 32. The leading blank in some labels lines them up with
// "1024x768".
const MenuEntry kScreenModes[6] = {
    {" 640x480 - 16 bit", "640 480 565"},  {" 800x600 - 16 bit", "800 600 565"},
    {"1024x768 - 16 bit", "1024 768 565"}, {" 640x480 - 32 bit", "640 480 8888"},
    {" 800x600 - 32 bit", "800 600 8888"}, {"1024x768 - 32 bit", "1024 768 8888"},
};

// Neither column is a unique key: "AMD - PCNet" appears with two values, and "RTSPKT" stands
// behind two labels. An entry is identified by its row.
const MenuEntry kNetworkCards[26] = {
    {"3COM - 3C90X Etherlink 10/100", "3C90XPD"},
    {"Accton - EN12XX Ethernet", "ACCPKT"},
    {"Accton - Etherpocket", "PEPKTDRV"},
    {"AMD - PCNet", "PCNTPK"},
    {"AMD - PCNet", "PCNETODI"},
    {"Broadcom - Netlink 57XX", "B57"},
    {"Broadcom - Netlink 440X", "B44"},
    {"Broadcom - NetXtreme II", "BX2"},
    {"DLINK - DFE-530TX", "DLKFET"},
    {"Elite - ", "RTSPKT"},
    {"IC Plus - IP100", "IP100PD"},
    {"Intel - EtherExpress PRO10/PRO100B", "E100BPKT"},
    {"Intel - PRO 1000", "E1000ODI"},
    {"Intel - PRO/1000 Family", "GIGPKT"},
    {"Linksys - EG1032v3", "EG1032v3"},
    {"Linksys - EG1032v2", "EG1032ODI"},
    {"Marvell -YUKON Ethernet", "YUKODI"},
    {"Novell - NE2000/NE2100", "NE2000"},
    {"NVIDIA - nForce Ethernet", "NVODI"},
    {"Realtek - RTL8029", "PCIPKT"},
    {"Realtek - RTL8139", "RTSPKT"},
    {"Realtek - RTL8168/8111", "RTGEODI"},
    {"SIS - 10/100Plus Ethernet", "SIS900"},
    {"SYSCONNECT - SK-9E21", "SK98ODI"},
    {"VIA - Rhine family Fast Ethernet", "FETPKT"},
    {"SWSVPKT", "SWSVPKT"},
};

}  // namespace qevo
