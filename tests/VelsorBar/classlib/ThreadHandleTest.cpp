// Background jobs: the (command id, status) pair of a finished job reaches its
// parent window, the worker closes its own handle exactly once, and copies and
// failed starts leave no thread or handle behind.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdexcept>
#include <vector>

#include "ThreadHandle.h"

namespace {

// A job that records where and how it ran. It may wait on a gate before
// returning and may refuse to start a thread.
class ProbeJob : public CThreadHandle {
public:
    ProbeJob() {}
    ProbeJob(HWND parent, int commandId) : CThreadHandle(parent, commandId) {}
    ~ProbeJob() override
    {
        if (ownThread)
            CloseHandle(ownThread);
    }

    int result = 1;
    bool throwInRun = false;
    bool failStart = false;
    HANDLE gate = NULL;

    HANDLE startedHandle = NULL;  // handle the thread was made with
    HANDLE ownThread = NULL;      // the test's own handle of that thread
    DWORD ranThreadId = 0;
    LONG runs = 0;

    int Run() override
    {
        InterlockedIncrement(&runs);
        ranThreadId = GetCurrentThreadId();
        if (gate)
            WaitForSingleObject(gate, 10000);
        if (throwInRun)
            throw std::runtime_error("job failed");
        return result;
    }

protected:
    HANDLE StartThread(DWORD* threadId) override
    {
        if (failStart)
            return NULL;
        startedHandle = CThreadHandle::StartThread(threadId);
        if (startedHandle)
            DuplicateHandle(GetCurrentProcess(), startedHandle, GetCurrentProcess(), &ownThread, 0, FALSE,
                            DUPLICATE_SAME_ACCESS);
        return startedHandle;
    }
};

bool HandleIsOpen(HANDLE h)
{
    DWORD flags;
    return GetHandleInformation(h, &flags) != 0;
}

// A message-only window on the test thread that receives the completions.
class Receiver {
public:
    Receiver() { m_hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL); }
    ~Receiver() { DestroyWindow(m_hwnd); }
    HWND Window() const { return m_hwnd; }

    // Pumps WM_COMMAND of the window until one arrives or the time is up.
    bool WaitCommand(DWORD timeoutMs, MSG* out)
    {
        DWORD start = GetTickCount();
        for (;;) {
            if (PeekMessageA(out, m_hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
                return true;
            DWORD spent = GetTickCount() - start;
            if (spent >= timeoutMs)
                return false;
            MsgWaitForMultipleObjects(0, NULL, FALSE, timeoutMs - spent, QS_POSTMESSAGE);
        }
    }

private:
    HWND m_hwnd;
};

// Waits until the job's thread has ended.
bool WaitThreadEnd(const ProbeJob& job)
{
    return job.ownThread && WaitForSingleObject(job.ownThread, 10000) == WAIT_OBJECT_0;
}

}  // namespace

TEST(ThreadHandle, CompletionPostsCommandAndStatusToTheParent)
{
    static const struct {
        const char* name;
        int commandId;
        int status;
    } cases[] = {
        { "automatic check", 255, 1 },
        { "manual check refused", 277, 0 },
        { "no connection", 277, -1 },
        { "patch downloaded", 266, -5 },
    };
    Receiver receiver;
    ASSERT_NE(nullptr, receiver.Window());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeJob* job = new ProbeJob(receiver.Window(), c.commandId);
        job->result = c.status;
        EXPECT_EQ(receiver.Window(), job->GetParent());
        ASSERT_EQ(1, job->Create());

        MSG msg;
        ASSERT_TRUE(receiver.WaitCommand(10000, &msg));
        EXPECT_EQ(WPARAM(c.commandId), msg.wParam);
        EXPECT_EQ(LPARAM(c.status), msg.lParam);
        EXPECT_EQ(c.status, job->GetStatus());
        EXPECT_EQ(1, job->runs);
        EXPECT_NE(GetCurrentThreadId(), job->ranThreadId);
        // The worker closed the handle it was made with before it posted.
        ASSERT_NE(nullptr, job->startedHandle);
        EXPECT_FALSE(HandleIsOpen(job->startedHandle));
        // The receiver may delete the job as soon as the command arrives,
        // while its thread is still on its way out.
        HANDLE thread = job->ownThread;
        job->ownThread = NULL;
        delete job;
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
        CloseHandle(thread);
    }
}

TEST(ThreadHandle, DestroyingAFinishedJobClosesNothingTwice)
{
    Receiver receiver;
    ProbeJob* job = new ProbeJob(receiver.Window(), 266);
    ASSERT_EQ(1, job->Create());
    MSG msg;
    ASSERT_TRUE(receiver.WaitCommand(10000, &msg));
    ASSERT_TRUE(WaitThreadEnd(*job));
    HANDLE closed = job->startedHandle;
    ASSERT_FALSE(HandleIsOpen(closed));

    // Let new handles take the freed value; the job must not close that one.
    std::vector<HANDLE> events;
    HANDLE reused = NULL;
    for (int i = 0; i < 256 && !reused; ++i) {
        HANDLE e = CreateEventA(NULL, TRUE, FALSE, NULL);
        events.push_back(e);
        if (e == closed)
            reused = e;
    }
    ASSERT_NE(nullptr, reused) << "the handle value was never given out again";
    delete job;
    EXPECT_TRUE(HandleIsOpen(reused));
    for (HANDLE e : events)
        CloseHandle(e);
}

// A post to a NULL window would land in the worker's own queue, out of the
// test's sight; what shows is that the job runs to its end without a parent.
TEST(ThreadHandle, JobWithoutParentRunsToItsEnd)
{
    Receiver receiver;
    ProbeJob job;  // default: no parent
    EXPECT_EQ(nullptr, job.GetParent());
    EXPECT_EQ(1, job.GetStatus());
    job.result = 7;
    ASSERT_EQ(1, job.Create());
    ASSERT_TRUE(WaitThreadEnd(job));
    EXPECT_EQ(7, job.GetStatus());
    EXPECT_FALSE(HandleIsOpen(job.startedHandle));
}

TEST(ThreadHandle, FailedStartSetsStatusZeroAndPostsNothing)
{
    Receiver receiver;
    ProbeJob job(receiver.Window(), 255);
    job.failStart = true;
    EXPECT_EQ(0, job.Create());
    EXPECT_EQ(0, job.GetStatus());
    MSG msg;
    EXPECT_FALSE(receiver.WaitCommand(300, &msg));
    EXPECT_EQ(0, job.runs);
}

TEST(ThreadHandle, CopiesOfARunningJobNeverCloseItsHandle)
{
    Receiver receiver;
    HANDLE gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    ProbeJob job(receiver.Window(), 277);
    job.gate = gate;
    job.result = 3;
    ASSERT_EQ(1, job.Create());
    ASSERT_NE(nullptr, job.startedHandle);
    {
        CThreadHandle copy(job);
        EXPECT_EQ(receiver.Window(), copy.GetParent());
        EXPECT_EQ(1, copy.GetStatus());
        CThreadHandle assigned(NULL, 1);
        assigned = job;
        EXPECT_EQ(receiver.Window(), assigned.GetParent());
    }
    // Both copies are gone; the running job's handle is still its own.
    EXPECT_TRUE(HandleIsOpen(job.startedHandle));

    SetEvent(gate);
    MSG msg;
    ASSERT_TRUE(receiver.WaitCommand(10000, &msg));
    EXPECT_EQ(WPARAM(277), msg.wParam);
    EXPECT_EQ(LPARAM(3), msg.lParam);
    ASSERT_TRUE(WaitThreadEnd(job));
    EXPECT_FALSE(HandleIsOpen(job.startedHandle));
    CloseHandle(gate);
}

// No exception may leave the thread routine: a job whose Run throws has
// failed (status 0), and its parent still hears of it.
TEST(ThreadHandle, AThrowingJobStillPostsItsCompletionAsAFailure)
{
    Receiver receiver;
    ProbeJob job(receiver.Window(), 266);
    job.throwInRun = true;
    ASSERT_EQ(1, job.Create());
    MSG msg;
    ASSERT_TRUE(receiver.WaitCommand(10000, &msg));
    EXPECT_EQ(WPARAM(266), msg.wParam);
    EXPECT_EQ(LPARAM(0), msg.lParam);
    EXPECT_EQ(0, job.GetStatus());
    ASSERT_TRUE(WaitThreadEnd(job));
    EXPECT_FALSE(HandleIsOpen(job.startedHandle));
}
