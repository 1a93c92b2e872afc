// A kernel on a scratch drive with its log open, the virtual clock, a 640 x 480 screen, the mouse
// driver and one plain test look; what the kernel keeps is emptied again after each test, and each
// test starts from the kernel's state at start-up whatever an earlier test in the process left.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Bios.h"
#include "platform/Memory.h"
#include "platform/MouseDriver.h"
#include "platform/Script.h"
#include "platform/TestDrive.h"
#include "shell/graphics/GraphicsTestScreen.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Notices.h"
#include "shell/kernel/EventLoop.h"
#include "shell/kernel/KernelCore.h"
#include "shell/kernel/KernelOps.h"
#include "shell/kernel/KeyboardLayouts.h"

namespace kemra::testing {

// Every call of the test look's and the test programs' slots, in order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

inline void TestLookFrame(PProg p) { Calls().push_back("frame " + PStr(p->Name)); }

class Kernel : public Screen {
protected:
    platform::testing::ScratchDrive drive;

    void SetUp() override {
        Screen::SetUp();
        platform::script::Reset();
        platform::bios::SetInputPump(nullptr);
        platform::bios::UseVirtualClock(true);
        platform::bios::ClearKeys();
        platform::bios::SetShiftFlags(0);
        platform::mouse::Reset();
        ResetKeybLayouts();
        ResetEventLoop();  // a press an earlier test left handed on, or its buttons as last read
        ResetNotices();    // a notice an earlier test gave would show in this one, or be held back as given
        Log::Init("kemra.log", true);
        Ini::LoadText("kemra.ini", "[Mouse]\r\nPlaceMouse=NO\r\n[Graphics]\r\nZoomSpeed=-1\r\n");
        AnimsOn = false;
        SetRect(0, 0, MaxX, MaxY, WorkArea);
        SetRect(0, 0, MaxX, MaxY, PointerLimits);
        MouseX = MouseY = 0;
        MouseSpeed = 8;
        TWinLook look;
        AssignPStr("Test", look.Name);
        look.Insets = TRect{2, 10, -2, -2};
        look.Attach = EmptyProc;
        look.DrawFrame = TestLookFrame;
        look.FrameMouse = [](PProg p, int16_t, int16_t) { Calls().push_back("framemouse " + PStr(p->Name)); };
        look.Layout = EmptyProc;
        look.Detach = EmptyProc;
        RegWinLook(look);
        FreePStr(look.Name, "test");
        Calls().clear();
        RandSeed(1);
    }

    void TearDown() override {
        CloseAllPrograms();
        FreeWinPos();
        FreeAllEvents();
        FreeAllTimers();
        FreeAllWinLooks();
        FreeAllBuiltIns();
        FreeAllRes();
        FreeAllIni();
        ResetKeybLayouts();
        platform::script::Reset();
        platform::script::SetKeyFinder(nullptr);
        platform::bios::SetInputPump(nullptr);
        platform::bios::ClearKeys();
        Log::Done();
        Screen::TearDown();
    }

    std::string LogText() const { return drive.read("kemra.log"); }
    bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }
    static int CountOf(const std::string& hay, const std::string& needle) {
        int n = 0;
        for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
        return n;
    }
};

inline std::string ReadFileBytes(const std::string& hostPath) {
    std::ifstream f(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A program that opens a normal window of the test look with a client minimum of 100 x 50.
inline void PlainInit(PProg me) {
    me->MinX = 100;
    me->MinY = 50;
    me->OnPaint = [](PProg p) { Calls().push_back("paint " + PStr(p->Name)); };
    me->OnClose = [](PProg p) { Calls().push_back("close " + PStr(p->Name)); };
    InitWindow(me, "Test", wbClose);
    DrawWindow(me);
}

}  // namespace kemra::testing
