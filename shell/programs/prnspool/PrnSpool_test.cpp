/*
 * Checks that a byte count becomes whole kilobytes with halves rounded up: 1536 bytes is 1.5 and
 * shows 2, while 1535 falls just short and shows 1.
 */
#include "shell/programs/prnspool/PrnSpool.h"

#include <gtest/gtest.h>

#include "platform/Cp866.h"

using namespace platform::literals;

namespace kemra {
namespace {

TEST(SpoolSizeText, KilobytesRoundedAndGrouped) {
    const std::string kb = " КБ"_cp866.str();
    EXPECT_EQ(SpoolSizeText(0), "0" + kb);
    EXPECT_EQ(SpoolSizeText(100), "0" + kb);
    EXPECT_EQ(SpoolSizeText(1536), "2" + kb);
    EXPECT_EQ(SpoolSizeText(1535), "1" + kb);
    EXPECT_EQ(SpoolSizeText(int64_t(1234567) * 1024), GroupDigits("1234567") + kb);
}

}  // namespace
}  // namespace kemra
