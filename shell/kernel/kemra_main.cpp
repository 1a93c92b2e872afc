// The shell's entry: every unit is initialised once, in the order the units rely on; then the
// desktop starts and the event loop runs until the user leaves.
#include <cstdio>
#include <string>

#include "platform/Bios.h"
#include "platform/DosFs.h"
#include "platform/MouseDriver.h"
#include "platform/Presenter.h"
#include "platform/Script.h"
#include "shell/controls/Controls.h"
#include "shell/controls/FileDlg.h"
#include "shell/controls/FileProps.h"
#include "shell/graphics/Clipboard.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/SoundDriver.h"
#include "shell/graphics/Vesa.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/KernelCore.h"
#include "shell/kernel/PopupMenu.h"
#include "shell/kernel/SampleProgram.h"
#include "shell/programs/filer/Filer.h"
#include "shell/programs/about/AboutApp.h"
#include "shell/programs/appwiz/AppWiz.h"
#include "shell/programs/help/Help.h"
#include "shell/programs/arkanoid/Arkanoid.h"
#include "shell/programs/tanks/Tanks.h"
#include "shell/programs/calc/Calc.h"
#include "shell/programs/friends/Friends.h"
#include "shell/programs/navi/Navi.h"
#include "shell/programs/notepad/Notepad.h"
#include "shell/programs/settings/BarSetup.h"
#include "shell/programs/settings/KeySetup.h"
#include "shell/programs/settings/MouSetup.h"
#include "shell/programs/settings/PrnSetup.h"
#include "shell/programs/settings/ScrSetup.h"
#include "shell/programs/settings/Settings.h"
#include "shell/programs/settings/TimSetup.h"
#include "shell/programs/savers/Savers.h"
#include "shell/programs/taskbar/TaskBar.h"
#include "shell/programs/taskman/TaskMan.h"
#include "shell/programs/prnspool/PrnSpool.h"
#include "shell/programs/viewpic/ViewPic.h"
#include "shell/programs/waveplay/WavePlay.h"

namespace {

constexpr const char* kClockFile = "clock.dat";

void Fail(const std::string& text, int code) {
    std::fprintf(stderr, "kemra: %s\n", text.c_str());
    kemra::EndProcess(code);
}

}  // namespace

int main() {
    // Platform start-up: drives, environment, and a scripted run when one is asked for.
    platform::dos::InitDrivesFromEnvironment();
    // The DOS clock keeps what the time sheet set through a restart of the machine.
    const platform::dos::ClockFile clock = platform::dos::KeepClockOffsetIn(kClockFile);
    std::string scriptFile = platform::dos::GetEnv("KEMRA_SCRIPT");
    if (!scriptFile.empty()) {
        std::string error;
        if (!platform::script::Load(scriptFile, error)) Fail(error, 2);
        platform::bios::UseVirtualClock(true);
    }

    kemra::InitClipboard();
    // common helpers: their flags start cleared; the log starts closed
    kemra::IniUpCase = true;
    // VESA screen driver
    kemra::VesaUnitInit();
    platform::present::RegisterScriptCommands();
    if (!platform::script::Active()) {
        std::string error;
        if (!platform::present::OpenWindow(error)) Fail("cannot open a window: " + error, 2);
        // Closing the window leaves the shell as the main menu's exit does.
        // The host calls this from its input pump, perhaps beneath a handler: the loop does it.
        platform::present::SetCloseHandler([] { kemra::PostLoopRequest(kemra::ExitShellWhenAgreed); });
    }
    // keyboard and text-screen services
    // graphics layer
    // mouse interface
    platform::mouse::RegisterScriptCommands();
    // picture loaders
    kemra::PicUnitInit();
    // fonts
    kemra::FontUnitInit();
    // popup menus
    kemra::PopupUnitInit();
    // printer output, printer port, printer text renderer
    // controls, extended controls, HTML view, window looks
    kemra::InitControlsUnit();
    kemra::RegisterKernelScriptCommands();

    if (platform::script::Active()) {
        std::string error;
        if (!platform::script::Start(error)) Fail(error, 2);
    }
    kemra::InitKernelUnit();
    if (clock == platform::dos::ClockFile::Damaged)
        kemra::LogError("Kemra", "Main", std::string("Damaged clock file ignored: ") + kClockFile);
    // the dialogs programs open as their children (the kernel's start empties the registry)
    kemra::FilePropsUnitInit();
    kemra::FileDlgUnitInit();
    // built-in programs and the sound library, in registration order
    kemra::TaskBarUnitInit();
    kemra::TaskManUnitInit();
    kemra::AppWizUnitInit();
    kemra::FilerUnitInit();
    kemra::CalcUnitInit();
    kemra::ArkanoidUnitInit();
    kemra::TanksUnitInit();
    kemra::NotepadUnitInit();
    kemra::PrnSpoolUnitInit();
    kemra::FriendsUnitInit();
    kemra::SettingsUnitInit();
    kemra::TimSetupUnitInit();
    kemra::MouSetupUnitInit();
    kemra::KeySetupUnitInit();
    kemra::BarSetupUnitInit();
    kemra::ScrSetupUnitInit();
    kemra::NaviUnitInit();
    kemra::PrnSetupUnitInit();
    kemra::ViewPicUnitInit();
    kemra::WavePlayUnitInit();
    // after the sound units in the full order; they register nothing, and the stand-in stays the newest
    kemra::AboutAppUnitInit();
    kemra::HelpUnitInit();
    // the stand-in program that scripted runs drive windows with
    if (platform::script::Active()) kemra::RegSampleProgram();
    // sound library units (after the picture viewer, before the sound player)
    kemra::InitSoundUnits();
    // screen savers
    kemra::SaversUnitInit();

    kemra::Randomize();
    // black palette
    kemra::BlackPalette();
    kemra::StartDesktop();
    // fade in
    kemra::FadeIn();
    kemra::EventLoop();
}
