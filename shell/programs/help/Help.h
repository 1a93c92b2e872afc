// The help viewer "Help": the shell's help pages, HTML files help\<topic>.htm, one topic per file,
// with a drop-down list of the topics and an HTML view to read them. F1 opens the topic named after
// the active program; a link on a page opens the page it names, and Backspace goes back.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/kernel/KernelOps.h"

namespace kemra {

constexpr const char* kHelpName = "Help";
constexpr int kMaxHelpTopics = 50;
constexpr int kMaxHelpHistory = 32;

struct THelpTopic {
    PString Name = nullptr;   // the file name without extension, upper case
    PString Title = nullptr;  // what the topic list shows
};

struct THelpData {
    PMenuItem Menu = nullptr;
    PCtl DropDown = nullptr;
    PCtl View = nullptr;
    PImage Icon = nullptr;  // the drop-down's and the menu items' picture
    std::array<THelpTopic, kMaxHelpTopics> Topics{};
    int16_t TopicCount = 0;
    // The topics shown before the current one, the newest last; Backspace returns to it.
    std::array<PString, kMaxHelpHistory> History{};
    int16_t HistoryCount = 0;
};

// The menu title of a help file from its first line: the text of a leading "<!-- ... -->"
// comment; "" when the line is no such comment.
std::string HelpTitleOfLine(std::string_view FirstLine);
// The topic a link leads to: the file name without its extension, "" for an HREF that is no plain
// file name in the help folder (a folder, a drive, "..", a web address).
std::string HelpTopicOfLink(std::string_view Href);

// Registers "Help" with its main-menu title.
void HelpUnitInit();

}  // namespace kemra
