#include "shell/kernel/UnitResources.h"

#include <string>

#include "shell/graphics/Log.h"

namespace kemra {

namespace {

struct TUnitRes {
    TUnitPlace Place = upControls;
    char Name[24] = {};
    TUnitResProc Load = nullptr;
    TUnitResProc Free = nullptr;
    bool Loaded = false;
};

// A unit registers once; a handful of units have resources, so the table is small and fixed.
constexpr int kMaxUnits = 16;
TUnitRes gUnits[kMaxUnits];
int gCount = 0;

}  // namespace

bool RegUnitResources(TUnitPlace Place, std::string_view Name, TUnitResProc Load, TUnitResProc Free) {
    if (Place >= upPlaceCount) {
        LogError("Kernel", "RegUnitResources", "Unknown place for " + std::string(Name));
        return false;
    }
    for (int i = 0; i < gCount; ++i)
        if (gUnits[i].Load == Load && gUnits[i].Free == Free) return true;
    if (gCount >= kMaxUnits) {
        LogError("Kernel", "RegUnitResources", "Too many units, refused: " + std::string(Name));
        return false;
    }
    TUnitRes& u = gUnits[gCount++];
    u = TUnitRes{};
    u.Place = Place;
    Name.copy(u.Name, sizeof u.Name - 1);
    u.Load = Load;
    u.Free = Free;
    return true;
}

void LoadUnitResources(TUnitPlace Place) {
    for (int i = 0; i < gCount; ++i) {
        TUnitRes& u = gUnits[i];
        if (u.Place != Place || u.Loaded) continue;
        LogDebug("Kernel", "LoadUnitResources", std::string("Loading ") + u.Name);
        // Marked first: a loader that fails halfway still gets its freer called for what it took.
        u.Loaded = true;
        if (u.Load) u.Load();
    }
}

void FreeUnitResources(TUnitPlace Place) {
    for (int i = 0; i < gCount; ++i) {
        TUnitRes& u = gUnits[i];
        if (u.Place != Place || !u.Loaded) continue;
        u.Loaded = false;
        if (u.Free) u.Free();
    }
}

void ClearUnitResources() {
    for (int i = 0; i < gCount; ++i) gUnits[i] = TUnitRes{};
    gCount = 0;
}

}  // namespace kemra
