/*
 * Tests the table of unit loaders and freers with functions that only write their own letter to a
 * shared log. The cases compare that log with the calls expected from registering, loading and
 * freeing in various orders, and fill the table past its end. The table is global, so the fixture
 * empties it before and after each test.
 */
#include "shell/kernel/UnitResources.h"

#include <string>
#include <vector>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

// The log is a local static reached through a function, so the loaders, which take no arguments,
// can write to it.
std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
}

// Each letter makes a separate function with its own address, and the table tells units apart by
// address.
template <char C>
void Load() {
    Order().push_back(std::string("load ") + C);
}
template <char C>
void Free() {
    Order().push_back(std::string("free ") + C);
}

class UnitResources : public testing::Kernel {
protected:
    void SetUp() override {
        Kernel::SetUp();
        ClearUnitResources();
        Order().clear();
    }
    void TearDown() override {
        // Takes the test functions out of the global table, so later tests do not find them there.
        ClearUnitResources();
        Kernel::TearDown();
    }
};

// Init's order is by place, then by registration; a unit registered twice runs once; Done frees
// only what was loaded.
TEST_F(UnitResources, PlacesRunInInitsOrderAndFreeOnlyWhatWasLoaded) {
    // The menus register first yet load last, because the place passed to LoadUnitResources
    // decides and not the time of registration.
    ASSERT_TRUE(RegUnitResources(upPopupMenus, "menus", Load<'m'>, Free<'m'>));
    ASSERT_TRUE(RegUnitResources(upControls, "controls", Load<'c'>, Free<'c'>));
    // With no freer the unit loads normally and leaves no "free x" in the log.
    ASSERT_TRUE(RegUnitResources(upExtControls, "extended", Load<'x'>, nullptr));
    ASSERT_TRUE(RegUnitResources(upControls, "controls", Load<'c'>, Free<'c'>));
    ASSERT_TRUE(RegUnitResources(upControls, "second", Load<'d'>, Free<'d'>));

    FreeUnitResources(upControls);  // nothing loaded yet
    EXPECT_TRUE(Order().empty());
    for (TUnitPlace p : {upControls, upExtControls, upPopupMenus}) LoadUnitResources(p);
    LoadUnitResources(upControls);  // loaded already
    for (TUnitPlace p : {upControls, upExtControls, upPopupMenus}) FreeUnitResources(p);
    // The menus were freed just before and are no longer marked loaded, so this adds nothing.
    FreeUnitResources(upPopupMenus);
    // A restart loads them again.
    LoadUnitResources(upControls);
    const std::vector<std::string> want = {"load c", "load d", "load x", "load m", "free c",
                                           "free d", "free m", "load c", "load d"};
    EXPECT_EQ(Order(), want);
}

TEST_F(UnitResources, TableIsBoundedAndRefusesWithALogLine) {
    // Distinct loaders: the table keys on them.
    const TUnitResProc loaders[] = {Load<'0'>, Load<'1'>, Load<'2'>, Load<'3'>, Load<'4'>, Load<'5'>,
                                    Load<'6'>, Load<'7'>, Load<'8'>, Load<'9'>, Load<'a'>, Load<'b'>,
                                    Load<'c'>, Load<'d'>, Load<'e'>, Load<'f'>, Load<'g'>};
    int accepted = 0;
    // Seventeen different loaders are offered to sixteen places. The last one, 'g', is refused, so
    // 'f' is the last to run.
    for (TUnitResProc l : loaders) accepted += RegUnitResources(upControls, "unit", l, nullptr) ? 1 : 0;
    EXPECT_EQ(accepted, 16);
    EXPECT_TRUE(Logged("Too many units, refused: unit"));
    LoadUnitResources(upControls);
    EXPECT_EQ(Order().size(), 16u);
    EXPECT_EQ(Order().back(), "load f");
}

}  // namespace
}  // namespace kemra
