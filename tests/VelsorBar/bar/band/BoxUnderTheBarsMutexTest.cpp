// The rule the message-box catcher holds every test to: no box comes up
// while the thread showing it holds the bars' named mutex, the turn every bar
// of every browser window and process waits for.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contract/BarIdentity.h"
#include "gtest/TestFailures.h"
#include "kit/MutexTurn.h"
#include "kit/UniqueHandle.h"
#include "system/MsgBoxCatcher.h"

namespace {

// Holds the mutex on a thread of its own for as long as it lives.
class TurnOnAnotherThread {
public:
    // Both events are manual-reset and start unsignalled; the constructor returns only once the
    // thread reports it holds the mutex, or after 5 seconds, so each case runs with the other
    // thread already owning the turn.
    TurnOnAnotherThread()
        : m_taken(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread.Attach(CreateThread(nullptr, 0, Hold, this, 0, nullptr));
        WaitForSingleObject(m_taken.Get(), 5000);
    }
    // Wakes the holding thread and waits for it to end, so the thread stops using this object's
    // events before they are closed.
    ~TurnOnAnotherThread()
    {
        SetEvent(m_done.Get());
        WaitForSingleObject(m_thread.Get(), 5000);
    }

private:
    // Opens the named mutex through a handle of its own, takes its turn, signals m_taken, then
    // keeps the turn until m_done is set.
    static DWORD WINAPI Hold(LPVOID self)
    {
        TurnOnAnotherThread* holder = static_cast<TurnOnAnotherThread*>(self);
        KernelHandle mutex(CreateMutexA(nullptr, FALSE, kBarMutexName));
        MutexTurn turn(mutex.Get(), 5000);
        SetEvent(holder->m_taken.Get());
        WaitForSingleObject(holder->m_done.Get(), 5000);
        return 0;
    }

    KernelHandle m_taken;
    KernelHandle m_done;
    KernelHandle m_thread;
};

TEST(BoxUnderTheBarsMutex, FailsTheTestOnlyForTheThreadHoldingIt)
{
    const std::string broken = "\"Warning\" came up while this thread held the bars' mutex: every bar "
                               "waiting for its turn freezes until it is answered";
    // Only the first case expects a failure: this thread still holds the mutex when the box comes
    // up.
    static const struct {
        const char* name;
        bool thisThread;
        bool releasedFirst;
        bool another;
        bool fails;
    } cases[] = {
        { "held by this thread", true, false, false, true },
        { "held by this thread and given back first", true, true, false, false },
        { "held by another thread", false, false, true, false },
        { "held by nobody", false, false, false, false },
    };
    KernelHandle mutex(CreateMutexA(nullptr, FALSE, kBarMutexName));
    ASSERT_TRUE(mutex);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the "another" case has a second thread holding the mutex while this thread shows
        // its box.
        std::unique_ptr<TurnOnAnotherThread> other(c.another ? new TurnOnAnotherThread : nullptr);
        MsgBoxCatcher catcher;
        std::vector<std::string> failures = FailuresOf([&] {
            // A null handle is passed in the cases where this thread is not to hold the mutex.
            MutexTurn turn(c.thisThread ? mutex.Get() : nullptr, 5000);
            if (c.releasedFirst)
                turn.Release();
            MessageBoxA(nullptr, "Warning", "Caption", MB_OK);
        });
        // Each case catches exactly one box; the box's underBarsMutex flag and the failures
        // FailuresOf gathers must agree.
        ASSERT_EQ(1u, catcher.Count());
        EXPECT_EQ(c.fails, catcher.Boxes()[0].underBarsMutex);
        EXPECT_EQ(c.fails ? std::vector<std::string>{ broken } : std::vector<std::string>{}, failures);
    }
}

}  // namespace
