// A named mutex held by another process (velsor_mutex_holder.exe) for as long
// as the object lives.
#pragma once

#include <windows.h>

#include <string>

class MutexInOtherProcess {
public:
    explicit MutexInOtherProcess(const char* mutexName);
    // Lets the process go and waits for it to end.
    ~MutexInOtherProcess();
    MutexInOtherProcess(const MutexInOtherProcess&) = delete;
    MutexInOtherProcess& operator=(const MutexInOtherProcess&) = delete;

    // The process holds the mutex.
    bool Ok() const { return m_ok; }

private:
    HANDLE m_ready = nullptr;
    HANDLE m_release = nullptr;
    HANDLE m_process = nullptr;
    bool m_ok = false;
};
