#include "shell/controls/FileProps.h"

#include <algorithm>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/InpLine.h"
#include "shell/graphics/Effects.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kFolderPic = "pic\\folder.bmp";
constexpr const char* kCopyPic = "pic\\b_copy.bmp";
// The four attributes the boxes show; any other bit of the entry is left as it is.
constexpr uint8_t kBoxAttrs = dos::faReadOnly | dos::faHidden | dos::faArchive | dos::faSysFile;

TFPropData& D(PProg Me) { return *static_cast<TFPropData*>(Me->Data); }

// The folder part of an absolute DOS path with its backslash, and the name after it (whatever
// their length).
std::string FolderOf(std::string_view Path) { return std::string(Path.substr(0, Path.rfind('\\') + 1)); }
std::string NameOf(std::string_view Path) { return std::string(Path.substr(Path.rfind('\\') + 1)); }

std::string TitleOf(std::string_view Path) { return NameOf(Path) + " - властивостi"_cp866.str(); }

// What a DOS error code means, for the user.
std::string Reason(int Error) {
    switch (Error) {
        case dos::errFileNotFound: return "файл не знайдено"_cp866.str();
        case dos::errPathNotFound: return "шлях не знайдено"_cp866.str();
        case dos::errAccessDenied: return "доступ заборонено"_cp866.str();
        case dos::errFileExists: return "таке iм'я вже є"_cp866.str();
        default: return "помилка DOS "_cp866.str() + IntToStr(Error);
    }
}

// The entry's directory record: 0 or the DOS error. A drive's root has no record of its own, and a
// name with wildcards would find some other entry.
int ReadEntry(const std::string& Path, dos::SearchRec& Rec) {
    if (Path.size() <= 3) return dos::errPathNotFound;
    if (dos::HasWildcards(Path)) return dos::errFileNotFound;
    return dos::FindFirst(Path, dos::faAnyFile, Rec);
}

std::string DateText(uint32_t Packed) {
    const dos::DateTime t = dos::UnpackTime(Packed);
    return IntToStr2(t.Day) + "." + IntToStr2(t.Month) + "." + IntToStr(t.Year) + ", " + IntToStr2(t.Hour) + ":" +
           IntToStr2(t.Minute) + ":" + IntToStr2(t.Second);
}

// The status line: the last failure in red, a dark one of the standard colours that reads on every
// window background of the schemes.
constexpr uint8_t kFailureInk = 4;

void DrawStatus(PCtl Ctl) {
    PProg me = Ctl->Owner;
    const TRect& r = Ctl->Rect;
    DrawProgBG(me, r.X1, r.Y1, r.X2, r.Y2);
    const std::string& text = D(me).StatusText;
    if (text.empty() || DefaultFont.empty()) return;
    DefaultFontScope font;
    OutText(r.X1, r.Y1 + 1, kFailureInk, FitText(text, r.X2 - r.X1 + 1));
}

// Shows Text (a failure, or nothing) on the status line.
void SetStatus(PProg Me, std::string_view Text) {
    TFPropData& d = D(Me);
    d.StatusText = std::string(Text);
    if (InOnInit || !CtlMayDraw(d.Status)) return;
    HideMouseCtl(d.Status);
    DrawStatus(d.Status);
    ShowMouse();
}

void Fail(PProg Me, std::string_view Proc, std::string_view Text, const std::string& Detail) {
    LogError("FPropDlg", Proc, Detail);
    SetStatus(Me, Text);
}

// The parent hears of a change once the dialog is gone.
void CloseAndTell(PProg Me) {
    TFPropData& d = D(Me);
    PProg parent = d.Changed ? Me->Parent : nullptr;
    const uint32_t serial = parent ? parent->Serial : 0;
    const std::string path = d.Path;
    d.Changed = false;
    CloseProg(Me);
    if (!parent || !ProgAlive(parent, serial)) return;
    PString p = nullptr;
    AssignPStr(path, p);
    SendMsg(nullptr, parent, "FilePropsChanged", p);
    FreePStr(p, "FPropDlg - CloseAndTell");
}

void OnApply(PProg Me, PCtl) {
    TFPropData& d = D(Me);
    if (!d.Found) return;
    // The name: only ever a new name in the entry's own folder.
    const std::string name = InpLine_GetText(d.NameInput);
    if (name != NameOf(d.Path)) {
        const std::string why = RefusedName(name);
        if (!why.empty()) return Fail(Me, "OnApply", why, "Name refused: " + name);
        const std::string to = FolderOf(d.Path) + name;
        int err = dos::RenameFile(d.Path, to);
        // The platform refuses to rename over an entry as DOS does, with "access denied".
        if (err == dos::errAccessDenied && FileExists(to)) err = dos::errFileExists;
        if (err)
            return Fail(Me, "OnApply", "Не перейменовано: "_cp866.str() + Reason(err),
                        "Cannot rename " + d.Path + " to " + to + ": DOS error " + IntToStr(err));
        LogSystem("FPropDlg", "OnApply", "Renamed " + d.Path + " to " + to);
        d.Path = to;
        d.Changed = true;
    }
    // A folder's boxes are disabled and say nothing of it: its attributes stay as they are.
    if (!d.Folder) {
        const uint8_t want = uint8_t((d.Attr & ~kBoxAttrs) | (Check_GetChecked(d.ChkReadOnly) ? dos::faReadOnly : 0) |
                                     (Check_GetChecked(d.ChkHidden) ? dos::faHidden : 0) |
                                     (Check_GetChecked(d.ChkArchive) ? dos::faArchive : 0) |
                                     (Check_GetChecked(d.ChkSystem) ? dos::faSysFile : 0));
        if (want != d.Attr) {
            if (const int err = dos::SetAttr(d.Path, want)) {
                // A rename that went through stands: the dialog stays open on the new name.
                if (d.Changed) RenameWindow(Me, TitleOf(d.Path));
                return Fail(Me, "OnApply", "Атрибути не змiнено: "_cp866.str() + Reason(err),
                            "Cannot set the attributes of " + d.Path + ": DOS error " + IntToStr(err));
            }
            d.Attr = want;
        }
    }
    // Applied: the parent is told even when nothing had to change, as it asked.
    d.Changed = true;
    CloseAndTell(Me);
}

void OnCopy(PProg Me, PCtl) {
    if (Label_CopyToClipboard(D(Me).PlaceValue)) SetStatus(Me, "");
    else SetStatus(Me, "Не вдалося записати clipbrd.txt"_cp866.view());
}

void OnPaint(PProg Me) {
    if (!Me->Data) return;
    TFPropData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    DrawWinDarkBG(c.X1, c.Y2 - 33, c.X2, c.Y2);
    BlendBar(c.X1, c.Y2 - 34, c.X2, c.Y2 - 34, 224, 50);
    struct Row {
        PCtl Caption, Value;
        int Y, ValueX2;
    };
    const Row rows[] = {{d.NameCaption, nullptr, 10, W - 10},       {d.TypeCaption, d.TypeValue, 40, W - 10},
                        {d.PlaceCaption, d.PlaceValue, 70, W - 40}, {d.DateCaption, d.DateValue, 110, W - 10},
                        {d.SizeCaption, d.SizeValue, 140, W - 10},  {d.AttrCaption, nullptr, 180, W - 10}};
    const int x = d.ValueX;
    for (const Row& r : rows) {
        Label_Paint(r.Caption, 10, r.Y, x - 10);
        if (r.Value) Label_Paint(r.Value, x, r.Y, r.ValueX2);
    }
    InpLine_Paint(d.NameInput, x, 10, W - 10);
    Button_Paint(d.CopyBtn, W - 35, 70, W - 10);
    int y = 180;
    for (PCtl box : {d.ChkReadOnly, d.ChkHidden, d.ChkArchive, d.ChkSystem}) {
        Check_Paint(box, x, y);
        y += 20;
    }
    PaintBox_Paint(d.Status, 10, H - 52, W - 10, H - 38);
    if (CtlMayDraw(d.Status)) DrawStatus(d.Status);
    Button_Paint(d.OkBtn, W - 215, H - 26, W - 115);
    Button_Paint(d.CloseBtn, W - 105, H - 26, W - 5);
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    TFPropData& d = D(Me);
    // Closed by its title button after a change that failed half-way: the parent still hears of it.
    if (d.Changed && Me->Parent) {
        PString p = nullptr;
        AssignPStr(d.Path, p);
        SendMsg(nullptr, Me->Parent, "FilePropsChanged", p);
        FreePStr(p, "FPropDlg - OnClose");
    }
    FreeRes(kFolderPic);
    FreeRes(kCopyPic);
    FreeProgData<TFPropData>(Me);
}

PCtl Caption(PProg Me, std::string_view Text, bool Dim) {
    return Label_Create(Me, Text, nullptr, Dim ? lsDisabled : lsNormal, laRight);
}

PCtl Value(PProg Me, std::string_view Text, PImage Picture) { return Label_Create(Me, Text, Picture, lsBoxed, laLeft); }

void OnInit(PProg Me) {
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    Me->MinX = 305;
    Me->MinY = 330;  // room for the status line above the buttons
    if (!NewProgData<TFPropData>(Me, "FPropDlg")) return;
    TFPropData& d = D(Me);
    d.PicFolder = LoadPicRes(kFolderPic);
    d.PicCopy = LoadPicRes(kCopyPic);

    const std::string param = PStr(Me->Param);
    d.Path = dos::FullPath(param);
    if (d.Path.empty()) d.Path = param;
    dos::SearchRec rec;
    const int error = ReadEntry(d.Path, rec);
    d.Found = error == 0;
    d.Folder = d.Found && (rec.Attr & dos::faDirectory);
    d.Attr = d.Found ? rec.Attr : 0;
    const bool file = d.Found && !d.Folder;
    PImage icon = d.Folder ? d.PicFolder : FileTypeIcon(d.Path);

    ReassignPStr(TitleOf(d.Path), Me->WinTitle);
    Me->Icon = AsPicture(icon);
    InitWindow(Me, "BlueDlg", wbClose);
    DrawWindowAni(Me);

    d.NameCaption = Caption(Me, "Iм'я:"_cp866.view(), false);
    d.NameInput = InpLine_Create(Me, NameOf(d.Path), icon);
    d.NameCaption->FocusTarget = d.NameInput;
    d.TypeCaption = Caption(Me, "Тип:"_cp866.view(), false);
    d.TypeValue = d.Folder ? Value(Me, "Папка"_cp866.view(), d.PicFolder) : Value(Me, FileTypeName(d.Path), icon);
    d.PlaceCaption = Caption(Me, "Розмiщення:"_cp866.view(), false);
    std::string place = FolderOf(d.Path);
    if (place.size() > 3 && place.back() == '\\') place.pop_back();
    d.PlaceValue = Value(Me, place, d.PicFolder);
    ReassignPStr(place, d.PlaceValue->Hint);
    d.CopyBtn = Button_Create(Me, "", d.PicCopy, 1, OnCopy);
    ReassignPStr("Скопiювати розмiщення в буфер"_cp866.view(), d.CopyBtn->Hint);
    d.DateCaption = Caption(Me, "Дата:"_cp866.view(), !file);
    d.DateValue = Value(Me, file ? DateText(rec.Time) : "-", nullptr);
    d.SizeCaption = Caption(Me, "Розмiр:"_cp866.view(), !file);
    d.SizeValue = Value(Me, file ? GroupDigits(std::to_string(rec.Size)) + " байт"_cp866.str() : "-", nullptr);
    d.AttrCaption = Caption(Me, "Атрибути:"_cp866.view(), !file);
    // Values start at x 90, or further right when a caption needs more than its 70 pixels.
    if (!DefaultFont.empty()) {
        DefaultFontScope font;
        for (PCtl c : {d.NameCaption, d.TypeCaption, d.PlaceCaption, d.DateCaption, d.SizeCaption, d.AttrCaption})
            d.ValueX = std::max(d.ValueX, 10 + TextWidth(Label_GetText(c)) + 1 + 10);
    }
    auto box = [&](std::string_view text, uint8_t bit) {
        PCtl c = Check_Create(Me, text, file && (d.Attr & bit) ? 1 : 0);
        c->Enabled = file ? 1 : 0;
        return c;
    };
    d.ChkReadOnly = box("Тiльки для читання"_cp866.view(), dos::faReadOnly);
    d.ChkHidden = box("Прихований"_cp866.view(), dos::faHidden);
    d.ChkArchive = box("Архiвний"_cp866.view(), dos::faArchive);
    d.ChkSystem = box("Системний"_cp866.view(), dos::faSysFile);
    d.OkBtn = Button_Create(Me, "Прийняти"_cp866.view(), PicOk, 1, OnApply);
    d.CloseBtn = Button_Create(Me, "Закрити"_cp866.view(), PicCancel, 1, [](PProg p, PCtl) { CloseAndTell(p); });
    d.Status = PaintBox_Create(Me, 0);

    Me->FocusCtl = d.NameInput;
    Me->DefCtl = d.OkBtn;
    Me->CancelCtl = d.CloseBtn;
    if (!d.Found) {
        // Nothing of an entry that cannot be read can be changed; the dialog says why.
        d.NameInput->Enabled = 0;
        d.OkBtn->Enabled = 0;
        Me->FocusCtl = Me->DefCtl = d.CloseBtn;
        Fail(Me, "OnInit", "Не вiдкривається: "_cp866.str() + Reason(error),
             "Cannot read " + d.Path + ": DOS error " + IntToStr(error));
    }
}

}  // namespace

std::string RefusedName(std::string_view Name) {
    if (Name.find_first_not_of(' ') == std::string_view::npos) return "Iм'я не може бути порожнiм"_cp866.str();
    if (Name == "." || Name == "..") return "Недопустиме iм'я: "_cp866.str() + std::string(Name);
    for (char ch : Name) {
        if (static_cast<unsigned char>(ch) < 32) return "Недопустимий символ в iменi"_cp866.str();
        if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos)
            return "Iм'я не може мiстити "_cp866.str() + ch;
    }
    return {};
}

void FilePropsUnitInit() { RegBuiltIn(kFilePropsName, "", "pic\\i_app.bmp", OnInit); }

void ShowFileProps(PProg Parent, std::string_view Path) { RunChild(Parent, kFilePropsName, Path); }

}  // namespace kemra
