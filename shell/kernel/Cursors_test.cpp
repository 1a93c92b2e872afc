/*
 * Exercises loading, switching, the busy animation and the fallback arrow on CUR files copied into
 * the test drive from the tree that KEMRA_RUN_TREE names, so that variable has to be set. The
 * fixture loads the kernel table before a test and frees it afterwards, and the tests read the
 * results from the shared pointer globals and the log.
 */
#include "shell/kernel/Cursors.h"

#include <cstdlib>
#include <filesystem>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using testing::ReadFileBytes;

class CursorTest : public testing::Kernel {
protected:
    void SetUp() override {
        Kernel::SetUp();
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        for (const auto& e : std::filesystem::directory_iterator(tree / "mouse" / "neutral"))
            drive.write("mouse/neutral/" + e.path().filename().string(), ReadFileBytes(e.path().string()));
        CursorsDir = "mouse\\neutral\\";
        // The limits and margins are globals that outlive a fixture, so they start again from the
        // whole screen.
        ResetPointerLimits();
        LoadKernelCursors();
    }
    void TearDown() override {
        FreeKernelCursors();
        Kernel::TearDown();
    }
};

TEST_F(CursorTest, TheDrawnSetLoadsWithoutAFailureAndEveryCursorHasItsOwnPicture) {
    EXPECT_FALSE(Logged("ERROR")) << LogText();
    for (int i = 0; i < crCount; ++i) {
        ASSERT_NE(KernelCursors[i], nullptr) << i;
        // The fallback arrow, 12 wide, would pass this too; a file that failed to load shows up in
        // the log check instead.
        EXPECT_GT(KernelCursors[i]->Width, 8) << i;
        // Compares image pointers, each pair once: separate images, not necessarily different
        // pixels.
        for (int j = 0; j < i; ++j) EXPECT_NE(KernelCursors[i], KernelCursors[j]);
    }
    for (const char* name : {"scr_up", "scr_down", "scr_left", "scr_rght", "scr_ver", "scr_hor"}) {
        PImage img = LoadCursor(std::string("mouse\\neutral\\") + name + ".cur");
        ASSERT_NE(img, nullptr);
        EXPECT_GT(img->Height, 8) << name;
        // These six are not in KernelCursors, so FreeKernelCursors would leave them in the list.
        FreeCursor(img);
    }
    EXPECT_FALSE(Logged("ERROR")) << LogText();
}

TEST_F(CursorTest, SwitchingNarrowsThePointerLimitsByTheNewCursorOnly) {
    // The arrow's hot spot is its tip; the move cross has it in the middle.
    SelectKernelCursor(crDefault);
    const PImage arrow = KernelCursors[crDefault];
    EXPECT_EQ(PointerLimits.X1, 0);
    EXPECT_EQ(PointerLimits.X2, MaxX - (arrow->Width - 1));
    EXPECT_EQ(PointerLimits.Y2, MaxY - (arrow->Height - 1));
    // The top right corner lies outside the cross's limits on both axes, so the switch has to move
    // X left and Y down.
    MouseX = MaxX;
    MouseY = 0;
    SelectKernelCursor(crMove);
    EXPECT_EQ(CursorHotX, 11);
    EXPECT_EQ(PointerLimits.X1, 11);
    EXPECT_EQ(PointerLimits.Y1, 11);
    // The right margin is Width - 11 - 1, with 11 the hot spot.
    EXPECT_EQ(PointerLimits.X2, MaxX - (KernelCursors[crMove]->Width - 12));
    EXPECT_EQ(MouseX, PointerLimits.X2);  // clamped into the new limits
    EXPECT_EQ(MouseY, 11);
    SelectKernelCursor(crDefault);
    // Back to 0 from 11: the cross's margin was taken off before the arrow's was applied.
    EXPECT_EQ(PointerLimits.X1, 0);
    EXPECT_EQ(PointerLimits.X2, MaxX - (arrow->Width - 1));
    // A picture that is no cursor is refused and changes nothing.
    PImage stray = AllocImage(2, 2);
    SelectCursor(stray);
    EXPECT_TRUE(Logged("ERROR  Kernel: IntSelectCursor - Cursor not found"));
    EXPECT_EQ(CursorImage, arrow);
    FreeImage(stray);
}

TEST_F(CursorTest, TheBusyAnimationStepsEveryFortyFifthCallThroughTheFourFrames) {
    // The frame counter starts at 0 and advances before showing, so crWorking1 comes last.
    const int expected[] = {crWorking2, crWorking3, crWorking4, crWorking1};
    for (int frame : expected) {
        for (int i = 0; i < 44; ++i) AnimateBusyCursor();
        EXPECT_NE(CursorImage, KernelCursors[frame]);
        AnimateBusyCursor();
        EXPECT_EQ(CursorImage, KernelCursors[frame]);
    }
}

TEST_F(CursorTest, AFileThatCannotBeReadGivesAnArrowRatherThanAnInvisiblePointer) {
    PImage img = LoadCursor("mouse\\neutral\\missing.cur");
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(Logged("ERROR  Pic: LoadCUR - File not found: mouse\\neutral\\missing.cur"));
    // The drawn arrow's size, which tells it from the loader's one-pixel image.
    EXPECT_EQ(img->Width, 12);
    EXPECT_EQ(img->Height, 19);
    FreeCursor(img);
}

}  // namespace
}  // namespace kemra
