/*
 * Creates or opens the bars' named mutex, then waits its turn on it.
 */
#include "store/CollectionLock.h"

#include "contract/BarIdentity.h"

CollectionLock::CollectionLock(DWORD wait)
    : m_mutex(CreateMutexA(NULL, FALSE, kBarMutexName)), m_turn(m_mutex.Get(), wait)
{
}
