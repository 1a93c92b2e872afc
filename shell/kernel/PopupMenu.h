// Popup menus: menus built as chains of item records and shown modally at a point, in one of eight
// drawing styles ([Menu] Style of kemra.ini), with a hover frame, item hints, keys, check and radio
// items and cascading submenus. The chosen item's OnClick runs after every menu has closed (check and
// radio items chosen with Ctrl held keep the menus open).
//
// A menu is a head record from NewMenu whose Items chain holds the items; the code that built it owns
// it and frees it with FreeMenu. Pictures of items belong to the caller and must outlive the menu.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"

namespace kemra {

struct TMenuItem;
using PMenuItem = TMenuItem*;
// Sender is what was given to ShowMenu.
using TMenuClick = void (*)(void* Sender, TMenuItem* Item);

// Item kinds (0 in a head).
enum : uint8_t { mkHead = 0, mkNormal = 1, mkSeparator = 2, mkComment = 3, mkSubmenu = 4, mkCheck = 5, mkRadio = 6 };

struct TMenuItem {
    PString Caption = nullptr;
    PString Shortcut = nullptr;  // only shown, never acted on
    PString Hint = nullptr;      // shown when the pointer rests on the item
    PImage Picture = nullptr;    // at most 16 pixels wide; normal items only
    uint8_t Kind = mkHead;
    uint8_t Enabled = 1;
    TMenuClick OnClick = nullptr;
    int16_t Y = 0;        // the height of the chain down to and including this item
    int16_t ScreenY = 0;  // the item's top on the screen while its menu is shown
    uint8_t Checked = 0;
    uint8_t Group = 0;           // radio items of one Group in one menu exclude each other
    TMenuItem* Items = nullptr;  // head: the first item; submenu item: the submenu's first item
    TMenuItem* Prev = nullptr;
    TMenuItem* Next = nullptr;
};

// The fixed limits: items in one menu (a chain), and menus open at once (the menu and its submenus).
// AddMenuItem and AddSeparator refuse an item past the first with a log line; a submenu past the
// second is not opened (logged).
constexpr int kMaxMenuItems = 64;
constexpr int kMaxMenuLevels = 8;

// The unit's defaults (the start-up order's "popup menus").
void PopupUnitInit();

PMenuItem NewMenu();
// Appends a normal item; change Kind, Checked, Group or Items of the returned item to make the other
// kinds. nullptr when Menu is nil, the menu is full or the heap cannot hold the item.
PMenuItem AddMenuItem(PMenuItem& Menu, std::string_view Caption, std::string_view Shortcut, std::string_view Hint,
                      PImage Picture, uint8_t Enabled, TMenuClick OnClick);
PMenuItem AddSeparator(PMenuItem& Menu);
// A submenu item with its own chain: Submenu is a head from NewMenu whose items move into the new
// item (the head itself is freed; Submenu becomes nil).
PMenuItem AddSubmenu(PMenuItem& Menu, std::string_view Caption, std::string_view Hint, PMenuItem& Submenu);
// Frees every item, every submenu chain and the head; Menu := nil.
void FreeMenu(PMenuItem& Menu);

// Modal: returns after an item was chosen, Esc left the menu, or a press outside every menu closed
// it (that press then reaches the windows from the event loop: RedispatchMouse). The menu's top-left
// corner is at (X, Y) when it fits there.
void ShowMenu(void* Sender, PMenuItem Menu, int X, int Y);
// True while a menu is on the screen (ShowMenu is running).
bool MenuShown();

// The popup skin from SkinDir: the submenu arrow, the check and the radio pieces.
void LoadPopupSkin();
void FreePopupSkin();

// The style a [Menu] Style text names (letter case ignored); any other text is NORMAL (0).
enum : uint8_t {
    msNormal = 0,
    msTransparent = 1,
    msStriped = 2,
    msBlurred = 3,
    msGradient = 4,
    msMetal = 5,
    msPapirus = 6,
    msXP = 7
};
uint8_t MenuStyleOf(std::string_view Name);

}  // namespace kemra
