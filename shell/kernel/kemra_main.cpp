// The shell's entry: every unit is initialised once, in the order the units rely on; then the
// desktop starts and the event loop runs until the user leaves.
#include <cstdio>
#include <string>

#include "platform/Bios.h"
#include "platform/DosFs.h"
#include "platform/MouseDriver.h"
#include "platform/Presenter.h"
#include "platform/Script.h"
#include "shell/graphics/Clipboard.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Vesa.h"
#include "shell/kernel/Kernel.h"

namespace {

void Fail(const std::string& text, int code) {
    std::fprintf(stderr, "kemra: %s\n", text.c_str());
    kemra::EndProcess(code);
}

// Until the kernel's event loop exists the shell waits here for a scripted run to end.
void WaitForExit() {
    if (!platform::script::Active()) return;
    while (!platform::script::ExitRequested()) platform::bios::Idle();
    if (!platform::script::RunError().empty()) {
        kemra::Done();
        Fail(platform::script::RunError(), 2);
    }
}

}  // namespace

int main() {
    // Platform start-up: drives, environment, and a scripted run when one is asked for.
    platform::dos::InitDrivesFromEnvironment();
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
        platform::present::SetCloseHandler([] { kemra::ExitShell(); });
    }
    // keyboard and text-screen services
    // graphics layer
    // mouse interface
    platform::mouse::RegisterScriptCommands();
    // picture loaders
    // fonts
    // popup menus
    // printer output, printer port, printer text renderer
    // controls, extended controls, HTML view, window looks

    if (platform::script::Active()) {
        std::string error;
        if (!platform::script::Start(error)) Fail(error, 2);
    }
    kemra::InitKernelUnit();
    // built-in programs and the sound library, in registration order
    // screen savers

    kemra::Randomize();
    // black palette
    kemra::BlackPalette();
    kemra::StartDesktop();
    // fade in
    kemra::FadeIn();
    // Until the event loop runs, a window stays up until it is closed.
    while (platform::present::WindowOpen()) platform::bios::Idle();
    WaitForExit();  // the event loop comes here
    kemra::ExitShell();
}
