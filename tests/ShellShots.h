// The screens a scripted run saved with F9 (PCX files in its folder), read back as palette indices.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell/graphics/Pcx.h"
#include "tests/ShellRun.h"

namespace kemra::testing {

inline PcxPicture ShotOf(const ShellRun& shell, const std::string& name) {
    PcxPicture pic;
    std::string error;
    EXPECT_TRUE(DecodePcx(shell.read(name), pic, error)) << name << ": " << error;
    return pic;
}

// The n-th F9 shot of a run, shotNNNN.pcx.
inline PcxPicture ShotNumber(const ShellRun& shell, int n) {
    char name[16];
    std::snprintf(name, sizeof name, "shot%04d.pcx", n);
    return ShotOf(shell, name);
}

// The palette index at (x, y); -1 for a picture that could not be read.
inline int Px(const PcxPicture& p, int x, int y) {
    return p.Pixels.empty() ? -1 : p.Pixels[std::size_t(y) * p.Width + x];
}

}  // namespace kemra::testing
