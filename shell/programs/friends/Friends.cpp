#include "shell/programs/friends/Friends.h"

#include <algorithm>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/CycleButton.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/Question.h"
#include "shell/graphics/Ini.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kModule = "Friends";
constexpr const char* kFolder = "Prog\\Friends\\";
constexpr const char* kSection = "Friend";
constexpr const char* kKeys[kFriendFields] = {"Name",    "Nick",    "Phone", "Birthday",
                                              "Country", "Address", "Email", "WWW"};
constexpr int kName = 0, kNick = 1, kPhone = 2;
// List columns: the nick is the row's text, then the file name (hidden), the phone and the name.
constexpr int kColFile = 2, kColPhone = 3, kColName = 4;
// "Friend" + N keeps new names within DOS's eight characters.
constexpr int kMaxNewNumber = 99;
constexpr const char* kPicNames[] = {
    "pic\\girl-r.bmp", "pic\\boy.bmp",    "prog\\friends\\lay-ver.bmp", "prog\\friends\\lay-hor.bmp",
    "pic\\b_new.bmp",  "pic\\b_erase.bmp"};

TFriendsData& D(PProg Me) { return *static_cast<TFriendsData*>(Me->Data); }

// Contact files are read with their letter case kept.
struct KeepCase {
    bool saved = IniUpCase;
    KeepCase() { IniUpCase = false; }
    ~KeepCase() { IniUpCase = saved; }
};

// The kernel reads and writes kemra.ini as the current file: a contact file is current only while
// this program works on it.
struct ContactFileScope {
    ~ContactFileScope() { SetFile("kemra.ini"); }
};

std::string Path(std::string_view FileName) { return kFolder + std::string(FileName); }

std::string SelFile(TFriendsData& d) { return std::string(ListBox_CellText(ListBox_GetSelItem(d.List), kColFile)); }

void Tell(PProg Me, const std::string& Text) {
    LogSystem(kModule, "Tell", Text);
    SetFile("kemra.ini");  // the question's window reads its settings there
    TellUser(Me, "Друзi"_cp866.view(), Text);
}

bool AddListEntry(PProg Me, const std::string& FileName) {
    ContactFileScope scope;
    TFriendsData& d = D(Me);
    std::string nick, phone, name;
    {
        KeepCase keep;
        Ini::Load(Path(FileName));
        SetSection(kSection);
        nick = GetStr("Nick", "");
        phone = GetStr("Phone", "");
        name = GetStr("Name", "");
    }
    const bool girl = UpperCase(ExtractExt(FileName)) == ".GAL";
    if (!ListBox_AddItem(d.List, nick, girl ? d.GirlPic : d.BoyPic, 0)) return false;
    ListBox_AddColumn(d.List, FileName, nullptr);
    ListBox_AddColumn(d.List, phone, nullptr);
    ListBox_AddColumn(d.List, name, nullptr);
    return true;
}

void FillList(PProg Me) {
    TFriendsData& d = D(Me);
    for (const char* mask : {"*.gal", "*.guy"}) {
        dos::SearchRec r;
        for (int e = dos::FindFirst(Path(mask), dos::faAnyFile, r); e == 0; e = dos::FindNext(r)) {
            if (r.Attr & dos::faDirectory) continue;
            if (!AddListEntry(Me, r.Name)) {
                LogError(kModule, "FillList", "The list is full: further contacts are not shown");
                break;
            }
        }
    }
    ListBox_Sort(d.List);
    if (ListBox_GetCount(d.List) > 0) ListBox_SetIndex(d.List, 1);
}

void LoadContact(PProg Me) {
    ContactFileScope scope;
    TFriendsData& d = D(Me);
    if (ListBox_GetCount(d.List) == 0) return;
    KeepCase keep;
    SetFileSection(Path(SelFile(d)), kSection);
    for (int i = 0; i < kFriendFields; ++i) InpLine_SetText(d.Edit[i], GetStr(kKeys[i], ""));
}

void EnableContactFields(PProg Me) {
    TFriendsData& d = D(Me);
    const uint8_t e = ListBox_GetCount(d.List) > 0;
    if (d.Edit[kName]->Enabled == e) return;
    if (PCtl b = DropDown_GetButton(d.DelBtn)) b->Enabled = e;
    for (PCtl edit : d.Edit) edit->Enabled = e;
    if (!InOnInit) RepaintWindow(Me);
}

void UpdateContactRow(PProg Me) {
    TFriendsData& d = D(Me);
    TListItem* item = ListBox_GetSelItem(d.List);
    if (!item) return;
    ListBox_SetCellText(d.List, item, 1, InpLine_GetText(d.Edit[kNick]));
    ListBox_SetCellText(d.List, item, kColPhone, InpLine_GetText(d.Edit[kPhone]));
    ListBox_SetCellText(d.List, item, kColName, InpLine_GetText(d.Edit[kName]));
}

// Why a nick may not rename the selected contact's file, or empty when it may. A name that gives no
// file name (".GAL") or that of another contact (which the rename would overwrite) is refused.
std::string RenameRefusal(TFriendsData& d, const std::string& Nick) {
    const std::string base = NickToFileName(Nick);
    if (base.empty())
        return "Нiк \""_cp866.str() + Nick + "\" не дає iменi файла:\rвiн має мiстити лiтери чи цифри."_cp866.str();
    const std::string old = SelFile(d), renamed = base + ExtractExt(old);
    if (UpperCase(renamed) != UpperCase(old) && FileExists(Path(renamed)))
        return "Контакт iз файлом "_cp866.str() + UpperCase(renamed) + " уже є.\rНiк \""_cp866.str() + Nick +
               "\" не прийнято."_cp866.str();
    return "";
}

void RenameContactFile(PProg Me, const std::string& Nick) {
    ContactFileScope scope;
    TFriendsData& d = D(Me);
    const std::string old = SelFile(d), renamed = NickToFileName(Nick) + ExtractExt(old);
    // DOS names know no letter case: only the same name in other letters is no rename at all.
    if (UpperCase(renamed) == UpperCase(old)) return;
    FreeFile(Path(old));
    const int e = dos::RenameFile(Path(old), Path(renamed));
    if (e != 0) LogError(kModule, "RenameContactFile", "DOS refused to rename " + old + " to " + renamed);
    const std::string now = e == 0 ? renamed : old;
    Ini::Load(Path(now));
    ListBox_SetCellText(d.List, ListBox_GetSelItem(d.List), kColFile, now);
}

// Writes the fields into the selected contact's file. Speak: say why a nick was refused (not while
// the window closes). A refused nick is put back as it was.
void SaveContact(PProg Me, bool Speak) {
    ContactFileScope scope;
    TFriendsData& d = D(Me);
    TListItem* item = ListBox_GetSelItem(d.List);
    if (!item) return;
    const std::string oldNick = PStr(item->Text), nick = InpLine_GetText(d.Edit[kNick]);
    bool rename = nick != oldNick;
    if (rename) {
        const std::string why = RenameRefusal(d, nick);
        if (!why.empty()) {
            LogError(kModule, "SaveContact", "Nick refused: " + nick);
            if (Speak) Tell(Me, why);
            InpLine_SetText(d.Edit[kNick], oldNick);
            rename = false;
        }
    }
    SetFileSection(Path(SelFile(d)), kSection);
    for (int i = 0; i < kFriendFields; ++i) SetStr(kKeys[i], InpLine_GetText(d.Edit[i]));
    if (rename) RenameContactFile(Me, nick);
}

// "Friend" + Ext, or "Friend" + N + Ext with the smallest N not taken; empty when all are.
std::string NewContactFileName(std::string_view Ext) {
    for (int n = 0; n <= kMaxNewNumber; ++n) {
        const std::string name = "Friend" + (n ? IntToStr(n) : "") + std::string(Ext);
        if (!FileExists(Path(name))) return name;
    }
    return "";
}

void AddContact(PProg Me, std::string_view Ext) {
    ContactFileScope scope;
    TFriendsData& d = D(Me);
    if (ListBox_GetCount(d.List) > 0) {
        SaveContact(Me, true);
        UpdateContactRow(Me);
    }
    const std::string file = NewContactFileName(Ext);
    if (file.empty()) return Tell(Me, "Немає вiльного iменi файла\rдля нового контакту."_cp866.str());
    const std::string nick = ExtractName(file);
    NewIniFile(Path(file));
    SetSection(kSection);
    for (int i = 0; i < kFriendFields; ++i) SetStr(kKeys[i], i == kNick ? nick : "");
    if (!AddListEntry(Me, file)) {
        LogError(kModule, "AddContact", "The list is full");
        FreeFile(Path(file));
        dos::EraseFile(Path(file));
        return Tell(Me, "Список контактiв повний."_cp866.str());
    }
    // The row just added (the last: the list is not sorted again); two contacts may share a nick.
    ListBox_Select(d.List, ListBox_GetCount(d.List));
    LoadContact(Me);
    EnableContactFields(Me);
    SetFocusCtl(Me, d.Edit[kName]);
}

void OnAddGirl(void* Sender, TMenuItem*) { AddContact(static_cast<PProg>(Sender), ".GAL"); }
void OnAddBoy(void* Sender, TMenuItem*) { AddContact(static_cast<PProg>(Sender), ".GUY"); }

void OnDelete(void* Sender, TMenuItem*) {
    PProg Me = static_cast<PProg>(Sender);
    TFriendsData& d = D(Me);
    const int n = ListBox_GetIndex(d.List);
    if (n == 0) return;
    const std::string file = SelFile(d);
    FreeFile(Path(file));
    if (dos::EraseFile(Path(file)) != 0) LogError(kModule, "OnDelete", "Cannot erase " + file);
    ListBox_DeleteItem(d.List, n);
    EnableContactFields(Me);
    if (ListBox_GetCount(d.List) == 0)
        for (PCtl edit : d.Edit) InpLine_SetText(edit, "");
    else LoadContact(Me);
}

void OnLayout(void* Sender, TMenuItem* Item) {
    PProg Me = static_cast<PProg>(Sender);
    D(Me).Layout = Item->Picture == D(Me).LayVerPic ? 1 : 0;
    RepaintWindow(Me);
}

void OnBeforeSelect(PProg Me, PCtl) {
    SaveContact(Me, true);
    UpdateContactRow(Me);
}

void OnSelect(PProg Me, PCtl) { LoadContact(Me); }

void OnPaint(PProg Me) {
    TFriendsData& d = D(Me);
    const int W = Me->ClientRect.X2 - Me->ClientRect.X1 + 1, H = Me->ClientRect.Y2 - Me->ClientRect.Y1 + 1;
    DropDown_Paint(d.AddBtn, 5, 5, 75);
    DropDown_Paint(d.DelBtn, 80, 5, 150);
    CycleButton_Paint(d.LayoutBtn, 165, 5, 235);
    auto field = [&](int i, int lx1, int lx2, int y, int ex1, int ex2) {
        Label_Paint(d.Label[i], lx1, y, lx2);
        InpLine_Paint(d.Edit[i], ex1, y, ex2);
    };
    if (d.Layout == 0) {
        ListBox_Paint(d.List, 5, 50, W - 240, H - 5);
        static constexpr int kY[kFriendFields] = {50, 75, 100, 135, 170, 195, 230, 255};
        for (int i = 0; i < kFriendFields; ++i) field(i, W - 230, W - 145, kY[i], W - 140, W - 5);
    } else {
        ListBox_Paint(d.List, 5, 50, W - 5, H - 125);
        const int left[4] = {H - 110, H - 85, H - 60, H - 25}, right[4] = {H - 110, H - 85, H - 50, H - 25};
        for (int i = 0; i < 4; ++i) field(i, 5, 90, left[i], 95, W / 2 - 5);
        for (int i = 0; i < 4; ++i) field(4 + i, W / 2 + 5, W / 2 + 90, right[i], W / 2 + 95, W - 5);
    }
}

void OnClose(PProg Me) {
    TFriendsData& d = D(Me);
    if (ListBox_GetCount(d.List) > 0) SaveContact(Me, false);
    // The contact files stay loaded: another address book window may be showing them.
    for (const char* pic : kPicNames) FreeRes(pic);
    FreeProgData<TFriendsData>(Me);
}

void OnInit(PProg Me) {
    AssignPStr("Друзi"_cp866.view(), Me->WinTitle);
    Me->MinX = 420;
    Me->MinY = 280;
    if (!NewProgData<TFriendsData>(Me, kModule)) return;
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    DrawWindowAni(Me);
    TFriendsData& d = D(Me);
    PImage* pics[] = {&d.GirlPic, &d.BoyPic, &d.LayVerPic, &d.LayHorPic, &d.NewPic, &d.ErasePic};  // as kPicNames
    for (std::size_t i = 0; i < std::size(pics); ++i) *pics[i] = LoadPicRes(kPicNames[i]);

    d.AddMenu = NewMenu();
    AddMenuItem(d.AddMenu, "Дiвчина"_cp866.view(), "", "", d.GirlPic, 1, OnAddGirl);
    AddMenuItem(d.AddMenu, "Хлопець"_cp866.view(), "", "", d.BoyPic, 1, OnAddBoy);
    d.DelMenu = NewMenu();
    AddMenuItem(d.DelMenu, "Так, я впевнений, видалити"_cp866.view(), "", "", d.ErasePic, 1, OnDelete);
    d.LayoutMenu = NewMenu();
    AddMenuItem(d.LayoutMenu, "Горизонт."_cp866.view(), "", "", d.LayHorPic, 1, OnLayout);
    AddMenuItem(d.LayoutMenu, "Вертик."_cp866.view(), "", "", d.LayVerPic, 1, OnLayout);
    d.AddBtn = DropDown_Create(Me, "Додати"_cp866.view(), d.AddMenu, d.NewPic, 0);
    d.DelBtn = DropDown_Create(Me, "Видалити"_cp866.view(), d.DelMenu, d.ErasePic, 0);
    d.LayoutBtn = CycleButton_Create(Me, d.LayoutMenu, 0);

    d.List = ListBox_Create(Me, false);
    ListBox_SetColumn(d.List, kColFile, lcLeft, false);
    ListBox_SetOnBeforeSelect(d.List, OnBeforeSelect);
    ListBox_SetOnSelect(d.List, OnSelect);
    static const std::string kLabels[kFriendFields] = {"Iм'я:"_cp866,         "Нiк:"_cp866,           "Телефон:"_cp866,
                                                       "День народж.:"_cp866, "Країна, мiсто:"_cp866, "Адреса:"_cp866,
                                                       "E-mail:"_cp866,       "Web-сайт:"_cp866};
    for (int i = 0; i < kFriendFields; ++i) {
        d.Label[i] = Label_Create(Me, kLabels[i], nullptr, lsNormal, laRight);
        d.Edit[i] = InpLine_Create(Me, "", nullptr);
    }
    d.Layout = 0;
    FillList(Me);
    LoadContact(Me);
    EnableContactFields(Me);
    Me->FocusCtl = d.List;
}

}  // namespace

std::string NickToFileName(std::string_view Nick) {
    std::string out;
    for (char c : UpperCase(Translit(Nick))) {
        if (out.size() == 8) break;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') out.push_back(c);
    }
    return out;
}

void FriendsUnitInit() { RegBuiltIn("Friends", "Друзi"_cp866.view(), "pic\\girl-r.bmp", OnInit); }

}  // namespace kemra
