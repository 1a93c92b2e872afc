/*
 * Runs the help window on one THelpData record in Me->Data, with Me->Param naming the topic shown.
 * OnInit loads the first page itself; after that a choice from the list, a link, an "OpenHelp"
 * message and Backspace all end in ShowTopic, which sets the caption, loads the page and updates
 * the parameter. ShowTopic also keeps the topic being left on the history, except when GoBack
 * calls it. Names are compared in upper case, since the topic list holds them so while a link or a
 * sender may write them otherwise.
 */
#include "shell/programs/help/Help.h"

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/HtmlView.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kIconName = "pic\\i_help.bmp";
constexpr const char* kStartTopic = "Kemra";

THelpData& D(PProg Me) { return *static_cast<THelpData*>(Me->Data); }

std::string TopicFile(std::string_view Topic) { return "help\\" + std::string(Topic) + ".htm"; }

// The title of the topic of that name (the last such entry), "" when it has none.
std::string TitleOf(const THelpData& d, std::string_view Topic) {
    const std::string name = UpperCase(Topic);
    std::string title;
    for (int i = 0; i < d.TopicCount; ++i)
        if (PStr(d.Topics[i].Name) == name) title = PStr(d.Topics[i].Title);
    // A page beyond the kMaxHelpTopics listed ones can still be opened by name, but finds no title
    // here and gets an empty caption.
    return title;
}

void SetCaption(PProg Me, std::string_view Caption) {
    if (PCtl btn = DropDown_GetButton(D(Me).DropDown)) Button_SetCaption(btn, Caption);
}

// Shows Topic (it has a file) and makes it the program's parameter; with Remember the topic shown
// so far is kept for Backspace.
void ShowTopic(PProg Me, const std::string& Topic, bool Remember) {
    THelpData& d = D(Me);
    const std::string shown = PStr(Me->Param);
    // Asking again for the topic in view adds no step: with "Notepad" shown, "NOTEPAD" leaves the
    // history alone, so Backspace is not spent on the same page.
    if (Remember && !shown.empty() && UpperCase(shown) != UpperCase(Topic)) {
        if (d.HistoryCount == kMaxHelpHistory) {
            // A long walk forgets its oldest step.
            FreePStr(d.History[0], "Help - History");
            // With 32 steps kept, 31 move down by one and the count drops to 31. The last slot is
            // cleared because its pointer now also stands in the slot before it; the new step then
            // takes that slot.
            for (int i = 1; i < kMaxHelpHistory; ++i) d.History[i - 1] = d.History[i];
            d.History[--d.HistoryCount] = nullptr;
        }
        AssignPStr(shown, d.History[d.HistoryCount++]);
    }
    SetCaption(Me, TitleOf(d, Topic));
    HTML_LoadFile(d.View, TopicFile(Topic));
    ReassignPStr(Topic, Me->Param);
}

// A topic asked for by name: "Kemra" when it has no file.
std::string KnownTopic(std::string_view Topic) {
    if (!Topic.empty() && FileExists(TopicFile(Topic))) return std::string(Topic);
    return kStartTopic;
}

void GoBack(PProg Me) {
    THelpData& d = D(Me);
    if (d.HistoryCount == 0) return;
    PString& last = d.History[--d.HistoryCount];
    // The name is copied before its string is freed. Remember is false below, or the page being
    // left would be pushed again and Backspace would swing between two pages.
    const std::string topic = PStr(last);
    FreePStr(last, "Help - History");
    ShowTopic(Me, KnownTopic(topic), false);
}

void OnTopicClick(void* Sender, TMenuItem* Item) {
    PProg me = static_cast<PProg>(Sender);
    if (!me || !me->Data || !Item) return;
    THelpData& d = D(me);
    const std::string caption = PStr(Item->Caption);
    std::string name;
    // The click brings only the caption, so the topic is looked up by its title; of two topics
    // with the same title the last one opens.
    for (int i = 0; i < d.TopicCount; ++i)
        if (PStr(d.Topics[i].Title) == caption) name = PStr(d.Topics[i].Name);
    if (name.empty()) return;
    ShowTopic(me, name, true);
    SetCaption(me, caption);
}

void OnLink(PProg Me, PCtl, const std::string& Href) {
    if (!Me->Data) return;
    const std::string topic = HelpTopicOfLink(Href);
    if (topic.empty() || !FileExists(TopicFile(topic))) {
        // The page stays; the topic line says where the link pointed.
        LogError("Help", "OnLink", "No help page for the link: " + Href);
        // Me->Param still names the page in view, so the next topic opened puts the right one on
        // the history.
        SetCaption(Me, "Сторiнки немає: "_cp866.str() + Href);
        return;
    }
    ShowTopic(Me, topic, true);
}

void CreateTopicMenu(PProg Me) {
    THelpData& d = D(Me);
    LogDebug("Help", "CreateTopicMenu", "Current directory = " + dos::FullPath("."));
    d.Menu = NewMenu();
    d.TopicCount = 0;
    dos::SearchRec r;
    const uint8_t attrs = dos::faReadOnly | dos::faHidden | dos::faSysFile | dos::faArchive;
    // The count is tested before each pass, so d.Topics is never written past its end; further
    // files are simply not listed.
    for (int e = dos::FindFirst("help\\*.htm", attrs, r); e == 0 && d.TopicCount < kMaxHelpTopics;
         e = dos::FindNext(r)) {
        if (r.Attr & (dos::faDirectory | dos::faVolumeID)) continue;
        const std::size_t dot = r.Name.rfind('.');
        const std::string name = UpperCase(r.Name.substr(0, dot));
        const std::optional<std::string> text = dos::ReadFile("help\\" + r.Name);
        std::string line = text ? text->substr(0, text->find_first_of("\r\n")) : std::string();
        std::string title = HelpTitleOfLine(line);
        // A title is sought in the page's first line, then in the menu title of a built-in program
        // of that name, and last the file name itself serves.
        if (title.empty())
            if (TBuiltIn* b = FindBuiltIn(name)) title = PStr(b->Title);
        if (title.empty()) title = name;
        THelpTopic& t = d.Topics[d.TopicCount++];
        AssignPStr(name, t.Name);
        AssignPStr(title, t.Title);
        AddMenuItem(d.Menu, title, "", "", d.Icon, 1, OnTopicClick);
    }
}

bool OnKey(PProg Me, char Key, char) {
    // Key 8 is Backspace. It counts as handled even when the history is empty and the page stays.
    if (!Me->Data || Key != 8) return false;
    GoBack(Me);
    return true;
}

void* OnMessage(PProg Me, PProg, std::string_view Msg, void* Data) {
    if (!Me->Data || Msg != "OpenHelp" || !Data) return nullptr;
    ShowTopic(Me, KnownTopic(PStr(static_cast<PString>(Data))), true);
    return nullptr;
}

void OnPaint(PProg Me) {
    if (!Me->Data) return;
    THelpData& d = D(Me);
    const int w = Me->ClientRect.X2 - Me->ClientRect.X1 + 1, h = Me->ClientRect.Y2 - Me->ClientRect.Y1 + 1;
    DropDown_Paint(d.DropDown, 5, 5, w - 5);
    HTML_Paint(d.View, 5, 32, w - 5, h - 5);
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    THelpData* d = &D(Me);
    for (int i = 0; i < d->TopicCount; ++i) {
        FreePStr(d->Topics[i].Name, "Help - OnClose");
        FreePStr(d->Topics[i].Title, "Help - OnClose");
    }
    for (int i = 0; i < d->HistoryCount; ++i) FreePStr(d->History[i], "Help - OnClose");
    if (d->Icon) FreeRes(kIconName);
    // The record goes last, because d points to it and the strings above are reached through it.
    FreeProgData<THelpData>(Me);
}

void OnInit(PProg Me) {
    Me->OnPaint = OnPaint;
    Me->OnMessage = OnMessage;
    Me->OnKey = OnKey;
    Me->OnClose = OnClose;
    const std::string topic = KnownTopic(PStr(Me->Param));
    ReassignPStr("Пiдручник"_cp866.view(), Me->WinTitle);
    Me->MinX = 270;
    Me->MinY = 240;
    // Without the record the window still opens, but empty: the handlers test Me->Data and return.
    if (!NewProgData<THelpData>(Me, "Help")) {
        InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
        DrawWindowAni(Me);
        return;
    }
    THelpData& d = D(Me);
    d.Icon = LoadPicRes(kIconName);
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    DrawWindowAni(Me);
    // The menu must be ready before the drop-down, which takes d.Menu and whose caption TitleOf
    // finds among the topics just read. The icon is loaded earlier still, as the menu items get
    // it.
    CreateTopicMenu(Me);
    d.DropDown = DropDown_Create(Me, TitleOf(d, topic), d.Menu, d.Icon, 1);
    d.View = HTML_Create(Me);
    if (!d.DropDown || !d.View) {
        LogError("Help", "OnInit", "No view");
        return;
    }
    HTML_SetOnLink(d.View, OnLink);
    HTML_LoadFile(d.View, TopicFile(topic));
    // From here Param names the page really shown, "Kemra" if the one asked for has no file. The
    // page was loaded without ShowTopic, so the history starts empty.
    ReassignPStr(topic, Me->Param);
}

}  // namespace

std::string HelpTitleOfLine(std::string_view FirstLine) {
    std::string line(FirstLine);
    Trim(line);
    // The prefix includes its blank, so "<!--Start -->" gives no title. "<!-- -->" has eight
    // characters, one too few to hold any text.
    if (line.substr(0, 5) != "<!-- " || line.size() < 9) return {};
    // The comment's closing characters; a "-->" without a blank before it keeps the title whole.
    const std::size_t close = line.size() >= 3 && line.compare(line.size() - 3, 3, "-->") == 0 ? 3 : 4;
    // "<!-- Start -->" has 14 characters: 14 - 5 - 3 leaves the six of "Start ", and Trim drops
    // the blank.
    std::string t = line.substr(5, line.size() - 5 - close);
    Trim(t);
    return t;
}

std::string HelpTopicOfLink(std::string_view Href) {
    if (Href.empty() || Href.find_first_of("\\/:") != std::string_view::npos || Href.find("..") != Href.npos) return {};
    const std::size_t dot = Href.rfind('.');
    // Without a dot the whole HREF is the name, so "notepad" leads to the same topic as
    // "notepad.htm".
    const std::string name(Href.substr(0, dot));
    if (name.empty() || name.size() > 8) return {};
    if (dot != std::string_view::npos && UpperCase(Href.substr(dot)) != ".HTM") return {};
    return name;
}

void HelpUnitInit() { RegBuiltIn(kHelpName, "Пiдручник"_cp866.view(), kIconName, OnInit); }

}  // namespace kemra
