// The patch download's named mutex is one for the whole machine (the Wine
// prefix), and test programs run in parallel: a test that makes patch jobs
// holds its turn for as long as it lives, so that no other test process
// sees its mutex meanwhile.
#pragma once

#include <windows.h>

class UpdatesMutexTurn {
public:
    UpdatesMutexTurn();
    ~UpdatesMutexTurn();
    UpdatesMutexTurn(const UpdatesMutexTurn&) = delete;
    UpdatesMutexTurn& operator=(const UpdatesMutexTurn&) = delete;

    // False when the turn did not come within a minute.
    bool Ok() const { return m_held; }

private:
    HANDLE m_turn;
    bool m_held;
};
