/*
 * Runs the window of a two-panel file manager. FilerInit builds the controls and hangs the
 * handlers on the window, and the state they share sits in one TFilerData reached through D. Keys,
 * buttons and the context menu lead to the same commands, which act on the panel FocusedSide names
 * and use the other panel as the target of a copy or move. ReadPanel alone refills a panel,
 * keeping its Rows parallel to the items of its list. Copies, moves and deletions go through
 * StartJob, after which FilerIdle works them off in short slices. A rename is an edit laid over a
 * row, which RenameStep ends from a timer.
 */
#include "shell/programs/filer/Filer.h"

#include <algorithm>
#include <cmath>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Question.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/DropDown.h"
#include "shell/controls/FileDlgPaths.h"
#include "shell/controls/FileProps.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/ListBox.h"
#include "shell/controls/ProgressBar.h"
#include "shell/controls/Splitter.h"
#include "shell/controls/TimerCtl.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kIniFile = "prog\\filer\\filer.ini";
// The pictures the window loads, in the order of its record.
constexpr const char* kPics[] = {"pic\\folder.bmp",  "pic\\file.bmp",    "pic\\up.bmp",       "pic\\d_floppy.bmp",
                                 "pic\\d_fixed.bmp", "pic\\d_cdrom.bmp", "pic\\b_rename.bmp", "pic\\b_copy.bmp",
                                 "pic\\b_move.bmp",  "pic\\b_new_f.bmp", "pic\\b_erase.bmp"};
// The context menu's items, which its one click handler tells apart by their captions.
constexpr auto kMnOpen = "Вiдкрити"_cp866;
constexpr auto kMnProps = "Властивостi..."_cp866;
constexpr auto kMnRename = "Переiменувати"_cp866;
constexpr auto kMnCopy = "Копiювати"_cp866;
constexpr auto kMnMove = "Перенести"_cp866;
constexpr auto kMnMkDir = "Створити папку"_cp866;
constexpr auto kMnDelete = "Видалити"_cp866;
// A job works for this long in one idle call: long enough to be quick, short enough that the shell
// still answers at once.
constexpr double kJobSlice = 0.015;

// Does not test Me->Data. Handlers that may run without a record, such as FilerPaint and
// FilerClose, test it before they call this.
TFilerData& D(PProg Me) { return *static_cast<TFilerData*>(Me->Data); }

// Selects filer.ini's [Filer]; a missing file (and its folder) is made, so the settings are kept.
void OpenSettings() { OpenProgIni(kIniFile, "Filer"); }

std::string LabelText(const std::string& Path) { return JoinPath(Path, "*.*"); }

// The panel with the focus: the list that has it, the one being renamed in, else the right one.
int FocusedSide(PProg Me) {
    TFilerData& d = D(Me);
    if (Me->FocusCtl == d.Side[0].List) return 0;
    if (Me->FocusCtl == d.Side[1].List) return 1;
    if (d.RenameEdit && Me->FocusCtl == d.RenameEdit) return d.RenameSide;
    return 1;
}

// List indices count from 1 and Rows from 0, so index 3 gives Rows[2]; index 0, nothing selected,
// gives null. The result points into S.Rows and dangles once ReadPanel has replaced them, so
// callers copy out what they need first.
const TPanelRow* SelectedRow(TFilerSide& S) {
    const int i = ListBox_GetIndex(S.List);
    return i >= 1 && i <= int(S.Rows.size()) ? &S.Rows[std::size_t(i - 1)] : nullptr;
}

// A file type without an icon of its own falls back to the plain file picture.
PImage RowPicture(TFilerData& d, const TPanelRow& R) {
    switch (R.Kind) {
        case rkUp: return d.UpPic;
        case rkFolder: return d.FolderPic;
        default: {
            PImage p = FileTypeIcon(R.Name);
            return p ? p : d.FilePic;
        }
    }
}

// The text shown, which can differ in case from the name on disk. Paths are built from R.Name, and
// ReadPanel compares shown texts upper-cased.
std::string RowText(const TPanelRow& R) { return R.Kind == rkUp ? R.Name : Capitalize(R.Name); }

// ---- Panels -------------------------------------------------------------------------------------------------------

enum : uint8_t { zmEnter = 0, zmUp = 1, zmNone = 2 };

// Shows Folder in one panel and selects the row named Select, or the first row if none matches.
// Select must not view into the panel's own Rows, which are replaced before it is compared. Mode
// picks the zoom effect; re-reads of the same folder pass zmNone.
void ReadPanel(PProg Me, int Side, const std::string& Folder, std::string_view Select, uint8_t Mode) {
    TFilerData& d = D(Me);
    TFilerSide& s = d.Side[std::size_t(Side)];
    if (!InOnInit && Mode != zmNone) {
        TRect sel;
        ListBox_GetSelRect(s.List, sel);
        // With the pointer on the selected row, the zoom starts or ends at a small square around
        // the pointer instead of the whole row. A negative X1 means there is no row rectangle, and
        // then nothing is zoomed.
        if (sel.X1 >= 0 && PointInRect(MouseX, MouseY, sel))
            SetRect(int16_t(MouseX - 2), int16_t(MouseY - 2), int16_t(MouseX + 2), int16_t(MouseY + 2), sel);
        TRect panel = s.List->Rect;
        panel.X2 = int16_t(panel.X2 + 16);
        if (sel.X1 >= 0) {
            // Entering a folder grows the row into the panel; going up shrinks the panel into the
            // row. This runs before the list is cleared, as the rectangle belongs to the old
            // selection.
            if (Mode == zmEnter) ZoomRect(sel, panel);
            else ZoomRect(panel, sel);
        }
    }
    s.Path = Folder;
    // Reading is capped at what a list box can hold, since each row needs an item of the same
    // position.
    s.Rows = ReadFolderRows(Folder, kListMaxItems);
    ListBox_Clear(s.List);
    int select = 1;
    for (std::size_t i = 0; i < s.Rows.size(); ++i) {
        const TPanelRow& r = s.Rows[i];
        const std::string text = RowText(r);
        if (!ListBox_AddItem(s.List, text, RowPicture(d, r), 0)) {
            s.Rows.resize(i);  // the list took no more: the rows stay its items
            break;
        }
        if (r.Kind == rkFile) ListBox_AddColumn(s.List, GroupDigits(std::to_string(r.Size)), nullptr);
        // The value 1 serves both as the default and as the mark that no match was found yet. A
        // match at i = 4 gives index 5, and later rows are then no longer compared.
        if (!Select.empty() && select == 1 && UpperCase(text) == UpperCase(Select)) select = int(i) + 1;
    }
    // An empty folder listing selects index 0, which SelectedRow turns into null.
    ListBox_SetIndex(s.List, s.Rows.empty() ? 0 : select);
    Label_SetText(s.Label, LabelText(Folder));
    // FilerInit fills the panels before the window's first full paint, so scrolling and drawing
    // are left out there.
    if (!InOnInit) {
        ListBox_ScrollToSel(s.List);
        ListBox_Redraw(s.List);
    }
}

// Panels showing a folder the job works in are read again, each keeping its selected row.
void TryRefreshPanels(PProg Me) {
    // RowText returns a copy, so the name to select survives the replacement of Rows inside
    // ReadPanel. If the job removed that entry, the first row is selected instead.
    TFilerData& d = D(Me);
    for (int i = 0; i < 2; ++i) {
        TFilerSide& s = d.Side[std::size_t(i)];
        if (!SameFolder(s.Path, d.Job.SrcDir) && !SameFolder(s.Path, d.Job.DestDir)) continue;
        const TPanelRow* r = SelectedRow(s);
        ReadPanel(Me, i, s.Path, r ? RowText(*r) : "", zmNone);
    }
}

// Opens whatever row the active panel has selected: a folder or ".." re-reads the panel, a file is
// handed to RunFile.
void OpenSelected(PProg Me) {
    TFilerData& d = D(Me);
    const int side = FocusedSide(Me);
    TFilerSide& s = d.Side[std::size_t(side)];
    const TPanelRow* r = SelectedRow(s);
    if (!r) return;
    if (r->Kind == rkFolder) {
        ReadPanel(Me, side, JoinPath(s.Path, r->Name), "", zmEnter);
    } else if (r->Kind == rkUp) {
        // Taken before ReadPanel overwrites s.Path. The folder just left becomes the selected row:
        // going up from C:\A\B lists C:\A with B selected.
        const std::string select = Capitalize(LastFolderName(s.Path));
        const std::string up = ParentFolder(s.Path);
        LogWrite("filer", "cd ..", LabelText(up));
        ReadPanel(Me, side, up, select, zmUp);
    } else {
        RunFile(JoinPath(s.Path, r->Name));
    }
}

// ---- Questions and notices -------------------------------------------------------------------------------------

// The room a text of CR-separated lines takes in a question.
int QuestionHeight(const std::string& Text) { return 70 + 15 * int(std::count(Text.begin(), Text.end(), '\r')); }

void DeleteChosen(PProg Me);

void Tell(PProg Me, const std::string& Text) {
    LogSystem("Filer", "Tell", Text);
    TellUser(Me, "Файл-менеджер"_cp866.view(), Text, 360);
}

// ---- Rename, new folder, properties ------------------------------------------------------------------------------

std::string RenameChar(PProg Me, PCtl, std::string_view Key) {
    // Returns the characters the edit is to take; an empty string swallows the key. Enter and Esc
    // only record the outcome, because ending the rename destroys the edit, and that must not
    // happen while its own handler is running. RenameStep does it on the next timer tick.
    if (Key == "\r") {
        D(Me).RenameState = rsAccepted;
        return {};
    }
    if (Key == "\x1b") {
        D(Me).RenameState = rsCancelled;
        return {};
    }
    return std::string(Key);
}

// Ends a rename once RenameState has left rsEditing, or does nothing. It runs on the ticks of
// RenameTimer and is called directly by EndRename. An accepted name is applied first, then the
// edit is removed and the focus given back, whatever the outcome was.
void RenameStep(PProg Me, PCtl, uint16_t) {
    TFilerData& d = D(Me);
    if (!d.RenameEdit) return;
    // Losing the focus cancels the rename, even if Enter was pressed just before. The control that
    // took the focus is remembered so that it keeps it after the edit is gone.
    if (Me->FocusCtl != d.RenameEdit) {
        d.RenamePanel = Me->FocusCtl;
        d.RenameState = rsCancelled;
    }
    if (d.RenameState == rsEditing) return;
    TFilerSide& s = d.Side[std::size_t(d.RenameSide)];
    if (d.RenameState == rsAccepted) {
        const std::string name = InpLine_GetText(d.RenameEdit);
        const TPanelRow* r = SelectedRow(s);
        std::string select = name;
        // The ".." row is no entry: accepting its edit changes nothing on disk.
        if (r && r->Kind != rkUp && name != r->Name) {
            // An empty answer means the name is acceptable. A refused name or a failed rename is
            // only logged; the panel is then re-read with the old name selected again.
            const std::string why = RefusedName(name);
            const std::string from = JoinPath(s.Path, r->Name), to = JoinPath(s.Path, name);
            if (!why.empty()) {
                LogError("Filer", "RenameTimer", "Name refused: " + name);
                select = RowText(*r);
            } else if (dos::RenameFile(from, to) != 0) {
                LogError("Filer", "RenameTimer", "Cannot rename " + from + " to " + to);
                select = RowText(*r);
            }
        } else if (r) {
            select = RowText(*r);
        }
        // Both arguments taken from the row are copies by now; r is invalid after this call.
        ReadPanel(Me, d.RenameSide, s.Path, Capitalize(select), zmNone);
    }
    // RenameEdit is cleared before the control is destroyed, because FilerPaint, FocusedSide and
    // RenameStep take a non-null value for a live edit.
    PCtl edit = d.RenameEdit;
    d.RenameEdit = nullptr;
    Timer_SetEnabled(d.RenameTimer, 0);
    DestroyCtl(Me, edit);
    PCtl focus = d.RenamePanel ? d.RenamePanel : s.List;
    // Only a control still in the window takes the focus.
    bool found = false;
    // The remembered pointer may belong to a control destroyed meanwhile. It is only compared with
    // the addresses in the window's list and not followed until it is found there; otherwise the
    // panel's list gets the focus.
    for (PCtl c = Me->Ctls; c; c = c->Next) found = found || c == focus;
    SetFocusCtl(Me, found ? focus : s.List);
    RepaintWindow(Me);
}

// Cancels an open rename at once and drops the typed text. Commands call it before FocusedSide and
// SelectedRow, so that the focus is back on a real control and no edit lies over rows about to be
// replaced. Without a rename it does nothing.
void EndRename(PProg Me) {
    TFilerData& d = D(Me);
    if (!d.RenameEdit) return;
    d.RenameState = rsCancelled;
    d.RenamePanel = d.Side[std::size_t(d.RenameSide)].List;
    RenameStep(Me, d.RenameTimer, 1);
}

// Lays an edit over the selected row of the active panel. A second rename is not begun while one
// is open, since RenameEdit, RenameSide and EditRect describe just one.
void StartRename(PProg Me) {
    TFilerData& d = D(Me);
    const int side = FocusedSide(Me);
    TFilerSide& s = d.Side[std::size_t(side)];
    const TPanelRow* r = SelectedRow(s);
    if (d.RenameEdit || !r) return;
    d.RenameSide = side;
    d.RenamePanel = s.List;
    // Scrolling comes first, as a row outside the visible part has no rectangle to place the edit
    // on.
    ListBox_ScrollToSel(s.List);
    TRect row;
    ListBox_GetSelRect(s.List, row);
    if (row.X1 < 0) return;
    // EditRect is relative to the client area, so FilerPaint can put the edit back wherever the
    // window is moved. With the client corner at (10, 30) and a row from (110, 90) to X2 = 300,
    // the edit spans X 117 to 289 and Y 58 to 78.
    const TRect& c = Me->ClientRect;
    SetRect(int16_t(row.X1 - c.X1 + 17), int16_t(row.Y1 - c.Y1 - 2), int16_t(row.X2 - c.X1 - 1),
            int16_t(row.Y1 - c.Y1 + 18), d.EditRect);
    d.RenameEdit = InpLine_Create(Me, RowText(*r), RowPicture(d, *r));
    if (!d.RenameEdit) return;
    // Placed before it takes the focus, which draws it: a new control's rectangle is the screen's corner.
    PlaceCtl(d.RenameEdit, d.EditRect.X1, d.EditRect.Y1, d.EditRect.X2, d.EditRect.Y1 + 20);
    InpLine_SetOnChar(d.RenameEdit, RenameChar);
    // The state and the focus are set before the timer starts. A state left over from the last
    // rename, or the focus still elsewhere, would make the first RenameStep close the new edit at
    // once.
    d.RenameState = rsEditing;
    SetFocusCtl(Me, d.RenameEdit);
    Timer_SetEnabled(d.RenameTimer, 1);
    RepaintWindow(Me);
}

// Makes a folder called "Folder" and opens the rename edit on it. If that name is already there,
// no folder is made and the existing one is selected and offered for renaming. The re-read has to
// come before StartRename, which works on the selected row.
void NewFolder(PProg Me) {
    TFilerData& d = D(Me);
    EndRename(Me);
    const int side = FocusedSide(Me);
    TFilerSide& s = d.Side[std::size_t(side)];
    const std::string path = JoinPath(s.Path, "Folder");
    if (!DirExists(path) && dos::MakeDir(path) != 0) LogError("Filer", "MkDir", "Cannot make " + path);
    ReadPanel(Me, side, s.Path, "Folder", zmNone);
    StartRename(Me);
}

void Properties(PProg Me) {
    TFilerData& d = D(Me);
    EndRename(Me);
    TFilerSide& s = d.Side[std::size_t(FocusedSide(Me))];
    const TPanelRow* r = SelectedRow(s);
    // The ".." row stands for no entry of this folder, so it has no properties to show.
    if (!r || r->Kind == rkUp) return;
    ShowFileProps(Me, JoinPath(s.Path, r->Name));
}

// ---- Copy, move, delete -------------------------------------------------------------------------------------------

// The panel's tagged rows in list order, else its selected row; never the ".." row.
std::vector<TFileOpItem> ChosenItems(TFilerSide& S) {
    // Tags win over the selection: with any row tagged, an untagged selected row is left out. The
    // result is empty when just ".." is selected, and the callers then stop. Names are copied, so
    // the items stay valid when the panel is re-read during the job.
    std::vector<TFileOpItem> items;
    const bool tagged = ListBox_GetTagCount(S.List) > 0;
    for (int i = 1; i <= int(S.Rows.size()); ++i) {
        const TPanelRow& r = S.Rows[std::size_t(i - 1)];
        if (r.Kind == rkUp) continue;
        const TListItem* it = ListBox_GetItem(S.List, i);
        if (tagged ? (it && it->Tagged) : i == ListBox_GetIndex(S.List)) items.push_back({r.Name, r.Kind == rkFolder});
    }
    return items;
}

void FilerIdle(PProg Me);

// Sets up a job from the panel Side to the other one (1 - Side turns 0 into 1 and 1 into 0). A
// deletion gets no target folder. This returns before the work is done; FilerIdle carries it on
// from the shell's idle calls.
void StartJob(PProg Me, TFileOpKind Kind, int Side, const std::vector<TFileOpItem>& Items) {
    TFilerData& d = D(Me);
    const std::string& src = d.Side[std::size_t(Side)].Path;
    const std::string& dst = d.Side[std::size_t(1 - Side)].Path;
    const std::string refused = FileJob_Start(d.Job, Kind, src, Kind == fkDelete ? std::string() : dst, Items);
    if (!refused.empty()) {
        Tell(Me, refused);
        return;
    }
    // No real position or range is negative, so -1 makes FilerIdle set the bar up on its first
    // report. Until then, while the steps are being counted, the bar only shows that it is busy.
    d.ShownPos = d.ShownMax = -1;
    Progress_SetBusy(d.Progress, 1);
    Me->OnIdle = FilerIdle;
}

void CopyOrMove(PProg Me, bool Move) {
    TFilerData& d = D(Me);
    EndRename(Me);
    const int side = FocusedSide(Me);
    const std::vector<TFileOpItem> items = ChosenItems(d.Side[std::size_t(side)]);
    if (items.empty()) return;
    if (!Move) LogDebug("Filer", "OnCopyClick", "Starting...");
    // The kind depends on both folders: from C:\A to C:\B entries are renamed, from C: to D: they
    // are copied and then removed.
    const TFileOpKind kind =
        Move ? MoveKindOf(d.Side[std::size_t(side)].Path, d.Side[std::size_t(1 - side)].Path) : fkCopy;
    StartJob(Me, kind, side, items);
    if (!Move) LogDebug("Filer", "OnCopyClick", "All OK!");
}

void AskDelete(PProg Me) {
    TFilerData& d = D(Me);
    EndRename(Me);
    const int side = FocusedSide(Me);
    std::vector<TFileOpItem> items = ChosenItems(d.Side[std::size_t(side)]);
    if (items.empty()) return;
    // Asked before the question is put, so the user does not confirm a deletion that cannot start
    // yet.
    if (d.Job.Running) {
        Tell(Me, "Зачекайте: попередня дiя ще триває"_cp866.str());
        return;
    }
    std::string what;
    if (items.size() == 1) {
        what = (items[0].IsDir ? "Видалити папку "_cp866.str() : "Видалити файл "_cp866.str()) +
               Capitalize(items[0].Name) + (items[0].IsDir ? "\rз усiм її вмiстом?"_cp866.str() : "?");
    } else {
        what = "Видалити вибранi елементи ("_cp866.str() + std::to_string(items.size()) + ")?";
    }
    // The items and their side are kept until the answer comes. Focus, tags or selection may have
    // changed by then, and the deletion must cover what the question named.
    d.ToDelete = std::move(items);
    d.DeleteSide = side;
    static constexpr auto kYes = "Так"_cp866;
    static constexpr auto kNo = "Нi"_cp866;
    const TAnswer answers[] = {{kYes.view(), PicOk, DeleteChosen}, {kNo.view(), PicCancel, nullptr}};
    // The shown text is cut to 254 characters, while the height follows the whole text: a single
    // folder's question has one CR and gets 70 + 15 = 85, a single file's has none and gets 70.
    // "Нi" has no handler, so ToDelete stays filled until the next question replaces it.
    AskQuestion(Me, "Пiдтвердження"_cp866.view(), what.substr(0, 254), answers, 0, 1, 360, QuestionHeight(what));
}

// "Так" of the delete question: the items it named, from the panel it was asked on.
void DeleteChosen(PProg Me) {
    // The answer can arrive when the window's data is already gone.
    if (!Me->Data) return;
    TFilerData& d = D(Me);
    if (d.ToDelete.empty()) return;
    // The list is emptied before the job starts, so a repeated answer finds nothing to delete. The
    // explicit clear is needed because a moved-from vector is not guaranteed to be empty.
    const std::vector<TFileOpItem> items = std::move(d.ToDelete);
    d.ToDelete.clear();
    StartJob(Me, fkDelete, d.DeleteSide, items);
}

// Gives the job one slice per idle call and shows how far it got. When the job ends, it unhooks
// itself, resets the bar, re-reads the panels and reports failures.
void FilerIdle(PProg Me) {
    TFilerData& d = D(Me);
    const bool running = FileJob_Run(d.Job, kJobSlice);
    // Progress has a meaning only in phase 2, when the steps have been counted. The second
    // condition lets the bar show the final state of a job that ended within this slice.
    if (d.Job.Phase == 2 || !running) {
        int16_t pos, max;
        FileJob_Progress(d.Job, pos, max);
        if (max != d.ShownMax) {
            Progress_SetBusy(d.Progress, 0);
            Progress_SetRange(d.Progress, 0, max, 0);
            d.ShownMax = max;
            d.ShownPos = 0;
        }
        // The bar is touched only when the position changed; a long job is scaled to 30000 units,
        // so many slices can end on the same one.
        if (pos != d.ShownPos) {
            Progress_SetPos(d.Progress, pos);
            d.ShownPos = pos;
        }
    }
    if (d.Job.RefreshWanted) {
        // The job only raises this flag, and it is lowered here; otherwise both panels would be
        // re-read on each idle call.
        d.Job.RefreshWanted = false;
        TryRefreshPanels(Me);
    }
    if (running) return;
    // Unhooked before the closing steps, so that they run once per job.
    Me->OnIdle = EmptyProc;
    Progress_SetBusy(d.Progress, 0);
    Progress_SetRange(d.Progress, 0, 10, 0);
    TryRefreshPanels(Me);
    LogDebug("Filer", "FileOp", "Done, " + std::to_string(d.Job.Failures) + " failure(s)");
    if (d.Job.Failures > 0) {
        // The number counts all failures, while the lines below it are only the first few the job
        // kept, so it can be larger than the number of lines.
        std::string text = "Не все вдалося ("_cp866.str() + std::to_string(d.Job.Failures) + "):";
        for (const std::string& t : d.Job.FailureTexts) text += "\r" + t;
        Tell(Me, text);
    }
}

// ---- Window -------------------------------------------------------------------------------------------------------

void Command(PProg Me, std::string_view Caption);

// Sender is the window that was passed to ShowMenu.
void MenuClick(void* Sender, TMenuItem* Item) { Command(static_cast<PProg>(Sender), PStr(Item->Caption)); }

// Items are told apart by caption, so the menu in FilerInit and this chain must use the same
// constants. A caption that matches none does nothing.
void Command(PProg Me, std::string_view Caption) {
    if (Caption == kMnOpen.view()) OpenSelected(Me);
    else if (Caption == kMnProps.view()) Properties(Me);
    else if (Caption == kMnRename.view()) StartRename(Me);
    else if (Caption == kMnCopy.view()) CopyOrMove(Me, false);
    else if (Caption == kMnMove.view()) CopyOrMove(Me, true);
    else if (Caption == kMnMkDir.view()) NewFolder(Me);
    else if (Caption == kMnDelete.view()) AskDelete(Me);
}

void ChooseDrive(PProg Me, int Side, TMenuItem* Item) {
    TFilerData& d = D(Me);
    EndRename(Me);
    const std::string caption = PStr(Item->Caption);
    // The first two characters of the caption are used as the path, so drive captions have to
    // begin with the drive, as in "C:".
    const std::string drive = caption.substr(0, 2);
    if (PCtl b = DropDown_GetButton(d.Side[std::size_t(Side)].Drive)) Button_SetCaptionPic(b, drive, Item->Picture);
    ReadPanel(Me, Side, drive, "", zmNone);
    SetFocusCtl(Me, d.Side[std::size_t(Side)].List);
}

// A drive that is neither a floppy nor a CD-ROM gets the fixed disk's picture.
PMenuItem DriveMenu(TFilerData& d, TMenuClick Click) {
    PMenuItem m = NewMenu();
    for (const TFileDlgDrive& e : DialogDrives()) {
        PImage pic = e.Kind == fdFloppy ? d.FloppyPic : e.Kind == fdCdrom ? d.CdromPic : d.FixedPic;
        AddMenuItem(m, e.Caption, "", "", pic, 1, Click);
    }
    return m;
}

// The row of the list's item: its kind comes from the panel's rows, never from its picture.
const TPanelRow* RowOf(TFilerSide& S, const TListItem* Item) {
    // Finds the item by its address and returns the row at the same position, which works because
    // ReadPanel trims Rows to the items the list took. A null item gives null.
    for (int i = 1; Item && i <= int(S.Rows.size()); ++i)
        if (ListBox_GetItem(S.List, i) == Item) return &S.Rows[std::size_t(i - 1)];
    return nullptr;
}

// Serves both lists and tells the panel from the List it was called for. An item without a row
// gets an empty hint, which replaces the one shown before.
void ItemHint(PProg, PCtl List, TListItem* Item) {
    TFilerData& d = D(List->Owner);
    const TPanelRow* r = RowOf(d.Side[List == d.Side[0].List ? 0 : 1], Item);
    std::string hint;
    if (r && r->Kind == rkUp) {
        hint = "Повернутись у попередню папку"_cp866.str();
    } else if (r && r->Kind == rkFolder) {
        hint = RowText(*r) + "\r" + "Папка"_cp866.str();
    } else if (r) {
        hint = RowText(*r) + "\r" + FileTypeName(r->Name) + "\r" + GroupDigits(std::to_string(r->Size)) +
               " байт"_cp866.str();
    }
    ReassignPStr(hint, List->Hint);
}

void FilerPaint(PProg Me) {
    if (!Me->Data) return;
    TFilerData& d = D(Me);
    const TRect& c = Me->ClientRect;
    // Rectangles include their last pixel, hence the + 1. The layout below is relative to the
    // client area.
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    const int winW = Me->WinRect.X2 - Me->WinRect.X1 + 1;
    int P = Splitter_GetPos(d.Splitter);
    // A resized window keeps the split's proportion until the user drags the bar.
    if (winW != d.LastWidth && P == d.SplitterPos && d.LastWidth > 0)
        P = int(std::lround(double(d.SplitterPos) / d.LastWidth * winW));
    // Each panel keeps at least 150 pixels where there is room: W = 640 allows 150 to 490. The
    // inner max keeps the upper bound from falling below the lower one, for which std::clamp is
    // undefined; W = 250 would otherwise give 100.
    P = std::clamp(P, 150, std::max(150, W - 150));
    Splitter_SetPos(d.Splitter, int16_t(P));
    auto bg = [&](int x1, int y1, int x2, int y2) {
        // Strips that come out empty or reversed in a small window are skipped.
        if (x2 >= x1 && y2 >= y1) DrawProgBG(Me, c.X1 + x1, c.Y1 + y1, c.X1 + x2, c.Y1 + y2);
    };
    // These strips fill just what the lists leave free. The lists cover 5 to P - 8 and P + 7 to W
    // - 5 across and 32 to H - 60 down, so a changed margin has to be changed in both places.
    bg(0, 0, W - 1, 31);
    bg(0, 32, 4, H - 60);
    bg(P - 7, 32, P + 6, H - 60);
    bg(W - 4, 32, W - 1, H - 60);
    bg(0, H - 59, W - 1, H - 1);
    Splitter_Paint(d.Splitter, 150, 5, std::max(150, W - 150), H - 60);
    TFilerSide &l = d.Side[0], &r = d.Side[1];
    Label_Paint(l.Label, 5, 5, P - 68);
    Label_Paint(r.Label, P + 7, 5, W - 65);
    DropDown_Paint(l.Drive, P - 63, 5, P - 8);
    DropDown_Paint(r.Drive, W - 60, 5, W - 5);
    ListBox_Paint(l.List, 5, 32, P - 8, H - 60);
    ListBox_Paint(r.List, P + 7, 32, W - 5, H - 60);
    // The 30 is two margins of 5 and five gaps of 4. For W = 630 each button is 100 wide, they
    // start at 5, 109, 213, 317, 421 and 525, and the last ends at 625 = W - 5. Keeping x
    // fractional stops rounding errors from adding up.
    const double w = (W - 30) / 6.0;
    double x = 5;
    for (PCtl b : {d.OpenBtn, d.RenameBtn, d.CopyBtn, d.MoveBtn, d.MkDirBtn, d.DeleteBtn}) {
        Button_Paint(b, int(std::lround(x)), H - 52, int(std::lround(x + w)));
        x += w + 4;
    }
    Progress_Paint(d.Progress, 5, H - 26, W - 5);
    if (d.RenameEdit) InpLine_Paint(d.RenameEdit, d.EditRect.X1, d.EditRect.Y1, d.EditRect.X2);
    // Stored together at the end, as the next paint takes the proportion from this pair.
    d.LastWidth = int16_t(winW);
    d.SplitterPos = int16_t(P);
}

// Handles extended keys only, which arrive with Key = 0; others are left to the caller. Codes 60
// and 63 to 66 are F2 and F5 to F8, matching the shortcuts in the context menu. They press the
// buttons, so a key and a click take the same path.
bool FilerKey(PProg Me, char Key, char ExtKey) {
    if (Key != 0 || !Me->Data) return false;
    TFilerData& d = D(Me);
    PCtl target = nullptr;
    switch (uint8_t(ExtKey)) {
        case 60: target = d.RenameBtn; break;
        case 63: target = d.CopyBtn; break;
        case 64: target = d.MoveBtn; break;
        case 65: target = d.MkDirBtn; break;
        case 66: target = d.DeleteBtn; break;
        case 104: target = DropDown_GetButton(d.Side[0].Drive); break;
        case 105: target = DropDown_GetButton(d.Side[1].Drive); break;
        default: return false;
    }
    if (target) PressCtl(Me, target);
    return true;
}

void* FilerMessage(PProg Me, PProg, std::string_view Msg, void* Data) {
    if (!Me->Data) return nullptr;
    TFilerData& d = D(Me);
    if (Msg == "FilePropsChanged" && Data) {
        const std::string path = PStr(static_cast<PString>(Data));
        const int side = FocusedSide(Me);
        // The part after the last backslash is selected: C:\A\B.TXT gives B.TXT. Without a
        // backslash, rfind returns npos, npos + 1 wraps to 0, and the whole text is used.
        ReadPanel(Me, side, d.Side[std::size_t(side)].Path, Capitalize(path.substr(path.rfind('\\') + 1)), zmNone);
    }
    return nullptr;
}

void FilerClose(PProg Me) {
    if (!Me->Data) return;
    TFilerData& d = D(Me);
    // An unfinished job is stopped first, while its record still exists, so its files are closed
    // and its temporary file removed.
    FileJob_Abort(d.Job);
    OpenSettings();
    SetStr("LeftPath", d.Side[0].Path);
    SetStr("RightPath", d.Side[1].Path);
    SetInt("SplitterPos", Splitter_GetPos(d.Splitter));
    // Focus on anything but the left list is saved as "Right", the same default FocusedSide uses.
    SetStr("ActivePanel", Me->FocusCtl == d.Side[0].List ? "Left" : "Right");
    SaveIni();
    CloseProgIni(kIniFile);
    for (const char* p : kPics) FreeRes(p);
    FreeMenu(d.ContextMenu);
    // Comes last, since the settings, the job and the menu above are all read from this record.
    FreeProgData<TFilerData>(Me);
}

// FocusedSide recognises the left panel only while its list or its rename edit has the focus. A
// command button that took the focus would make its own command act on the right panel.
PCtl CommandButton(PProg Me, std::string_view Caption, PImage Pic, std::string_view Hint, TCtlNotify Click) {
    PCtl b = Button_Create(Me, Caption, Pic, 1, Click);
    if (!b) return nullptr;
    b->FocusTarget = nullptr;
    ReassignPStr(Hint, b->Hint);
    return b;
}

// A folder kept in filer.ini that is gone now: the nearest folder above it that is there.
std::string ExistingFolder(std::string Path) {
    Path = DialogFolder(dos::FullPath(Path));
    // The loop below stops at two characters, so a drive such as "D:" is returned even if it
    // cannot be read. With D:\X\Y and D:\X both gone, the result is "D:".
    if (Path.size() < 2) return "C:";
    while (Path.size() > 2 && !DirExists(Path)) Path = ParentFolder(Path);
    return Path;
}

void FilerInit(PProg Me) {
    // Without a record no handler is installed, so none of them can run on missing data.
    if (!NewProgData<TFilerData>(Me, "Filer")) return;
    TFilerData& d = D(Me);
    ReassignPStr("Filer - Kemra file manager v0.3 " + PStr(Me->Param), Me->WinTitle);
    Me->MinX = 400;
    Me->MinY = 190;
    Me->OnPaint = FilerPaint;
    Me->OnMessage = FilerMessage;
    Me->OnClose = FilerClose;
    Me->OnKey = FilerKey;
    InitWindow(Me, "BlueWin", wbMin | wbMax | wbClose);
    Me->ClientBG = 2;
    DrawWindowAni(Me);
    // Set in advance so that the first paint sees no change of width and takes the saved splitter
    // position as it is.
    d.LastWidth = int16_t(Me->WinRect.X2 - Me->WinRect.X1 + 1);
    // Must list the targets in the order of kPics and with the same length, as the loop pairs them
    // by index and checks only the length of kPics.
    PImage* pics[] = {&d.FolderPic, &d.FilePic, &d.UpPic,   &d.FloppyPic,    &d.FixedPic, &d.CdromPic,
                      &d.RenamePic, &d.CopyPic, &d.MovePic, &d.NewFolderPic, &d.ErasePic};
    for (std::size_t i = 0; i < std::size(kPics); ++i) *pics[i] = LoadPicRes(kPics[i]);

    const int clientW = Me->ClientRect.X2 - Me->ClientRect.X1 + 1;
    OpenSettings();
    // Switched off just for the two paths, so that they are read in the case they were saved in,
    // and switched back on because the setting is global.
    IniUpCase = false;
    d.Side[0].Path = ExistingFolder(GetStr("LeftPath", "C:"));
    d.Side[1].Path = ExistingFolder(GetStr("RightPath", "C:"));
    IniUpCase = true;
    d.SplitterPos = int16_t(GetInt("SplitterPos", clientW / 2));
    const bool rightActive = UpperCase(GetStr("ActivePanel", "Right")) == "RIGHT";
    CloseProgIni(kIniFile);

    d.ContextMenu = NewMenu();
    struct Entry {
        std::string_view Caption, Shortcut;
        PImage Pic;
    };
    const Entry entries[] = {
        {kMnOpen.view(), "Enter", nullptr},      {kMnProps.view(), "", nullptr},      {"", "", nullptr},
        {kMnRename.view(), "F2", d.RenamePic},   {kMnCopy.view(), "F5", d.CopyPic},   {kMnMove.view(), "F6", d.MovePic},
        {kMnMkDir.view(), "F7", d.NewFolderPic}, {kMnDelete.view(), "F8", d.ErasePic}};
    for (const Entry& e : entries) {
        // An empty caption in the table stands for a separator.
        if (e.Caption.empty()) AddSeparator(d.ContextMenu);
        else AddMenuItem(d.ContextMenu, e.Caption, e.Shortcut, "", e.Pic, 1, MenuClick);
    }

    for (int i = 0; i < 2; ++i) {
        TFilerSide& s = d.Side[std::size_t(i)];
        s.List = ListBox_Create(Me, true);
        if (!s.List) continue;
        ListBox_SetOnEnter(s.List, [](PProg p, PCtl) { OpenSelected(p); });
        ListBox_SetOnRightClick(s.List, [](PProg p, PCtl) { ShowMenu(p, D(p).ContextMenu, MouseX, MouseY); });
        ListBox_SetOnItemHint(s.List, ItemHint);
        // ReadPanel adds the rows one at a time and redraws the list itself when all are in.
        s.List->AutoRedraw = 0;
        // Sizes right aligned in fixed pitch, their digit groups in line from row to row.
        ListBox_SetColumn(s.List, 2, lcRightFixed, true);
        // List and label have to exist before ReadPanel, which fills the one and sets the text of
        // the other.
        s.Label = Label_Create(Me, LabelText(s.Path), d.FolderPic, lsBoxed, laCentre);
        if (s.Label) s.Label->FocusTarget = nullptr;
        ReadPanel(Me, i, s.Path, "", zmNone);
        // A menu handler receives only the window and the item, so each panel gets its own
        // function with its side number built in.
        s.DriveMenu = DriveMenu(
            d, i == 0 ? [](void* p, TMenuItem* it) { ChooseDrive(static_cast<PProg>(p), 0, it); }
                      : [](void* p, TMenuItem* it) { ChooseDrive(static_cast<PProg>(p), 1, it); });
        s.Drive = DropDown_Create(Me, s.Path.substr(0, 2), s.DriveMenu, d.FixedPic, 1);
        if (PCtl b = DropDown_GetButton(s.Drive)) {
            b->FocusTarget = nullptr;
            ReassignPStr("Drive select", b->Hint);
        }
    }
    d.OpenBtn = CommandButton(Me, "Open", nullptr, "View/Edit selected file", [](PProg p, PCtl) { OpenSelected(p); });
    d.RenameBtn =
        CommandButton(Me, "Rename", d.RenamePic, "Rename selected item", [](PProg p, PCtl) { StartRename(p); });
    d.CopyBtn = CommandButton(Me, "Copy", d.CopyPic, "Copy selected items(s) to new destination",
                              [](PProg p, PCtl) { CopyOrMove(p, false); });
    d.MoveBtn =
        CommandButton(Me, "Move", d.MovePic, "Move selected item(s)", [](PProg p, PCtl) { CopyOrMove(p, true); });
    d.MkDirBtn = CommandButton(Me, "MkDir", d.NewFolderPic, "Create new folder", [](PProg p, PCtl) { NewFolder(p); });
    d.DeleteBtn =
        CommandButton(Me, "Delete", d.ErasePic, "Delete selected item(s)", [](PProg p, PCtl) { AskDelete(p); });
    // Created switched off; StartRename turns it on and RenameStep turns it off again.
    d.RenameTimer = Timer_Create(Me, 1, 0, RenameStep);
    d.Progress = Progress_Create(Me, 0, 10, 0, 0);
    d.Splitter = Splitter_Create(Me, d.SplitterPos, splVertical, splNoCollapse);
    if (d.Splitter) d.Splitter->FocusTarget = nullptr;
    Me->FocusCtl = rightActive ? d.Side[1].List : d.Side[0].List;
    Me->DefCtl = d.OpenBtn;
}

}  // namespace

// Registers only the start function. State is made per window in FilerInit, so several windows do
// not share panels or jobs.
void FilerUnitInit() { RegBuiltIn(kFilerName, "Файл-менеджер"_cp866.view(), "pic\\i_filer.bmp", FilerInit); }

}  // namespace kemra
