// One turn on a mutex: waits for it on construction and releases it once on
// destruction, when the wait gave it (an abandoned mutex is given too).
#pragma once

#include <windows.h>

class MutexTurn {
public:
    explicit MutexTurn(HANDLE mutex, DWORD wait = INFINITE) noexcept : m_mutex(mutex)
    {
        if (!m_mutex)
            return;
        const DWORD waited = WaitForSingleObject(m_mutex, wait);
        m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~MutexTurn()
    {
        if (m_held)
            ReleaseMutex(m_mutex);
    }
    MutexTurn(const MutexTurn&) = delete;
    MutexTurn& operator=(const MutexTurn&) = delete;

    bool Held() const noexcept { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};
