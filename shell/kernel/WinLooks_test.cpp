#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

// The skinned looks with the default skin and font of the run tree.
class Looks : public testing::Kernel {
protected:
    void SetUp() override {
        testing::Kernel::SetUp();
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        for (const char* d : {"skin", "fonts", "colors"})
            std::filesystem::copy(tree / d, std::filesystem::path(drive.root()) / d,
                                  std::filesystem::copy_options::recursive);
        SkinDir = "skin\\default\\";
        SetupWinLooks();
    }
    void TearDown() override {
        CloseAllPrograms();
        DoneWinLooks();
        testing::Kernel::TearDown();
    }
    PProg Open(const char* look, uint8_t buttons) {
        static std::string lookName;
        static uint8_t bits;
        lookName = look;
        bits = buttons;
        ParseWinPos("W\r\n40 30\r\n300 150\r\n\r\n");
        if (!FindBuiltIn("W"))
            RegBuiltIn("W", "", "", [](PProg me) {
                AssignPStr("Title", me->WinTitle);
                me->MinX = 100;
                me->MinY = 50;
                InitWindow(me, lookName, bits);
                DrawWindow(me);
            });
        return RunBuiltInInt("W", "", nullptr);
    }
    static TSkinData& D(PProg p) { return *static_cast<TSkinData*>(p->LookData); }
};

TEST_F(Looks, TheDefaultSkinGivesTheSizesOfItsPictures) {
    EXPECT_EQ(Skin.TitleH, 20);
    EXPECT_EQ(Skin.ButtonW, 18);
    EXPECT_EQ(Skin.RightW, 4);
    EXPECT_EQ(Skin.CornerW, 16);
    EXPECT_EQ(Skin.BottomH, 4);
    EXPECT_TRUE(Skin.TitleSkinned);
    EXPECT_TRUE(Skin.MidSkinned);
    EXPECT_FALSE(Skin.HeaderFont.empty());
    // The six looks, "EmptyWin" last (the head of the list).
    EXPECT_EQ(PStr(WinLooks->Name), "EmptyWin");
    for (const char* name : {"GrayBox", "UpperPan", "LowerPan", "BlueWin", "BlueDlg"})
        EXPECT_NE(FindWinLook(name), nullptr) << name;
    const TRect& in = FindWinLook("BlueWin")->Insets;
    EXPECT_TRUE(RectsEqual(in, TRect{5, 21, -5, -5}));
}

TEST_F(Looks, TitleButtonsAreLaidOutFromTheRightWithTheHoleBeforeTheOthers) {
    struct Case {
        uint8_t buttons;
        bool hole;
        int closeX1, maxX1, minX1, titleX2;  // relative: from the window's right edge
    } cases[] = {
        {wbClose, false, -22, 0, 0, -23},
        {wbMin | wbMax | wbClose, true, -22, -46, -64, -65},
    };
    for (const Case& c : cases) {
        PProg p = Open("BlueWin", c.buttons);
        ASSERT_NE(p, nullptr);
        const TSkinData& d = D(p);
        EXPECT_EQ(bool(d.HasHole), c.hole);
        EXPECT_EQ(d.CloseRect.X1, c.closeX1);
        EXPECT_EQ(d.CloseRect.X2, c.closeX1 + 17);
        if (c.buttons & wbMax) {
            EXPECT_EQ(d.HoleRect.X1, c.closeX1 - 6);
            EXPECT_EQ(d.MaxRect.X1, c.maxX1);
            EXPECT_EQ(d.MinRect.X1, c.minX1);
        }
        EXPECT_EQ(d.TitleRect.X2, c.titleX2);
        // A normal "BlueWin" window moves and resizes on every side.
        EXPECT_TRUE(d.Movable && d.HasBorders && d.LeftSizable && d.RightSizable && d.BottomSizable);
        CloseProg(p);
    }
    PProg dlg = Open("BlueDlg", wbClose);
    EXPECT_TRUE(D(dlg).Movable);
    EXPECT_FALSE(D(dlg).HasBorders);
}

TEST_F(Looks, TheFrameShowsTheActiveAndInactiveColours) {
    PProg a = Open("BlueWin", wbClose);
    const TRect close = SkinRect(a, D(a).CloseRect);
    // The close button's face is the skin's light red while active, a light grey while not.
    const int fx = close.X1 + 4, fy = close.Y1 + 12;
    EXPECT_EQ(Px(fx, fy), 12);
    EXPECT_EQ(Px(a->WinRect.X1, a->WinRect.Y1), ActColors.LightPlus);
    EXPECT_EQ(Px(a->WinRect.X1 + 1, a->WinRect.Y1 + 40), ActColors.Light);  // left border panel
    ParseWinPos("V\r\n400 300\r\n100 50\r\n\r\n");
    RegBuiltIn("V", "", "", [](PProg me) {
        me->MinX = 100;
        me->MinY = 50;
        InitWindow(me, "BlueWin", wbClose);
        DrawWindow(me);
    });
    RunBuiltInInt("V", "", nullptr);
    EXPECT_EQ(Px(fx, fy), 248);
    EXPECT_EQ(Px(a->WinRect.X1 + 1, a->WinRect.Y1 + 40), InActColors.Light);
}

}  // namespace
}  // namespace kemra
