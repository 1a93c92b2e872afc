/*
 * Builds the printer sheet, fills it from kemra.ini [Print] and writes it back on demand. OnInit
 * loads the pictures, reads the settings, makes the menus and then creates the controls. From then
 * on the chosen values live in the drop-down captions and in the states of the radios and the
 * check box. Menu clicks therefore change captions, and SaveSettings turns captions back into ini
 * values through the choice tables. The preview is drawn by hand over a paint box, so painting, a
 * mode change and a printer font pick all call DrawPreview.
 */
#include "shell/programs/settings/PrnSetup.h"

#include <string>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/Controls.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/Pages.h"
#include "shell/controls/RadioButton.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/printing/LptGfx.h"
#include "shell/programs/prnspool/PrnSpool.h"
#include "shell/programs/settings/Settings.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kPorts[3] = {"LPT1", "LPT2", "LPT3"};

// Caption is a lookup key as well as screen text: ChosenOf finds the row by comparing it with the
// drop-down's caption. Two rows of one table must therefore not share a caption.
struct TChoice {
    std::string Caption;
    const char* Value;    // as kemra.ini holds it
    const char* Picture;  // its picture file
};
// The row number is also the index into PaperPic, and row 0 is the fallback for an unknown ini
// value.
const TChoice kPapers[4] = {
    {"A4, 210x297 мм"_cp866.str(), "A4Portrait", "pic\\b_a4p.bmp"},
    {"A4, 297x210 мм"_cp866.str(), "A4Landscape", "pic\\b_a4l.bmp"},
    {"A3, 297x420 мм"_cp866.str(), "A3Portrait", "pic\\b_a3p.bmp"},
    {"A3, 420x297 мм"_cp866.str(), "A3Landscape", "pic\\b_a3l.bmp"},
};
// Both draft qualities show the draft picture.
const TChoice kPrinterFonts[5] = {
    {"Чорновий (швидкий)"_cp866.str(), "FastDraft", "prog\\prnsetup\\draft.bmp"},
    {"Чорновий"_cp866.str(), "Draft", "prog\\prnsetup\\draft.bmp"},
    {"Видiлений"_cp866.str(), "Emphasized", "prog\\prnsetup\\emphasiz.bmp"},
    {"Пропорцiйний"_cp866.str(), "Proportional", "prog\\prnsetup\\proport.bmp"},
    {"Якiсний"_cp866.str(), "NLQ", "prog\\prnsetup\\nlq.bmp"},
};
constexpr const char* kFontPics[4] = {"prog\\prnsetup\\draft.bmp", "prog\\prnsetup\\emphasiz.bmp",
                                      "prog\\prnsetup\\proport.bmp", "prog\\prnsetup\\nlq.bmp"};
// Picture index for each row of kPrinterFonts: five fonts share four pictures, so row 4 (NLQ)
// gives 3, the last entry of kFontPics. A new font row needs an entry here too.
constexpr int kFontPicOf[5] = {0, 0, 1, 2, 3};
constexpr const char* kPortPic = "pic\\b_jack1.bmp";
constexpr const char* kTestText = "prn_test.txt";

// Does not check Data: a caller that may run without a sheet's data goes through OwnerOf first.
TPrnSetupData& D(PProg Me) { return *static_cast<TPrnSetupData*>(Me->Data); }

// The drop-down's caption, or -1 when it shows none of the choices.
template <std::size_t N>
int ChosenOf(PCtl DropDown, const TChoice (&Choices)[N]) {
    const std::string caption = Button_GetCaption(DropDown_GetButton(DropDown));
    for (std::size_t i = 0; i < N; ++i)
        if (caption == Choices[i].Caption) return int(i);
    return -1;
}

// An ini value (read upper-cased) among the choices; Fallback for any other.
template <std::size_t N>
int ValueOf(const std::string& Value, const TChoice (&Choices)[N], int Fallback) {
    // Just the table's side is converted here, so Value must come in upper case: "A3PORTRAIT"
    // finds row 2, while "A3Portrait" would end in Fallback.
    for (std::size_t i = 0; i < N; ++i)
        if (Value == UpperCase(Choices[i].Value)) return int(i);
    return Fallback;
}

// Menu clicks bring the program as a bare pointer. Null comes back both for no program and for one
// without data, so handlers need a single test.
PProg OwnerOf(void* Sender) {
    PProg Me = static_cast<PProg>(Sender);
    return Me && Me->Data ? Me : nullptr;
}

void DrawPreview(PProg Me) {
    TPrnSetupData& d = D(Me);
    // Pages count from 1, so 2 is the text printing page. The checks stand before HideMouseRect,
    // so an early return cannot leave the pointer hidden, and callers may call this whatever page
    // is open.
    if (Pages_GetIndex(d.Pages) != 2 || !d.Preview || !d.Preview->Visible) return;
    const TRect& r = d.Preview->Rect;
    if (r.X1 < 0) return;
    HideMouseRect(r);
    // Wipes the earlier sample but keeps the two-pixel edge of the box. When no font or picture
    // can be shown, the box stays empty.
    Bar(r.X1 + 2, r.Y1 + 2, r.X2 - 2, r.Y2 - 2, 7);
    if (Radio_GetChecked(d.KemraRadio)) {
        if (!d.PreviewFont.empty()) {
            // The font's dots are taller than wide on paper: the sample is doubled in height.
            const TFontImage old = GetFont();
            SetFont(d.PreviewFont);
            const std::string sample = "Abcdefg 123";
            const int x = r.X1 + 4, y = r.Y1 + 4, w = TextWidth(sample), h = FontHeight(d.PreviewFont);
            OutText(x, y, 224, sample);
            // Stretches the text in place, from the bottom row up. Row r is copied to rows 2r and
            // 2r+1, which never lie above r, so the rows still to be read are intact. With h = 8,
            // row 7 fills 14 and 15 and row 0 fills 0 and 1. From the top down, row 0 would
            // overwrite row 1 before it was read.
            for (int row = h - 1; row >= 0; --row)
                for (int col = 0; col <= w; ++col) {
                    const uint32_t px = GetPixel(x + col, y + row);
                    PutPixel(x + col, y + 2 * row, px);
                    PutPixel(x + col, y + 2 * row + 1, px);
                }
            // The current font is shared drawing state, so the one found on entry is put back.
            SetFont(old);
        }
    } else {
        const int font = ChosenOf(d.PrinterFontDropDown, kPrinterFonts);
        // A caption outside the table or a picture that did not load leaves the cleared box as it
        // is.
        if (font >= 0 && d.FontPic[kFontPicOf[font]]) PutImage(r.X1 + 2, r.Y1 + 2, d.FontPic[kFontPicOf[font]]);
    }
    ShowMouse();
}

void OnPortPick(void* Sender, TMenuItem* Item) {
    if (PProg Me = OwnerOf(Sender)) Button_SetCaption(DropDown_GetButton(D(Me).PortDropDown), PStr(Item->Caption));
}

// Papers have their own pictures, so the picture changes along with the caption; the ports share
// one and change the caption alone.
void OnPaperPick(void* Sender, TMenuItem* Item) {
    if (PProg Me = OwnerOf(Sender))
        Button_SetCaptionPic(DropDown_GetButton(D(Me).PaperDropDown), PStr(Item->Caption), Item->Picture);
}

// Only the caption: the preview keeps the font the sheet was opened with.
void OnFontPick(void* Sender, TMenuItem* Item) {
    if (PProg Me = OwnerOf(Sender)) Button_SetCaption(DropDown_GetButton(D(Me).FontDropDown), PStr(Item->Caption));
}

void OnPrinterFontPick(void* Sender, TMenuItem* Item) {
    PProg Me = OwnerOf(Sender);
    if (!Me) return;
    Button_SetCaption(DropDown_GetButton(D(Me).PrinterFontDropDown), PStr(Item->Caption));
    WaitTicks(3);  // the menu's trace is gone from the preview first
    // Data is tested again because the sheet may have been closed during the wait.
    if (Me->Data) DrawPreview(Me);
}

// Both radios report here. DrawPreview asks KemraRadio alone, so it does not matter which of them
// changed.
void OnModeChange(PProg Me, PCtl) { DrawPreview(Me); }

// Every raster font of the shell that prints in one pass of the eight-pin head.
PMenuItem FontMenu() {
    PMenuItem menu = NewMenu();
    platform::dos::SearchRec rec;
    for (int rc = platform::dos::FindFirst("fonts\\*.raf", 0, rec); rc == 0; rc = platform::dos::FindNext(rec)) {
        if (rec.Attr & platform::dos::faDirectory) continue;
        // The height is read from the file itself, so a font of another height is left out
        // whatever its name says.
        if (RafFileHeight("fonts\\" + rec.Name) != 8) continue;
        // A failed add ends the listing, and the menu keeps the fonts found so far.
        if (!AddMenuItem(menu, RasterFontCaption(rec.Name), "", "", nullptr, 1, OnFontPick)) break;
    }
    return menu;
}

void SaveSettings(PProg Me) {
    TPrnSetupData& d = D(Me);
    SetFileSection("kemra.ini", "Print");
    SetStr("Port", Button_GetCaption(DropDown_GetButton(d.PortDropDown)));
    // A caption that matches no row writes nothing, so the value already in the file stays.
    if (const int paper = ChosenOf(d.PaperDropDown, kPapers); paper >= 0) SetStr("Paper", kPapers[paper].Value);
    SetStr("TextMode", Radio_GetChecked(d.KemraRadio) ? "Kemra" : "Printer");
    // The caption has lost folder and extension, so both are put back: "Printer8" becomes
    // "Fonts\Printer8.raf".
    SetStr("KemraFont", "Fonts\\" + Button_GetCaption(DropDown_GetButton(d.FontDropDown)) + ".raf");
    if (const int font = ChosenOf(d.PrinterFontDropDown, kPrinterFonts); font >= 0)
        SetStr("PrinterFont", kPrinterFonts[font].Value);
    SetBool("JustifyText", Check_GetChecked(d.JustifyCheck) != 0);
    SaveIni();
}

void PrintTestPage(PProg Me, PCtl) {
    // Saved first, because printing takes its settings from kemra.ini and the test has to show
    // what is chosen on the sheet.
    SaveSettings(Me);
    // Without its text the page would go to the printer empty: say so instead.
    if (!FileExists(kTestText)) {
        LogError("PrnSetup", "PrintTestPage", std::string("File not found: ") + kTestText);
        ShowHint(("Файл не знайдено: "_cp866.str() + kTestText));
        return;
    }
    const std::string spool = NewPrintFile();
    if (spool.empty()) {
        LogError("PrnSetup", "PrintTestPage", "Cannot make a file in " + TempDir);
        ShowHint("Не вдалося надрукувати тестову сторiнку"_cp866.view());
        return;
    }
    DumpTextFile(kTestText, spool);
    // After a successful hand-over the print file is left to the spooler; when it is refused, the
    // file is erased below so that it does not stay behind in the temporary folder.
    if (SpoolPrintFile(Me, spool, "Тестова сторiнка"_cp866.view())) {
        LogSystem("PrnSetup", "PrintTestPage", "Spooled the test page");
        return;
    }
    platform::dos::EraseFile(spool);
    LogError("PrnSetup", "PrintTestPage", "The test page could not be handed to the spooler");
    ShowHint("Не вдалося надрукувати тестову сторiнку"_cp866.view());
}

void OnOkClick(PProg Me, PCtl) {
    // The values are read out of the controls, so saving has to come before the sheet closes.
    SaveSettings(Me);
    CloseProg(Me);
}

void OnPaint(PProg Me) {
    TPrnSetupData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintPagedSheetFrame(Me);
    Pages_Paint(d.Pages, 5, 5, W - 5, H - 35);
    // "Загальне"
    Label_Paint(d.ModelLabel, 10, 40, 120);
    Button_Paint(d.ModelButton, 130, 40, W - 15);
    Label_Paint(d.PortLabel, 10, 70, 120);
    DropDown_Paint(d.PortDropDown, 130, 70, W - 15);
    Label_Paint(d.PaperLabel, 10, 100, 120);
    DropDown_Paint(d.PaperDropDown, 130, 100, W - 15);
    // "Друк текстiв"
    // The radios' captions are wider in the shell's font: the drop-downs start further right.
    Radio_Paint(d.KemraRadio, 15, 40);
    DropDown_Paint(d.FontDropDown, 160, 40, W - 15);
    Radio_Paint(d.PrinterRadio, 15, 70);
    DropDown_Paint(d.PrinterFontDropDown, 160, 70, W - 15);
    // 166 by 42 pixels, centred. Inside the edge 38 rows remain, enough for an eight-row font
    // doubled to 16 rows that starts four pixels down.
    PaintBox_Paint(d.Preview, W / 2 - 82, 100, W / 2 + 83, 141);
    Check_Paint(d.JustifyCheck, 15, 160);
    Button_Paint(d.TestButton, 5, H - 26, W - 205);
    Button_Paint(d.OkButton, W - 195, H - 26, W - 105);
    Button_Paint(d.CloseButton, W - 95, H - 26, W - 5);
    // Has to follow PaintBox_Paint, which places the box that the sample is drawn into.
    DrawPreview(Me);
}

void OnClose(PProg Me) {
    SheetClosed(Me);
    if (!Me->Data) return;
    TPrnSetupData& d = D(Me);
    // Pictures are released by bare file name: substr(4) cuts the leading "pic\", leaving
    // "b_jack1.bmp". The font pictures lie in a deeper folder, so ExtractNameExt does it for them.
    FreeRes(std::string_view(kPortPic).substr(4));
    for (const TChoice& p : kPapers) FreeRes(std::string_view(p.Picture).substr(4));
    for (const char* f : kFontPics) FreeRes(ExtractNameExt(f));
    // An empty font means that nothing is held any more: OnInit has already released a file that
    // was no raster font.
    if (!d.PreviewFont.empty()) FreeRes(d.PreviewFontFile);
    // The menus belong to their drop-downs, which free them.
    FreeProgData<TPrnSetupData>(Me);
}

// Items follow the table's order, and Pictures, when given, must have N entries. Null makes a menu
// without pictures.
PMenuItem ChoiceMenu(const TChoice* Choices, int N, const PImage* Pictures, TMenuClick Pick) {
    PMenuItem menu = NewMenu();
    for (int i = 0; i < N; ++i)
        AddMenuItem(menu, Choices[i].Caption, "", "", Pictures ? Pictures[i] : nullptr, 1, Pick);
    return menu;
}

void OnInit(PProg Me) {
    // Wide enough for the captions in the shell's font.
    TPrnSetupData* sheet =
        StartSheet<TPrnSetupData>(Me, "Принтер: настройка"_cp866.view(), 330, 225, OnPaint, OnClose, 3);
    if (!sheet) return;
    TPrnSetupData& d = *sheet;
    // Pictures come before the menus, whose items take them, and the menus before the drop-downs
    // that take them over.
    d.PortPic = LoadPicRes(kPortPic);
    for (int i = 0; i < 4; ++i) d.PaperPic[i] = LoadPicRes(kPapers[i].Picture);
    for (int i = 0; i < 4; ++i) d.FontPic[i] = LoadPicRes(kFontPics[i]);

    SetFileSection("kemra.ini", "Print");
    const std::string port = UpperCase(GetStr("Port", "LPT1"));
    const int paper = ValueOf(UpperCase(GetStr("Paper", "A4Portrait")), kPapers, 0);
    // Any value other than PRINTER, in whatever letter case, selects the shell's font.
    const bool raster = UpperCase(GetStr("TextMode", "Kemra")) != "PRINTER";
    const std::string fontFile = GetStr("KemraFont", "Fonts\\Printer8.raf");
    const int printerFont = ValueOf(UpperCase(GetStr("PrinterFont", "NLQ")), kPrinterFonts, 4);
    const bool justify = GetBool("JustifyText", true);
    // The caption comes from the setting alone, so the drop-down names the configured font even
    // when its file cannot be shown.
    d.FontName = RasterFontCaption(fontFile);
    // A file that is there but no RAF font would draw garbage: it counts as missing.
    if (FileExists(fontFile)) {
        d.PreviewFontFile = UpperCase(fontFile);
        d.PreviewFont = LoadFontRes(d.PreviewFontFile);
        if (!d.PreviewFont.empty() && FontKindOf(d.PreviewFont) != fkRaf) {
            LogError("PrnSetup", "OnInit", "No raster font: " + fontFile);
            // Released at once and emptied, so that OnClose does not release it a second time.
            FreeRes(d.PreviewFontFile);
            d.PreviewFont = {};
        }
    }

    PMenuItem portMenu = NewMenu();
    for (const char* p : kPorts) AddMenuItem(portMenu, p, "", "", d.PortPic, 1, OnPortPick);
    PMenuItem paperMenu = ChoiceMenu(kPapers, 4, d.PaperPic, OnPaperPick);
    PMenuItem fontMenu = FontMenu();
    PMenuItem printerFontMenu = ChoiceMenu(kPrinterFonts, 5, nullptr, OnPrinterFontPick);

    // A page's controls are created before its Pages_AddPage call, and the bottom buttons after
    // the last one. Keep new controls within that order.
    d.Pages = Pages_Create(Me, 1);
    d.ModelLabel = Label_Create(Me, "Модель:"_cp866.view(), nullptr, lsDisabled, laRight);
    d.ModelButton = Button_Create(Me, "Epson-сумiсний"_cp866.view(), nullptr, 1, NoNotify);
    if (d.ModelButton) {
        Button_SetGlyph(d.ModelButton, bgDropDown);
        d.ModelButton->Enabled = 0;
    }
    d.PortLabel = Label_Create(Me, "Пiдключений до:"_cp866.view(), nullptr, lsNormal, laRight);
    // An unknown port is shown as LPT1, and saving the sheet then writes LPT1.
    d.PortDropDown = DropDown_Create(Me, port == "LPT2" || port == "LPT3" ? port : "LPT1", portMenu, d.PortPic, 1);
    d.PaperLabel = Label_Create(Me, "Формат паперу:"_cp866.view(), nullptr, lsNormal, laRight);
    d.PaperDropDown = DropDown_Create(Me, kPapers[paper].Caption, paperMenu, d.PaperPic[paper], 1);
    if (d.PortLabel) d.PortLabel->FocusTarget = DropDown_GetButton(d.PortDropDown);
    if (d.PaperLabel) d.PaperLabel->FocusTarget = DropDown_GetButton(d.PaperDropDown);
    Pages_AddPage(d.Pages, "Загальне"_cp866.view(), "", nullptr);

    // The two start values are opposites, so exactly one radio is checked from the start.
    d.KemraRadio = Radio_Create(Me, "Шрифт Кемри"_cp866.view(), raster ? 1 : 0, 1);
    d.PrinterRadio = Radio_Create(Me, "Шрифт принтера"_cp866.view(), raster ? 0 : 1, 1);
    Radio_SetOnChange(d.KemraRadio, OnModeChange);
    Radio_SetOnChange(d.PrinterRadio, OnModeChange);
    d.FontDropDown = DropDown_Create(Me, d.FontName, fontMenu, nullptr, 1);
    d.PrinterFontDropDown = DropDown_Create(Me, kPrinterFonts[printerFont].Caption, printerFontMenu, nullptr, 1);
    d.Preview = PaintBox_Create(Me, 1);
    d.JustifyCheck = Check_Create(Me, "Вирiвнювати текст по ширинi сторiнки"_cp866.view(), justify ? 1 : 0);
    Pages_AddPage(d.Pages, "Друк текстiв"_cp866.view(), "", nullptr);

    d.TestButton = Button_Create(Me, "Тест"_cp866.view(), FileTypeIcon("dummy.txt"), 1, PrintTestPage);
    d.OkButton = Button_Create(Me, "Прийняти"_cp866.view(), PicOk, 1, OnOkClick);
    d.CloseButton = CreateCloseButton(Me);
    Me->FocusCtl = DropDown_GetButton(d.PortDropDown);
    Me->DefCtl = d.OkButton;
    Me->CancelCtl = d.CloseButton;
}

}  // namespace

// The font menu and the configured font both get their captions here, so one file reads the same
// in both: "fonts\PRINTER8.RAF" gives "Printer8".
std::string RasterFontCaption(std::string_view File) { return Capitalize(ExtractName(File)); }

void PrnSetupUnitInit() { RegBuiltIn("PrnSetup", "", "pic\\i_prnset.bmp", OnInit); }

}  // namespace kemra
