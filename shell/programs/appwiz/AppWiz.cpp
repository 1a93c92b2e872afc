/*
 * Lets the user fill in a two-page dialog and turns the answers into the Pascal source of a new
 * program, written to the current folder. OnInit builds the controls and OnPaint places them; the
 * make button gathers the inputs into a TAppWizChoices, has the name and path checked, and
 * composes the text. Path, name and text then wait in the Pending fields of the program's data,
 * from which the write takes them, at once when the name is free or after the user agrees to
 * replace a file. The text builders touch no window, so they can be called without the dialog.
 */
#include "shell/programs/appwiz/AppWiz.h"

#include <algorithm>
#include <optional>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CheckBox.h"
#include "shell/controls/FileDlgPaths.h"
#include "shell/controls/FileProps.h"
#include "shell/controls/InpLine.h"
#include "shell/controls/Pages.h"
#include "shell/controls/PictureCtl.h"
#include "shell/controls/Question.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/ProgData.h"

namespace kemra {

using namespace platform::literals;
namespace dos = platform::dos;

namespace {

constexpr const char* kModule = "AppWiz";
constexpr auto kTitle = "Майстер програм"_cp866;

// Needs Me->Data to be set. The functions that may meet a program without its record test the
// pointer before they call this.
TAppWizData& D(PProg Me) { return *static_cast<TAppWizData*>(Me->Data); }

// ---- The skeleton ----------------------------------------------------------------------------------------------

// A Pascal string literal: an apostrophe inside it is written twice ("Iм'я" is a common word).
std::string Quoted(std::string_view S) {
    // An empty S gives two apostrophes, Pascal's empty string; it's.bmp comes out as 'it''s.bmp'.
    std::string q = "'";
    for (char c : S) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// Gathers the skeleton line by line. All text goes through Line, which puts CR LF after it, so no
// caller adds a line end of its own.
class Source {
public:
    explicit Source(bool Comments) : comments_(Comments) {}
    void Line(std::string_view S = {}) { text_.append(S).append("\r\n"); }
    // A comment line, indented by Tabs, written only when comments were asked for.
    void Comment(int Tabs, std::string_view S) {
        if (comments_) Line(std::string(std::size_t(Tabs), '\t') + "{ " + std::string(S) + " }");
    }
    // Gives the text away and leaves this object without it, so it can be called only on an
    // rvalue, as the last step.
    std::string Text() && { return std::move(text_); }

private:
    bool comments_;
    std::string text_;
};

// A handler's body: a scope on the records named, the comments inside it, the block's empty line
// after the result (if any).
void HandlerBody(Source& S, std::string_view Scope, std::initializer_list<std::string_view> Comments,
                 std::string_view Result) {
    // With comments off the inner block stays empty, which Pascal accepts. The result is set after
    // that block closes, outside the records' scope, so no field can hide the function's name.
    S.Line("begin");
    S.Line("\twith " + std::string(Scope) + " do");
    S.Line("\tbegin");
    for (std::string_view c : Comments) S.Comment(2, c);
    S.Line("\tend;");
    if (!Result.empty()) S.Line("\t" + std::string(Result));
    S.Line("end;");
    S.Line();
}

}  // namespace

std::string AppWizFileName(std::string_view Typed) {
    std::string f(Typed);
    // Any dot counts as an extension: Tool.inc stays as it is, TestApp becomes TestApp.pas. An
    // empty input becomes .pas, which has no name before its dot and is refused later.
    if (f.find('.') == std::string::npos) f += kAppWizExt;
    return f;
}

// Without a dot, find gives npos and substr returns the whole name.
std::string AppWizUnitName(std::string_view File) { return std::string(File.substr(0, File.find('.'))); }

// Returns the first reason that applies, so the order of the checks decides which message the user
// sees. Expects the name after AppWizFileName has added the extension.
std::string AppWizRefusedName(std::string_view File) {
    // The paths, drives and characters the file manager's rename refuses, then what only a new file
    // in this folder needs.
    if (std::string why = RefusedName(File); !why.empty()) return why;
    if (File.find("..") != std::string_view::npos) return "Iм'я не може мiстити .."_cp866.str();
    for (char ch : File)
        if (std::string_view(" +,;=[]").find(ch) != std::string_view::npos)
            return "Iм'я не може мiстити "_cp866.str() + "\"" + ch + "\"";
    // The name is measured up to the first dot and the extension from the last: My.App.pas counts
    // as My and pas, 2 and 3 letters, and passes.
    const std::string name = AppWizUnitName(File);
    if (name.empty()) return "Iм'я файла не може починатися з крапки"_cp866.str();
    if (name.size() > kAppWizNameMax) return "Iм'я файла довше за 8 лiтер: "_cp866.str() + name;
    // For Tool.pasx the size is 9 and the dot is at 4, so 9 - 4 - 1 = 4 letters, one over the
    // limit. A name with no dot skips this check.
    const std::size_t dot = File.rfind('.');
    if (dot != std::string_view::npos && File.size() - dot - 1 > kAppWizExtMax)
        return "Розширення файла довше за 3 лiтери: "_cp866.str() + std::string(File.substr(dot + 1));
    static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                    "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    // DOS takes a device name for the device whatever extension follows and in any letter case, so
    // only the upper-cased part before the dot is compared: lpt1.pas is refused.
    const std::string upper = UpperCase(name);
    if (std::find(std::begin(kDevices), std::end(kDevices), upper) != std::end(kDevices))
        return "Iм'я пристрою DOS: "_cp866.str() + name;
    return {};
}

// Builds the text in the order Pascal needs: the record type before the handlers that cast to it,
// the handlers before OnInit that assigns them, OnInit before the registration that names it.
// C.File must already have passed AppWizRefusedName, since the unit and type names are made from
// it.
std::string AppWizSkeleton(const TAppWizChoices& C) {
    const std::string n = AppWizUnitName(C.File);
    // For TestApp.pas this is PTestAppData(Data)^. It relies on an enclosing "with Me^", where
    // Data means the program's own field.
    const std::string data = "P" + n + "Data(Data)^";
    Source s(C.Comments);
    // 1. The unit header.
    s.Comment(0, "Kemra Brisane " + n + " application");
    s.Line("unit " + n + ";");
    s.Line();
    s.Line("interface");
    s.Line();
    s.Line("implementation");
    s.Line();
    // 2. The shell's modules.
    s.Line("uses Kernel, Types, D, Ctl, Ctl2, Popup;");
    s.Line();
    // 3. The data record.
    s.Line("type");
    s.Line("\tP" + n + "Data = ^T" + n + "Data;");
    s.Line("\tT" + n + "Data = record");
    s.Comment(2, "Усi данi програми описуються тут, у цьому записi"_cp866.view());
    s.Line("\tend;");
    s.Line();
    // 4-7. The handlers chosen.
    if (C.Paint) {
        s.Line("procedure OnPaint(Me: PProg); far;");
        HandlerBody(s, "Me^, ClientRect, " + data,
                    {"Подiя виникає при малюваннi вiкна"_cp866.view(),
                     "Зазвичай тобi треба намалювати тут усi елементи керування"_cp866.view()},
                    "");
    }
    if (C.Idle) {
        s.Line("procedure OnIdle(Me: PProg); far;");
        HandlerBody(s, "Me^, " + data,
                    {"Подiя виникає перiодично, коли Кемра не зайнятий нiчим iншим"_cp866.view(),
                     "За її рахунок робиться багатозадачнiсть (паралельна робота програм)"_cp866.view(),
                     "Якщо твоя програма має щось робити постiйно, \"на фонi\" - впиши це тут"_cp866.view(),
                     "Обережно - один виклик процедури має вiдпрацьовувати якомога швидше"_cp866.view()},
                    "");
    }
    if (C.Message) {
        // Within "with Me^" the parameter Data is hidden by the record's field: the scope names the field.
        s.Line("function OnMessage(Me, Sender: PProg; Msg: String; Data: Pointer): Pointer; far;");
        HandlerBody(s, "Me^, P" + n + "Data(Me^.Data)^",
                    {"Подiя виникає, коли iнша працююча програма (Sender)"_cp866.view(),
                     "посилає повiдомлення нашiй програмi. Msg - власне"_cp866.view(),
                     "текст повiдомлення, Data^ - параметри (якщо треба)."_cp866.view(),
                     "Якщо треба, можна повертати (Pointer на) результат."_cp866.view()},
                    "OnMessage := nil;");
    }
    if (C.Key) {
        s.Line("function OnKey(Me: PProg; Key, ExtKey: Char): Boolean; far;");
        HandlerBody(s, "Me^, " + data,
                    {"Подiя виникає при натисненнi будь-якої клавiшi на клавiатурi."_cp866.view(),
                     "Це зручно для програмування гарячих клавiш, а також iгор."_cp866.view(),
                     "Якщо клавiша була оброблена, поверни True, iнакше - False"_cp866.view(),
                     "(i тодi клавiша буде передана вибраному елементу керування)"_cp866.view()},
                    "OnKey := False;");
    }
    // 8. OnClose, always.
    s.Line("procedure OnClose(Me: PProg); far;");
    s.Line("begin");
    s.Comment(1, "Подiя виникає при закриттi вiкна"_cp866.view());
    s.Comment(1, "Якщо в OnInit ти займав пам'ять (GetMem, New) або вантажив"_cp866.view());
    s.Comment(1, "ресурси (Kernel.LoadRes), то тут треба все позвiльняти"_cp866.view());
    // FreeMem has to be given the same size that OnInit passes to GetMem, so both lines use SizeOf
    // of the same record.
    s.Line("\tFreeMem(Me^.Data, SizeOf(T" + n + "Data));");
    s.Line("end;");
    s.Line();
    // 9. OnInit, always.
    s.Line("procedure OnInit(Me: PProg); far;");
    s.Line("begin");
    s.Comment(1, "Подiя виникає при запуску програми"_cp866.view());
    // The flags repeat the conditions under which the handlers were written above. An assignment
    // for a handler left out would name a procedure the unit doesn't have. A new handler needs its
    // block above and its entry here.
    const std::pair<bool, const char*> slots[] = {
        {C.Paint, "OnPaint"}, {C.Idle, "OnIdle"}, {C.Message, "OnMessage"}, {C.Key, "OnKey"}, {true, "OnClose"}};
    for (const auto& [on, slot] : slots)
        if (on) s.Line("\tMe^." + std::string(slot) + " := " + slot + ";");
    s.Line("\tAssignPStr(" + Quoted(C.Title) + ", Me^.WinTitle);");
    // The sizes go in as typed, without quotes, so 350 becomes a number in the Pascal source.
    s.Line("\tMe^.MinX := " + C.MinX + ";");
    s.Line("\tMe^.MinY := " + C.MinY + ";");
    // The record is allocated before the "with" block at the end of OnInit, where the new
    // program's controls are to be stored in it.
    s.Line("\tGetMem(Me^.Data, SizeOf(T" + n + "Data));");
    // The comparison is exact: BlueWin gets the minimise, maximise and close buttons, while
    // bluewin gets help and close like any other look.
    s.Line("\tInitWindow(Me, " + Quoted(C.Look) + ", " +
           (C.Look == "BlueWin" ? "[wbMin, wbMax, wbClose]" : "[wbHelp, wbClose]") + ");");
    s.Line("\tDrawWindowAni(Me);");
    s.Line("\twith P" + n + "Data(Me^.Data)^ do");
    s.Line("\tbegin");
    s.Comment(2, "Це - хороше мiсце для створення усiх елементiв керування"_cp866.view());
    s.Line("\tend;");
    s.Line("end;");
    // Together with the three lines of the loop below, this leaves four empty lines ahead of the
    // unit's main block.
    s.Line();
    // 10. The registration.
    for (int i = 0; i < 3; ++i) s.Line();
    s.Line("begin");
    // The unit's name serves as both the program's name and its title; the window's own title was
    // set in OnInit.
    s.Line("\tRegBuiltIn(" + Quoted(n) + ", " + Quoted(n) + ", " + Quoted(C.Icon) + ", OnInit);");
    s.Line("end.");
    s.Line();
    return std::move(s).Text();
}

namespace {

// ---- The dialog ------------------------------------------------------------------------------------------------

void Tell(PProg Me, const std::string& Text) {
    // The message goes to the log before the box opens, so the log holds what the user was told.
    LogSystem(kModule, "Tell", Text);
    TellUser(Me, kTitle.view(), Text);
}

// Runs straight from GenerateAppSkeleton when no file is in the way, or as the "Так" answer to the
// question. Either way it finds its work in the Pending fields, which must be filled beforehand.
void WritePending(PProg Me) {
    if (!Me->Data) return;
    TAppWizData& d = D(Me);
    // The strings are moved to locals first, so nothing is left pending whether the write succeeds
    // or fails.
    const std::string path = std::move(d.PendingPath), name = std::move(d.PendingName), text = std::move(d.PendingText);
    // A moved-from string is valid but its content is unspecified, so each one is emptied
    // explicitly.
    d.PendingPath.clear();
    d.PendingName.clear();
    d.PendingText.clear();
    if (!dos::WriteFileAtomic(path, text)) {
        LogError(kModule, "GenerateAppSkeleton", "Cannot write " + path);
        Tell(Me, "Не вдалося записати файл "_cp866.str() + name + ".\rЗаготовку не зроблено."_cp866.str());
        return;
    }
    LogSystem(kModule, "GenerateAppSkeleton", "Skeleton written: " + path);
    ShowHint("Заготовку кемрiвської програми зроблено."_cp866.str() + "\r" + "Дивись файл "_cp866.str() + name);
}

// The "Нi" answer: the file on disk is left alone and the skeleton's text is dropped.
void KeepExisting(PProg Me) {
    if (!Me->Data) return;
    LogSystem(kModule, "GenerateAppSkeleton", "Existing file kept: " + D(Me).PendingPath);
    D(Me).PendingText.clear();
}

// The file's full DOS path in the current folder; empty when it would lie anywhere else.
std::string TargetPath(const std::string& File) {
    // A second guard behind AppWizRefusedName: it looks at where the resolved path really ends up,
    // not at how the name is spelled.
    const std::string folder = CurrentFolder();
    const std::string full = dos::FullPath(folder + "\\" + File);
    const std::size_t cut = full.rfind('\\');
    if (full.empty() || cut == std::string::npos) return {};
    // Both folders pass through the same calls before they are compared, so a difference in form
    // or letter case alone doesn't count. The cut keeps the closing backslash: C:\WORK\TESTAPP.PAS
    // gives C:\WORK\.
    if (UpperCase(DialogFolder(full.substr(0, cut + 1))) != UpperCase(DialogFolder(dos::FullPath(folder + "\\"))))
        return {};
    // If resolving the path changed the name itself, the file written would not be the one the
    // user typed, so that is refused too.
    if (UpperCase(full.substr(cut + 1)) != UpperCase(File)) return {};
    return full;
}

// The make button's click handler. It uses D without a test because OnInit creates the button only
// once the record exists. The checks run from the name to the path to what is already on disk, and
// each one that fails tells the user and stops.
void GenerateAppSkeleton(PProg Me, PCtl) {
    // A question or a message still open is answered first (one child at a time).
    if (Me->Child) {
        ActivateWindow(Me->Child, true);
        return;
    }
    TAppWizData& d = D(Me);
    TAppWizChoices c;
    c.Comments = Check_GetChecked(d.CommentsCheck) != 0;
    c.File = AppWizFileName(InpLine_GetText(d.FileEdit));
    c.Title = InpLine_GetText(d.TitleEdit);
    c.Icon = InpLine_GetText(d.IconEdit);
    c.MinX = InpLine_GetText(d.MinXEdit);
    c.MinY = InpLine_GetText(d.MinYEdit);
    c.Look = InpLine_GetText(d.LookEdit);
    c.Paint = Check_GetChecked(d.PaintCheck) != 0;
    c.Idle = Check_GetChecked(d.IdleCheck) != 0;
    c.Message = Check_GetChecked(d.MessageCheck) != 0;
    c.Key = Check_GetChecked(d.KeyCheck) != 0;
    // The name is checked before TargetPath joins it to a folder and before the skeleton builds
    // identifiers from it.
    if (const std::string why = AppWizRefusedName(c.File); !why.empty()) {
        LogError(kModule, "GenerateAppSkeleton", "Name refused: " + c.File);
        Tell(Me, why);
        return;
    }
    const std::string path = TargetPath(c.File);
    if (path.empty()) {
        LogError(kModule, "GenerateAppSkeleton", "Outside the current folder: " + c.File);
        Tell(Me, "Файл "_cp866.str() + c.File + " лежав би поза поточною папкою"_cp866.str());
        return;
    }
    // Filled before the disk is looked at, because both ways on, the direct write and the
    // question, take path, name and text from here.
    d.PendingPath = path;
    d.PendingName = c.File;
    d.PendingText = AppWizSkeleton(c);
    // No attributes means nothing by that name is there, so the file is written without asking.
    const std::optional<uint8_t> attr = dos::GetAttr(path);
    if (!attr) {
        WritePending(Me);
        return;
    }
    // A folder can't be replaced by a file, so this case ends with a message and no question.
    if (*attr & dos::faDirectory) {
        Tell(Me, "Папка з iменем "_cp866.str() + c.File + " уже є"_cp866.str());
        return;
    }
    // Static, so the views stored in the answers point at storage that outlives this call.
    static constexpr auto kYes = "Так"_cp866;
    static constexpr auto kNo = "Нi"_cp866;
    const TAnswer answers[] = {{kYes.view(), PicOk, WritePending}, {kNo.view(), PicCancel, KeepExisting}};
    AskQuestion(Me, kTitle.view(), "Файл "_cp866.str() + c.File + " уже є.\rЗамiнити його?"_cp866.str(), answers, 1, 1,
                320, 85);
}

// The right end of the labels' column: 150, or further right when a caption needs more in the
// shell's font; the inputs start 10 pixels right of it.
int LabelsRight(const TAppWizData& d) {
    // A caption 140 pixels wide needs 15 + 140 + 3 = 158, so the column ends at 158 and the inputs
    // start at 168. With short captions it stays at 150 and they start at 160.
    int right = 150;
    // Without a font there is nothing to measure with, so the default column is used.
    if (DefaultFont.empty()) return right;
    DefaultFontScope font;
    for (PCtl l : {d.FileLabel, d.TitleLabel, d.IconLabel, d.SizeLabel, d.LookLabel, d.UnitsLabel})
        if (l) right = std::max(right, 15 + TextWidth(Label_GetText(l)) + 3);
    return right;
}

void OnPaint(PProg Me) {
    TAppWizData& d = D(Me);
    const TRect& c = Me->ClientRect;
    // The rectangle's edges are inclusive, hence the + 1: 0 to 399 is 400 pixels wide.
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    PaintPagesFrame(Me);
    Pages_Paint(d.Pages, 5, 5, W - 5, H - 35);
    if (d.WizardPicture) Picture_Paint(d.WizardPicture, 15, 35);
    // "Загальне"
    const int right = LabelsRight(d), x = right + 10;
    const PCtl labels[] = {d.FileLabel, d.TitleLabel, d.IconLabel};
    const PCtl edits[] = {d.FileEdit, d.TitleEdit, d.IconEdit};
    // Rows lie 30 pixels apart, at 40, 70 and 100; the size, look and modules rows go on at 130,
    // 160 and 190.
    for (int i = 0; i < 3; ++i) {
        Label_Paint(labels[i], 15, 40 + 30 * i, right);
        InpLine_Paint(edits[i], x, 40 + 30 * i, W - 15);
    }
    Label_Paint(d.SizeLabel, 15, 130, right);
    // The two sizes share a row. With x at 160 the first input spans 160 to 205, the "x" 210 to
    // 230 and the second input 235 to 285.
    InpLine_Paint(d.MinXEdit, x, 130, x + 45);
    Label_Paint(d.XLabel, x + 50, 130, x + 70);
    InpLine_Paint(d.MinYEdit, x + 75, 130, x + 125);
    Label_Paint(d.LookLabel, 15, 160, right);
    InpLine_Paint(d.LookEdit, x, 160, W - 15);
    Label_Paint(d.UnitsLabel, 15, 190, right);
    InpLine_Paint(d.UnitsEdit, x, 190, W - 15);
    Check_Paint(d.CommentsCheck, x, 230);
    // "Обробники"
    const PCtl checks[] = {d.InitCheck, d.PaintCheck, d.IdleCheck, d.MessageCheck, d.KeyCheck, d.CloseCheck};
    for (int i = 0; i < 6; ++i) Check_Paint(checks[i], 15, 40 + 20 * i);
    // The buttons keep their widths, or take what their captions need.
    const int closeW = std::max(65, Button_GetWidth(d.CloseBtn) + 10),
              makeW = std::max(130, Button_GetWidth(d.MakeBtn) + 10);
    // The buttons are laid out from the right edge. With W at 400 and the least widths, close
    // spans 330 to 395 and make 190 to 320, so a wider caption pushes to the left and the gap
    // stays 10.
    Button_Paint(d.CloseBtn, W - 5 - closeW, H - 26, W - 5);
    Button_Paint(d.MakeBtn, W - 15 - closeW - makeW, H - 26, W - 15 - closeW);
}

void OnClose(PProg Me) {
    if (!Me->Data) return;
    TAppWizData& d = D(Me);
    // Only pictures that were loaded are released, and by file name without the pic folder they
    // were loaded from. This has to come before FreeProgData, which ends the record holding the
    // pointers.
    if (d.GoPic) FreeRes("b_go.bmp");
    if (d.WizardPic) FreeRes("w_appwiz.bmp");
    FreeProgData<TAppWizData>(Me);
}

PCtl LabelFor(PProg Me, std::string_view Text, uint8_t Align) { return Label_Create(Me, Text, nullptr, 0, Align); }

void OnInit(PProg Me) {
    AssignPStr("App Wizard " + PStr(Me->Param), Me->WinTitle);
    // Wide enough for the captions in the shell's font.
    Me->MinX = 400;
    Me->MinY = 300;
    // Without the record nothing else is set up: no handlers, no window, no controls.
    if (!NewProgData<TAppWizData>(Me, kModule)) return;
    Me->OnPaint = OnPaint;
    Me->OnClose = OnClose;
    InitWindow(Me, "BlueDlg", wbClose);
    Me->ClientBG = 3;  // the strips round the pages are painted here
    DrawWindow(Me);
    TAppWizData& d = D(Me);
    // Loaded ahead of the controls, since the picture control and the make button are handed them
    // on creation.
    d.GoPic = LoadPicRes("pic\\b_go.bmp");
    d.WizardPic = LoadPicRes("pic\\w_appwiz.bmp");

    d.Pages = Pages_Create(Me, 1);
    d.WizardPicture = Picture_Create(Me, AsPicture(d.WizardPic), 0, 0, 1);
    d.FileLabel = LabelFor(Me, "Iм'я файла:"_cp866.view(), laRight);
    d.TitleLabel = LabelFor(Me, "Заголовок вiкна:"_cp866.view(), laRight);
    d.IconLabel = LabelFor(Me, "Файл iконки (BMP):"_cp866.view(), laRight);
    d.SizeLabel = LabelFor(Me, "Мiн. розмiри вiкна:"_cp866.view(), laRight);
    d.XLabel = LabelFor(Me, "x", laCentre);
    d.LookLabel = LabelFor(Me, "Вигляд вiкна (WinLook):"_cp866.view(), laRight);
    d.UnitsLabel = LabelFor(Me, "Додатковi модулi:"_cp866.view(), laRight);
    d.FileEdit = InpLine_Create(Me, "TestApp", nullptr);
    d.TitleEdit = InpLine_Create(Me, "Тестова програмка"_cp866.view(), nullptr);
    d.IconEdit = InpLine_Create(Me, "pic\\i_app.bmp", nullptr);
    d.MinXEdit = InpLine_Create(Me, "350", nullptr);
    d.MinYEdit = InpLine_Create(Me, "240", nullptr);
    d.LookEdit = InpLine_Create(Me, "BlueWin", nullptr);
    d.UnitsEdit = InpLine_Create(Me, "", nullptr);
    // The labels are created before the inputs, so they can be linked only now. The "x" label
    // leads to the second size input, the size caption to the first.
    const std::pair<PCtl, PCtl> targets[] = {
        {d.FileLabel, d.FileEdit}, {d.TitleLabel, d.TitleEdit}, {d.IconLabel, d.IconEdit},  {d.SizeLabel, d.MinXEdit},
        {d.XLabel, d.MinYEdit},    {d.LookLabel, d.LookEdit},   {d.UnitsLabel, d.UnitsEdit}};
    for (const auto& [label, edit] : targets)
        if (label) label->FocusTarget = edit;
    d.CommentsCheck = Check_Create(Me, "Ставити коментарi"_cp866.view(), 1);
    // Pages_AddPage is given no list of controls. Each page is added right after its own controls
    // are created, so a new control has to be created within its page's group.
    Pages_AddPage(d.Pages, "Загальне"_cp866.view(),
                  "Заголовок вiкна, iконка, розмiри,"_cp866.str() + "\r" + "вигляд вiкна, додатковi модулi"_cp866.str(),
                  nullptr);

    d.InitCheck = Check_Create(Me, "OnInit - запуск програми"_cp866.view(), 1);
    d.PaintCheck = Check_Create(Me, "OnPaint - малювання вiкна"_cp866.view(), 1);
    d.IdleCheck = Check_Create(Me, "OnIdle - викликається постiйно"_cp866.view(), 0);
    d.MessageCheck = Check_Create(Me, "OnMessage - повiдомлення"_cp866.view(), 0);
    d.KeyCheck = Check_Create(Me, "OnKey - натиснення клавiшi"_cp866.view(), 0);
    d.CloseCheck = Check_Create(Me, "OnClose - закриття програми"_cp866.view(), 1);
    // Shown ticked but disabled, because the skeleton always contains OnInit and OnClose;
    // TAppWizChoices has no flags for them.
    for (PCtl always : {d.InitCheck, d.CloseCheck})
        if (always) always->Enabled = 0;
    Pages_AddPage(d.Pages, "Обробники"_cp866.view(), "", nullptr);

    // Created after both pages were added: the buttons stand below the page area and serve the
    // whole dialog.
    d.MakeBtn = Button_Create(Me, "Зробити заготовку"_cp866.view(), d.GoPic, 1, GenerateAppSkeleton);
    d.CloseBtn = Button_Create(Me, "Закрити"_cp866.view(), PicCancel, 1, [](PProg p, PCtl) { CloseProg(p); });
    Me->DefCtl = d.MakeBtn;
    Me->CancelCtl = d.CloseBtn;
    Me->FocusCtl = d.FileEdit;
}

}  // namespace

// Has to run before the program can be started by the name "AppWiz"; OnInit then runs for each
// start.
void AppWizUnitInit() { RegBuiltIn("AppWiz", kTitle.view(), "pic\\i_appwiz.bmp", OnInit); }

}  // namespace kemra
