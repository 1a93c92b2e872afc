// A built-in program's or dialog's own record: allocated on the shell's heap in its start handler and freed in
// its close handler, so the kernel's memory figures of the program count it.
#pragma once
#include <new>

#include "platform/Memory.h"
#include "shell/graphics/Log.h"
#include "shell/kernel/Programs.h"

namespace kemra {

// A fresh T in Me->Data; nullptr (logged under Module and Proc) when the heap is full.
template <class T>
T* NewProgData(PProg Me, const char* Module, const char* Proc = "OnInit") {
    void* mem = platform::mem::GetMem(sizeof(T));
    if (!mem) {
        LogError(Module, Proc, "Not enough memory");
        return nullptr;
    }
    T* d = new (mem) T;
    Me->Data = d;
    return d;
}

// Frees the T in Me->Data, if any.
template <class T>
void FreeProgData(PProg Me) {
    if (!Me->Data) return;
    static_cast<T*>(Me->Data)->~T();
    platform::mem::FreeMem(Me->Data, sizeof(T));
    Me->Data = nullptr;
}

}  // namespace kemra
