// MutexTurn: a turn taken on construction is given back once, at the end of
// its scope or earlier through Release.
#include <gtest/gtest.h>
#include <windows.h>

#include "kit/MutexTurn.h"
#include "kit/UniqueHandle.h"

namespace {

// Whether another thread gets the mutex at once (and gives it back).
bool AnotherThreadTakes(HANDLE mutex)
{
    struct Probe {
        static DWORD WINAPI Take(LPVOID mutex)
        {
            const DWORD waited = WaitForSingleObject(mutex, 0);
            if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
                ReleaseMutex(mutex);
            return waited;
        }
    };
    KernelHandle thread(CreateThread(nullptr, 0, Probe::Take, mutex, 0, nullptr));
    if (!thread || WaitForSingleObject(thread.Get(), 5000) != WAIT_OBJECT_0)
        return false;
    DWORD waited = WAIT_FAILED;
    GetExitCodeThread(thread.Get(), &waited);
    return waited == WAIT_OBJECT_0;
}

TEST(MutexTurn, GivesTheTurnBackOnce)
{
    static const struct {
        const char* name;
        bool outerTurn;    // this thread holds the mutex around the turn as well
        int releases;      // Release calls before the scope ends
        bool freeInScope;  // after the releases, while the turn object lives
    } cases[] = {
        { "at the end of the scope", false, 0, false },
        { "released early", false, 1, true },
        { "released twice", false, 2, true },
        { "inside an outer turn, at the end of the scope", true, 0, false },
        { "inside an outer turn, released twice", true, 2, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KernelHandle mutex(CreateMutexA(nullptr, FALSE, nullptr));
        ASSERT_TRUE(mutex);
        if (c.outerTurn) {
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(mutex.Get(), 0));
        }
        {
            MutexTurn turn(mutex.Get(), 0);
            ASSERT_TRUE(turn.Held());
            for (int i = 0; i < c.releases; ++i)
                turn.Release();
            EXPECT_EQ(c.releases == 0, turn.Held());
            EXPECT_EQ(c.freeInScope, AnotherThreadTakes(mutex.Get()));
        }
        // The outer turn is still this thread's: the inner one gave back
        // only its own.
        EXPECT_EQ(!c.outerTurn, AnotherThreadTakes(mutex.Get()));
        if (c.outerTurn)
            ReleaseMutex(mutex.Get());
        EXPECT_TRUE(AnotherThreadTakes(mutex.Get()));
    }
}

}  // namespace
