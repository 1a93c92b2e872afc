/*
 * Compares the wizard's generated Pascal source with whole expected texts, checks the rules for
 * file names, and drives the dialog through a write that fails. The expected texts are kept
 * readable, in UTF-8 with comments in place, and a helper turns them into the bytes the wizard
 * should produce, so each text serves with comments on and off. The text and name tests call the
 * functions directly; only the last test needs the shell's fixture, a registered program and its
 * window.
 */
#include "shell/programs/appwiz/AppWiz.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

// The skeleton of the defaults, line by line as the wizard's template has it (tabs indent).
const char* const kDefaults = R"({ Kemra Brisane TestApp application }
unit TestApp;

interface

implementation

uses Kernel, Types, D, Ctl, Ctl2, Popup;

type
	PTestAppData = ^TTestAppData;
	TTestAppData = record
		{ Усi данi програми описуються тут, у цьому записi }
	end;

procedure OnPaint(Me: PProg); far;
begin
	with Me^, ClientRect, PTestAppData(Data)^ do
	begin
		{ Подiя виникає при малюваннi вiкна }
		{ Зазвичай тобi треба намалювати тут усi елементи керування }
	end;
end;

procedure OnClose(Me: PProg); far;
begin
	{ Подiя виникає при закриттi вiкна }
	{ Якщо в OnInit ти займав пам'ять (GetMem, New) або вантажив }
	{ ресурси (Kernel.LoadRes), то тут треба все позвiльняти }
	FreeMem(Me^.Data, SizeOf(TTestAppData));
end;

procedure OnInit(Me: PProg); far;
begin
	{ Подiя виникає при запуску програми }
	Me^.OnPaint := OnPaint;
	Me^.OnClose := OnClose;
	AssignPStr('Тестова програмка', Me^.WinTitle);
	Me^.MinX := 350;
	Me^.MinY := 240;
	GetMem(Me^.Data, SizeOf(TTestAppData));
	InitWindow(Me, 'BlueWin', [wbMin, wbMax, wbClose]);
	DrawWindowAni(Me);
	with PTestAppData(Me^.Data)^ do
	begin
		{ Це - хороше мiсце для створення усiх елементiв керування }
	end;
end;




begin
	RegBuiltIn('TestApp', 'TestApp', 'pic\i_app.bmp', OnInit);
end.

)";

// Every handler, a file name with two dots, a look that is "BlueWin" only in other letter case, and
// apostrophes in the texts that go between quotes.
const char* const kEveryHandler = R"({ Kemra Brisane My application }
unit My;

interface

implementation

uses Kernel, Types, D, Ctl, Ctl2, Popup;

type
	PMyData = ^TMyData;
	TMyData = record
		{ Усi данi програми описуються тут, у цьому записi }
	end;

procedure OnPaint(Me: PProg); far;
begin
	with Me^, ClientRect, PMyData(Data)^ do
	begin
		{ Подiя виникає при малюваннi вiкна }
		{ Зазвичай тобi треба намалювати тут усi елементи керування }
	end;
end;

procedure OnIdle(Me: PProg); far;
begin
	with Me^, PMyData(Data)^ do
	begin
		{ Подiя виникає перiодично, коли Кемра не зайнятий нiчим iншим }
		{ За її рахунок робиться багатозадачнiсть (паралельна робота програм) }
		{ Якщо твоя програма має щось робити постiйно, "на фонi" - впиши це тут }
		{ Обережно - один виклик процедури має вiдпрацьовувати якомога швидше }
	end;
end;

function OnMessage(Me, Sender: PProg; Msg: String; Data: Pointer): Pointer; far;
begin
	with Me^, PMyData(Me^.Data)^ do
	begin
		{ Подiя виникає, коли iнша працююча програма (Sender) }
		{ посилає повiдомлення нашiй програмi. Msg - власне }
		{ текст повiдомлення, Data^ - параметри (якщо треба). }
		{ Якщо треба, можна повертати (Pointer на) результат. }
	end;
	OnMessage := nil;
end;

function OnKey(Me: PProg; Key, ExtKey: Char): Boolean; far;
begin
	with Me^, PMyData(Data)^ do
	begin
		{ Подiя виникає при натисненнi будь-якої клавiшi на клавiатурi. }
		{ Це зручно для програмування гарячих клавiш, а також iгор. }
		{ Якщо клавiша була оброблена, поверни True, iнакше - False }
		{ (i тодi клавiша буде передана вибраному елементу керування) }
	end;
	OnKey := False;
end;

procedure OnClose(Me: PProg); far;
begin
	{ Подiя виникає при закриттi вiкна }
	{ Якщо в OnInit ти займав пам'ять (GetMem, New) або вантажив }
	{ ресурси (Kernel.LoadRes), то тут треба все позвiльняти }
	FreeMem(Me^.Data, SizeOf(TMyData));
end;

procedure OnInit(Me: PProg); far;
begin
	{ Подiя виникає при запуску програми }
	Me^.OnPaint := OnPaint;
	Me^.OnIdle := OnIdle;
	Me^.OnMessage := OnMessage;
	Me^.OnKey := OnKey;
	Me^.OnClose := OnClose;
	AssignPStr('Пам''ять', Me^.WinTitle);
	Me^.MinX := 640;
	Me^.MinY := 480;
	GetMem(Me^.Data, SizeOf(TMyData));
	InitWindow(Me, 'bluewin', [wbHelp, wbClose]);
	DrawWindowAni(Me);
	with PMyData(Me^.Data)^ do
	begin
		{ Це - хороше мiсце для створення усiх елементiв керування }
	end;
end;




begin
	RegBuiltIn('My', 'My', 'pic\it''s.bmp', OnInit);
end.

)";

// No handler but the two that are always there, in the look "GrayBox".
const char* const kNoHandler = R"({ Kemra Brisane Bare application }
unit Bare;

interface

implementation

uses Kernel, Types, D, Ctl, Ctl2, Popup;

type
	PBareData = ^TBareData;
	TBareData = record
		{ Усi данi програми описуються тут, у цьому записi }
	end;

procedure OnClose(Me: PProg); far;
begin
	{ Подiя виникає при закриттi вiкна }
	{ Якщо в OnInit ти займав пам'ять (GetMem, New) або вантажив }
	{ ресурси (Kernel.LoadRes), то тут треба все позвiльняти }
	FreeMem(Me^.Data, SizeOf(TBareData));
end;

procedure OnInit(Me: PProg); far;
begin
	{ Подiя виникає при запуску програми }
	Me^.OnClose := OnClose;
	AssignPStr('', Me^.WinTitle);
	Me^.MinX := 1;
	Me^.MinY := 2;
	GetMem(Me^.Data, SizeOf(TBareData));
	InitWindow(Me, 'GrayBox', [wbHelp, wbClose]);
	DrawWindowAni(Me);
	with PBareData(Me^.Data)^ do
	begin
		{ Це - хороше мiсце для створення усiх елементiв керування }
	end;
end;




begin
	RegBuiltIn('Bare', 'Bare', '', OnInit);
end.

)";

// The file as written: code page 866, lines ending in CR LF; with comments off, every line that is
// a comment is left out.
std::string AsWritten(const char* Utf8, bool Comments) {
    // getline takes the bare line feed off each line, and CR LF is put back below. The empty line
    // that closes each expected text comes through as a line of its own, so the end of the file is
    // compared as well.
    std::istringstream in(Utf8);
    std::string out, line;
    while (std::getline(in, line)) {
        // An empty line has no character other than a tab, so find_first_not_of gives npos; that
        // is tested before the result is used as an index, and the line is kept. Comment lines go
        // entirely, line end included, as the wizard writes nothing for them.
        if (!Comments && line.find_first_not_of('\t') != std::string::npos && line[line.find_first_not_of('\t')] == '{')
            continue;
        out += platform::Utf8ToCp866(line) + "\r\n";
    }
    return out;
}

// Compares whole texts, so a change to any line, tab or empty line of the skeleton has to be made
// in the expected texts too.
TEST(AppWizSkeleton, EqualsTheTemplateForEachChoiceOfHandlersAndComments) {
    TAppWizChoices defaults;
    defaults.File = AppWizFileName("TestApp");
    defaults.Title = platform::Utf8ToCp866("Тестова програмка");
    defaults.Icon = "pic\\i_app.bmp";
    defaults.MinX = "350";
    defaults.MinY = "240";
    defaults.Look = "BlueWin";
    TAppWizChoices every = defaults;
    // Two dots show that the unit is named My, up to the first dot, and that no second extension
    // is added.
    every.File = AppWizFileName("My.App.pas");
    // The apostrophes here and in the icon's path must come out doubled inside the Pascal quotes.
    every.Title = platform::Utf8ToCp866("Пам'ять");
    every.Icon = "pic\\it's.bmp";
    every.MinX = "640";
    every.MinY = "480";
    // Differs from BlueWin only in letter case, so the expected window has the help and close
    // buttons, not minimise and maximise.
    every.Look = "bluewin";
    // Paint is already on by default, so this case has every optional handler.
    every.Idle = every.Message = every.Key = true;
    TAppWizChoices bare = defaults;
    bare.File = AppWizFileName("Bare");
    // Empty texts must still give a valid Pascal string, a pair of apostrophes.
    bare.Title = bare.Icon = "";
    bare.MinX = "1";
    bare.MinY = "2";
    bare.Look = "GrayBox";
    // The other three optional handlers are off by default, so only OnClose and OnInit are left.
    bare.Paint = false;
    const struct {
        TAppWizChoices choices;
        const char* golden;
    } cases[] = {{defaults, kDefaults}, {every, kEveryHandler}, {bare, kNoHandler}};
    for (const auto& c : cases)
        for (bool comments : {true, false}) {
            // A copy, since the table's entries are const and each is used twice, with comments
            // and without.
            TAppWizChoices choices = c.choices;
            choices.Comments = comments;
            const std::string text = AppWizSkeleton(choices);
            EXPECT_EQ(text, AsWritten(c.golden, comments))
                << choices.File << (comments ? " with" : " without") << " comments";
            if (!comments) {
                // None of the choices contains a brace, so one found here could only come from a
                // comment the wizard should have left out.
                EXPECT_EQ(text.find('{'), std::string::npos) << choices.File;
            }
        }
}

// Takes the two functions apart: the extension depends on whether there is any dot, the unit's
// name on where the first one stands.
TEST(AppWizFileName, GetsTheSourceExtensionOnlyWithoutADotAndNamesTheUnitUpToTheFirstDot) {
    EXPECT_EQ(AppWizFileName("TestApp"), "TestApp.pas");
    EXPECT_EQ(AppWizFileName("My.App.pas"), "My.App.pas");
    EXPECT_EQ(AppWizFileName("Tool.inc"), "Tool.inc");
    EXPECT_EQ(AppWizUnitName("My.App.pas"), "My");
    EXPECT_EQ(AppWizUnitName("TestApp.pas"), "TestApp");
}

// Only whether a reason is given is tested, not its wording, so the messages may be reworded
// freely.
TEST(AppWizRefusedName, KeepsTheFileInItsFolderWithinDosNamesAndTheirLengths) {
    // 12345678.abc sits exactly on both limits, 8 letters and 3, and must pass; my-app_1 also has
    // 8, with the dash and underscore allowed.
    for (const char* ok : {"TestApp.pas", "A.PAS", "12345678.abc", "My.App.pas", "my-app_1.pas"})
        EXPECT_EQ(AppWizRefusedName(ok), "") << ok;
    // Toolong12 has 9 letters and pasx has 4, each one over its limit. The device names come in
    // both letter cases, and nul without an extension. The tab isn't among the characters
    // AppWizRefusedName looks for itself, so that name depends on the file manager's RefusedName.
    for (const char* bad : {"..\\Evil.pas", "../Evil.pas",   "C:Evil.pas", "sub\\Evil.pas", "a..b.pas",  ".pas",
                            "..",           "Ev*l.pas",      "Ev?l.pas",   "Ev\"l.pas",     "Ev<l.pas",  "Ev|l.pas",
                            "Ev l.pas",     "Ev+l.pas",      "Ev;l.pas",   "Ev[l.pas",      "Ev\tl.pas", "",
                            "   ",          "Toolong12.pas", "Tool.pasx",  "CON.pas",       "lpt1.pas",  "nul"})
        EXPECT_NE(AppWizRefusedName(bad), "") << bad;
}

// Registers the wizard afresh for each test, on top of the set-up shared by the control tests.
class AppWizRun : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        AppWizUnitInit();
    }
    void TearDown() override {
        // Write failures are set for the whole platform layer, so they are switched off here even
        // when a test stops early; otherwise they could reach the next test.
        platform::dos::FailWritesForTest(0);
        testing::Controls::TearDown();
    }
};

// Follows one failed write to each place it shows: no file, a message box, and the log.
TEST_F(AppWizRun, AWriteThatFailsIsToldAndLeavesNoFile) {
    RunBuiltIn("AppWiz", "");
    PProg me = FindProg("AppWiz");
    ASSERT_NE(me, nullptr);
    // The title ends in a space because the program's parameter is added after it and is empty
    // here.
    EXPECT_EQ(PStr(me->WinTitle), "App Wizard ");
    // Refers to the program's own record, so it holds only while the wizard stays open.
    const TAppWizData& d = *static_cast<TAppWizData*>(me->Data);
    ASSERT_EQ(me->DefCtl, d.MakeBtn);
    // Set after the wizard has started, so the failure falls on the skeleton and not on anything
    // written while it opens.
    platform::dos::FailWritesForTest(1);  // the disk fills while the skeleton is written
    // Calls the button's handler directly with the values OnInit put in the inputs, which is why
    // the file is TestApp.pas. No such file exists, so the write is tried at once, without a
    // question.
    KindOf<TButtonData>(d.MakeBtn).OnClick(me, d.MakeBtn);
    EXPECT_FALSE(platform::dos::GetAttr("TestApp.pas").has_value());
    // An assertion, because the next line reads the child's title and would otherwise follow a
    // null pointer.
    ASSERT_NE(me->Child, nullptr) << "the failure is told";
    EXPECT_EQ(PStr(me->Child->WinTitle), platform::Utf8ToCp866("Майстер програм", 'i'));
    // If there is no log, the empty text makes the search below fail as an ordinary expectation.
    const std::string log = platform::dos::ReadFile("kemra.log").value_or("");
    EXPECT_NE(log.find(platform::Utf8ToCp866("AppWiz: Tell - Не вдалося записати файл TestApp.pas.", 'i')),
              std::string::npos);
    // The success line is logged only after the write has worked, so it must be absent here.
    EXPECT_EQ(log.find("Skeleton written"), std::string::npos);
}

}  // namespace
}  // namespace kemra
