// One turn on a mutex: waits for it on construction and releases it once,
// when the wait gave it (an abandoned mutex is given too): on destruction,
// or earlier through Release.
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
    ~MutexTurn() { Release(); }
    MutexTurn(const MutexTurn&) = delete;
    MutexTurn& operator=(const MutexTurn&) = delete;

    bool Held() const noexcept { return m_held; }
    // Ends the turn before the scope does, so that what follows (telling the
    // user, say) runs without it; the turn is not given back twice.
    void Release() noexcept
    {
        if (!m_held)
            return;
        m_held = false;
        ReleaseMutex(m_mutex);
    }

private:
    HANDLE m_mutex;
    bool m_held = false;
};
