// The turn of one bar at the user's files: the Homepage, the Index and its
// categories, saved searches. Every bar, in this process or another, takes
// the bars' named mutex while it reads a file, applies one change and
// writes it, so that no bar writes back a copy older than another bar's
// change. It is never held while a dialog, menu or message box is up: a
// bar waiting for it could not be answered meanwhile.
#pragma once

#include <windows.h>

#include "kit/MutexTurn.h"
#include "kit/UniqueHandle.h"

class CollectionLock {
public:
    // Waits at most wait milliseconds; Held() tells whether the turn came.
    explicit CollectionLock(DWORD wait = kWait);
    CollectionLock(const CollectionLock&) = delete;
    CollectionLock& operator=(const CollectionLock&) = delete;

    bool Held() const { return m_turn.Held(); }

    // Another bar that holds the mutex this long is stuck; the change is
    // then not made rather than the browser frozen.
    static const DWORD kWait = 10000;

private:
    KernelHandle m_mutex;
    MutexTurn m_turn;
};
