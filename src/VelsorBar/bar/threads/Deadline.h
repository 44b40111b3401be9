// Deadline: the moment by which something must be done, kept as the tick it
// was set at and a length, so that the tick count's wrap-around does not
// matter. One deadline is handed down from a job to its request and checked
// on the job's thread wherever it gets control back.
#pragma once

#include <windows.h>

class Deadline {
public:
    // No deadline: never passed.
    Deadline() = default;
    // ms from now; INFINITE, none.
    static Deadline In(DWORD ms) { return Deadline(GetTickCount(), ms); }

    bool IsSet() const { return m_ms != INFINITE; }
    bool Passed() const { return IsSet() && Elapsed() >= m_ms; }
    // What is left of it: 0 once it has passed, INFINITE without one.
    DWORD Remaining() const
    {
        if (!IsSet())
            return INFINITE;
        const DWORD elapsed = Elapsed();
        return elapsed >= m_ms ? 0 : m_ms - elapsed;
    }

private:
    Deadline(DWORD start, DWORD ms) : m_start(start), m_ms(ms) {}
    DWORD Elapsed() const { return GetTickCount() - m_start; }

    DWORD m_start = 0;
    DWORD m_ms = INFINITE;
};
