// The point where the shell's clipboard file (clipbrd.txt) would meet a host session's clipboard.
// No host clipboard is reached: both calls return without effect.
#pragma once

namespace kemra {

void InitClipboard();  // asks for a host clipboard interface and keeps the answer
bool HostClipboardPresent();
void WinCopy();
void WinPaste();

}  // namespace kemra
