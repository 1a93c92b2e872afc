// Machine queries: drive kinds, CD-ROM drives, a host Windows, a host clipboard.
#pragma once

namespace platform::machine {

// 1 removable, 0 fixed, 3 when there is no such drive. Letter '@' (64) means the current drive.
// Removable drives come from KEMRA_REMOVABLE (letters, e.g. "AB").
int DriveType(char letter);
// CD-ROM drives from KEMRA_CDROM (letters, e.g. "D"); none unless configured.
int CdDriveCount();
char FirstCdDrive();    // 'A' + CL as the extension reports; 'A' when there is none
bool WindowsPresent();  // never: the shell runs on its own
bool HostClipboard();   // no host clipboard interface

}  // namespace platform::machine
