// An X server of the test's own: tests run in parallel on one shared display, where another
// test's window may lie over ours and spoil a screenshot. Each test process that draws starts
// its own virtual server once and points DISPLAY at it, for itself and the programs it starts.
#pragma once
#include "platform/TestDisplay.h"

namespace diary::testing {

inline bool use_private_display() { return platform::testing::UsePrivateDisplay("1024x768x24"); }

}  // namespace diary::testing

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/TestRestore.h"

namespace diary::testing {

// A diary test's own working folder with an empty KWMFILES, in UTC, on the private display; afterwards
// the windows the test showed are hidden, the previous folder and time zone come back and the test's
// folder is removed.
struct DiaryFolderFixture : ::testing::Test {
    std::filesystem::path dir, old_cwd;
    std::optional<platform::testing::TimeZone> zone;

    void SetUp() override {
        ASSERT_TRUE(use_private_display());
        zone.emplace("UTC");
        std::string tmpl = "/tmp/kwm-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        old_cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("KWMFILES");
    }
    void TearDown() override {
        while (Fl_Window* w = Fl::first_window()) w->hide();
        if (!old_cwd.empty()) std::filesystem::current_path(old_cwd);
        if (!dir.empty()) std::filesystem::remove_all(dir);
        zone.reset();
    }
};

}  // namespace diary::testing
