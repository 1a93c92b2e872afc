// The print spooler "PrnSpool": sends print files to the printer in the background, a slice of bytes
// every ninth idle call and only while the printer is ready, so the shell stays usable while a
// document prints. It keeps a queue of the jobs that wait, shows the current one with its progress,
// tells a printer that needs the user from a merely busy one, and closes itself once the queue is
// empty. A finished or cancelled job's .tmp file is deleted; any other file is left in place.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/graphics/Helpers.h"
#include "shell/kernel/KernelOps.h"

namespace kemra {

// The data of "PrintFile", valid only during the call: the spool file's path and the document's
// title (what the window and the queue show of it).
struct TPrintFileMsg {
    const PString* File = nullptr;
    const PString* Title = nullptr;
};

// The size as the spooler shows it: kilobytes, rounded, digits grouped, " КБ".
std::string SpoolSizeText(int64_t Bytes);

// Hands a print file to the spooler, starting it when it is not running; false when it could not be
// started (the file is then the caller's still).
bool SpoolPrintFile(PProg Sender, std::string_view File, std::string_view Title);

// Registers "PrnSpool" (no main-menu entry).
void PrnSpoolUnitInit();

}  // namespace kemra
