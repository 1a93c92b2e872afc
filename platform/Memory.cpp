/*
 * Hands out malloc blocks while keeping a running total of the sizes asked for, and refuses a
 * block that would take the total past the budget. No size is stored with a block, so FreeMem must
 * get the size GetMem got or the total drifts.
 */
#include "platform/Memory.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/DosFs.h"

namespace platform::mem {
namespace {

std::size_t DefaultBudget() {
    std::string v = dos::GetEnv("KEMRA_HEAP");
    if (!v.empty()) {
        char* end = nullptr;
        unsigned long long n = std::strtoull(v.c_str(), &end, 10);
        if (end && *end == '\0' && n > 0) return static_cast<std::size_t>(n);
    }
    return 16u << 20;
}

std::size_t& BudgetRef() {
    static std::size_t budget = DefaultBudget();
    return budget;
}
std::size_t gUsed = 0;

}  // namespace

void SetBudget(std::size_t bytes) { BudgetRef() = bytes; }
std::size_t Budget() { return BudgetRef(); }
std::size_t Used() { return gUsed; }

void* GetMem(std::size_t size) {
    // SetBudget can go below what is in use; the min then leaves 0 instead of a wrapped, huge
    // remainder.
    if (size > Budget() - std::min(gUsed, Budget())) return nullptr;
    void* p = std::malloc(size ? size : 1);
    if (p) gUsed += size;
    return p;
}

void FreeMem(void* p, std::size_t size) {
    if (!p) return;
    std::free(p);
    gUsed -= std::min(size, gUsed);
}

int32_t MemAvail() {
    std::size_t free = Budget() - std::min(gUsed, Budget());
    return static_cast<int32_t>(std::min<std::size_t>(free, 0x7FFFFFFF));
}
int32_t MaxAvail() { return MemAvail(); }

}  // namespace platform::mem
