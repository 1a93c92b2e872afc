// The shell's heap: a budget (KEMRA_HEAP bytes, default 16 MiB) that every allocation of the shell
// counts against, so "not enough memory" paths and the free-memory figures are real and testable.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::mem {

void SetBudget(std::size_t bytes);
std::size_t Budget();
// nullptr when the block does not fit in what is left of the budget.
void* GetMem(std::size_t size);
void FreeMem(void* p, std::size_t size);
// Largest free block and total free heap, in bytes (one pool: both are what is left).
int32_t MaxAvail();
int32_t MemAvail();
std::size_t Used();

}  // namespace platform::mem
