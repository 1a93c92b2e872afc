/*
 * Fills a 1000-byte budget to the last byte and empties it again, checking the figures on the way.
 */
#include "platform/Memory.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(HeapBudget, AllocationsCountAgainstTheBudget) {
    std::size_t old = mem::Budget();
    // Counted from Used(), so blocks already held don't shift the figures.
    mem::SetBudget(mem::Used() + 1000);
    void* a = mem::GetMem(600);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(mem::MemAvail(), 400);
    EXPECT_EQ(mem::GetMem(401), nullptr);
    void* b = mem::GetMem(400);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(mem::MaxAvail(), 0);
    mem::FreeMem(a, 600);
    mem::FreeMem(b, 400);
    EXPECT_EQ(mem::MemAvail(), 1000);
    mem::SetBudget(old);
}
