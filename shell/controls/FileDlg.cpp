/*
 * Builds a file dialog out of shell controls, fills its two lists from one folder and turns the
 * user's choice into a single path for the parent program. OnInit allocates the TFileDlgData
 * behind Me->Data, and the handlers share it. A change of folder or mask runs through GoTo and
 * ReadFolder, which bring the lists, the folder label and the drive button into step. Acceptance
 * starts in OnFileStrongSelect: open mode goes straight to Accept, while save mode first resolves
 * the typed name in SaveOrGo and may wait for the overwrite answer. Accept ends by closing the
 * program, so its callers leave the data alone once it returns true.
 */
#include "shell/controls/FileDlg.h"

#include <algorithm>

#include "platform/Cp866.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/FileDlgPaths.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/Question.h"
#include "shell/controls/Splitter.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;

namespace {

// The order matches the pics array in OnInit, which pairs names and fields by index. OnClose frees
// by the same names.
constexpr const char* kPicNames[] = {"pic\\up.bmp",       "pic\\folder.bmp",  "pic\\file.bmp",
                                     "pic\\d_floppy.bmp", "pic\\d_fixed.bmp", "pic\\d_cdrom.bmp"};

// Dereferences without a check, so it needs the data that OnInit allocates; callbacks that can run
// without it test Me->Data first.
TFileDlgData& D(PProg Me) { return *static_cast<TFileDlgData*>(Me->Data); }

PImage DrivePic(const TFileDlgData& d, uint8_t Kind) {
    return Kind == fdFloppy ? d.PicFloppy : Kind == fdCdrom ? d.PicCdrom : d.PicFixed;
}

// The drop-down follows the folder's drive, however the folder was reached.
void ShowDrive(PProg Me) {
    TFileDlgData& d = D(Me);
    const char letter = d.Folder.empty() ? 0 : d.Folder[0];
    // Moving from "C:\DOCS" to "C:\DOCS\Work" keeps the letter C and leaves the button alone;
    // moving to "D:" changes it.
    if (letter == d.ShownDrive) return;
    d.ShownDrive = letter;
    if (PCtl btn = DropDown_GetButton(d.DriveDrop))
        Button_SetCaptionPic(btn, std::string(1, letter) + ":", DrivePic(d, DriveKindOf(letter)));
}

void ReadFolder(PProg Me) {
    TFileDlgData& d = D(Me);
    ListBox_Clear(d.FolderList);
    // A root is just two characters, "C:", and has no folder above it, so it gets no ".." row.
    if (d.Folder.size() > 2) ListBox_AddFirst(d.FolderList, "..", d.PicUp, 0);
    for (const std::string& f : ReadSubFolders(d.Folder)) ListBox_AddSorted(d.FolderList, f, d.PicFolder, 0);
    ListBox_SetIndex(d.FolderList, 1);
    // While OnInit runs, nothing is redrawn here; later calls must redraw explicitly because
    // OnInit turns AutoRedraw off for both lists.
    if (!InOnInit) ListBox_Redraw(d.FolderList);

    ListBox_Clear(d.FileList);
    const std::vector<TFileDlgEntry> files = ReadFiles(d.Folder, d.Mask);
    for (const TFileDlgEntry& f : files) {
        // The name is column 1 and the calls below add 2, 3 and 4: extension, size, date.
        // FileNameOf, FileHint and the alignment set in OnInit rely on these numbers. AddColumn is
        // given no row, so its calls must directly follow the AddSorted they belong to.
        ListBox_AddSorted(d.FileList, f.Name, d.PicFile, 0);
        ListBox_AddColumn(d.FileList, f.Ext, nullptr);
        ListBox_AddColumn(d.FileList, f.Size, nullptr);
        ListBox_AddColumn(d.FileList, f.Date, nullptr);
    }
    if (!files.empty()) ListBox_SetIndex(d.FileList, 1);
    if (!InOnInit) ListBox_Redraw(d.FileList);
    Label_SetText(d.FolderLabel, d.Folder);
    ShowDrive(Me);
}

void GoTo(PProg Me, std::string_view Folder) {
    // The copy is complete before the assignment, so Folder may even be a view into the old value.
    // Nothing here checks that the folder exists.
    D(Me).Folder = std::string(Folder);
    ReadFolder(Me);
}

// A file row's name with its extension (no dot when it has none: on the host "NAME." is another
// file than "NAME").
std::string FileNameOf(const TListItem* Row) {
    const std::string_view ext = ListBox_CellText(Row, 2);
    return std::string(ListBox_CellText(Row, 1)) + (ext.empty() ? "" : "." + std::string(ext));
}

// Empty without a selection.
std::string SelectedFile(PCtl List) {
    const TListItem* it = ListBox_GetSelItem(List);
    return it ? FileNameOf(it) : std::string();
}

void OnFolderEnter(PProg Me, PCtl) {
    TFileDlgData& d = D(Me);
    const TListItem* it = ListBox_GetSelItem(d.FolderList);
    if (!it) return;
    const std::string_view name = ListBox_CellText(it, 1);
    // From "C:\DOCS", the row "Work" gives "C:\DOCS\Work" and ".." gives "C:". The argument is a
    // finished string of its own, which matters because ReadFolder clears the list that name
    // points into.
    GoTo(Me, name == ".." ? ParentFolder(d.Folder) : d.Folder + "\\" + std::string(name));
}

void OnFileSelect(PProg Me, PCtl) {
    TFileDlgData& d = D(Me);
    // Replaces whatever was typed, and clears the line when no row is selected. Saving then
    // resolves this text like a typed name.
    if (d.Mode == 's' && d.NameInput) InpLine_SetText(d.NameInput, SelectedFile(d.FileList));
}

void FileHint(PProg, PCtl List, TListItem* Item) {
    // Outside the rows the hint is emptied, or the last row's text would remain.
    if (!Item) {
        ReassignPStr("", List->Hint);
        return;
    }
    ReassignPStr(" Файл: "_cp866.str() + FileNameOf(Item) + "\rРозмiр: "_cp866.str() +
                     std::string(ListBox_CellText(Item, 3)) + " байт\r Дата: "_cp866.str() +
                     std::string(ListBox_CellText(Item, 4)),
                 List->Hint);
}

// Hands the path to the parent and closes; false when the dialog stays.
bool Accept(PProg Me, const std::string& Path) {
    const char mode = D(Me).Mode;
    // The message's text holds 255 characters: a longer path, cut, would name another file.
    if (Path.size() > 255) {
        ShowHint("Задовгий шлях"_cp866.view());
        return false;
    }
    LogDebug("FileDlg", "OnFileStrongSelect", "File = " + Path);
    // Without a parent nobody receives the path: apart from a .txt file in open mode, the dialog
    // simply closes.
    if (PProg parent = Me->Parent) {
        PString p = nullptr;
        AssignPStr(Path, p);
        if (!p) return false;  // no memory (logged)
        // The string stays owned here and is freed right after the call, so a parent that needs
        // the path later must copy it.
        SendMsg(Me, parent, mode == 'o' ? "OpenFile" : "SaveFile", p);
        FreePStr(p, "FileDlg - Accept");
    } else if (mode == 'o' && UpperCase(ExtractExt(Path)) == ".TXT") {
        RunBuiltIn("Notepad", Path);
    }
    // Path may refer to the Overwrite field, which OnClose frees with the rest of the data, so it
    // must not be read after this call.
    CloseProg(Me);
    return true;
}

// ---- The overwrite question ---------------------------------------------------------------------------

void OverwriteYes(PProg Me) {
    if (!Me->Data) return;
    LogDebug("FileDlg", "Overwrite", "Replacing " + D(Me).Overwrite);
    // The answer comes after SaveOrGo has returned, so the path is taken from the stored field and
    // not from the name line, which is not resolved again.
    Accept(Me, D(Me).Overwrite);
}

// Kept: the user types another name.
void OverwriteNo(PProg Me) {
    if (Me->Data && D(Me).NameInput) SetFocusCtl(Me, D(Me).NameInput);
}

// ---- Acceptance -------------------------------------------------------------------------------------

// True once the dialog has closed or asks about an overwrite.
bool SaveOrGo(PProg Me) {
    TFileDlgData& d = D(Me);
    const TTypedName t = ResolveTypedName(d.Folder, InpLine_GetText(d.NameInput));
    switch (t.Kind) {
        case TypedKind::Empty: ShowHint("Спочатку набери iм'я файла"_cp866.view()); return false;
        case TypedKind::BadDrive: ShowHint("Немає такого диска"_cp866.view()); return false;
        case TypedKind::BadPath: ShowHint("Немає такої папки"_cp866.view()); return false;
        case TypedKind::BadName: ShowHint("Недопустиме iм'я файла"_cp866.view()); return false;
        // In "C:\DOCS", typing "work\*.bmp" sets the mask "*.bmp" and shows "C:\DOCS\work". The
        // mask must be set before GoTo, which lists with it.
        case TypedKind::Mask:
            d.Mask = t.Name;
            GoTo(Me, t.Folder);
            return false;
        case TypedKind::Folder:
            // The typed folder has been used up: left in the line, "work" would be resolved again
            // below the new folder at the next Enter.
            InpLine_SetText(d.NameInput, "");
            GoTo(Me, t.Folder);
            return false;
        case TypedKind::File: break;
    }
    if (!SameFolder(t.Folder, d.Folder)) {
        // The name leads elsewhere: the dialog shows that folder first, and a second acceptance
        // saves there.
        InpLine_SetText(d.NameInput, t.Name);
        GoTo(Me, t.Folder);
        return false;
    }
    const std::string path = d.Folder + "\\" + t.Name;
    if (FileExists(path)) {
        d.Overwrite = path;
        // Keeping the file is what a second Enter does.
        static constexpr auto kYes = "Так"_cp866;
        static constexpr auto kNo = "Нi"_cp866;
        // The captions are static, so these views stay valid after the function returns while the
        // question is still open.
        const TAnswer answers[] = {{kYes.view(), PicOk, OverwriteYes}, {kNo.view(), PicCancel, OverwriteNo}};
        AskQuestion(Me, "Файл уже є"_cp866.view(), "Файл "_cp866.str() + t.Name + " уже є.\rЗамiнити його?"_cp866.str(),
                    answers, 1, 1);
        // Nothing is saved yet, but true keeps AcceptSave from pulling the focus back to the name
        // line.
        return true;
    }
    return Accept(Me, path);
}

// While the dialog stays, the name line keeps the focus that Enter (pressing Save) gave the button.
void AcceptSave(PProg Me) {
    // After true the data may already be freed, so D(Me) is evaluated only on false.
    if (!SaveOrGo(Me)) SetFocusCtl(Me, D(Me).NameInput);
}

// Serves both Enter in the file list and the OK button. Save mode reads the name line, not the
// selected row; a mode other than 'o' or 's' falls through and does nothing.
void OnFileStrongSelect(PProg Me, PCtl) {
    TFileDlgData& d = D(Me);
    if (d.Mode == 'o') {
        const std::string name = SelectedFile(d.FileList);
        if (name.empty()) return ShowHint("Спочатку вибери файл"_cp866.view());
        Accept(Me, d.Folder + "\\" + name);
    } else if (d.Mode == 's') {
        AcceptSave(Me);
    }
}

void OnDriveClick(void* Sender, TMenuItem* Item) {
    PProg me = static_cast<PProg>(Sender);
    const std::string caption = PStr(Item->Caption);
    if (!me || !me->Data || caption.empty()) return;
    // Only the letter counts: "C: Label" becomes "C:", the root of that drive.
    GoTo(me, caption.substr(0, 1) + ":");
}

// ---- The dialog's window ---------------------------------------------------------------------------

void OnPaint(PProg Me) {
    if (!Me->Data) return;
    TFileDlgData& d = D(Me);
    const TRect& c = Me->ClientRect;
    // The rectangle's edges are inclusive, hence the + 1.
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    const bool save = d.NameInput != nullptr;
    const int cw = d.CaptionW, bw = d.ButtonW;
    Label_Paint(d.FolderCaption, 5, 5, 5 + cw);
    Label_Paint(d.FolderLabel, 10 + cw, 5, W - 60);
    DropDown_Paint(d.DriveDrop, W - 55, 5, W - 5);
    // The lists end higher in save mode to leave room for the name line: with H = 300, B is 235
    // instead of 260, the name line starts at 245 and the buttons at 275.
    const int B = H - (save ? 65 : 40);
    Splitter_Paint(d.Splitter, 120, 35, W - 150, B);
    // Read after the splitter is painted with its limits; the lists keep 7 pixels away on either
    // side, so P = 130 ends the folders at 123 and starts the files at 137.
    const int P = Splitter_GetPos(d.Splitter);
    ListBox_Paint(d.FolderList, 5, 35, P - 7, B);
    ListBox_Paint(d.FileList, P + 7, 35, W - 5, B);
    if (save) {
        Label_Paint(d.NameCaption, 5, H - 55, 5 + cw);
        InpLine_Paint(d.NameInput, 10 + cw, H - 55, W - 5);
    }
    // Placed from the right edge: with W = 400 and bw = 70 the buttons span 245 to 315 and 325 to
    // 395.
    Button_Paint(d.OkBtn, W - 15 - 2 * bw, H - 25, W - 15 - bw);
    Button_Paint(d.CancelBtn, W - 5 - bw, H - 25, W - 5);
}

void OnClose(PProg Me) {
    // OnInit sets this handler before it allocates the data; if that fails, no pictures were
    // loaded and there is nothing to free.
    if (!Me->Data) return;
    for (const char* pic : kPicNames) FreeRes(pic);
    FreeProgData<TFileDlgData>(Me);
}

// The default name of save mode: the mask from its first dot (".txt"), none for ".*" or no dot.
std::string DefaultName(std::string_view Mask) {
    const std::size_t dot = Mask.find('.');
    if (dot == std::string_view::npos || Mask.substr(dot) == ".*") return {};
    return std::string(Mask.substr(dot));
}

PMenuItem BuildDriveMenu(const TFileDlgData& d) {
    PMenuItem m = NewMenu();
    // Captions must begin with the drive letter, the only thing OnDriveClick takes from the item.
    for (const TFileDlgDrive& drive : DialogDrives())
        AddMenuItem(m, drive.Caption, "", "", DrivePic(d, drive.Kind), 1, OnDriveClick);
    return m;
}

void OnInit(PProg Me) {
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    const std::string param = PStr(Me->Param);
    const char mode = param.empty() ? 's' : param[0];
    ReassignPStr(mode == 's' ? "Зберегти файл"_cp866.view() : "Вiдкрити файл"_cp866.view(), Me->WinTitle);
    Me->MinX = 390;
    Me->MinY = 210;
    if (!NewProgData<TFileDlgData>(Me, "FileDlg")) return;
    TFileDlgData& d = D(Me);
    InitWindow(Me, "BlueWin", wbMax | wbClose);
    DrawWindowAni(Me);

    d.Mode = mode;
    // In "s *.txt" the mode is character 0 and the mask starts at 2, after the blank; a bare "o"
    // has no mask.
    d.Mask = param.size() < 3 ? "*.*" : param.substr(2);
    PImage* pics[] = {&d.PicUp, &d.PicFolder, &d.PicFile, &d.PicFloppy, &d.PicFixed, &d.PicCdrom};
    // Loaded before the menu and the controls below, which take these pointers when they are
    // created.
    for (int i = 0; i < 6; ++i) *pics[i] = LoadPicRes(kPicNames[i]);

    d.Folder = CurrentFolder();
    // The navigation panel's folder, when one runs and answers with a folder that is there.
    if (PProg navi = FindProg("Navi"))
        if (void* answer = SendMsg(Me, navi, "GetDir", nullptr)) {
            // An answer such as "C:\DOCS\Work\" loses its trailing backslash; an empty one fails
            // FolderExists and the current folder stays.
            const std::string f = DialogFolder(PStr(static_cast<PString>(answer)));
            if (FolderExists(f)) d.Folder = f;
        }
    d.DriveMenu = BuildDriveMenu(d);

    d.FolderCaption = Label_Create(Me, "Папка:"_cp866.view(), nullptr, lsNormal, laRight);
    d.FolderLabel = Label_Create(Me, d.Folder, d.PicFolder, lsBoxed, laLeft);
    // Set to the letter the drop-down is created with, so the first ShowDrive finds nothing to
    // change.
    d.ShownDrive = d.Folder.empty() ? 0 : d.Folder[0];
    d.DriveDrop =
        DropDown_Create(Me, std::string(1, d.ShownDrive) + ":", d.DriveMenu, DrivePic(d, DriveKindOf(d.ShownDrive)), 1);
    d.FolderList = ListBox_Create(Me, false);
    ListBox_SetOnEnter(d.FolderList, OnFolderEnter);
    d.FolderList->AutoRedraw = 0;
    ListBox_SetIndex(d.FolderList, 1);
    d.Splitter = Splitter_Create(Me, 130, splVertical, splToStart);
    d.Splitter->FocusTarget = nullptr;
    d.FileList = ListBox_Create(Me, false);
    ListBox_SetOnSelect(d.FileList, OnFileSelect);
    ListBox_SetOnEnter(d.FileList, OnFileStrongSelect);
    ListBox_SetOnItemHint(d.FileList, FileHint);
    d.FileList->AutoRedraw = 0;
    ListBox_SetIndex(d.FileList, 1);
    // Size and date right aligned in fixed pitch, so their digits line up from row to row.
    ListBox_SetColumn(d.FileList, 3, lcRightFixed, true);
    ListBox_SetColumn(d.FileList, 4, lcRightFixed, true);

    // Outside save mode NameCaption and NameInput stay null, and OnPaint picks its layout by that.
    if (mode == 's') {
        d.NameCaption = Label_Create(Me, "Iм'я:"_cp866.view(), nullptr, lsNormal, laRight);
        d.NameInput = InpLine_Create(Me, DefaultName(d.Mask), d.PicFile);
        d.OkBtn = Button_Create(Me, "Зберегти"_cp866.view(), PicOk, 1, OnFileStrongSelect);
    } else {
        d.OkBtn = Button_Create(Me, "Вiдкрити"_cp866.view(), PicOk, 1, OnFileStrongSelect);
        ReassignPStr("Вiдкрити вибраний файл"_cp866.view(), d.OkBtn->Hint);
    }
    d.CancelBtn = Button_Create(Me, "Вiдмова"_cp866.view(), PicCancel, 1, [](PProg p, PCtl) { CloseProg(p); });
    ReassignPStr("Закрити це вiкно"_cp866.view(), d.CancelBtn->Hint);
    // The captions and the buttons take the room their texts need in the shell's font.
    if (!DefaultFont.empty()) {
        DefaultFontScope font;
        // Widths only grow from their defaults of 40 and 70: a caption 50 pixels wide gives a
        // column of 54. Both buttons share the wider result.
        for (PCtl c : {d.FolderCaption, d.NameCaption})
            if (c) d.CaptionW = std::max(d.CaptionW, TextWidth(Label_GetText(c)) + 4);
        for (PCtl b : {d.OkBtn, d.CancelBtn}) d.ButtonW = std::max(d.ButtonW, Button_GetWidth(b) + 8);
    }
    Me->DefCtl = d.OkBtn;
    Me->CancelCtl = d.CancelBtn;
    Me->FocusCtl = mode == 's' ? d.NameInput : d.FileList;
    // Comes last because it fills the lists, the label and the drive button, which must all exist
    // by now.
    ReadFolder(Me);
}

}  // namespace

// Has to run before RunFileDlg, which starts the dialog by its registered name.
void FileDlgUnitInit() { RegBuiltIn(kFileDlgName, "", "", OnInit); }

void RunFileDlg(PProg Parent, char Mode, std::string_view Mask) {
    // Builds the parameter OnInit takes apart, for example "o *.txt"; the single blank keeps the
    // mask at index 2.
    RunChild(Parent, kFileDlgName, std::string(1, Mode) + " " + std::string(Mask.empty() ? "*.*" : Mask));
}

}  // namespace kemra
