// Interlocked reference counts, and the module counter that DllCanUnloadNow
// reads: every live object and every lock of a module counts once.
#pragma once

#include <windows.h>

class RefCount {
public:
    explicit RefCount(LONG start = 1) noexcept : m_count(start) {}
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    ULONG Increment() noexcept { return static_cast<ULONG>(InterlockedIncrement(&m_count)); }
    // The count after the decrement: 0 tells the caller to delete.
    ULONG Decrement() noexcept { return static_cast<ULONG>(InterlockedDecrement(&m_count)); }
    LONG Value() const noexcept { return m_count; }

private:
    volatile LONG m_count;
};

// Counts once for as long as it lives: an object of the module holds one to
// keep DllCanUnloadNow answering S_FALSE.
class ModuleLock {
public:
    explicit ModuleLock(RefCount& module) noexcept : m_module(module) { m_module.Increment(); }
    ~ModuleLock() { m_module.Decrement(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

private:
    RefCount& m_module;
};
