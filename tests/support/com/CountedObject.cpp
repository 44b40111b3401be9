/*
 * Counts references for the COM doubles and gives the pool its checks over all its objects.
 */
#include "com/CountedObject.h"

// Decrements through a compare-and-swap loop, so the count never drops below zero. At zero, the
// call is counted as an over-release and returns 0. If another thread changes the count between
// the read and the exchange, the loop retries.
ULONG CountedObject::Unref()
{
    for (;;) {
        const LONG references = m_references;
        if (references == 0) {
            InterlockedIncrement(&m_overReleases);
            return 0;
        }
        if (InterlockedCompareExchange(&m_references, references - 1, references) == references)
            return static_cast<ULONG>(references - 1);
    }
}

int ObjectPool::LiveObjects() const
{
    int live = 0;
    for (const auto& object : m_objects)
        live += object->References() > 0;
    return live;
}

int ObjectPool::OverReleases() const
{
    int total = 0;
    for (const auto& object : m_objects)
        total += object->OverReleases();
    return total;
}

::testing::AssertionResult ObjectPool::AllReleased() const
{
    std::string faults;
    for (const auto& object : m_objects) {
        if (object->References() > 0)
            faults += "\n  " + object->Label() + " still holds " + std::to_string(object->References()) + " reference(s)";
        if (object->OverReleases() > 0)
            faults += "\n  " + object->Label() + " was released " + std::to_string(object->OverReleases()) + " time(s) too often";
    }
    if (faults.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "references not given back exactly once:" << faults;
}
