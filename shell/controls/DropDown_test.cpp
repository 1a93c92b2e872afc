#include "shell/controls/DropDown.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp866.h"
#include "platform/Presenter.h"
#include "platform/Script.h"
#include "shell/controls/PictureCtl.h"
#include "shell/controls/Slider.h"
#include "shell/controls/CtlTestSupport.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Mouse.h"
#include "shell/kernel/WinLooks.h"

namespace kemra {
namespace {

namespace bios = platform::bios;
using namespace platform::literals;

struct Seen {
    PCtl Drop = nullptr, Other = nullptr;
    std::vector<std::string> Chosen;  // "caption by sender"
    void* Sender = nullptr;
    TRect MenuBox{};  // where the menu showed (pixels that changed below the button)
    bool MenuSeen = false;
    std::vector<uint16_t> Keys;  // pushed into the BIOS once the menu shows (scan << 8 | char)
    bool CloseWhenShown = false;
    std::vector<uint8_t> Before;  // the screen before the menu opened
};
Seen& S() {
    static Seen s;
    return s;
}

void Chosen(void* Sender, TMenuItem* Item) {
    S().Sender = Sender;
    S().Chosen.push_back(PStr(Item->Caption));
}

PMenuItem ThreeItems() {
    PMenuItem m = NewMenu();
    for (const std::string& c : {"Перший"_cp866.str(), "Другий"_cp866.str(), "Третiй"_cp866.str()})
        AddMenuItem(m, c, "", "", nullptr, 1, Chosen);
    return m;
}

// A drop-down "Вибiр" at client (20, 20) - (160, 40) with a menu of three items, created after
// another button so that it ends up holding the focus.
class Drops : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        S() = Seen{};
        testing::Prog().Init = [](PProg me) {
            S().Other = Button_Create(me, "Iнша"_cp866.view(), nullptr, 0, nullptr);
            S().Drop = DropDown_Create(me, "Вибiр"_cp866.view(), ThreeItems(), nullptr, 0);
        };
        testing::Prog().Paint = [](PProg) {
            Button_Paint(S().Other, 180, 20, 280);
            DropDown_Paint(S().Drop, 20, 20, 160);
        };
        testing::Prog().Idle = [](PProg me) {
            if (!MenuShown() || S().MenuSeen) return false;
            S().MenuSeen = true;
            const std::vector<uint8_t> now = Snapshot();
            TRect& box = S().MenuBox;
            box = TRect{int16_t(MaxX), int16_t(MaxY), -1, -1};
            for (int y = 0; y <= MaxY; ++y)
                for (int x = 0; x <= MaxX; ++x) {
                    const std::size_t i = std::size_t(y) * (MaxX + 1) + x;
                    if (now[i] == S().Before[i]) continue;
                    box.X1 = int16_t(std::min<int>(box.X1, x)), box.Y1 = int16_t(std::min<int>(box.Y1, y));
                    box.X2 = int16_t(std::max<int>(box.X2, x)), box.Y2 = int16_t(std::max<int>(box.Y2, y));
                }
            if (S().CloseWhenShown) {
                CloseProg(me);
                bios::PushKey(0x01, 27);
                return false;
            }
            for (uint16_t k : S().Keys) bios::PushKey(uint8_t(k >> 8), char(k & 0xFF));
            return false;
        };
    }
    static PCtl Btn() { return DropDown_GetButton(S().Drop); }
    // A press on the inner button; the keys go to the menu it opens.
    static void PressDrop(std::vector<uint16_t> keys) {
        S().Keys = std::move(keys);
        S().MenuSeen = false;
        S().Before = Snapshot();
        const TRect r = Btn()->Rect;
        Press(r.X1 + 20, r.Y1 + 10);
    }
};

constexpr uint16_t kDown = 0x5000, kEnter = 0x1C0D, kEsc = 0x011B;

TEST_F(Drops, TheOuterControlHoldsTheMenuAndTheInnerButtonTheFocusAndArrow) {
    PProg p = Open();
    PCtl d = S().Drop, b = Btn();
    ASSERT_TRUE(b);
    EXPECT_EQ(d->Enabled, 0);
    EXPECT_EQ(d->Rect.X1, -1);
    EXPECT_EQ(d->Rect.Y2, -1);
    EXPECT_EQ(b->Master, d);
    EXPECT_EQ(p->FocusCtl, b);
    EXPECT_EQ(KindOf<TButtonData>(b).Glyph, bgDropDown);
    EXPECT_EQ(Button_GetCaption(b), "Вибiр"_cp866.str());
    // The inner button is placed by DropDown_Paint and drawn with the drop arrow at its right end.
    const TRect& r = b->Rect;
    EXPECT_EQ(r.X1, p->ClientRect.X1 + 20);
    EXPECT_EQ(r.X2, p->ClientRect.X1 + 160);
    EXPECT_EQ(r.Y2 - r.Y1, 20);
    const TImage* arrow = CtlSkin.GlyphDown.P2;
    const int glyphW = ImageWidth(arrow) + 1;
    EXPECT_TRUE(ShowsImage(r.X2 - glyphW, (r.Y1 + r.Y2 - ImageHeight(arrow)) / 2, arrow));
    // The program changes the caption through the button's setters.
    Button_SetCaption(b, "Iнший вибiр"_cp866.view());
    EXPECT_EQ(Button_GetCaption(DropDown_GetButton(d)), "Iнший вибiр"_cp866.str());
}

TEST_F(Drops, APressOpensTheMenuUnderTheButtonAndTheChosenItemIsToldTheProgram) {
    PProg p = Open();
    const TRect r = Btn()->Rect;
    struct Case {
        std::vector<uint16_t> keys;
        std::vector<std::string> chosen;
    } cases[] = {
        {{kDown, kEnter}, {"Перший"_cp866.str()}},
        {{kDown, kDown, kDown, kEnter}, {"Третiй"_cp866.str()}},
        {{kEsc}, {}},
    };
    for (const Case& k : cases) {
        S().Chosen.clear();
        S().Sender = nullptr;
        PressDrop(k.keys);
        ASSERT_TRUE(S().MenuSeen);
        // The menu's top-left corner at (X1, Y2 + 2) of the button.
        EXPECT_EQ(S().MenuBox.X1, r.X1);
        EXPECT_EQ(S().MenuBox.Y1, r.Y2 + 2);
        EXPECT_GT(S().MenuBox.Y2, r.Y2 + 40);
        std::vector<std::string> want;
        for (const std::string& c : k.chosen) want.push_back(c);
        EXPECT_EQ(S().Chosen.size(), want.size());
        for (std::size_t i = 0; i < want.size() && i < S().Chosen.size(); ++i)
            EXPECT_EQ(S().Chosen[i], std::string(want[i]));
        if (!want.empty()) {
            EXPECT_EQ(S().Sender, p);
        }
        EXPECT_FALSE(MenuShown());
    }
}

TEST_F(Drops, SpaceOnTheFocusedButtonOpensTheMenuAndTabReachesIt) {
    PProg p = Open();
    // Tab moves the focus to the other button and back to the drop-down's.
    DispatchKey(9, 0x0F, 0);
    EXPECT_EQ(p->FocusCtl, S().Other);
    DispatchKey(9, 0x0F, 0);
    EXPECT_EQ(p->FocusCtl, Btn());
    S().Keys = {kDown, kDown, kEnter};
    S().Before = Snapshot();
    DispatchKey(' ', 0x39, 0);
    EXPECT_TRUE(S().MenuSeen);
    EXPECT_EQ(S().Chosen, std::vector<std::string>{"Другий"_cp866.str()});
}

TEST_F(Drops, TheOuterFocusHandlerRingsTheInnerButton) {
    Open();
    const TRect r = Btn()->Rect;
    S().Drop->OnFocus(S().Drop, true);
    EXPECT_EQ(Px(r.X1 - 2, r.Y1 + 5), Accent2);
    S().Drop->OnFocus(S().Drop, false);
    EXPECT_NE(Px(r.X1 - 2, r.Y1 + 5), Accent2);
}

TEST_F(Drops, DestroyingADropDownFreesItsMenuAndLeavesAKeptButtonHarmless) {
    PProg p = Open();
    const int32_t before = platform::mem::MemAvail();
    PCtl d = DropDown_Create(p, "Тимчасова"_cp866.view(), ThreeItems(), nullptr, 1);
    ASSERT_TRUE(d);
    PCtl b = DropDown_GetButton(d);
    DestroyCtl(p, b);
    EXPECT_EQ(DropDown_GetButton(d), nullptr);
    DropDown_Paint(d, 10, 10, 100);  // nothing left to draw
    DestroyCtl(p, d);
    EXPECT_EQ(platform::mem::MemAvail(), before);
    // The other order: the drop-down first; its button stays, names nobody and opens nothing.
    d = DropDown_Create(p, "Тимчасова"_cp866.view(), ThreeItems(), nullptr, 1);
    b = DropDown_GetButton(d);
    DestroyCtl(p, d);
    EXPECT_EQ(b->Master, nullptr);
    Button_Paint(b, 20, 60, 120);
    S().Before = Snapshot();
    Press(b->Rect.X1 + 5, b->Rect.Y1 + 5);
    EXPECT_FALSE(S().MenuSeen);
    DestroyCtl(p, b);
    EXPECT_EQ(platform::mem::MemAvail(), before);
}

TEST_F(Drops, AWindowClosedWhileItsMenuIsShownFreesTheMenuOnlyAfterwards) {
    // What a window with its menu opened and left costs for good (its stored position, the menu
    // settings added to kemra.ini, the test program's registration) after a first run.
    auto run = [](bool closeWhenShown) {
        const int32_t before = platform::mem::MemAvail();
        Open();
        S().CloseWhenShown = closeWhenShown;
        PressDrop(closeWhenShown ? std::vector<uint16_t>{} : std::vector<uint16_t>{kEsc});
        EXPECT_TRUE(S().MenuSeen);
        CloseAllPrograms();
        return before - platform::mem::MemAvail();
    };
    run(false);
    const int32_t kept = run(false);
    // Closed by another program's handler while the menu is on the screen: the menu is freed once
    // it has gone, and nothing more is kept.
    EXPECT_EQ(run(true), kept);
    EXPECT_EQ(ProgList, nullptr);
    EXPECT_TRUE(S().Chosen.empty());
}

// The three controls in a skinned window as a user sees them, the menu open: a scripted run clicks
// the drop-down and saves the screen (kept with CONTROLS_KEEP_PNG=FILE).
TEST_F(Drops, AWindowWithASliderAPictureAndADropDownAsAUserSeesIt) {
    LoadPalette("colors\\kemra.pal", Palette);
    SetPalette();
    MakeColorCube();
    SetupWinLooks();
    LoadKernelCursors();
    static PImage icon;
    icon = LoadPicRes("pic\\i_sampl.bmp");
    ParseWinPos("Controls\r\n120 80\r\n400 260\r\n\r\n");
    RegBuiltIn("Controls", "", "", [](PProg me) {
        AssignPStr("Повзунок, картинка i вибiр"_cp866.view(), me->WinTitle);
        me->MinX = 360;
        me->MinY = 200;
        InitWindow(me, "BlueWin", wbClose);
        static PCtl slider, wedge, pic, drop;
        slider = Slider_Create(me, 0, 8, 3, ssEven, 1, nullptr);
        wedge = Slider_Create(me, 0, 100, 70, ssWedge, 0, nullptr);
        pic = Picture_Create(me, AsPicture(icon), 1, 1, 1);
        drop = DropDown_Create(me, "Розмiр"_cp866.view(), ThreeItems(), nullptr, 0);
        me->OnPaint = [](PProg) {
            Slider_Paint(slider, 20, 20, 200);
            Slider_Paint(wedge, 20, 60, 200);
            Picture_Paint(pic, 230, 12);
            DropDown_Paint(drop, 20, 110, 200);
        };
        DrawWindow(me);
    });
    RunBuiltInInt("Controls", "", nullptr);
    PProg p = ProgList;
    ASSERT_TRUE(p);
    // The driver's pointer where the kernel's is: "move" is a motion from there.
    MouseRegs.CX = uint16_t(MouseX);
    MouseRegs.DX = uint16_t(MouseY);
    MouseCall(4);
    platform::mouse::RegisterScriptCommands();
    platform::present::RegisterScriptCommands();
    const std::string png = drive.host("controls.png");
    const TRect& c = p->ClientRect;
    const std::string at = std::to_string(c.X1 + 60) + " " + std::to_string(c.Y1 + 120);
    std::string error;
    ASSERT_TRUE(platform::script::LoadText(
        "move " + at + "\nclick\ntick 3\nkey Down\nkey Down\ntick 3\nshot " + png + "\nkey Esc\ntick 2\n", error,
        "shot.txt"))
        << error;
    ASSERT_TRUE(platform::script::Start(error)) << error;
    for (int pass = 0; pass < 400 && EventLoopPass() && !std::filesystem::exists(png); ++pass) {}
    EXPECT_TRUE(platform::script::RunError().empty()) << platform::script::RunError();
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_TRUE(S().Chosen.empty());  // Esc left the menu
    if (const char* keep = std::getenv("CONTROLS_KEEP_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    platform::script::Reset();
    CloseAllPrograms();
    FreeRes("pic\\i_sampl.bmp");
    FreeKernelCursors();
    DoneWinLooks();
}

}  // namespace
}  // namespace kemra
