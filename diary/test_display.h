// An X server of the test's own: tests run in parallel on one shared display, where another
// test's window may lie over ours and spoil a screenshot. Each test process that draws starts
// its own virtual server once and points DISPLAY at it, for itself and the programs it starts.
#pragma once
#include "platform/TestDisplay.h"

namespace diary::testing {

inline bool use_private_display() { return platform::testing::UsePrivateDisplay("1024x768x24"); }

}  // namespace diary::testing
