/*
 * Builds the screen sheet with its pages for themes, look, video mode and effects. The choices
 * live in the drop-down captions and slider positions; PreviewScheme and OnApplyClick turn the
 * captions back into file names and table rows. Selecting a theme fills the drop-downs, while
 * changing one by hand moves the theme list to its custom row. The effects and a menu style picked
 * by hand are written as they change; the rest waits for OnApplyClick, which saves and restarts
 * the shell. Ini reads and writes go to one current file and section, so code selects them first
 * and OtherIni makes kemra.ini current again.
 */
#include "shell/programs/settings/ScrSetup.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/Controls.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/Pages.h"
#include "shell/controls/PictureCtl.h"
#include "shell/controls/Slider.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Pic.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/settings/Settings.h"

namespace kemra {

using namespace platform::literals;

namespace {

// Caption is what the drop-down shows and also the key by which ChoiceOf finds the row again, so
// captions within a table must differ.
struct TChoice {
    std::string Caption;
    const char* Value;  // as written into kemra.ini
};
// The row order is binding: PreviewScheme uses the row number as an ms... style value, and the
// item pictures are numbered by row.
const TChoice kStyleTable[kMenuStyles] = {
    {"Звичайне"_cp866.str(), "Normal"},     {"Прозоре"_cp866.str(), "Transparent"},
    {"Смугасте"_cp866.str(), "Striped"},    {"Розмите"_cp866.str(), "Blurred"},
    {"Градiєнтне"_cp866.str(), "Gradient"}, {"Метал"_cp866.str(), "Metal"},
    {"Папiрус"_cp866.str(), "Papirus"},     {"Windows XP", "XP"},
};
// Row numbers are the cases of the window fill in PreviewScheme: 1 is striped, 2 is metal, and 0
// falls to the plain fill.
const TChoice kWinBGTable[kWinBGModes] = {
    {"Суцiльний"_cp866.str(), "SolidColor"}, {"Смуги"_cp866.str(), "Striped"}, {"Метал"_cp866.str(), "Metal"}};
struct TMode {
    int16_t X, Y;
    const char* Caption;
};
// Slider position p stands for row p - 1, and kModePics must keep the same order.
constexpr TMode kModes[kVideoModes] = {{640, 400, "640 x 400"},
                                       {640, 480, "640 x 480"},
                                       {800, 600, "800 x 600"},
                                       {1024, 768, "1024 x 768"},
                                       {1280, 1024, "1280 x 1024"}};
const char* const kModePics[kVideoModes] = {"pic\\resx400.bmp", "pic\\resx480.bmp", "pic\\resx600.bmp",
                                            "pic\\resx768.bmp", "pic\\resx1024.bmp"};
constexpr const char* kSkinItemPic = "pic\\f_skin.bmp";
constexpr const char* kSchemeItemPic = "pic\\f_pal.bmp";
constexpr const char* kCursorItemPic = "pic\\f_curset.bmp";
constexpr const char* kModePicture = "pic\\mon_ctls.bmp";
constexpr const char* kMonitorPic = "pic\\monitor.bmp";
// The top of the picture boxes of the themes, appearance and mode pages (centred, at the monitor's size).
constexpr int kBoxY = 40;

TScrSetupData& D(PProg Me) { return *static_cast<TScrSetupData*>(Me->Data); }

// PicName(3, "b_popst") gives "pic\b_popst3.bmp". OnClose rebuilds the same names to release the
// pictures, so the two loops must cover the same numbers.
std::string PicName(int i, const char* Stem) { return std::string("pic\\") + Stem + std::to_string(i) + ".bmp"; }

// The step trace of the sheet's longer operations, with the folder and the default theme's size.
void Trace(const char* Proc, std::string_view Step) {
    LogDebug("ScrSetup", Proc, Step);
    LogCont("Current directory = " + platform::dos::CurrentDir());
    platform::dos::SearchRec rec;
    const bool found = platform::dos::FindFirst("themes\\default.ini", 0, rec) == 0;
    // The size is logged in whole units of 128, so a rec.Size of 1000 shows as 7.
    LogCont("themes\\default.ini size = " + (found ? std::to_string(rec.Size / 128) : std::string("none")));
}

// Values read with their letter case kept.
struct ExactCase {
    ExactCase() { IniUpCase = false; }
    // Sets the switch back to true, not to what it was before. Guards must therefore not be
    // nested: the end of the inner one would switch upper-casing on for the rest of the outer.
    ~ExactCase() { IniUpCase = true; }
};

// A theme or colour-scheme file read at one section: released afterwards unless someone held it
// before (the colour scheme in use is the kernel's), and kemra.ini current again. A missing file is
// logged and gives the defaults without being made.
class OtherIni {
public:
    OtherIni(std::string File, std::string_view Section) : file_(std::move(File)) {
        // Remembered before loading, because it decides whether the destructor may release the
        // file.
        held_ = IniLoaded(file_);
        if (!held_) {
            if (FileExists(file_)) Ini::Load(file_);
            else {
                LogError("ScrSetup", "OtherIni", "File not found: " + file_);
                LogCont("Using the defaults");
            }
        }
        // Asked again after the load, so a file that exists but did not load is treated like an
        // absent one: Str and Int then return their defaults.
        open_ = IniLoaded(file_);
        if (open_) SetFileSection(file_, Section);
    }
    ~OtherIni() {
        // A file that was loaded before belongs to someone else, such as the scheme in use, and
        // has to stay loaded.
        if (open_ && !held_) FreeFile(file_);
        // Code that goes on with kemra.ini afterwards selects its own section.
        SetFile("kemra.ini");
    }
    std::string Str(std::string_view Key, std::string_view Def) const {
        if (!open_) return std::string(Def);
        // Covers this one read, so names and paths keep their letter case while other reads stay
        // upper-cased.
        ExactCase exact;
        return GetStr(Key, Def);
    }
    int Int(std::string_view Key, int Def) const { return open_ ? GetInt(Key, Def) : Def; }
    // Moves later reads to another section of the same file. While the object lives, nothing else
    // may select a different ini file, or Str and Int would read from that one.
    void Section(std::string_view Name) const {
        if (open_) SetSection(Name);
    }

private:
    std::string file_;
    // held_ means the file was loaded before this object came; open_ means it can be read now.
    bool held_ = false, open_ = false;
};

std::string Caption(PCtl Drop) { return Button_GetCaption(DropDown_GetButton(Drop)); }

// Captions are compared exactly; ini values go through ValueIndex, which ignores letter case. Both
// return -1 for no match, and the caller picks the fallback.
int ChoiceOf(const TChoice* Table, int Count, std::string_view Caption) {
    for (int i = 0; i < Count; ++i)
        if (Table[i].Caption == Caption) return i;
    return -1;
}

int ValueIndex(const TChoice* Table, int Count, std::string_view Value) {
    const std::string up = UpperCase(Value);
    for (int i = 0; i < Count; ++i)
        if (UpperCase(Table[i].Value) == up) return i;
    return -1;
}

// Changes the drop-down and writes nothing. The index is not checked, so callers pass a valid row.
void SetMenuStyle(PProg Me, int i) {
    TScrSetupData& d = D(Me);
    Button_SetCaptionPic(DropDown_GetButton(d.MenuStyleDrop), kStyleTable[i].Caption, d.MenuStylePics[i]);
}

void SetWinBG(PProg Me, int i) {
    TScrSetupData& d = D(Me);
    Button_SetCaptionPic(DropDown_GetButton(d.WinBGDrop), kWinBGTable[i].Caption, d.WinBGPics[i]);
}

// ---- The preview -----------------------------------------------------------------------------------------

// The chosen skin, scheme, menu style and window background as a miniature desktop on the monitor's
// glass of Box.
void PreviewScheme(PProg Me, PCtl Box) {
    TScrSetupData& d = D(Me);
    // Both the theme page and the look page have such a box, but the choices come from the same
    // drop-downs. A box that is hidden or has no place yet is skipped.
    if (!Box || !Box->Visible || Box->Rect.X1 < 0) return;
    const std::string scheme = Caption(d.SchemeDrop);
    uint8_t desktop, windowBG, actBG, inactBG, actLight, actDark, inactLight, inactDark;
    std::string palette;
    {
        // The block ends before any drawing, so the scheme file is released and kemra.ini is
        // current again. A key or file that is not there gives the default beside it, and values
        // are cut to a byte.
        OtherIni colors("colors\\" + scheme + ".ini", "Colors");
        desktop = uint8_t(colors.Int("Desktop", 1));
        windowBG = uint8_t(colors.Int("WindowBG", 7));
        actBG = uint8_t(colors.Int("ActWinBG", 9));
        inactBG = uint8_t(colors.Int("InactWinBG", 8));
        actLight = uint8_t(colors.Int("ActWinLight", 11));
        actDark = uint8_t(colors.Int("ActWinDark", 1));
        inactLight = uint8_t(colors.Int("InactWinLight", 7));
        inactDark = uint8_t(colors.Int("InactWinDark", 230));
        // A theme names its scheme's palette: the skin's pictures are drawn for it.
        if (ListBox_GetIndex(d.ThemeList) > 1) {
            // Rows above 1 are themes. For the custom row palette stays empty, and the tick
            // picture is loaded below without one.
            colors.Section("Palette");
            palette = "Colors\\" + colors.Str("Palette", "kemra.pal");
        }
    }
    // A caption outside the table, such as a name the table does not have, counts as row 0.
    const int style = std::max(ChoiceOf(kStyleTable, kMenuStyles, Caption(d.MenuStyleDrop)), 0);
    const int background = std::max(ChoiceOf(kWinBGTable, kWinBGModes, Caption(d.WinBGDrop)), 0);
    TPicture check = nullptr;
    const std::string checkFile = "skin\\" + Caption(d.SkinDrop) + "\\check.bmp";
    if (palette.empty()) LoadBMP(checkFile, check);
    else IntLoadBMP(checkFile, palette, true, check);
    PImage checkImg = nullptr;
    // A picture held as a strip cannot be used as a single image, so it is freed and the tick
    // image stays null.
    if (IsStrip(check)) FreePicture(check);
    else checkImg = reinterpret_cast<PImage>(check);
    TImageSet glyphs;
    SplitImage4(checkImg, glyphs);

    // Coordinates below are offsets from the box corner. They fit the glass of the monitor
    // picture, X + 10 to X + 85 and Y + 8 to Y + 59, an area of 76 by 52 pixels, and have to
    // change along with that picture.
    const int X = Box->Rect.X1, Y = Box->Rect.Y1;
    HideMouseRect(Box->Rect);
    // The screen: a task bar over the desktop.
    Bar(X + 10, Y + 8, X + 85, Y + 10, windowBG);
    Line(X + 10, Y + 11, X + 85, Y + 11, 224);
    Bar(X + 10, Y + 12, X + 85, Y + 59, desktop);
    // Fills the inside of a window with the chosen background. Both windows use it, so they cannot
    // differ in style.
    auto client = [&](int x1, int y1, int x2, int y2) {
        switch (background) {
            case 1: StripedBar(X + x1, Y + y1, X + x2, Y + y2, 85); break;
            case 2: MetalBar(X + x1, Y + y1, X + x2, Y + y2, 70); break;
            default: Bar(X + x1, Y + y1, X + x2, Y + y2, windowBG); break;
        }
    };
    // The inactive window behind the active one.
    Frame3D(X + 40, Y + 18, X + 79, Y + 42, inactLight, inactDark);
    Bar(X + 41, Y + 19, X + 78, Y + 22, inactBG);
    client(41, 23, 78, 41);
    // Drawn after the inactive window because they overlap, from X + 40 to X + 69 and Y + 28 to Y
    // + 42, and the active one has to lie on top.
    Frame3D(X + 20, Y + 28, X + 69, Y + 56, actLight, actDark);
    Rectangle(X + 21, Y + 29, X + 68, Y + 55, actBG);
    Bar(X + 22, Y + 30, X + 67, Y + 32, actBG);
    client(22, 33, 67, 54);
    // The popup menu in its style.
    const int mx1 = X + 10, my1 = Y + 12, mx2 = X + 31, my2 = Y + 48;
    // Comes after the desktop and the windows, since the transparent and blurred styles work on
    // the pixels already there. The menu takes 22 by 37 pixels below the task bar and covers the
    // left edge of the active window.
    switch (style) {
        case msTransparent: BlendBar(mx1, my1, mx2, my2, windowBG, 80); break;
        case msStriped: GlassStripesBar(mx1, my1, mx2, my2); break;
        case msBlurred: BlurBarCyber(mx1, my1, mx2, my2, -21); break;
        case msGradient:
            Panel3D(mx1, my1, mx2, my2, 255, 238, 252);
            // One column per step: i = 1 draws colour 240 and i = 6 draws colour 250.
            for (int i = 1; i <= 6; ++i) Line(mx1 + i, my1 + 1, mx1 + i, my2 - 1, uint32_t(238 + 2 * i));
            break;
        case msMetal:
            Frame3D(mx1, my1, mx2, my2, 255, 242);
            MetalBar(mx1 + 1, my1 + 1, mx2 - 1, my2 - 1, 80);
            break;
        case msPapirus: PapirusBar(mx1, my1, mx2, my2, 83, 107); break;
        case msXP:
            Rectangle(mx1, my1, mx2, my2, 215);
            Bar(mx1 + 1, my1 + 1, mx1 + 2, my2 - 1, 192);
            Bar(mx1 + 3, my1 + 1, mx2 - 1, my2 - 1, 255);
            break;
        default: Panel3D(mx1, my1, mx2, my2, 15, 8, windowBG); break;
    }
    const uint32_t ink = style == msBlurred ? 15 : 224;
    // Three menu items as short lines, each pair giving the row and the right end. They start at X
    // + 13, so the lengths are 14, 7 and 10 pixels; the extra dot above the start hints at a
    // capital letter.
    for (const auto& [y, x2] : {std::pair{16, 26}, std::pair{20, 19}, std::pair{24, 22}}) {
        Line(X + 13, Y + y, X + x2, Y + y, ink);
        PutPixel(X + 13, Y + y - 1, ink);
    }
    // A ticked box in the active window, from the chosen skin.
    PutImageT(X + 50, Y + 37, glyphs.P3);
    ShowMouse();
    // The skin's picture is loaded anew for each preview, so its parts are given back here.
    FreeImage4(glyphs);
}

// Row 1 is the custom entry. OnThemeSelect returns at once for it, so a choice just made by hand
// is not overwritten by a theme.
void SelectCustom(PProg Me) { ListBox_Select(D(Me).ThemeList, 1); }

// ---- The menus ---------------------------------------------------------------------------------------------

PProg OwnerOf(void* Sender) {
    PProg Me = static_cast<PProg>(Sender);
    return Me && Me->Data ? Me : nullptr;
}

// A skin, scheme or cursor set chosen: its drop-down shows it, and the look is custom now.
void ChooseInDrop(void* Sender, TMenuItem* Item, PCtl TScrSetupData::*Drop, bool Preview) {
    PProg Me = OwnerOf(Sender);
    if (!Me) return;
    // The order matters: PreviewScheme reads the caption and also the selected row, so both have
    // to be set before it runs.
    Button_SetCaption(DropDown_GetButton(D(Me).*Drop), PStr(Item->Caption));
    SelectCustom(Me);
    if (Preview) PreviewScheme(Me, D(Me).LookPreview);
}

void OnSkinClick(void* Sender, TMenuItem* Item) { ChooseInDrop(Sender, Item, &TScrSetupData::SkinDrop, true); }
void OnSchemeClick(void* Sender, TMenuItem* Item) { ChooseInDrop(Sender, Item, &TScrSetupData::SchemeDrop, true); }
// The miniature desktop shows no pointer, so a new cursor set needs no redraw.
void OnCursorClick(void* Sender, TMenuItem* Item) { ChooseInDrop(Sender, Item, &TScrSetupData::CursorDrop, false); }

void OnMenuStyleClick(void* Sender, TMenuItem* Item) {
    PProg Me = OwnerOf(Sender);
    if (!Me) return;
    // The item brings just its caption, which is looked up to get the row; an unknown one changes
    // nothing.
    const int i = ChoiceOf(kStyleTable, kMenuStyles, PStr(Item->Caption));
    if (i < 0) return;
    SetMenuStyle(Me, i);
    SelectCustom(Me);
    // The menus read their style each time they open: it is in force at once.
    SetFileSection("kemra.ini", "Menu");
    // Unlike the skin or the scheme, this choice stays in force even if the sheet is closed
    // without applying.
    SetStr("Style", kStyleTable[i].Value);
}

void OnWinBGClick(void* Sender, TMenuItem* Item) {
    PProg Me = OwnerOf(Sender);
    if (!Me) return;
    const int i = ChoiceOf(kWinBGTable, kWinBGModes, PStr(Item->Caption));
    if (i < 0) return;
    // Shown on the sheet but not written: OnApplyClick does that. No preview is redrawn, as this
    // drop-down stands on the effects page, which has none.
    SetWinBG(Me, i);
    SelectCustom(Me);
}

// Sub-folders of Dir (the pattern "DIR\*.") as menu items.
PMenuItem FolderMenu(const char* Pattern, PImage Picture, TMenuClick OnClick) {
    PMenuItem menu = NewMenu();
    platform::dos::SearchRec rec;
    for (int rc = platform::dos::FindFirst(Pattern, platform::dos::faDirectory, rec); rc == 0;
         rc = platform::dos::FindNext(rec)) {
        // A DOS search with the directory attribute returns plain files as well, so the attribute
        // is tested. The leading dot rules out "." and "..".
        if (!(rec.Attr & platform::dos::faDirectory) || rec.Name.empty() || rec.Name[0] == '.') continue;
        // A failed add ends the search, and the menu is returned with what it has.
        if (!AddMenuItem(menu, Capitalize(rec.Name), "", "", Picture, 1, OnClick)) break;
    }
    return menu;
}

// Carries the menus from MakeMenus to OnInit, where the drop-downs take them over.
struct TMenus {
    PMenuItem Skin = nullptr, Scheme = nullptr, Cursor = nullptr, MenuStyle = nullptr, WinBG = nullptr;
};

// Needs the item pictures loaded beforehand, since their pointers go into the menu items.
TMenus MakeMenus(PProg Me) {
    TScrSetupData& d = D(Me);
    TMenus m;
    Trace("MakeMenus", "Enumerating skins...");
    m.Skin = FolderMenu("skin\\*.", d.SkinItemPic, OnSkinClick);
    Trace("MakeMenus", "Enumerating color schemes...");
    m.Scheme = NewMenu();
    platform::dos::SearchRec rec;
    // The captions lose ".ini"; PreviewScheme and OnApplyClick add folder and extension again to
    // reach the file.
    for (int rc = platform::dos::FindFirst("colors\\*.ini", 0, rec); rc == 0; rc = platform::dos::FindNext(rec))
        if (!AddMenuItem(m.Scheme, FileCaption(rec.Name), "", "", d.SchemeItemPic, 1, OnSchemeClick)) break;
    Trace("MakeMenus", "Enumerating cursor sets...");
    m.Cursor = FolderMenu("mouse\\*.", d.CursorItemPic, OnCursorClick);
    m.MenuStyle = NewMenu();
    for (int i = 0; i < kMenuStyles; ++i)
        AddMenuItem(m.MenuStyle, kStyleTable[i].Caption, "", "", d.MenuStylePics[i], 1, OnMenuStyleClick);
    m.WinBG = NewMenu();
    for (int i = 0; i < kWinBGModes; ++i)
        AddMenuItem(m.WinBG, kWinBGTable[i].Caption, "", "", d.WinBGPics[i], 1, OnWinBGClick);
    return m;
}

// ---- Themes ------------------------------------------------------------------------------------------------

void FillThemes(PProg Me) {
    TScrSetupData& d = D(Me);
    Trace("OnInit", "Searching for themes");
    int leftOut = 0;
    std::string firstLeftOut;
    platform::dos::SearchRec rec;
    for (int rc = platform::dos::FindFirst("themes\\*.ini", 0, rec); rc == 0; rc = platform::dos::FindNext(rec)) {
        // A full list does not stop the search: the remaining files are counted, so the log can
        // give their number and the first name.
        if (d.ThemesNum == kMaxThemes) {
            if (leftOut++ == 0) firstLeftOut = rec.Name;
            continue;
        }
        Trace("OnInit", "Theme found: " + rec.Name);
        std::string name;
        {
            // The block releases each theme file before the next one is opened.
            OtherIni theme("themes\\" + rec.Name, "Theme");
            name = theme.Str("Name", "");
        }
        // A theme without a name is listed by its file's.
        if (name.empty()) name = FileCaption(rec.Name);
        // The file name is stored after the row was added, and a failed add ends the loop. That
        // keeps list and array in step: ThemeFiles[0] belongs to row 2, after the custom row.
        if (!ListBox_AddItem(d.ThemeList, name, nullptr, 0)) break;
        d.ThemeFiles[d.ThemesNum++] = rec.Name;
    }
    if (leftOut > 0)
        LogError("ScrSetup", "OnInit",
                 "Room for " + std::to_string(kMaxThemes) + " themes: " + std::to_string(leftOut) +
                     " more left out, from " + firstLeftOut);
    Trace("OnInit", "OK, themes enumerated");
}

void OnThemeSelect(PProg Me, PCtl) {
    TScrSetupData& d = D(Me);
    Trace("OnThemeSelect", "Entering...");
    const int row = ListBox_GetIndex(d.ThemeList);
    // Row 1 is the custom entry and has no file; a smaller value means that no theme is selected.
    // The drop-downs keep their values in both cases.
    if (row <= 1) return;
    Trace("OnThemeSelect", "Item<>1");
    Trace("OnThemeSelect", "SelItem=" + std::to_string(row) + ", ThemesNum=" + std::to_string(d.ThemesNum));
    // Row 2 is theme 0. With three themes the last valid row is 4, and a higher one is ignored
    // before it can index the array.
    if (row - 2 >= d.ThemesNum) return;
    const std::string file = d.ThemeFiles[row - 2];
    Trace("OnThemeSelect", "ThemeFName=" + file);
    {
        OtherIni theme("themes\\" + file, "Theme");
        Trace("OnThemeSelect", "Getting params...");
        // The font has no control on this sheet. It waits in FontName until OnApplyClick writes
        // it, and picking a skin or scheme afterwards does not change it.
        d.FontName = theme.Str("Font", "fonts\\default.raf");
        // The captions are set directly and not through ChooseInDrop, which would move the list
        // back to the custom row.
        Button_SetCaption(DropDown_GetButton(d.SkinDrop), FolderCaption(theme.Str("SkinDir", "skin\\default\\")));
        Button_SetCaption(DropDown_GetButton(d.SchemeDrop),
                          FileCaption(theme.Str("ColorScheme", "Colors\\default.ini")));
        Button_SetCaption(DropDown_GetButton(d.CursorDrop), FolderCaption(theme.Str("CursorsDir", "Mouse\\Neutral\\")));
        // Another value leaves the drop-down as it was.
        if (const int i = MenuStyleIndex(theme.Str("PopupStyle", "NORMAL")); i >= 0) SetMenuStyle(Me, i);
        if (const int i = WinBGIndex(theme.Str("WinBGMode", "SOLIDCOLOR")); i >= 0) SetWinBG(Me, i);
    }
    // Called after the block, because PreviewScheme opens a scheme file of its own and reads the
    // captions just set.
    PreviewScheme(Me, d.ThemePreview);
    Trace("OnThemeSelect", "Done!");
}

// ---- The video mode and the palette preview ------------------------------------------------------------

void DrawModePicture(PProg Me) {
    TScrSetupData& d = D(Me);
    PCtl box = d.ModeBox;
    if (!box || !box->Visible || box->Rect.X1 < 0) return;
    // The slider starts at 1 and the array at 0: position 3 gives ModePics[2], the 800 x 600
    // picture.
    const PImage pic = d.ModePics[Slider_GetPos(d.ModeSlider) - 1];
    if (!pic) return;
    HideMouseRect(box->Rect);
    // The same corner of the monitor's glass, 10 right and 8 down, that PreviewScheme draws from.
    PutImage(box->Rect.X1 + 10, box->Rect.Y1 + 8, pic);
    ShowMouse();
}

void OnModeChange(PProg Me, PCtl) {
    TScrSetupData& d = D(Me);
    // Before the slider is first moved the label shows the size from kemra.ini, which need not be
    // in the table; from here on it shows a table row.
    Label_SetText(d.ModeLabel, kModes[Slider_GetPos(d.ModeSlider) - 1].Caption);
    DrawModePicture(Me);
}

// A preview only: nothing of it is written, and closing the sheet takes it back.
void OnBrightnessChange(PProg Me, PCtl) {
    TScrSetupData& d = D(Me);
    // Starts from the saved colours each time. Without this, one slider step would be applied on
    // top of the last and the changes would pile up.
    Palette = d.SavedPalette;
    SetBrightness(Slider_GetPos(d.BrightnessSlider), Slider_GetPos(d.ContrastSlider));
    // Tells OnClose that there is something to take back.
    d.Previewed = true;
}

// ---- The effects, written at once ------------------------------------------------------------------------

void SpeedCheckChanged(PCtl Check, PCtl Lbl, PCtl Slider, const char* Key) {
    const bool on = Check_GetChecked(Check) != 0;
    Label_SetStyle(Lbl, on ? lsNormal : lsDisabled);
    if (Slider) {
        Slider->Enabled = on;
        Slider_Redraw(Slider);
    }
    SetFileSection("kemra.ini", "Graphics");
    // -1 stands for "off" and cannot be mistaken for a speed, as the sliders start at 0. The
    // slider keeps its position while disabled, so ticking the box again writes the earlier speed.
    SetInt(Key, on && Slider ? Slider_GetPos(Slider) : -1);
}

void OnFadeCheck(PProg Me, PCtl) { SpeedCheckChanged(D(Me).FadeCheck, D(Me).FadeLbl, D(Me).FadeSlider, "FadeSpeed"); }
void OnZoomCheck(PProg Me, PCtl) { SpeedCheckChanged(D(Me).ZoomCheck, D(Me).ZoomLbl, D(Me).ZoomSlider, "ZoomSpeed"); }

void OnFadeSpeed(PProg Me, PCtl) {
    SetFileSection("kemra.ini", "Graphics");
    // Stores the new position directly; 0 is a valid speed here and differs from the -1 that
    // switches the effect off.
    SetInt("FadeSpeed", Slider_GetPos(D(Me).FadeSlider));
}

void OnZoomSpeed(PProg Me, PCtl) {
    SetFileSection("kemra.ini", "Graphics");
    SetInt("ZoomSpeed", Slider_GetPos(D(Me).ZoomSlider));
}

void OnStopAnims(PProg Me, PCtl) {
    SetFileSection("kemra.ini", "Graphics");
    SetBool("StopAnimsOnMouse", Check_GetChecked(D(Me).StopAnimsCheck) != 0);
}

// ---- Apply ---------------------------------------------------------------------------------------------------

void OnApplyClick(PProg Me, PCtl) {
    TScrSetupData& d = D(Me);
    Trace("OnApplyClick", "Entering...");
    const TMode& mode = kModes[Slider_GetPos(d.ModeSlider) - 1];
    const std::string scheme = Caption(d.SchemeDrop);
    std::string palette;
    {
        // The palette is read first, in a block of its own, because OtherIni makes the scheme file
        // current. The writes below must go to kemra.ini, which SetFileSection selects afterwards.
        OtherIni colors("colors\\" + scheme + ".ini", "Palette");
        palette = colors.Str("Palette", "kemra.pal");
    }
    SetFileSection("kemra.ini", "Graphics");
    SetInt("X", mode.X);
    SetInt("Y", mode.Y);
    SetStr("ColorScheme", "Colors\\" + scheme + ".Ini");
    // The scheme file names its palette without a folder, so "kemra.pal" is written as
    // "Colors\kemra.pal".
    SetStr("Palette", "Colors\\" + palette);
    SetSection("Boot");
    // Either the font that was configured when the sheet opened or that of the theme selected
    // last.
    SetStr("Font", d.FontName);
    // FolderCaption removed the folder and the closing backslash, and both are put back: "Default"
    // becomes "Skin\Default\".
    SetStr("SkinDir", "Skin\\" + Caption(d.SkinDrop) + "\\");
    SetStr("WinBGMode", kWinBGTable[std::max(ChoiceOf(kWinBGTable, kWinBGModes, Caption(d.WinBGDrop)), 0)].Value);
    SetSection("Mouse");
    SetStr("CursorsDir", "Mouse\\" + Caption(d.CursorDrop) + "\\");
    SetSection("Menu");
    SetStr("Style", kStyleTable[std::max(ChoiceOf(kStyleTable, kMenuStyles, Caption(d.MenuStyleDrop)), 0)].Value);
    // The settings have to be on disk before the restart, because the shell reads them again when
    // it starts.
    SaveIni();
    Trace("OnApplyClick", "Done!");
    // Sent before the restart, which comes last here. A sheet without a parent skips the message
    // and still restarts.
    if (Me->Parent) SendMsg(Me, Me->Parent, "Settings:OpenSheet", nullptr);
    RestartKemra();
}

// ---- Painting and closing ---------------------------------------------------------------------------------

// A page's picture box: placed at the monitor's size, and the monitor drawn when its page is shown.
bool PaintMonitorBox(PCtl Box, PImage Monitor, int W) {
    // Without the monitor picture a box of 96 by 92 is used, so the page keeps its layout. With W
    // = 310 its left edge is (310 - 96) / 2 = 107.
    const int w = Monitor ? ImageWidth(Monitor) : 96, h = Monitor ? ImageHeight(Monitor) : 92, x = (W - w) / 2;
    PaintBox_Paint(Box, x, kBoxY, x + w - 1, kBoxY + h - 1);
    // The box is placed even when its page is hidden. The result tells the caller whether to draw,
    // and the monitor comes first because the contents go on top of its glass.
    if (!Box || !Box->Visible) return false;
    if (Monitor) PutImageT(Box->Rect.X1, Box->Rect.Y1, Monitor);
    return true;
}

void OnPaint(PProg Me) {
    TScrSetupData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintPagedSheetFrame(Me);
    // Painted before the controls, which lie on the page area. Positions are worked out from the
    // client size on each paint, and the bottom 35 pixels are kept for the buttons.
    Pages_Paint(d.Pages, 5, 5, W - 5, H - 35);
    // "Теми"
    if (PaintMonitorBox(d.ThemePreview, d.MonitorPic, W)) PreviewScheme(Me, d.ThemePreview);
    ListBox_Paint(d.ThemeList, 60, 140, W - 60, H - 45);
    // "Оформлення"
    if (PaintMonitorBox(d.LookPreview, d.MonitorPic, W)) PreviewScheme(Me, d.LookPreview);
    // Labels and controls are placed for the captions in the shell's font.
    Label_Paint(d.SkinLbl, 15, 140, 135);
    DropDown_Paint(d.SkinDrop, 140, 140, W - 20);
    Label_Paint(d.SchemeLbl, 15, 170, 135);
    DropDown_Paint(d.SchemeDrop, 140, 170, W - 20);
    Label_Paint(d.CursorLbl, 15, 210, 135);
    DropDown_Paint(d.CursorDrop, 140, 210, W - 20);
    // "Вiдеорежим"
    if (PaintMonitorBox(d.ModeBox, d.MonitorPic, W)) DrawModePicture(Me);
    Label_Paint(d.ModeLbl, 15, 140, 100);
    Slider_Paint(d.ModeSlider, 105, 140, W - 100);
    Label_Paint(d.ModeLabel, W - 90, 140, W - 15);
    // The control exists only if its picture was loaded.
    if (d.ModePictureCtl) Picture_Paint(d.ModePictureCtl, W - 88, 173);
    Label_Paint(d.BrightnessLbl, 15, 170, 100);
    Slider_Paint(d.BrightnessSlider, 105, 170, W - 100);
    Label_Paint(d.ContrastLbl, 15, 200, 100);
    Slider_Paint(d.ContrastSlider, 105, 200, W - 100);
    // "Ефекти"
    Check_Paint(d.FadeCheck, 20, 40);
    Label_Paint(d.FadeLbl, 20, 60, 120);
    Slider_Paint(d.FadeSlider, 130, 60, W - 20);
    Check_Paint(d.ZoomCheck, 20, 100);
    Label_Paint(d.ZoomLbl, 20, 120, 120);
    Slider_Paint(d.ZoomSlider, 130, 120, W - 20);
    Check_Paint(d.StopAnimsCheck, 20, 160);
    Label_Paint(d.MenuStyleLbl, 20, 200, 120);
    DropDown_Paint(d.MenuStyleDrop, 130, 200, W - 50);
    Label_Paint(d.WinBGLbl, 20, 230, 120);
    DropDown_Paint(d.WinBGDrop, 130, 230, W - 50);
    Button_Paint(d.TryBtn, W - 225, H - 26, W - 110);
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
}

void OnClose(PProg Me) {
    SheetClosed(Me);
    if (!Me->Data) return;
    TScrSetupData& d = D(Me);
    // The brightness and contrast were only shown: the screen gets its colours back.
    if (d.Previewed) {
        Palette = d.SavedPalette;
        SetPalette();
    }
    // Counterpart of the LoadPicRes calls in OnInit: a picture added there has to be released here
    // too. substr(4) cuts "pic\", as resources are released by bare file name.
    for (const char* f : {kSchemeItemPic, kSkinItemPic, kCursorItemPic, kMonitorPic, kModePicture})
        FreeRes(std::string_view(f).substr(4));
    for (const char* f : kModePics) FreeRes(std::string_view(f).substr(4));
    for (int i = 0; i < kMenuStyles; ++i) FreeRes(PicName(i, "b_popst").substr(4));
    for (int i = 0; i < kWinBGModes; ++i) FreeRes(PicName(i, "b_wbgst").substr(4));
    // The five menus belong to their drop-downs, which free them.
    FreeProgData<TScrSetupData>(Me);
}

PCtl SpeedSlider(PProg Me, int Speed, TCtlNotify OnChange) {
    // A speed of -1 means the effect is off: the slider is created at 0 and disabled. A speed of 5
    // gives position 5, enabled.
    PCtl s = Slider_Create(Me, 0, 10, int16_t(std::max(Speed, 0)), 0, 0, OnChange);
    if (s) s->Enabled = Speed != -1;
    return s;
}

void OnInit(PProg Me) {
    // Wide enough for the captions in the shell's font.
    TScrSetupData* sheet =
        StartSheet<TScrSetupData>(Me, "Екран: настройка"_cp866.view(), 320, 300, OnPaint, OnClose, 3);
    if (!sheet) return;
    TScrSetupData& d = *sheet;
    Trace("OnInit", "Starting...");
    Trace("OnInit", "Loading pictures...");
    // These pictures must be loaded before MakeMenus, which puts their pointers into the items.
    d.SkinItemPic = LoadPicRes(kSkinItemPic);
    d.SchemeItemPic = LoadPicRes(kSchemeItemPic);
    d.CursorItemPic = LoadPicRes(kCursorItemPic);
    d.ModePicture = LoadPicRes(kModePicture);
    d.MonitorPic = LoadPicRes(kMonitorPic);
    for (int i = 0; i < kMenuStyles; ++i) d.MenuStylePics[i] = LoadPicRes(PicName(i, "b_popst"));
    for (int i = 0; i < kWinBGModes; ++i) d.WinBGPics[i] = LoadPicRes(PicName(i, "b_wbgst"));
    for (int i = 0; i < kVideoModes; ++i) d.ModePics[i] = LoadPicRes(kModePics[i]);
    Trace("OnInit", "Calling MakeMenus...");
    // Made before the controls, because a drop-down takes its menu when it is created.
    const TMenus menus = MakeMenus(Me);
    d.Pages = Pages_Create(Me, 1);

    // The current values; a missing key is added with this sheet's default.
    std::string skinDir, scheme, cursors;
    {
        // The guard covers just the paths, which are shown as captions or written back. It ends
        // with the block, so the reads below are upper-cased again.
        ExactCase exact;
        SetFileSection("kemra.ini", "Boot");
        d.FontName = GetStr("Font", "fonts\\default.raf");
        skinDir = GetStr("SkinDir", "skin\\default\\");
        SetSection("Graphics");
        scheme = GetStr("ColorScheme", "colors\\default.ini");
        SetSection("Mouse");
        cursors = GetStr("CursorsDir", "mouse\\neutral\\");
    }
    SetFileSection("kemra.ini", "Graphics");
    const int y = GetInt("Y", 600);
    // Read as text because it is needed for the label alone; the slider position is found from Y.
    const std::string x = GetStr("X", "640");
    const int fade = GetInt("FadeSpeed", 5), zoom = GetInt("ZoomSpeed", 5);
    const bool stopAnims = GetBool("StopAnimsOnMouse", true);
    SetSection("Boot");
    // A value the table does not know gives -1, which max turns into row 0, the plain background.
    const int winBG = std::max(WinBGIndex(GetStr("WinBGMode", "SolidColor")), 0);
    SetSection("Menu");
    const int menuStyle = std::max(MenuStyleIndex(GetStr("Style", "Normal")), 0);

    // "Теми"
    d.ThemePreview = PaintBox_Create(Me, 0);
    d.ThemeList = ListBox_Create(Me, false);
    if (d.ThemeList) {
        ListBox_SetOnSelect(d.ThemeList, OnThemeSelect);
        // Has to be added first: row 1 is taken to be the custom entry throughout, and the themes
        // follow from row 2.
        ListBox_AddItem(d.ThemeList, "(настроєна вручну)"_cp866.view(), nullptr, 0);
        FillThemes(Me);
        // The drop-downs do not exist yet. Row 1 makes OnThemeSelect return before it would touch
        // them.
        ListBox_SetIndex(d.ThemeList, 1);
    }
    Pages_AddPage(d.Pages, "Теми"_cp866.view(), "", nullptr);
    // Kept before the brightness and contrast sliders exist, so it holds the colours the sheet was
    // opened with.
    d.SavedPalette = Palette;

    // "Оформлення"
    d.LookPreview = PaintBox_Create(Me, 0);
    d.SkinLbl = Label_Create(Me, "Скiн:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.SkinDrop = DropDown_Create(Me, FolderCaption(skinDir), menus.Skin, d.SkinItemPic, 1);
    d.SchemeLbl = Label_Create(Me, "Кольорова схема:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.SchemeDrop = DropDown_Create(Me, FileCaption(scheme), menus.Scheme, d.SchemeItemPic, 1);
    d.CursorLbl = Label_Create(Me, "Набiр курсорiв:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.CursorDrop = DropDown_Create(Me, FolderCaption(cursors), menus.Cursor, d.CursorItemPic, 1);
    // The labels lead to the button inside the drop-down, which takes the focus. A pair is skipped
    // when either control could not be created.
    for (auto [lbl, drop] :
         {std::pair{d.SkinLbl, d.SkinDrop}, std::pair{d.SchemeLbl, d.SchemeDrop}, std::pair{d.CursorLbl, d.CursorDrop}})
        if (lbl && drop) lbl->FocusTarget = DropDown_GetButton(drop);
    Pages_AddPage(d.Pages, "Оформлення"_cp866.view(), "", nullptr);

    // "Вiдеорежим"
    d.ModeBox = PaintBox_Create(Me, 0);
    d.ModeLbl = Label_Create(Me, "Розмiр:"_cp866.view(), nullptr, lsNormal, laLeft);
    // The nearest mode by height. With X = 720 and Y = 500 in the file, the slider stands at 2
    // (640 x 480) while the label says "720 x 500".
    d.ModeSlider = Slider_Create(Me, 1, kVideoModes, int16_t(ModePosition(y)), 1, 1, OnModeChange);
    d.ModeLabel = Label_Create(Me, x + " x " + std::to_string(y), nullptr, lsBoxed, laCentre);
    if (d.ModePicture) d.ModePictureCtl = Picture_Create(Me, AsPicture(d.ModePicture), 0, 0, 1);
    d.BrightnessLbl = Label_Create(Me, "Яскравiсть:"_cp866.view(), nullptr, lsNormal, laLeft);
    // Brightness starts at 0 in -4 to 4 and contrast at 5 in 1 to 9, both in the middle. They are
    // not read from kemra.ini, as they serve for a preview.
    d.BrightnessSlider = Slider_Create(Me, -4, 4, 0, 0, 1, OnBrightnessChange);
    d.ContrastLbl = Label_Create(Me, "Контраст:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.ContrastSlider = Slider_Create(Me, 1, 9, 5, 0, 1, OnBrightnessChange);
    if (d.ModeLbl) d.ModeLbl->FocusTarget = d.ModeSlider;
    if (d.BrightnessLbl) d.BrightnessLbl->FocusTarget = d.BrightnessSlider;
    if (d.ContrastLbl) d.ContrastLbl->FocusTarget = d.ContrastSlider;
    Pages_AddPage(d.Pages, "Вiдеорежим"_cp866.view(), "", nullptr);

    // "Ефекти"
    d.FadeCheck = Check_Create(Me, "Плавна поява та згасання картинки"_cp866.view(), fade != -1);
    if (d.FadeCheck)
        ReassignPStr(
            "Використовується при запуску i виходi з Кемри,\rа також при запуску та закiнченнi скрiн-сейвера"_cp866
                .view(),
            d.FadeCheck->Hint);
    Check_SetOnChange(d.FadeCheck, OnFadeCheck);
    d.FadeLbl = Label_Create(Me, "Швидкiсть:"_cp866.view(), nullptr, fade == -1 ? lsDisabled : lsNormal, laLeft);
    // The check box, its label and the slider start from the same value, so they agree: -1 gives
    // an empty box, a grey label and a disabled slider.
    d.FadeSlider = SpeedSlider(Me, fade, OnFadeSpeed);
    d.ZoomCheck = Check_Create(Me, "Анiмацiя з рамкою"_cp866.view(), zoom != -1);
    if (d.ZoomCheck)
        ReassignPStr(
            "Використовується при згортаннi, розгортаннi,\rперемiщеннi вiкон, показi меню та хiнтiв"_cp866.view(),
            d.ZoomCheck->Hint);
    Check_SetOnChange(d.ZoomCheck, OnZoomCheck);
    d.ZoomLbl = Label_Create(Me, "Швидкiсть:"_cp866.view(), nullptr, zoom == -1 ? lsDisabled : lsNormal, laLeft);
    d.ZoomSlider = SpeedSlider(Me, zoom, OnZoomSpeed);
    d.StopAnimsCheck = Check_Create(Me, "Переривати цi анiмацiї по руху мишки"_cp866.view(), stopAnims);
    Check_SetOnChange(d.StopAnimsCheck, OnStopAnims);
    d.MenuStyleLbl = Label_Create(Me, "Стиль меню:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.MenuStyleDrop =
        DropDown_Create(Me, kStyleTable[menuStyle].Caption, menus.MenuStyle, d.MenuStylePics[menuStyle], 1);
    d.WinBGLbl = Label_Create(Me, "Фон вiкон:"_cp866.view(), nullptr, lsNormal, laLeft);
    d.WinBGDrop = DropDown_Create(Me, kWinBGTable[winBG].Caption, menus.WinBG, d.WinBGPics[winBG], 1);
    if (d.FadeLbl) d.FadeLbl->FocusTarget = d.FadeSlider;
    if (d.ZoomLbl) d.ZoomLbl->FocusTarget = d.ZoomSlider;
    if (d.MenuStyleLbl && d.MenuStyleDrop) d.MenuStyleLbl->FocusTarget = DropDown_GetButton(d.MenuStyleDrop);
    if (d.WinBGLbl && d.WinBGDrop) d.WinBGLbl->FocusTarget = DropDown_GetButton(d.WinBGDrop);
    Pages_AddPage(d.Pages, "Ефекти"_cp866.view(), "", nullptr);
    Trace("OnInit", "Controls created, getting current values from Ini files...");

    // Created after the last page was added, like the close button, so both stay outside the
    // pages.
    d.TryBtn = Button_Create(Me, "Спробувати"_cp866.view(), PicApply, 1, OnApplyClick);
    if (d.TryBtn) ReassignPStr("Зберегти настройки i\rперезавантажити Кемра"_cp866.view(), d.TryBtn->Hint);
    d.CloseBtn = CreateCloseButton(Me);
    Me->FocusCtl = d.ThemeList;
    Me->DefCtl = d.TryBtn;
    Me->CancelCtl = d.CloseBtn;
    Trace("OnInit", "All done!");
}

}  // namespace

std::string FolderCaption(std::string_view Path) {
    while (!Path.empty() && Path.back() == '\\') Path.remove_suffix(1);
    // The closing backslashes are gone by now, so the last one left stands before the folder's own
    // name: "skin\default\" becomes "skin\default" and then "Default".
    if (const auto at = Path.rfind('\\'); at != std::string_view::npos) Path.remove_prefix(at + 1);
    return Capitalize(Path);
}

std::string FileCaption(std::string_view Path) {
    // The folders go first, so a dot in a folder name cannot cut the path short. After that the
    // last dot ends the name: "Colors\default.ini" gives "Default".
    if (const auto at = Path.rfind('\\'); at != std::string_view::npos) Path.remove_prefix(at + 1);
    if (const auto dot = Path.rfind('.'); dot != std::string_view::npos) Path = Path.substr(0, dot);
    return Capitalize(Path);
}

int ModePosition(int Y) {
    int best = 0;
    // Compares heights alone, which differ in all the rows. The strict comparison keeps the
    // smaller mode on a tie: 440 is 40 away from both 400 and 480 and gives position 1.
    for (int i = 1; i < kVideoModes; ++i)
        if (std::abs(Y - kModes[i].Y) < std::abs(Y - kModes[best].Y)) best = i;
    // Counted from 1, as the mode slider is.
    return best + 1;
}

// Returns -1 for an unknown name. OnInit turns that into row 0, while OnThemeSelect leaves the
// drop-down alone.
int MenuStyleIndex(std::string_view Value) { return ValueIndex(kStyleTable, kMenuStyles, Value); }
int WinBGIndex(std::string_view Value) { return ValueIndex(kWinBGTable, kWinBGModes, Value); }

void ScrSetupUnitInit() { RegBuiltIn("ScrSetup", "", "pic\\i_scrset.bmp", OnInit); }

}  // namespace kemra
