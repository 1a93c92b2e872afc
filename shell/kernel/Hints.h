// The hint box (also the programs' message box at the pointer) and the fitting of texts with "...".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kemra {

// [Graphics] Shadows = FAST (the [Hint] settings are the event loop's); read by Init, which also
// makes the control hints the wait's hint step.
extern bool FastShadows;
void ReadHintSettings();

// A hint holds at most this many lines; the rest of a longer text is dropped with a log line.
constexpr int kMaxHintLines = 25;

// Shows Text (lines split at carriage returns) in a box beside the pointer and returns once the
// pointer moves, a button or the keyboard flags change, a key waits or HideTime has passed.
// Nothing for an empty text.
void ShowHint(std::string_view Text);
// The hint of the control under the resting pointer, after its OnHint refreshed it.
void ShowCtlHint();

// Text shortened with "..." to fit Width pixels of the current font; empty when not even "..." fits.
std::string FitText(std::string_view Text, int Width);
// The same with the fixed-pitch width.
std::string FitTextBold(std::string_view Text, int Width);

}  // namespace kemra
