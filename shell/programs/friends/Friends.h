// The address book: every contact is one ini file in Prog\Friends whose extension says whether it is
// a girl (.GAL) or a boy (.GUY). The window lists the contacts beside (or above) eight input lines
// for the selected one; edits are written back when another contact is chosen, one is added or the
// window closes, and a changed nick renames the file.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "shell/kernel/KernelOps.h"

namespace kemra {

constexpr int kFriendFields = 8;

struct TFriendsData {
    PCtl AddBtn = nullptr, DelBtn = nullptr, LayoutBtn = nullptr;
    PMenuItem AddMenu = nullptr, DelMenu = nullptr, LayoutMenu = nullptr;  // the buttons own them
    PCtl List = nullptr;
    std::array<PCtl, kFriendFields> Label{}, Edit{};  // in the order of the keys: Name, Nick, Phone ...
    PImage BoyPic = nullptr, GirlPic = nullptr, LayVerPic = nullptr, LayHorPic = nullptr, NewPic = nullptr,
           ErasePic = nullptr;
    uint8_t Layout = 0;  // 0: the list beside the fields, 1: the list above them
};

// The file name a nick gives (without the extension): transliterated, upper case, only A-Z, 0-9,
// '-' and '_', at most 8 characters. Empty when nothing of the nick is left: such a nick names no file.
std::string NickToFileName(std::string_view Nick);

// Registers "Friends" with its main-menu title.
void FriendsUnitInit();

}  // namespace kemra
