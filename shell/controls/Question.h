// A question over a window: a small dialog with a text and one to three answers, opened as the
// window's child. The answer chosen closes the question first; then its procedure runs with the
// window that asked, when that is still there.
#pragma once
#include <span>
#include <string_view>

#include "shell/controls/Controls.h"

namespace kemra {

struct TAnswer {
    std::string_view Caption;  // a static text: a temporary would be gone before the question opens
    PImage Picture = nullptr;
    void (*Then)(PProg Asker) = nullptr;  // nil: the question only closes
};

// Asks Text (lines apart by CR) in a dialog titled Title over Asker, its answers in a row at the
// bottom right, each 75 pixels wide. Default is the answer Enter gives and that has the focus;
// Cancel the one Esc gives. MinX, MinY: the dialog's client size. False when it cannot be opened
// (Asker has a child already).
bool AskQuestion(PProg Asker, std::string_view Title, std::string_view Text, std::span<const TAnswer> Answers,
                 int Default, int Cancel, int MinX = 300, int MinY = 80);
// Tells Text (at most 254 characters, lines apart by CR) over Asker with the one answer "Гаразд";
// the dialog is as high as the lines need.
bool TellUser(PProg Asker, std::string_view Title, std::string_view Text, int MinX = 330);

}  // namespace kemra
