// The launch protocol's text side: doit.bat, the batch-command test, the file-type dispatch, the
// splitting of a command into its words, and the start menu's fixed tables.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qevo {

constexpr int EXIT_RUN_DOIT = 0;  // the outer loop runs doit.bat and starts the desktop again
constexpr int EXIT_LEAVE = 2;     // the user left through the start menu

// A batch command holds ".bat" anywhere.
bool is_batch_command(std::string_view command);
// folder + command, cut at the first blank.
std::string program_file(std::string_view command, std::string_view folder);

// doit.bat for the command, every line ending in CR LF. desktop_drive is "C:" style.
std::string build_launch_script(std::string_view command, std::string_view folder, std::string_view start_folder,
                                std::string_view desktop_drive);

// Text a batch line cannot carry safely (line ends, other control characters, redirections, pipes).
bool unsafe_for_batch(std::string_view text);

// The words of a command line, split at blanks (no quoting, no shell).
std::vector<std::string> split_words(std::string_view text);

// A host name ("www.example.org") or an address (dotted IPv4, IPv6 with colons).
bool is_host_name_or_address(std::string_view s);

// The file-type dispatch of a file chosen in a folder icon's chooser: each launch(text, folder,
// start folder) in turn; launch returns only when the desktop goes on.
using LaunchFn = std::function<void(const std::string&, const std::string&, const std::string&)>;
void dispatch_chosen_file(std::string_view path, bool executable, const LaunchFn& launch);

struct MenuEntry {
    const char* label;
    const char* value;
};
extern const MenuEntry kKeyboardLayouts[21];

// The X keyboard layout (and variant, when there is one) that gives a keyb code's national layout;
// empty for a code no layout is known for.
struct XkbLayout {
    std::string layout, variant;
};
XkbLayout xkb_layout_of(std::string_view keyb_code);
extern const MenuEntry kScreenModes[6];
extern const MenuEntry kNetworkCards[26];

}  // namespace qevo
