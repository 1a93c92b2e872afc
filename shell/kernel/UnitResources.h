// The resources of the units above the kernel (control skins, popup menus ...): each unit registers
// its loader and freer once, at its own initialisation, and the kernel's Init and Done call them at
// the unit's place in their order. The kernel never calls upwards otherwise.
#pragma once
#include <cstdint>
#include <string_view>

namespace kemra {

// Where in Init (and Done) a unit's resources come: the control skins and the extended controls
// before the code pages and window looks, the popup menus after them.
enum TUnitPlace : uint8_t { upControls, upExtControls, upPopupMenus, upPlaceCount };

using TUnitResProc = void (*)();

// Registers a unit's loader and freer (either may be nullptr). A second registration of the same
// loader is ignored; past the table's size the registration is refused with a log line.
bool RegUnitResources(TUnitPlace Place, std::string_view Name, TUnitResProc Load, TUnitResProc Free);
// Calls the loaders of one place in registration order; each is marked loaded.
void LoadUnitResources(TUnitPlace Place);
// Calls the freers of one place's loaded units in registration order.
void FreeUnitResources(TUnitPlace Place);
// Forgets every registration (the tests' clean state).
void ClearUnitResources();

}  // namespace kemra
