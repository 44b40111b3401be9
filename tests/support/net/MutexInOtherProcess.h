// A named mutex held by another process (velsor_mutex_holder.exe) for as long
// as the object lives: open there (it exists), or also owned (its turn is
// taken there, as another bar takes it).
#pragma once

#include <windows.h>

#include "kit/UniqueHandle.h"
#include "process/ChildProcess.h"

class MutexInOtherProcess {
public:
    enum Hold { kOpen, kOwned };
    explicit MutexInOtherProcess(const char* mutexName, Hold hold = kOpen);
    // Lets the process go and waits for it to end.
    ~MutexInOtherProcess();
    MutexInOtherProcess(const MutexInOtherProcess&) = delete;
    MutexInOtherProcess& operator=(const MutexInOtherProcess&) = delete;

    // The process holds the mutex.
    bool Ok() const { return m_ok; }

private:
    KernelHandle m_ready;
    KernelHandle m_release;
    ChildProcess m_holder;
    bool m_ok = false;
};
