/*
 * Opens a small dialog over a window and runs the procedure of the answer chosen. AskQuestion
 * leaves its arguments in gPending while RunDialog runs, and QuestionInit builds the label and
 * buttons from them. A pressed button reaches Answered, which closes the dialog before calling
 * back into the asker. TellUser takes the same path with one answer that has no procedure.
 */
#include "shell/controls/Question.h"

#include <algorithm>
#include <string>

#include "platform/Cp866.h"
#include "shell/kernel/ProgData.h"
#include "shell/controls/Buttons.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr int kMaxAnswers = 3;

struct TQuestionData {
    PCtl Text = nullptr;
    PCtl Buttons[kMaxAnswers] = {};
    void (*Then[kMaxAnswers])(PProg) = {};
    int Count = 0;
};

// What AskQuestion hands to the dialog's start, which runs within it.
struct TPending {
    std::string_view Title, Text;
    std::span<const TAnswer> Answers;
    int Default = 0, Cancel = 0, MinX = 300, MinY = 80;
};
const TPending* gPending = nullptr;

TQuestionData& Q(PProg Me) { return *static_cast<TQuestionData*>(Me->Data); }

void QuestionPaint(PProg Me) {
    if (!Me->Data) return;
    TQuestionData& q = Q(Me);
    const TRect& c = Me->ClientRect;
    const int W = c.X2 - c.X1 + 1, H = c.Y2 - c.Y1 + 1;
    Label_Paint(q.Text, 10, 10, W - 10);
    for (int i = 0; i < q.Count; ++i) {
        // Buttons are placed from the right edge, 85 pixels apart. With W = 300 and two answers
        // they span 135 .. 210 and 220 .. 295.
        const int right = W - 5 - 85 * (q.Count - 1 - i);
        Button_Paint(q.Buttons[i], right - 75, H - 25, right);
    }
}

void QuestionClose(PProg Me) {
    if (!Me->Data) return;
    FreeProgData<TQuestionData>(Me);
}

void Answered(PProg Me, PCtl Sender) {
    if (!Me->Data) return;
    void (*then)(PProg) = nullptr;
    for (int i = 0; i < Q(Me).Count; ++i)
        if (Q(Me).Buttons[i] == Sender) then = Q(Me).Then[i];
    // Closing runs QuestionClose, which frees the question's data, so the procedure, the asker and
    // its serial are all read beforehand.
    PProg asker = Me->Parent;
    const uint32_t serial = asker ? asker->Serial : 0;
    CloseProg(Me);
    if (then && asker && ProgAlive(asker, serial)) then(asker);
}

void QuestionInit(PProg Me) {
    const TPending& p = *gPending;
    Me->OnPaint = QuestionPaint;
    Me->OnClose = QuestionClose;
    Me->MinX = int16_t(p.MinX);
    Me->MinY = int16_t(p.MinY);
    // The handlers are already set if this fails, which is why each of them checks Data first.
    if (!NewProgData<TQuestionData>(Me, "Ctl", "AskQuestion")) return;
    ReassignPStr(p.Title, Me->WinTitle);
    InitWindow(Me, "BlueDlg", wbClose);
    DrawWindowAni(Me);
    TQuestionData& q = Q(Me);
    q.Text = Label_Create(Me, p.Text, nullptr, lsNormal, laLeft);
    for (const TAnswer& a : p.Answers) {
        if (q.Count == kMaxAnswers) break;
        q.Buttons[q.Count] = Button_Create(Me, a.Caption, a.Picture, 1, Answered);
        q.Then[q.Count] = a.Then;
        ++q.Count;
    }
    // Without answers the upper bound below would be -1, which std::clamp does not allow.
    if (q.Count == 0) return;
    Me->DefCtl = Me->FocusCtl = q.Buttons[std::clamp(p.Default, 0, q.Count - 1)];
    Me->CancelCtl = q.Buttons[std::clamp(p.Cancel, 0, q.Count - 1)];
}

}  // namespace

bool AskQuestion(PProg Asker, std::string_view Title, std::string_view Text, std::span<const TAnswer> Answers,
                 int Default, int Cancel, int MinX, int MinY) {
    if (!Asker || Asker->Child) return false;
    const TPending pending{Title, Text, Answers, Default, Cancel, MinX, MinY};
    // pending lives on this stack frame, so the pointer is valid only until RunDialog returns.
    gPending = &pending;
    RunDialog(Asker, QuestionInit, "");
    gPending = nullptr;
    return Asker->Child != nullptr;
}

bool TellUser(PProg Asker, std::string_view Title, std::string_view Text, int MinX) {
    static constexpr auto kOk = "Гаразд"_cp866;
    const TAnswer answers[] = {{kOk.view(), PicOk, nullptr}};
    const std::string_view text = Text.substr(0, 254);
    // Counted after the cut, so dropped lines add no height; two CRs give 70 + 30 = 100.
    const int lines = int(std::count(text.begin(), text.end(), '\r'));
    return AskQuestion(Asker, Title, text, answers, 0, 0, MinX, 70 + 15 * lines);
}

}  // namespace kemra
