#include "net/UpdatesMutexTurn.h"

UpdatesMutexTurn::UpdatesMutexTurn() : m_turn(CreateMutexA(nullptr, FALSE, "velsor-tests-updates-mutex-turn"))
{
    // An abandoned turn (a test process that died) is a turn all the same.
    const DWORD waited = m_turn ? WaitForSingleObject(m_turn, 60000) : WAIT_FAILED;
    m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

UpdatesMutexTurn::~UpdatesMutexTurn()
{
    if (m_held)
        ReleaseMutex(m_turn);
    if (m_turn)
        CloseHandle(m_turn);
}
