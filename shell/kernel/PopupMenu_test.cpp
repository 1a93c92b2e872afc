/*
 * Drives popup menus as a user would: a script supplies keys, mouse moves and ticks while ShowMenu
 * runs its modal loop, and the tests then check the recorded clicks, item flags, log lines and
 * screen snapshots. The fixture owns the menu under test and starts a program whose idle step
 * calls the function held in IdleHook, which lets a test look at the screen or post a request
 * before ShowMenu has returned. Click handlers, windows and requests append to the shared Calls
 * list, so tests clear it before the part they measure. The style has to be in kemra.ini before
 * the menu opens.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/Bios.h"
#include "platform/Memory.h"
#include "platform/MouseDriver.h"
#include "platform/Script.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Mouse.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/KernelTestSupport.h"

namespace kemra {
namespace {

using testing::Calls;
namespace bios = platform::bios;
namespace script = platform::script;

constexpr uint8_t kFill = 120;  // the screen before a menu opens: a colour no style draws

// Called from the probe program's idle step, once each pass of the menu's loop.
std::function<void()>& IdleHook() {
    // One object for the whole process, returned by reference so that tests can assign to it and
    // the probe's captureless lambda can reach it. Hooks often capture a test's locals by
    // reference, so a hook must not be called once those are gone.
    static std::function<void()> hook;
    return hook;
}

// The "+" reflects Checked at the moment of the call, so an expected "click D+" also proves that
// the flag was changed before OnClick ran.
void Chosen(void*, TMenuItem* it) { Calls().push_back("click " + PStr(it->Caption) + (it->Checked ? "+" : "")); }

// Each test gets a private drive with the real skin, fonts and palettes, a probe program and a
// screen filled with kFill. The helpers build a menu, show it under a script and measure what was
// drawn.
class Menus : public testing::Kernel {
protected:
    // Owned by the fixture and freed in TearDown. A test that builds a second menu frees the first
    // one before it; FreeMenu leaves nil here, which a later FreeMenu accepts.
    PMenuItem menu = nullptr;

    void SetUp() override {
        testing::Kernel::SetUp();
        // KEMRA_RUN_TREE must be set and name a directory that holds skin, fonts and colors.
        const std::filesystem::path tree = std::getenv("KEMRA_RUN_TREE");
        for (const char* d : {"skin", "fonts", "colors"})
            std::filesystem::copy(tree / d, std::filesystem::path(drive.root()) / d,
                                  std::filesystem::copy_options::recursive);
        LoadPalette("colors\\kemra.pal", Palette);
        MakeColorCube();
        // Set before LoadPopupSkin, which takes the pieces from this directory.
        SkinDir = "skin\\default\\";
        DefaultFont = LoadFontRes("fonts\\default.raf");
        LoadPopupSkin();
        SetStyle("NORMAL", 3);
        IdleHook() = nullptr;
        // Static because SetUp runs for every test while the script commands are to be registered
        // once per process.
        static bool registered = false;
        if (!registered) platform::mouse::RegisterScriptCommands();
        registered = true;
        RegBuiltIn("Probe", "", "", [](PProg me) {
            me->OnIdle = [](PProg) {
                // The hook is looked up on each idle step, so a test can replace it long after
                // Probe was started. The check is needed because calling an empty std::function
                // throws.
                if (IdleHook()) IdleHook()();
            };
        });
        RunBuiltInInt("Probe", "", nullptr);
        // Comes last so that nothing drawn while the programs start remains: ChangedBox counts
        // every pixel that is not kFill as part of the menu.
        Bar(0, 0, MaxX, MaxY, kFill);
    }
    void TearDown() override {
        FreeMenu(menu);
        IdleHook() = nullptr;
        // Shift flags and the key buffer do not belong to the fixture object; a Ctrl or a key left
        // over here would change how the next test's menu behaves.
        bios::SetShiftFlags(0);
        bios::ClearKeys();
        script::Reset();
        bios::SetInputPump(nullptr);
        FreePopupSkin();
        FreeRes("fonts\\default.raf");
        // The font was just freed, so the global handle is emptied with it.
        DefaultFont = {};
        testing::Kernel::TearDown();
    }

    // Changes the settings and nothing on the screen; the next menu to open picks them up. A test
    // can therefore switch styles between two Show calls without reloading the skin.
    static void SetStyle(const std::string& style, int shadow, int fade = -21) {
        SetFileSection("kemra.ini", "Menu");
        SetStr("Style", style);
        SetInt("ShadowDepth", shadow);
        SetInt("BlurredFadeBy", fade);
    }

    // A menu of every kind: A, a separator, B (disabled), C (comment), D (check), E and F (radio
    // group 1), G (a submenu of S1 and S2).
    void BuildAll() {
        menu = NewMenu();
        AddMenuItem(menu, "A", "Ctrl+A", "", nullptr, 1, Chosen);
        AddSeparator(menu);
        AddMenuItem(menu, "B", "", "", nullptr, 0, Chosen);
        // AddMenuItem makes normal items, so the other kinds are set on the returned record. The
        // result is used unchecked, which holds because this menu stays far below kMaxMenuItems.
        AddMenuItem(menu, "C", "", "", nullptr, 1, Chosen)->Kind = mkComment;
        AddMenuItem(menu, "D", "", "", nullptr, 1, Chosen)->Kind = mkCheck;
        for (const char* r : {"E", "F"}) {
            PMenuItem it = AddMenuItem(menu, r, "", "", nullptr, 1, Chosen);
            it->Kind = mkRadio;
            it->Group = 1;
        }
        // Five steps from A: separator, B, C, D, E. Inserting an item before E means changing this
        // chain of Next too.
        menu->Items->Next->Next->Next->Next->Next->Checked = 1;  // E
        PMenuItem sub = NewMenu();
        AddMenuItem(sub, "S1", "", "", nullptr, 1, Chosen);
        AddMenuItem(sub, "S2", "", "", nullptr, 1, Chosen);
        // The two items now belong to G and sub is nil, so freeing menu frees them as well.
        AddSubmenu(menu, "G", "", sub);
    }
    // A window at (300, 200) right of the menus whose one control fills its client, takes presses
    // and has a hint.
    static void OpenWindowBeside() {
        // Starting W adds lines of its own to Calls, which is why callers clear the list after
        // this helper and not before it.
        RegBuiltIn("W", "", "", [](PProg me) {
            testing::PlainInit(me);
            PCtl c = CreateCtl(me);
            c->Rect = me->ClientRect;
            ReassignPStr("Hint of the control", c->Hint);
            c->OnMouse = [](PCtl, int16_t x, int16_t y) {
                Calls().push_back("mouse " + std::to_string(x) + "," + std::to_string(y));
            };
        });
        // Given before W is run so that the window opens at this place. Tests rely on (350, 250)
        // being inside its client and on (260, 185) being left of it.
        ParseWinPos("W\r\n300 200\r\n200 100\r\n\r\n");
        RunBuiltInInt("W", "", nullptr);
    }
    // Searches the top chain alone, so S1 and S2 are not found from here. The result is nullptr
    // for an unknown caption, and callers use it without a check.
    PMenuItem Item(const std::string& caption) const {
        for (PMenuItem it = menu->Items; it; it = it->Next)
            if (PStr(it->Caption) == caption) return it;
        return nullptr;
    }

    // Shows the menu at (X, Y) while a script gives the input; the pointer starts at (PX, PY).
    void Show(int x, int y, const std::string& text, int px = 0, int py = 0) {
        // The pointer position is set twice: in the program's own variables and, through function
        // 4 of the mouse driver, which takes CX and DX, in the driver. Both must agree before the
        // menu reads the pointer.
        MouseX = int16_t(px);
        MouseY = int16_t(py);
        MouseRegs.CX = uint16_t(px);
        MouseRegs.DX = uint16_t(py);
        MouseCall(4);
        std::string error;
        // The text has to end with a line break, or its last command would run together with "tick
        // 50". A failed ASSERT returns from Show, so a script that does not load never leads into
        // the modal loop without input to end it.
        ASSERT_TRUE(script::LoadText(text + "tick 50\n", error)) << error;
        ASSERT_TRUE(script::Start(error)) << error;
        ShowMenu(nullptr, menu, x, y);
    }

    // The box of pixels that differ from the fill, as seen at the menu loop's first idle step.
    static TRect ChangedBox(const std::vector<uint8_t>& s) {
        // Starts inside out, so the first differing pixel sets all four sides. If none differs, X2
        // and Y2 stay at -1. X2 and Y2 are inclusive, and the snapshot must cover the full screen,
        // since it is indexed without a size check.
        TRect r{int16_t(MaxX), int16_t(MaxY), -1, -1};
        for (int y = 0; y <= MaxY; ++y)
            for (int x = 0; x <= MaxX; ++x)
                if (s[std::size_t(y) * (MaxX + 1) + x] != kFill) {
                    r.X1 = int16_t(Min(r.X1, x));
                    r.Y1 = int16_t(Min(r.Y1, y));
                    r.X2 = int16_t(Max(r.X2, x));
                    r.Y2 = int16_t(Max(r.Y2, y));
                }
        return r;
    }
    // The screen while the menu is open (taken at the first idle step).
    std::vector<uint8_t> ShownScreen(int x, int y, const std::string& text = "key Esc\n") {
        std::vector<uint8_t> shot;
        IdleHook() = [&] {
            // Keeps the first snapshot; later idle steps find shot filled. If no idle step happens
            // the result is empty, and a caller that goes on to index it must check that first.
            if (shot.empty()) shot = Snapshot();
        };
        Show(x, y, text);
        // The hook refers to the local shot, so it has to go before this function returns.
        IdleHook() = nullptr;
        return shot;
    }
    // The menu's width: picture column, captions, shortcuts, arrow, shadow and margins.
    int Width(int shadow) const {
        // TextWidth measures in the current font, so the menu's font is chosen first. The widest
        // caption and the widest shortcut are found separately and may come from different items.
        // With a shadow of 3 the fixed parts add up to 16 + 8 + 3 + 25 = 52. The result equals X2
        // - X1 of the drawn box, one less than its count of pixel columns.
        SetFont(DefaultFont);
        int cap = 0, sc = 0;
        for (PMenuItem it = menu->Items; it; it = it->Next) {
            cap = Max(cap, TextWidth(PStr(it->Caption)));
            sc = Max(sc, TextWidth(PStr(it->Shortcut)));
        }
        return 16 + cap + sc + 8 + shadow + 25;
    }
    // Snapshots are stored row by row, one byte per pixel, MaxX + 1 bytes to a row.
    static uint8_t At(const std::vector<uint8_t>& s, int x, int y) { return s[std::size_t(y) * (MaxX + 1) + x]; }
};

TEST_F(Menus, TheEightStylesDrawTheirFramesAndOnlyTwoGoWithoutShadow) {
    BuildAll();
    // The setting is 10 in every case, while shadow is the depth expected on the screen: BLURRED
    // and PAPIRUS ignore the setting. The lower-case name checks that letter case does not matter,
    // and SOMETHING that an unknown name gives NORMAL.
    struct Case {
        const char* style;
        int shadow;  // with ShadowDepth 10
        std::function<void(const std::vector<uint8_t>&, int x2)> probe;
    } cases[] = {
        {"NORMAL", 10,
         [](const auto& s, int) {
             EXPECT_EQ(At(s, 100, 100), ActWinLightPlus);
             // Many probes use row 125 because it lies in the separator (rows 122 to 133), where
             // no caption can cover the background.
             EXPECT_EQ(At(s, 103, 125), WindowBG);
         }},
        {"TRANSPARENT", 10, [](const auto& s, int) { EXPECT_NE(At(s, 100, 100), kFill); }},
        {"STRIPED", 10, [](const auto& s, int) { EXPECT_NE(At(s, 103, 103), kFill); }},
        {"BLURRED", 0, [](const auto& s, int) { EXPECT_NE(At(s, 103, 103), kFill); }},
        {"gradient", 10,
         [](const auto& s, int) {
             EXPECT_EQ(At(s, 100, 100), 255);
             EXPECT_EQ(At(s, 102, 125), 239);
             EXPECT_EQ(At(s, 127, 125), 251);
         }},
        {"METAL", 10, [](const auto& s, int) { EXPECT_GE(At(s, 110, 125), 224); }},
        {"PAPIRUS", 0, [](const auto& s, int) { EXPECT_NE(At(s, 110, 125), kFill); }},
        {"XP", 10,
         [](const auto& s, int x2) {
             EXPECT_EQ(At(s, 100, 100), 215);
             EXPECT_EQ(At(s, 101, 125), 192);
             EXPECT_EQ(At(s, x2 - 12, 125), 255);
         }},
        {"SOMETHING", 10, [](const auto& s, int) { EXPECT_EQ(At(s, 100, 100), ActWinLightPlus); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SetStyle(c.style, 10);
        Bar(0, 0, MaxX, MaxY, kFill);
        // Taken after the fill and before the menu opens; the comparison at the end of the round
        // needs exactly this state.
        const auto before = Snapshot();
        const auto shot = ShownScreen(100, 100);
        ASSERT_FALSE(shot.empty());
        const TRect box = ChangedBox(shot);
        EXPECT_EQ(box.X1, 100);
        EXPECT_EQ(box.Y1, 100);
        // The faintest rings of a deep shadow (6 and 12 per cent) may give the fill colour back.
        const int faint = c.shadow >= 10 ? 2 : 0;
        EXPECT_LE(box.X2, 100 + Width(c.shadow));
        EXPECT_GE(box.X2, 100 + Width(c.shadow) - faint);
        // Seven items of 18 and a separator of 12, 4 pixels above and below.
        EXPECT_LE(box.Y2, 100 + 7 * 18 + 12 + c.shadow + 8);
        // For a shadow of 10 the full bottom is 100 + 126 + 12 + 10 + 8 = 256, and 254 or 255 pass
        // too. Without a shadow faint is 0, so the bottom must be exactly 246.
        EXPECT_GE(box.Y2, 100 + 7 * 18 + 12 + c.shadow + 8 - faint);
        // The probe is given the right edge of the menu body, with the shadow taken off, so that
        // offsets from it mean the same in every style.
        c.probe(shot, 100 + Width(c.shadow) - c.shadow);
        EXPECT_EQ(Snapshot(), before);  // closing gives the screen back as it was
    }
}

TEST_F(Menus, BlurredTextIsLightOnADarkeningBlurAndDarkOnABrighteningOne) {
    menu = NewMenu();
    AddMenuItem(menu, "WWWWWW", "", "", nullptr, 1, Chosen);
    for (int fade : {-21, 21}) {
        SCOPED_TRACE(fade);
        SetStyle("BLURRED", 3, fade);
        const auto shot = ShownScreen(100, 100);
        int light = 0, dark = 0;
        // The rectangle lies within the single item's row (104 to 121) and over its wide caption,
        // so letters fill much of it.
        for (int y = 106; y < 118; ++y)
            for (int x = 124; x < 170; ++x) {
                light += At(shot, x, y) == 15;
                dark += At(shot, x, y) == 224;
            }
        EXPECT_GT(fade < 0 ? light : dark, 20);
        // The other text colour must be missing altogether, so neither the letters nor the blurred
        // background may contain it.
        EXPECT_EQ(fade < 0 ? dark : light, 0);
    }
}

TEST_F(Menus, TheMenuIsPlacedOnTheScreenWhereverItIsOpened) {
    BuildAll();
    // Both are differences between edges, as ChangedBox gives them: h is 126 + 12 + 3 + 8 = 149. A
    // menu opened at x 600 ends at 596, four pixels left of the point, and one moved up ends 18
    // pixels above MaxY. The top is held at 1, not 0, for a point above the screen.
    const int w = Width(3), h = 7 * 18 + 12 + 3 + 8;
    struct Case {
        int x, y;
        int x1, y1;
    } cases[] = {
        {100, 100, 100, 100},
        {600, 100, 596 - w, 100},        // near the right edge it opens to the left of the point
        {100, 460, 100, MaxY - 18 - h},  // near the bottom it moves up
        {-50, -50, 0, 1},                // above and left of the screen
        {MaxX, MaxY, MaxX - 4 - w, MaxY - 18 - h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Bar(0, 0, MaxX, MaxY, kFill);
        const TRect box = ChangedBox(ShownScreen(c.x, c.y));
        EXPECT_EQ(box.X1, c.x1);
        EXPECT_EQ(box.Y1, c.y1);
        EXPECT_EQ(box.X2 - box.X1, w);
        EXPECT_EQ(box.Y2 - box.Y1, h);
    }
}

TEST_F(Menus, AMenuTallerOrWiderThanTheScreenIsCutToFitOnIt) {
    menu = NewMenu();
    for (int i = 0; i < 40; ++i) AddMenuItem(menu, "Item " + std::to_string(i), "", "", nullptr, 1, Chosen);
    // Forty-one items of 18 pixels would need 738 rows, and this last item alone makes the menu
    // wider than the screen, so both directions are cut in one test.
    AddMenuItem(menu, std::string(200, 'W'), std::string(120, 'M'), "", nullptr, 1, Chosen);
    const TRect box = ChangedBox(ShownScreen(300, 200));
    EXPECT_GE(box.X1, 0);
    EXPECT_LE(box.X2, MaxX);
    EXPECT_GE(box.Y1, 1);
    EXPECT_LE(box.Y2, MaxY - 18);
    EXPECT_GT(box.Y2 - box.Y1, MaxY - 60);
    EXPECT_TRUE(Logged("DEBUG  Popup: OpenMenu - Menu taller than the screen: 24 items shown, the keys scroll it"));
    // The keys reach every item: Up from nothing takes the chain's last one, Down past the window
    // scrolls it, and both wrap.
    struct Case {
        const char* keys;
        const char* chosen;
    } cases[] = {
        {"key Up\n", "WWW"},
        {"key Up\nkey Up\n", "Item 39"},
        {"key Up\nkey Down\n", "Item 0"},
        {"", "Item 30"},  // 31 times Down
    };
    for (const Case& c : cases) {
        std::string keys = c.keys;
        if (keys.empty())
            for (int i = 0; i < 31; ++i) keys += i % 8 == 7 ? "key Down\ntick 1\n" : "key Down\n";  // the BIOS holds 15
        Calls().clear();
        Bar(0, 0, MaxX, MaxY, kFill);
        const auto before = Snapshot();
        Show(300, 200, keys + "key Enter\n");
        ASSERT_EQ(Calls().size(), 1u) << c.keys;
        // Compares the beginning of the line only, because the last item's caption is 200 letters
        // long and the table names it by three.
        EXPECT_EQ(Calls()[0].substr(0, 6 + std::strlen(c.chosen)), std::string("click ") + c.chosen) << c.keys;
        EXPECT_EQ(Snapshot(), before);
    }
    // A radio group reaches past the window: choosing its last item clears its first, not shown.
    PMenuItem first = menu->Items, last = Item("Item 39");
    for (PMenuItem it : {first, last}) {
        it->Kind = mkRadio;
        it->Group = 2;
    }
    first->Checked = 1;
    Calls().clear();
    // The first Up takes the wide item at the end of the chain, the second Item 39. By then the 24
    // visible rows are at the end of the menu, far from Item 0.
    Show(300, 200, "key Up\nkey Up\nkey Enter\n");
    EXPECT_EQ(Calls(), std::vector<std::string>{"click Item 39+"});
    EXPECT_EQ(first->Checked, 0);
}

TEST_F(Menus, KeysMoveTheHoverOpenSubmenusGoBackAndChoose) {
    // BuildAll leaves E checked, so e is 1 in every case except the one that chooses F. The hover
    // skips the separator, the disabled B and the comment C: Down runs A, D, E, F, G and wraps. A
    // submenu opened by key starts on its first item, so Enter takes S1, and Up wraps from there
    // to S2.
    struct Case {
        const char* keys;
        std::vector<std::string> calls;
        uint8_t d, e, f;  // Checked of D, E and F afterwards
    } cases[] = {
        {"Down Enter", {"click A"}, 0, 1, 0},
        {"Down Space", {"click A"}, 0, 1, 0},
        {"Up Down Enter", {"click A"}, 0, 1, 0},  // Down from the last item wraps to the first
        {"Down Down Enter", {"click D+"}, 1, 1, 0},
        {"Down Down Down Down Enter", {"click F+"}, 0, 0, 1},
        {"Down Up Up Up Up Enter", {"click D+"}, 1, 1, 0},
        {"Down Up Up Up Up Up Enter", {"click A"}, 0, 1, 0},  // up from D past C, B and the separator
        {"Up Enter Enter", {"click S1"}, 0, 1, 0},
        {"Up Enter Up Enter", {"click S2"}, 0, 1, 0},
        {"Up Enter Esc Enter Down Enter", {"click S2"}, 0, 1, 0},
        {"Esc", {}, 0, 1, 0},
        {"Up Enter Esc Esc", {}, 0, 1, 0},
        {"Left Right Home a Esc", {}, 0, 1, 0},  // other keys are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FreeMenu(menu);
        // Rebuilt each round because choosing D or F changes the Checked flags that the next case
        // starts from.
        BuildAll();
        Calls().clear();
        const auto before = Snapshot();
        std::string text;
        std::string keys = c.keys;
        for (std::size_t at = 0; at < keys.size();) {
            std::size_t end = keys.find(' ', at);
            if (end == std::string::npos) end = keys.size();
            const std::string key = keys.substr(at, end - at);
            // Enter and Space empty the keyboard buffer: what follows waits for a tick.
            text += "key " + key + (key == "Enter" || key == "Space" ? "\ntick 1\n" : "\n");
            // Steps over the space. After the last word it lands one past the size, which ends the
            // loop: for "Esc" end is 3 and at becomes 4.
            at = end + 1;
        }
        Show(100, 100, text);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Item("D")->Checked, c.d);
        EXPECT_EQ(Item("E")->Checked, c.e);
        EXPECT_EQ(Item("F")->Checked, c.f);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_FALSE(MenuShown());
    }
}

TEST_F(Menus, F9InsideAMenuTakesAScreenshotWithTheMenuOnIt) {
    BuildAll();
    Show(100, 100, "key F9\nkey Esc\n");
    EXPECT_TRUE(Logged("Screenshot saved: shot0001.pcx"));
    // F9 is no choice and leaves the menu open; the Esc after it is what closes the menu.
    EXPECT_TRUE(Calls().empty());
}

// Rows of the menu at (100, 100): A at 104, the separator, B 134, C 152, D 170, E 188, F 206, G 224.
TEST_F(Menus, ThePointerChoosesOnReleaseAndNothingHappensOverASeparator) {
    // Scripts whose clicks choose nothing end with one Esc. In the last case this matters: with
    // the submenu still open, a single Esc would only go back to the main menu and ShowMenu would
    // not return. The third case presses on A and lets go at row 125, so it is the release that
    // decides.
    struct Case {
        const char* script;
        std::vector<std::string> calls;
    } cases[] = {
        {"move 130 110\nclick\n", {"click A"}},
        {"move 130 175\nclick\n", {"click D+"}},
        {"move 130 110\ndown\nmove 130 125\nup\ntick 2\nkey Esc\n", {}},  // the separator
        {"move 130 140\nclick\ntick 2\nkey Esc\n", {}},                   // a disabled item
        {"move 130 158\nclick\ntick 2\nkey Esc\n", {}},                   // a comment line
        {"move 130 230\nclick\ntick 2\nmove 250 232\nclick\n", {"click S1"}},
        {"move 130 230\nclick\ntick 2\nclick\ntick 2\nkey Esc\n", {}},  // a second click closes the submenu
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FreeMenu(menu);
        BuildAll();
        Calls().clear();
        const auto before = Snapshot();
        Show(100, 100, c.script);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(Snapshot(), before);
        // No press here fell outside the menus, so none may be kept for the windows.
        EXPECT_FALSE(RedispatchPending());
    }
}

TEST_F(Menus, CtrlKeepsTheMenuOpenForCheckAndRadioItems) {
    BuildAll();
    bios::SetShiftFlags(bios::kCtrl);
    std::vector<std::string> during;
    IdleHook() = [&] {
        // Copies Calls from inside the menu's loop. A handler that ran only after the menus had
        // closed would be missing from this copy when the two lists are compared.
        if (Calls().size() > during.size()) during = Calls();
    };
    Show(100, 100, "move 130 175\nclick\ntick 2\nmove 130 210\nclick\ntick 2\nkey Esc\n");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"click D+", "click F+"}));
    EXPECT_EQ(during, Calls());  // both ran while the menu stayed open
    // F is in the same group, so choosing it cleared E even though the menu stayed open.
    EXPECT_EQ(Item("E")->Checked, 0);
    bios::SetShiftFlags(0);
    Calls().clear();
    // D is still checked from the first run, so this click clears it and the line has no "+".
    Show(100, 100, "move 130 175\nclick\n");
    EXPECT_EQ(Calls(), std::vector<std::string>{"click D"});
}

TEST_F(Menus, APressOutsideClosesTheMenuAndReachesTheWindowFromTheEventLoop) {
    OpenWindowBeside();
    BuildAll();
    Calls().clear();
    Show(100, 100, "move 350 250\ndown\ntick 2\nup\n");
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(Calls().empty());  // not beneath the menu's caller
    ASSERT_TRUE(RedispatchPending());
    EventLoopPass();
    // The control gets screen coordinates, not ones counted from its own corner: the window is at
    // (300, 200) and the press arrives as 350,250.
    EXPECT_EQ(Calls(), std::vector<std::string>{"mouse 350,250"});
    EXPECT_FALSE(RedispatchPending());
}

TEST_F(Menus, ARequestPostedForTheEventLoopClosesEveryMenuAtOnce) {
    BuildAll();
    const auto before = Snapshot();
    IdleHook() = [] {
        // Probe may also idle outside a menu; the check limits the posting to the time when one is
        // open.
        if (MenuShown()) PostLoopRequest([] { Calls().push_back("request"); });
    };
    // The submenu is open when the request comes; the keys after it never reach the menu.
    Show(100, 100, "key Up\nkey Enter\ntick 2\nkey Enter\n");
    IdleHook() = nullptr;
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Snapshot(), before);
    // Empty for two reasons: the last Enter would have chosen S1 had the submenu read it, and the
    // request itself must not run inside the menu's loop. It stays pending until EventLoopPass.
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(LoopRequestPending());
    EventLoopPass();
    EXPECT_EQ(Calls(), std::vector<std::string>{"request"});
}

TEST_F(Menus, ARestingPointerShowsTheItemsHintAndOffTheMenusTheControlsHint) {
    OpenWindowBeside();
    BuildAll();
    ReassignPStr("Hint of A\rin two lines", Item("A")->Hint);
    Calls().clear();
    struct Case {
        int x, y;
        bool hint;
    } cases[] = {
        {130, 110, true},   // A
        {130, 175, false},  // D has none
        {130, 125, false},  // the separator: no hover
        {350, 250, true},   // the control beneath no menu
        {500, 100, false},  // the bare screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const uint32_t t0 = Now();
        std::vector<uint8_t> early, late;
        IdleHook() = [&] {
            const int32_t t = TickDiff(Now(), t0);
            // The first picture is taken from tick 8, with the menu drawn but before a hint is
            // due, the second from tick 30, when a hint must be up. A change of the hint delay has
            // to stay between the two, and the script's 40 ticks must reach past the second.
            if (t >= 8 && early.empty()) early = Snapshot();
            if (t >= 30 && late.empty()) late = Snapshot();
        };
        Show(100, 100, "move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\ntick 40\nkey Esc\n");
        IdleHook() = nullptr;
        ASSERT_FALSE(early.empty());
        ASSERT_FALSE(late.empty());
        int changed = 0;
        // The menu and its hover frame are in both pictures and cancel out, so what is counted is
        // the hint.
        for (std::size_t i = 0; i < early.size(); ++i) changed += early[i] != late[i];
        if (c.hint) EXPECT_GT(changed, 300);
        else EXPECT_EQ(changed, 0);
        EXPECT_TRUE(Calls().empty());  // the Esc that ended the hint still closed the menu
        EXPECT_FALSE(MenuShown());
    }
}

TEST_F(Menus, ItemsAndLevelsAreBoundedAndRefusedPastTheLimit) {
    menu = NewMenu();
    for (int i = 0; i < kMaxMenuItems; ++i) ASSERT_NE(AddMenuItem(menu, "x", "", "", nullptr, 1, Chosen), nullptr);
    // The 65th item is refused. A separator counts against the same limit, as the next check
    // shows.
    EXPECT_EQ(AddMenuItem(menu, "one too many", "", "", nullptr, 1, Chosen), nullptr);
    EXPECT_EQ(AddSeparator(menu), nullptr);
    EXPECT_TRUE(Logged("ERROR  Popup: AddMenuItem - Too many items in one menu (at most 64): item refused"));
    FreeMenu(menu);
    EXPECT_EQ(menu, nullptr);

    // A chain of submenus deeper than the limit opens as far as the limit.
    menu = NewMenu();
    PMenuItem inner = NewMenu();
    AddMenuItem(inner, "leaf", "", "", nullptr, 1, Chosen);
    for (int i = 0; i < kMaxMenuLevels + 2; ++i) {
        PMenuItem outer = NewMenu();
        // Builds from the inside out: inner's items move into the new submenu item, its head is
        // freed, and outer becomes the inner of the next round. Ten rounds around the leaf make
        // eleven nested menus, three more than may be open.
        AddSubmenu(outer, "level " + std::to_string(i), "", inner);
        inner = outer;
    }
    // The whole chain hangs on inner while menu is still the empty head made above; after the swap
    // the fixture owns the chain and the empty head is freed.
    std::swap(menu, inner);
    FreeMenu(inner);
    const auto before = Snapshot();
    std::string keys;
    // With the top menu open, seven opened submenus fill the eight levels, and the next one asked
    // for must be refused. The keys after that are one Esc for each menu that can be open.
    for (int i = 0; i < kMaxMenuLevels + 2; ++i) keys += "key Down\nkey Enter\n";
    for (int i = 0; i < kMaxMenuLevels; ++i) keys += "key Esc\n";
    Show(10, 10, keys);
    EXPECT_TRUE(Logged("ERROR  Popup: OpenMenu - Too many nested menus (at most 8): submenu refused"));
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Menus, FreeMenuGivesBackEveryByteAndTheBuildersKeepTheirPositions) {
    const std::size_t used = platform::mem::Used();
    BuildAll();
    // Y is the height down to and including each item.
    std::vector<int> ys;
    for (PMenuItem it = menu->Items; it; it = it->Next) ys.push_back(it->Y);
    // Normal items add 18 and the separator 12. The last value, 138, is the height of the whole
    // chain without the margins and shadow of the drawn box.
    EXPECT_EQ(ys, (std::vector<int>{18, 30, 48, 66, 84, 102, 120, 138}));
    EXPECT_EQ(Item("G")->Kind, mkSubmenu);
    EXPECT_EQ(PStr(Item("G")->Items->Next->Caption), "S2");
    EXPECT_EQ(Item("G")->Items->Next->Prev, Item("G")->Items);
    // AddSeparator clears Enabled, although a new record has 1 there.
    EXPECT_EQ(menu->Items->Next->Enabled, 0);  // the separator
    FreeMenu(menu);
    // Covers the captions and G's submenu as well, since all of them were allocated after the
    // first reading.
    EXPECT_EQ(platform::mem::Used(), used);
    EXPECT_EQ(MenuStyleOf("papirus"), msPapirus);
    EXPECT_EQ(MenuStyleOf(""), msNormal);
}

TEST_F(Menus, WithLittleMemoryTheScreenBelowGoesToATemporaryFile) {
    BuildAll();
    // The directory must exist for the temporary file to be created.
    drive.mkdir("Temp");
    TempDir = "Temp\\";
    const auto before = Snapshot();
    const std::size_t budget = platform::mem::Budget();
    // The menu is 150 rows high and more than 53 pixels wide, so it covers over 8000 pixels and
    // the room left cannot hold a byte for each. The old budget is put back right after Show.
    platform::mem::SetBudget(platform::mem::Used() + 8000);
    Show(100, 100, "key Up\nkey Enter\ntick 2\nkey Esc\nkey Esc\n");
    platform::mem::SetBudget(budget);
    EXPECT_TRUE(Logged("DEBUG  Popup: DrawMenu - Memory low"));
    EXPECT_EQ(Snapshot(), before);
    // Closing the menus must also delete the files that held the screen below them.
    EXPECT_TRUE(std::filesystem::is_empty(drive.host("Temp")));
}

TEST_F(Menus, WithNeitherMemoryNorATemporaryFileTheWindowsBelowArePaintedAgain) {
    OpenWindowBeside();
    BuildAll();
    // A directory that does not exist makes the temporary file fail too, which leaves repainting
    // as the one way to restore the screen.
    TempDir = "NoSuchDir\\";
    Calls().clear();
    const std::size_t budget = platform::mem::Budget();
    platform::mem::SetBudget(platform::mem::Used() + 8000);
    Show(250, 180, "key Esc\n");
    platform::mem::SetBudget(budget);
    EXPECT_TRUE(
        Logged("ERROR  Popup: DrawMenu - No temporary file in NoSuchDir\\: the screen below will be repainted"));
    // One frame and one paint: the menu opened at (250, 180) reaches over the corner of W, which
    // is drawn again once.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"frame W", "paint W"}));
    // The test had filled this spot with kFill, so finding the desktop colour shows that it was
    // painted anew and not copied back.
    EXPECT_EQ(Px(260, 185), DesktopColor);  // the desktop beside the window
}

TEST_F(Menus, ThePopupSkinLoadsThroughOurLoadersWithoutAFailureLine) {
    struct Case {
        const char* file;
        int pieces, maxHeight;  // the menus draw them in rows of 18 pixels
    } cases[] = {{"btn_rght.bmp", 3, 12}, {"check.bmp", 4, 16}, {"radio.bmp", 4, 16}};
    // Remembers the end of the log, so that the search below sees the lines written by this test's
    // loading and no earlier ones.
    const std::size_t from = LogText().size();
    for (const Case& c : cases) {
        TPicture pic = nullptr;
        LoadBMP(std::string("skin\\default\\") + c.file, pic);
        ASSERT_NE(pic, nullptr);
        EXPECT_FALSE(IsStrip(pic));
        EXPECT_GT(PictureHeight(pic), 1) << c.file;
        EXPECT_LE(PictureHeight(pic), c.maxHeight) << c.file;
        // The pieces stand side by side at equal width. For check.bmp the width must divide by 4
        // and exceed 4, so each piece is at least 2 pixels wide.
        EXPECT_EQ(PictureWidth(pic) % c.pieces, 0) << c.file;
        EXPECT_GT(PictureWidth(pic), c.pieces) << c.file;
        FreePicture(pic);
    }
    // SetUp has already loaded the skin, so it is freed before being loaded again; TearDown frees
    // this second copy.
    FreePopupSkin();
    LoadPopupSkin();
    EXPECT_EQ(LogText().find("ERROR", from), std::string::npos) << LogText().substr(from);
}

}  // namespace
}  // namespace kemra
