// The message window of the notices (shell/graphics/Notices.h): the waiting ones are shown in a
// small window at the bottom of the screen, which Enter, Esc or its close button closes.
#pragma once

namespace kemra {

// Opens the window when notices wait (or adds them to the one open); called at the top of the
// event loop, so that a notice met during start-up shows on the desktop.
void ShowWaitingNotices();
// A working folder that takes no writes keeps no setting: the user hears of it once, at start.
void CheckSettingsWritable();
// Closes the message window (before the open programs are recorded for the next start).
void CloseNotices();

}  // namespace kemra
