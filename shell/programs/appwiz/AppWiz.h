// The program wizard "Майстер програм": a two-page dialog that writes the Pascal source skeleton of a
// new built-in program (its data record, the handlers chosen, an OnInit that opens its window, and
// the unit's registration) into the current folder. The text is only written, never compiled.
#pragma once
#include <string>
#include <string_view>

#include "shell/kernel/KernelOps.h"

namespace kemra {

// The source extension the file gets when the name typed has no dot.
constexpr std::string_view kAppWizExt = ".pas";
// DOS keeps eight characters of a name and three of an extension; the unit is named after its file.
constexpr std::size_t kAppWizNameMax = 8, kAppWizExtMax = 3;

struct TAppWizData {
    PCtl Pages = nullptr;
    PCtl FileLabel = nullptr, TitleLabel = nullptr, IconLabel = nullptr, SizeLabel = nullptr, XLabel = nullptr,
         LookLabel = nullptr, UnitsLabel = nullptr;
    PCtl FileEdit = nullptr, TitleEdit = nullptr, IconEdit = nullptr, MinXEdit = nullptr, MinYEdit = nullptr,
         LookEdit = nullptr, UnitsEdit = nullptr;
    PCtl CommentsCheck = nullptr;
    PCtl InitCheck = nullptr, CloseCheck = nullptr;
    PCtl PaintCheck = nullptr, IdleCheck = nullptr, MessageCheck = nullptr, KeyCheck = nullptr;
    PImage GoPic = nullptr, WizardPic = nullptr;
    PCtl MakeBtn = nullptr, CloseBtn = nullptr;
    PCtl WizardPicture = nullptr;
    // The file and text waiting while the user is asked whether an existing file may be replaced.
    std::string PendingPath, PendingName, PendingText;
};

// What the two pages hold when the skeleton is made.
struct TAppWizChoices {
    std::string File;  // the name typed, the source extension added when it has no dot
    std::string Title, Icon, MinX, MinY, Look;
    bool Comments = true;
    bool Paint = true, Idle = false, Message = false, Key = false;
};

// The name typed with the source extension when it holds no dot.
std::string AppWizFileName(std::string_view Typed);
// The unit's name: the file name up to its first dot.
std::string AppWizUnitName(std::string_view File);
// Why File cannot be written as a file of the current folder, for the user: a path, a drive, "..",
// a character or a device name DOS keeps out of file names, a name before the first dot longer than
// 8 characters or an extension after the last dot longer than 3. Empty when it can.
std::string AppWizRefusedName(std::string_view File);
// The skeleton's text in code page 866, lines ending in CR LF, indented by tabs.
std::string AppWizSkeleton(const TAppWizChoices& C);

// Registers "AppWiz" with its main-menu title.
void AppWizUnitInit();

}  // namespace kemra
