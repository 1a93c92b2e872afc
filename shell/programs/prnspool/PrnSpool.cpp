#include "shell/programs/prnspool/PrnSpool.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/ProgressBar.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/ProgData.h"
#include "shell/programs/printing/LptGfx.h"
#include "shell/programs/printing/PrinterPort.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr const char* kName = "PrnSpool";
constexpr const char* kDialogName = "PrnSpool dialog";
constexpr const char* kPictures[] = {"b_pause2.bmp", "b_stop.bmp", "b_help.bmp",
                                     "b_up.bmp",     "b_down.bmp", "b_erase.bmp"};
// A job may wait this long for the printer before the user hears of it: the first job, and one that
// follows another (the printer may still be working through what it holds).
constexpr int32_t kFirstDeadline = 56, kNextDeadline = 270;
// The spooler works on every ninth idle call, and then sends at most this many bytes, each only
// while the printer is ready: a busy printer never holds the shell.
constexpr int kIdleCalls = 9, kSliceBytes = 256;
constexpr int32_t kCancelWait = 56;

enum : uint8_t { stIdle = 0, stStarting = 1, stPrinting = 2, stNotReady = 3, stPaused = 4 };
// The queue list's columns: the size text and the spool file's path.
constexpr int kSizeColumn = 2, kPathColumn = 3;

struct TSpoolData {
    PCtl CaptionLabel = nullptr, DocLabel = nullptr, SizeLabel = nullptr, Progress = nullptr, StatusLabel = nullptr,
         QueueLabel = nullptr, QueueList = nullptr;
    PImage Pictures[std::size(kPictures)] = {};
    PCtl PauseButton = nullptr, CancelButton = nullptr, HelpButton = nullptr, UpButton = nullptr, DownButton = nullptr,
         DeleteButton = nullptr;
    std::string FileName;
    std::FILE* JobFile = nullptr;
    int64_t JobSize = 0, JobPos = 0;
    uint8_t State = stIdle;
    int IdleCount = 0;
    uint32_t Deadline = 0;
};

TSpoolData& D(PProg Me) { return *static_cast<TSpoolData*>(Me->Data); }

std::FILE* OpenSpoolFile(std::string_view Path) {
    const std::optional<std::string> host = platform::dos::HostPath(Path);
    return host ? std::fopen(host->c_str(), "rb") : nullptr;
}

// The size of a spool file; nullopt when it cannot be read.
std::optional<int64_t> SpoolFileSize(std::string_view Path) {
    std::FILE* f = OpenSpoolFile(Path);
    if (!f) return std::nullopt;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    if (size < 0) return std::nullopt;
    return int64_t(size);
}

void CloseJobFile(TSpoolData& d) {
    if (d.JobFile) std::fclose(d.JobFile);
    d.JobFile = nullptr;
}

void SetStatus(PProg Me, std::string_view Text, bool HelpUsable) {
    TSpoolData& d = D(Me);
    Label_SetText(d.StatusLabel, Text);
    d.HelpButton->Enabled = HelpUsable ? 1 : 0;
    Button_Redraw(d.HelpButton);
}

void SetNotReady(PProg Me) {
    if (D(Me).State != stNotReady)
        LogError(kName, "OnIdle", "Printer not ready: LPT" + IntToStr(PrinterPort::PrinterNumber + 1));
    SetStatus(Me, "Принтер не готовий"_cp866.view(), true);
    D(Me).State = stNotReady;
}

void SetPrinting(PProg Me) {
    SetStatus(Me, "Друкується документ..."_cp866.view(), false);
    D(Me).State = stPrinting;
}

void ShowPause(PProg Me) {
    TSpoolData& d = D(Me);
    if (Button_GetDown(d.PauseButton) != (d.State == stPaused)) Button_SetDown(d.PauseButton, d.State == stPaused);
}

// Makes Path the current job; false (logged) when it cannot be opened.
bool StartJob(PProg Me, const std::string& Path, std::string_view Doc, int32_t Wait) {
    TSpoolData& d = D(Me);
    d.JobFile = OpenSpoolFile(Path);
    const std::optional<int64_t> size = SpoolFileSize(Path);
    if (!d.JobFile || !size) {
        CloseJobFile(d);
        LogError(kName, "StartJob", "Cannot read " + Path);
        return false;
    }
    d.FileName = Path;
    Label_SetText(d.DocLabel, Doc);
    d.JobSize = *size;
    d.JobPos = 0;
    d.State = stStarting;
    d.Deadline = Now() + uint32_t(Wait);
    d.IdleCount = 0;
    Label_SetText(d.SizeLabel, SpoolSizeText(d.JobSize));
    SetStatus(Me, "Пiдготовка до друку..."_cp866.view(), false);
    Progress_SetPos(d.Progress, 0);
    ShowPause(Me);
    return true;
}

// The current job is over (printed or cancelled): its .tmp file goes, and the first queued job that
// can be read starts; with none left the spooler closes itself. False when it closed.
bool EndJob(PProg Me) {
    TSpoolData& d = D(Me);
    CloseJobFile(d);
    if (UpperCase(ExtractExt(d.FileName)) == ".TMP") platform::dos::EraseFile(d.FileName);
    d.FileName.clear();
    d.State = stIdle;
    while (ListBox_GetCount(d.QueueList) > 0) {
        const TListItem* first = ListBox_GetItem(d.QueueList, 1);
        const std::string path(ListBox_CellText(first, kPathColumn)), doc(ListBox_CellText(first, 1));
        ListBox_DeleteItem(d.QueueList, 1);
        ListBox_Redraw(d.QueueList);
        // A queued file that has gone meanwhile is passed over; the next one is tried.
        if (StartJob(Me, path, doc, kNextDeadline)) return true;
    }
    CloseProg(Me);
    LogDebug(kName, "OnIdle", "Closed myself");
    return false;
}

// One slice of the current job: bytes while the printer is ready, up to the slice's end.
void PrintSlice(PProg Me) {
    TSpoolData& d = D(Me);
    const int64_t before = d.JobPos;
    for (int i = 0; i < kSliceBytes; ++i) {
        if (!PrinterPort::Ready()) {
            // A busy printer is waited for; one that needs the user is said.
            if (!PrinterPort::NoError()) SetNotReady(Me);
            break;
        }
        const int ch = std::fgetc(d.JobFile);
        if (ch == EOF) {
            if (std::ferror(d.JobFile)) {
                LogError(kName, "OnIdle", "Cannot read " + d.FileName);
                SetStatus(Me, "Помилка читання файлу"_cp866.view(), false);
                d.State = stPaused;
                ShowPause(Me);
                return;
            }
            EndJob(Me);
            return;
        }
        PrinterPort::SendByte(uint8_t(ch));
        ++d.JobPos;
    }
    if (d.JobPos != before && d.JobSize > 0)
        Progress_SetPos(d.Progress, int16_t((d.JobPos * 100 + d.JobSize / 2) / d.JobSize));
}

void OnIdle(PProg Me) {
    if (!Me->Data) return;
    TSpoolData& d = D(Me);
    if (++d.IdleCount < kIdleCalls) return;
    d.IdleCount = 0;
    switch (d.State) {
        case stPrinting: PrintSlice(Me); break;
        case stStarting:
            if (TickDiff(Now(), d.Deadline) > 0) SetNotReady(Me);
            if (PrinterPort::Ready()) SetPrinting(Me);
            break;
        case stNotReady:
            if (PrinterPort::Ready()) SetPrinting(Me);
            break;
        default: break;
    }
}

void* OnMessage(PProg Me, PProg, std::string_view Msg, void* Data) {
    if (Msg != "PrintFile" || !Me->Data || !Data) return nullptr;
    const auto& msg = *static_cast<const TPrintFileMsg*>(Data);
    const std::string path = msg.File ? PStr(*msg.File) : std::string();
    const std::string title = msg.Title ? PStr(*msg.Title) : std::string();
    const std::optional<int64_t> size = FileExists(path) ? SpoolFileSize(path) : std::nullopt;
    if (!size) {
        LogError(kName, "OnMessage", "File not found: " + path);
        return nullptr;
    }
    TSpoolData& d = D(Me);
    const std::string doc = ExtractFileName(title);
    if (d.State != stIdle) {
        // A full queue keeps the file where it is and says so.
        if (!ListBox_AddItem(d.QueueList, doc, FileTypeIcon(doc), 0)) {
            LogError(kName, "OnMessage", "The queue is full: " + path + " left waiting");
            ShowHint("Черга друку заповнена"_cp866.view());
            return nullptr;
        }
        ListBox_AddColumn(d.QueueList, SpoolSizeText(*size), nullptr);
        ListBox_AddColumn(d.QueueList, path, nullptr);
        ListBox_Redraw(d.QueueList);
        return nullptr;
    }
    PrinterPort::PrinterNumber = ReadPrintSettings().Port;
    if (StartJob(Me, path, doc, kFirstDeadline)) PrinterPort::InitPrinter();
    return nullptr;
}

void OnPauseClick(PProg Me, PCtl) {
    TSpoolData& d = D(Me);
    // With no job there is nothing to go on with.
    if (d.State == stIdle) return;
    if (d.State == stPrinting) d.State = stPaused;
    else SetPrinting(Me);
    ShowPause(Me);
}

void OnCancelClick(PProg Me, PCtl) {
    TSpoolData& d = D(Me);
    if (d.State == stIdle) return;
    PrinterPort::InitPrinter();
    // The printer drops what it holds; the form feed, once it is ready again, ejects the half page.
    const uint32_t start = Now();
    while (!PrinterPort::Ready() && TickDiff(Now(), start) <= kCancelWait) WaitTicks(1);
    if (PrinterPort::Ready()) PrinterPort::SendByte(0x0C);
    LogSystem(kName, "OnCancelClick", "Cancelled " + d.FileName);
    EndJob(Me);
}

void OnDeleteClick(PProg Me, PCtl) {
    TSpoolData& d = D(Me);
    const int n = ListBox_GetIndex(d.QueueList);
    if (n < 1) return;
    ListBox_DeleteItem(d.QueueList, n);
    ListBox_Redraw(d.QueueList);
}

// The chosen waiting job changes places with its neighbour (the job being printed is not in the
// queue: it stays first); the selection goes along, so a second press moves the job on.
void MoveQueued(PProg Me, int Step) {
    TSpoolData& d = D(Me);
    const int n = ListBox_GetIndex(d.QueueList), to = n + Step;
    if (n < 1 || to < 1 || to > ListBox_GetCount(d.QueueList)) return;
    ListBox_ExchangeItems(d.QueueList, n, to);
    ListBox_SetIndex(d.QueueList, to);
    ListBox_Redraw(d.QueueList);
}

void OnUpClick(PProg Me, PCtl) { MoveQueued(Me, -1); }
void OnDownClick(PProg Me, PCtl) { MoveQueued(Me, 1); }

// ---- The help dialog -------------------------------------------------------------------------------

struct THelpData {
    PCtl Lines[5] = {};
};

void HelpDialogOnPaint(PProg Me) {
    const int W = Me->ClientRect.X2 - Me->ClientRect.X1;
    const int ys[] = {5, 40, 65, 90, 115};
    auto& d = *static_cast<THelpData*>(Me->Data);
    for (int i = 0; i < 5; ++i) Label_Paint(d.Lines[i], 10, ys[i], W - 10);
}

void HelpDialogOnClose(PProg Me) { FreeProgData<THelpData>(Me); }

void HelpDialogOnInit(PProg Me) {
    AssignPStr("Пiдказка"_cp866.view(), Me->WinTitle);
    THelpData* d = NewProgData<THelpData>(Me, kDialogName);
    if (!d) return;
    const std::string texts[] = {"Принтер не готовий друкувати.\rМожливi причини такi:"_cp866.str(),
                                 "- закiнчився папiр;"_cp866.str(), "- не натиснена кнопка \"Online\";"_cp866.str(),
                                 "- принтер не ввiмкнений."_cp866.str(),
                                 "Пiдготуйте принтер, i друк\rдокумента буде продовжений."_cp866.str()};
    // 200 pixels wide, or wider when a line needs more in the font in use.
    Me->MinX = 200;
    Me->MinY = 155;
    if (!DefaultFont.empty()) {
        DefaultFontScope font;
        for (const std::string& t : texts)
            for (std::size_t from = 0; from <= t.size();) {
                const std::size_t cr = std::min(t.find('\r', from), t.size());
                Me->MinX =
                    int16_t(std::max<int>(Me->MinX, TextWidth(std::string_view(t).substr(from, cr - from)) + 30));
                from = cr + 1;
            }
    }
    Me->OnPaint = HelpDialogOnPaint;
    Me->OnClose = HelpDialogOnClose;
    InitChildWindow(Me, "BlueDlg", wbSlide, sdRight);
    DrawWindowAni(Me);
    for (int i = 0; i < 5; ++i) d->Lines[i] = Label_Create(Me, texts[i], nullptr, lsComment, laLeft);
}

void OnHelpClick(PProg Me, PCtl) {
    if (PProg open = FindProg(kDialogName)) CloseProg(open);
    else RunDialog(Me, HelpDialogOnInit, "");
    PCtl help = D(Me).HelpButton;
    Button_SetDown(help, Button_GetDown(help) ? 0 : 1);
}

// ---- The window ------------------------------------------------------------------------------------

void OnPaint(PProg Me) {
    TSpoolData& d = D(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1, H = c.Y2 - c.Y1;
    // The captions end at x 80, or further right when the font needs more; what they name follows.
    int right = 80;
    if (!DefaultFont.empty()) {
        DefaultFontScope font;
        right = std::max({right, 10 + TextWidth(Label_GetText(d.CaptionLabel)) + 6,
                          10 + TextWidth(Label_GetText(d.QueueLabel)) + 6});
    }
    const int left = right + 10;
    Label_Paint(d.CaptionLabel, 10, 10, right);
    Label_Paint(d.DocLabel, left, 10, W - 100);
    Label_Paint(d.SizeLabel, W - 95, 10, W - 43);
    Progress_Paint(d.Progress, left, 35, W - 43);
    Label_Paint(d.StatusLabel, left, 60, W - 43);
    Button_Paint(d.PauseButton, W - 33, 10, W - 10);
    Button_Paint(d.CancelButton, W - 33, 35, W - 10);
    Button_Paint(d.HelpButton, W - 33, 60, W - 10);
    Label_Paint(d.QueueLabel, 10, 100, right);
    ListBox_Paint(d.QueueList, left, 100, W - 43, H - 10);
    Button_Paint(d.UpButton, W - 33, 100, W - 10);
    Button_Paint(d.DownButton, W - 33, 125, W - 10);
    Button_Paint(d.DeleteButton, W - 33, 150, W - 10);
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    // What is printing and what waits is abandoned; the spool files stay on disk.
    CloseJobFile(D(Me));
    for (const char* pic : kPictures) FreeRes(pic);
    FreeProgData<TSpoolData>(Me);
}

PCtl PictureButton(PProg Me, PImage Pic, std::string_view Hint, TCtlNotify OnClick) {
    PCtl b = Button_Create(Me, "", Pic, 1, OnClick);
    ReassignPStr(Hint, b->Hint);
    return b;
}

void OnInit(PProg Me) {
    AssignPStr("Принтер"_cp866.view(), Me->WinTitle);
    Me->MinX = 350;
    Me->MinY = 210;
    if (!NewProgData<TSpoolData>(Me, kName)) return;
    Me->OnPaint = OnPaint;
    Me->OnIdle = OnIdle;
    Me->OnMessage = OnMessage;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    DrawWindowAni(Me);
    TSpoolData& d = D(Me);
    for (std::size_t i = 0; i < std::size(kPictures); ++i)
        d.Pictures[i] = LoadPicRes(std::string("pic\\") + kPictures[i]);
    d.CaptionLabel = Label_Create(Me, "Друкується:"_cp866.view(), nullptr, lsNormal, laRight);
    d.DocLabel = Label_Create(Me, "", FileTypeIcon(""), lsBoxed, laLeft);
    d.SizeLabel = Label_Create(Me, "", nullptr, lsBoxed, laRight);
    d.Progress = Progress_Create(Me, 0, 100, 0, 0);
    d.StatusLabel = Label_Create(Me, "(немає завдань)"_cp866.view(), nullptr, lsNormal, laCentre);
    d.QueueLabel = Label_Create(Me, "У черзi:"_cp866.view(), nullptr, lsNormal, laRight);
    d.QueueList = ListBox_Create(Me, false);
    ListBox_SetColumn(d.QueueList, kSizeColumn, lcRight, true);
    ListBox_SetColumn(d.QueueList, kPathColumn, lcLeft, false);
    d.PauseButton = PictureButton(Me, d.Pictures[0], "Призупинити друк"_cp866.view(), OnPauseClick);
    d.CancelButton = PictureButton(Me, d.Pictures[1], "Вiдмiнити друк"_cp866.view(), OnCancelClick);
    d.HelpButton = PictureButton(Me, d.Pictures[2], "Показати пояснення"_cp866.view(), OnHelpClick);
    d.UpButton =
        PictureButton(Me, d.Pictures[3], "Поставити документ\rближче до початку черги"_cp866.view(), OnUpClick);
    d.DownButton =
        PictureButton(Me, d.Pictures[4], "Поставити документ\rдалi вiд початку черги"_cp866.view(), OnDownClick);
    d.DeleteButton = PictureButton(Me, d.Pictures[5], "Видалити документ iз черги на друк"_cp866.view(), OnDeleteClick);
    d.HelpButton->Enabled = 0;
    Me->FocusCtl = d.QueueList;
}

}  // namespace

std::string SpoolSizeText(int64_t Bytes) {
    return GroupDigits(std::to_string((Bytes + 512) / 1024)) + " КБ"_cp866.str();
}

bool SpoolPrintFile(PProg Sender, std::string_view File, std::string_view Title) {
    if (!FindProg(kName)) RunBuiltIn(kName, "");
    PProg spooler = FindProg(kName);
    if (!spooler || !spooler->Data) return false;
    PString file = nullptr, title = nullptr;
    AssignPStr(File, file);
    AssignPStr(Title, title);
    const TPrintFileMsg msg{&file, &title};
    SendMsg(Sender, spooler, "PrintFile", const_cast<TPrintFileMsg*>(&msg));
    FreePStr(file, kName);
    FreePStr(title, kName);
    return true;
}

void PrnSpoolUnitInit() { RegBuiltIn(kName, "", "pic\\i_print.bmp", OnInit); }

}  // namespace kemra
