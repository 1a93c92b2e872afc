/*
 * Keeps the platform's answer about a host clipboard, which reads false until InitClipboard has
 * run.
 */
#include "shell/graphics/Clipboard.h"

#include "platform/Machine.h"

namespace kemra {

namespace {
bool gHostClipboard = false;
}

void InitClipboard() { gHostClipboard = platform::machine::HostClipboard(); }
bool HostClipboardPresent() { return gHostClipboard; }
void WinCopy() {}
void WinPaste() {}

}  // namespace kemra
