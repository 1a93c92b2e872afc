#include "shell/programs/notepad/Notepad.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CycleButton.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/FileDlg.h"
#include "shell/controls/Memo.h"
#include "shell/controls/Question.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/KernelOps.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/printing/LptGfx.h"
#include "shell/programs/prnspool/PrnSpool.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kPicNames[] = {"pic\\b_new.bmp",   "pic\\b_open.bmp", "pic\\b_save.bmp", "pic\\b_font.bmp",
                                     "pic\\i_print.bmp", "pic\\b_view.bmp", "pic\\b_edit.bmp"};
constexpr const char* kOpenParam = "o *.txt";
constexpr const char* kSaveParam = "s *.txt";

TNotepadData& D(PProg Me) { return *static_cast<TNotepadData*>(Me->Data); }

std::size_t TextHash(PCtl Memo) { return std::hash<std::string>{}(Memo_GetText(Memo)); }

bool Modified(PProg Me) {
    const TNotepadData& d = D(Me);
    return !d.Dropped && d.Memo && TextHash(d.Memo) != d.SavedHash;
}

void MarkSaved(PProg Me) {
    D(Me).SavedHash = TextHash(D(Me).Memo);
    D(Me).Dropped = false;
}

// The document is now Path (empty: a new text): the title, the memo's file and the Save button's
// dialog glyph follow.
void SetDocument(PProg Me, const std::string& Path) {
    TNotepadData& d = D(Me);
    ReassignPStr(Path, Me->Param);
    RenameWindow(Me, Path.empty() ? std::string() : ExtractFileName(Path));
    Memo_SetFileName(d.Memo, Path);
    Button_SetGlyph(d.SaveBtn, Path.empty() ? bgDialog : bgNone);
}

// Saved as typed: line breaks at paragraph ends only, the old file kept as NAME.bak, in the code
// page the text came in.
bool SaveTo(PProg Me, const std::string& Path) {
    if (!Memo_SaveFile(D(Me).Memo, Path, false, true, true)) return false;
    SetDocument(Me, Path);
    MarkSaved(Me);
    return true;
}

// Loads Path into the memo; false when the memo does not hold the file (it is missing, or too large
// to load), so that saving can never put a part of it, or nothing, over it. An empty file loads as
// an empty text.
bool LoadDocument(PProg Me, const std::string& Path) {
    PCtl memo = D(Me).Memo;
    Memo_Clear(memo);
    if (Memo_LoadFile(memo, Path, true)) return true;
    dos::SearchRec r;
    return dos::FindFirst(Path, dos::faHidden | dos::faSysFile, r) == 0 && r.Size == 0;
}

void NewText(PProg Me) {
    Memo_Clear(D(Me).Memo);
    SetDocument(Me, "");
    MarkSaved(Me);
}

void Finish(PProg Me);

void OnSaveClick(PProg Me, PCtl) {
    if (!Me->Data) return;
    const std::string path = PStr(Me->Param);
    if (path.empty()) RunChild(Me, kFileDlgName, kSaveParam);
    else if (SaveTo(Me, path)) Finish(Me);
}

// ---- "Save the changes?" -------------------------------------------------------------------------------

void AnswerSave(PProg Me) {
    if (Me->Data) OnSaveClick(Me, nullptr);
}

void AnswerDrop(PProg Me) {
    if (!Me->Data) return;
    // Only the shell's end asks again; the other ways on replace or close the text at once.
    if (D(Me).After == TNotepadAfter::Again) D(Me).Dropped = true;
    Finish(Me);
}

void AnswerBack(PProg Me) {
    if (Me->Data) D(Me).After = TNotepadAfter::None;
}

// Asks before After is carried out; true when it waits for the user. A notepad whose file dialog
// is open shows that dialog instead (one child at a time).
bool AskFirst(PProg Me, TNotepadAfter After, void (*Again)() = nullptr) {
    if (!Modified(Me)) return false;
    TNotepadData& d = D(Me);
    d.After = After;
    d.Again = Again;
    if (Me->Child) {
        ActivateWindow(Me->Child, true);
        return true;
    }
    // The text in view (brought forward, a minimised window restored) while the user decides.
    if (Me != ActiveProg || !Me->Visible) ActivateWindow(Me, true);
    const std::string name = ExtractFileName(PStr(Me->Param));
    static constexpr auto kYes = "Так"_cp866;
    static constexpr auto kNo = "Нi"_cp866;
    static constexpr auto kBack = "Назад"_cp866;
    const TAnswer answers[] = {
        {kYes.view(), PicOk, AnswerSave}, {kNo.view(), PicCancel, AnswerDrop}, {kBack.view(), nullptr, AnswerBack}};
    AskQuestion(Me, "Записник"_cp866.view(),
                name.empty() ? "Новий текст змiнено.\rЗберегти його?"_cp866.str()
                             : "Текст "_cp866.str() + name + " змiнено.\rЗберегти змiни?"_cp866.str(),
                answers, 0, 2, 320, 80);
    return true;
}

void CloseLater(void* Owner, uint16_t) {
    PProg me = static_cast<PProg>(Owner);
    RemoveTimer(me, CloseLater);
    CloseProg(me);
}

// The text is saved or its changes dropped: what waited for that now runs.
void Finish(PProg Me) {
    TNotepadData& d = D(Me);
    const TNotepadAfter after = d.After;
    d.After = TNotepadAfter::None;
    switch (after) {
        case TNotepadAfter::Close:
            // Saved through the file dialog, which is still handing over the name: closed a tick later.
            if (Me->Child) AddTimer(Me, CloseLater, 1);
            else CloseProg(Me);
            break;
        case TNotepadAfter::Again:
            if (d.Again) PostLoopRequest(d.Again);
            break;
        case TNotepadAfter::New: NewText(Me); break;
        case TNotepadAfter::Open: RunChild(Me, kFileDlgName, kOpenParam); break;
        case TNotepadAfter::None: break;
    }
}

// A file dialog that closes without handing back a name leaves nothing waiting.
bool OnChildClosed(PProg Owner, void* Data) {
    PProg closing = static_cast<PProg>(Data);
    if (Owner->Data && closing && closing->Parent == Owner && PStr(closing->Name) == kFileDlgName)
        D(Owner).After = TNotepadAfter::None;
    return false;
}

// ---- Buttons and keys --------------------------------------------------------------------------------

void OnNewClick(PProg Me, PCtl) {
    if (Me->Data && !AskFirst(Me, TNotepadAfter::New)) NewText(Me);
}

void OnOpenClick(PProg Me, PCtl) {
    if (Me->Data && !AskFirst(Me, TNotepadAfter::Open)) RunChild(Me, kFileDlgName, kOpenParam);
}

void RequestClose(PProg Me) {
    if (!AskFirst(Me, TNotepadAfter::Close)) CloseProg(Me);
}

void OnPrintClick(PProg Me, PCtl) {
    if (!Me->Data) return;
    const std::string spool = NewPrintFile();
    if (spool.empty()) {
        LogError("Notepad", "OnPrintClick", "Cannot make a file in " + TempDir);
        ShowHint("Не вдалося надрукувати текст"_cp866.view());
        return;
    }
    const std::string text = TempDir + "prn_text.tmp";
    const bool written = Memo_SaveFile(D(Me).Memo, text, false, false, false);
    if (written) DumpTextFile(text, spool);
    dos::EraseFile(text);
    // The spooler prints in the background and deletes the print file once it is printed.
    const std::string title = PStr(Me->Param).empty() ? PStr(Me->WinTitle) : PStr(Me->Param);
    if (written && SpoolPrintFile(Me, spool, title)) {
        LogSystem("Notepad", "OnPrintClick", "Spooled " + (PStr(Me->Param).empty() ? "a new text" : PStr(Me->Param)));
        return;
    }
    dos::EraseFile(spool);
    LogError("Notepad", "OnPrintClick", "The text could not be handed to the spooler");
    ShowHint("Не вдалося надрукувати текст"_cp866.view());
}

bool OnKey(PProg Me, char Key, char) {
    if (!Me->Data) return false;
    TNotepadData& d = D(Me);
    switch (uint8_t(Key)) {
        case 14: PressCtl(Me, d.NewBtn); return true;
        case 15: PressCtl(Me, d.OpenBtn); return true;
        case 16: PressCtl(Me, d.PrintBtn); return true;
        case 19: PressCtl(Me, d.SaveBtn); return true;
        case 27: RequestClose(Me); return true;
        default:
            // Back at the text: what was dropped or waiting is forgotten.
            d.Dropped = false;
            d.After = TNotepadAfter::None;
            return false;
    }
}

void SetFont(PProg Me, const std::string& Name) {
    TNotepadData& d = D(Me);
    const TFontImage font = LoadFontRes("Fonts\\" + Name);
    if (font.empty()) {
        ShowHint("Файл не знайдено:"_cp866.str() + "\r" + "Fonts\\" + Name);
        return;
    }
    if (!d.FontName.empty()) FreeRes("Fonts\\" + d.FontName);
    d.FontRes = font;
    d.FontName = Name;
    Memo_SetFont(d.Memo, font);
}

void OnFontClick(void* Sender, TMenuItem* Item) {
    PProg me = static_cast<PProg>(Sender);
    if (!me || !me->Data || !Item) return;
    const char* ext = Item->Picture == FileTypeIcon("*.raf") ? "raf" : "chr";
    SetFont(me, PStr(Item->Caption) + "." + ext);
}

void OnEditorClick(void* Sender, TMenuItem*) {
    PProg me = static_cast<PProg>(Sender);
    if (me && me->Data) Memo_SetKind(D(me).Memo, mkEditable);
}

void OnViewerClick(void* Sender, TMenuItem*) {
    PProg me = static_cast<PProg>(Sender);
    if (me && me->Data) Memo_SetKind(D(me).Memo, mkView);
}

// ---- Messages ----------------------------------------------------------------------------------------

void* OnMessage(PProg Me, PProg, std::string_view Msg, void* Data) {
    if (!Me->Data) return nullptr;
    if (Msg == "QueryClose") {
        const auto* q = static_cast<const TCloseQuery*>(Data);
        const bool asks = q ? AskFirst(Me, TNotepadAfter::Again, q->Again) : AskFirst(Me, TNotepadAfter::Close);
        return asks ? Me : nullptr;
    }
    if (!Data) return nullptr;
    const std::string path = PStr(static_cast<PString>(Data));
    if (Msg == "OpenFile") {
        if (!FileExists(path)) {
            ShowHint("Файл не знайдено:"_cp866.str() + "\r" + path);
            return nullptr;
        }
        if (LoadDocument(Me, path)) SetDocument(Me, path);
        else SetDocument(Me, "");
        MarkSaved(Me);
    } else if (Msg == "SaveFile") {
        if (SaveTo(Me, path)) Finish(Me);
    }
    return nullptr;
}

// ---- The window ---------------------------------------------------------------------------------------

void OnPaint(PProg Me) {
    if (!Me->Data) return;
    TNotepadData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int X = c.X1, Y = c.Y1, W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    DrawProgBG(Me, X, Y, X + W - 1, Y + 49);
    DrawProgBG(Me, X, Y + 50, X + 4, Y + H - 6);
    DrawProgBG(Me, X + W - 21, Y + 50, X + W - 1, Y + H - 6);
    DrawProgBG(Me, X, Y + H - 5, X + W - 1, Y + H - 1);
    const int w = d.ButtonW;
    Button_Paint(d.NewBtn, 5, 5, 5 + w);
    Button_Paint(d.OpenBtn, 10 + w, 5, 10 + 2 * w);
    Button_Paint(d.SaveBtn, 15 + 2 * w, 5, 15 + 3 * w);
    DropDown_Paint(d.FontDrop, 25 + 3 * w, 5, 25 + 4 * w);
    CycleButton_Paint(d.ModeBtn, 30 + 4 * w, 5, 30 + 5 * w);
    Button_Paint(d.PrintBtn, 35 + 5 * w, 5, 35 + 6 * w);
    Memo_Paint(d.Memo, 5, 50, W - 5, H - 5);
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    RemoveEventFunc(OnChildClosed, Me);
    RemoveTimer(Me, CloseLater);
    for (const char* pic : kPicNames) FreeRes(pic);
    TNotepadData& d = D(Me);
    if (!d.FontName.empty()) FreeRes("Fonts\\" + d.FontName);
    // The menus belong to the drop-down and cycle buttons, which the kernel destroys afterwards.
    FreeProgData<TNotepadData>(Me);
}

// Every font file of the pattern as a menu item: the name without its extension, capitalised.
void AddFontItems(PMenuItem& Menu, const char* Pattern, const char* TypeOf) {
    const PImage pic = FileTypeIcon(TypeOf);
    dos::SearchRec r;
    for (int e = dos::FindFirst(Pattern, 63, r); e == 0; e = dos::FindNext(r)) {
        if (r.Attr & dos::faDirectory || r.Name.size() <= 4) continue;
        AddMenuItem(Menu, Capitalize(r.Name.substr(0, r.Name.size() - 4)), "", "", pic, 1, OnFontClick);
    }
}

PCtl ToolButton(PProg Me, std::string_view Caption, PImage Pic, TCtlNotify OnClick, std::string_view Hint) {
    PCtl b = Button_Create(Me, Caption, Pic, 0, OnClick);
    if (!b) return nullptr;
    b->FocusTarget = nullptr;
    ReassignPStr(Hint, b->Hint);
    return b;
}

// One width for the six tool buttons, at least 60 and enough for the longest caption with its glyph.
int ToolButtonWidth(TNotepadData& d) {
    int w = 60;
    auto fit = [&w](PCtl b) {
        if (b) w = std::max(w, Button_GetWidth(b) + 6);
    };
    fit(d.NewBtn);
    fit(d.OpenBtn);
    fit(d.PrintBtn);
    if (d.FontDrop) fit(DropDown_GetButton(d.FontDrop));
    if (PCtl b = d.ModeBtn ? CycleButton_GetButton(d.ModeBtn) : nullptr) {
        // Either caption of the cycle: "Перегляд" is measured in place of the one shown.
        const std::string shown = Button_GetCaption(b);
        Button_SetCaption(b, "Перегляд"_cp866.view());
        fit(b);
        Button_SetCaption(b, shown);
        fit(b);
    }
    if (d.SaveBtn) {
        Button_SetGlyph(d.SaveBtn, bgDialog);
        fit(d.SaveBtn);
        Button_SetGlyph(d.SaveBtn, bgNone);
    }
    return w;
}

void OnInit(PProg Me) {
    Me->OnPaint = OnPaint;
    Me->OnMessage = OnMessage;
    Me->OnKey = OnKey;
    Me->OnClose = OnClose;
    const std::string param = PStr(Me->Param);
    ReassignPStr(param.empty() ? std::string() : ExtractFileName(param), Me->WinTitle);
    Me->MinX = 401;
    Me->MinY = 128;
    if (!NewProgData<TNotepadData>(Me, "Notepad")) return;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    Me->ClientBG = 2;

    TNotepadData& d = D(Me);
    d.PicNew = LoadPicRes(kPicNames[0]);
    d.PicOpen = LoadPicRes(kPicNames[1]);
    d.PicSave = LoadPicRes(kPicNames[2]);
    d.PicFont = LoadPicRes(kPicNames[3]);
    d.PicPrint = LoadPicRes(kPicNames[4]);
    d.PicView = LoadPicRes(kPicNames[5]);
    d.PicEdit = LoadPicRes(kPicNames[6]);

    d.FontMenu = NewMenu();
    AddFontItems(d.FontMenu, "fonts\\*.raf", "*.raf");
    AddFontItems(d.FontMenu, "fonts\\*.chr", "*.chr");
    d.ModeMenu = NewMenu();
    AddMenuItem(d.ModeMenu, "Редактор"_cp866.view(), "", "", d.PicEdit, 1, OnEditorClick);
    AddMenuItem(d.ModeMenu, "Перегляд"_cp866.view(), "", "", d.PicView, 1, OnViewerClick);

    d.NewBtn = ToolButton(Me, "Новий"_cp866.view(), d.PicNew, OnNewClick, "Видалити весь текст\rCtrl+N"_cp866.view());
    d.OpenBtn = ToolButton(Me, "Вiдкрити"_cp866.view(), d.PicOpen, OnOpenClick,
                           "Завантажити файл у редактор\rCtrl+O"_cp866.view());
    if (d.OpenBtn) Button_SetGlyph(d.OpenBtn, bgDialog);
    d.SaveBtn = ToolButton(Me, "Зберегти"_cp866.view(), d.PicSave, OnSaveClick,
                           "Записати на диск текст iз редактора\rCtrl+S"_cp866.view());
    d.FontDrop = DropDown_Create(Me, "Шрифт"_cp866.view(), d.FontMenu, d.PicFont, 0);
    if (d.FontDrop) {
        ReassignPStr("Вибрати шрифт для текста"_cp866.view(), d.FontDrop->Hint);
        if (PCtl b = DropDown_GetButton(d.FontDrop)) b->FocusTarget = nullptr;
    }
    d.ModeBtn = CycleButton_Create(Me, d.ModeMenu, 0);
    if (d.ModeBtn)
        if (PCtl b = CycleButton_GetButton(d.ModeBtn)) b->FocusTarget = nullptr;
    d.PrintBtn = ToolButton(Me, "Друк"_cp866.view(), d.PicPrint, OnPrintClick,
                            "Надрукувати текст iз редактора\rCtrl+P"_cp866.view());
    // Captions wider than the usual 60 pixels widen the buttons, and the window with them.
    d.ButtonW = ToolButtonWidth(d);
    const int minW = 41 + 6 * d.ButtonW, clientW = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    Me->MinX = int16_t(Me->MinX + minW - 401);
    if (clientW < minW) SetClientSize(Me, minW, Me->ClientRect.Y2 - Me->ClientRect.Y1 + 1);
    d.Memo = Memo_Create(Me, mkEditable);
    if (!d.Memo) {
        LogError("Notepad", "OnInit", "No memo");
        DrawWindowAni(Me);
        return;
    }
    // F2 in the memo saves where this notepad would: its file, or the save dialog.
    Memo_SetOnSave(d.Memo, OnSaveClick);
    if (!param.empty() && FileExists(param) && LoadDocument(Me, param)) {
        Memo_SetFileName(d.Memo, param);
    } else {
        if (!param.empty()) LogDebug("Notepad", "OnInit", "No such file: " + param);
        ReassignPStr("", Me->Param);
        ReassignPStr("", Me->WinTitle);
        Button_SetGlyph(d.SaveBtn, bgDialog);
    }
    MarkSaved(Me);
    AddEventFunc("CloseWin", OnChildClosed, Me);
    Me->FocusCtl = d.Memo;
    DrawWindowAni(Me);
}

}  // namespace

void NotepadUnitInit() { RegBuiltIn(kNotepadName, "Записник"_cp866.view(), "pic\\i_memo.bmp", OnInit); }

}  // namespace kemra
