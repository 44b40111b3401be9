// The lifetime guard of worker threads: a job its owner leaves behind is
// deleted by its own thread, exactly once whoever lets go first, and reports
// nothing; a job past its limit is reported at once, once; the thread counts
// in ServerObjectCount while it runs and keeps its module loaded until its
// last instruction.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "com/BarClassFactory.h"
#include "com/ServerObjectCount.h"
#include "process/WaitUntil.h"
#include "system/TestFiles.h"
#include "threads/CommandWindow.h"
#include "threads/GuardedThread.h"
#include "threads/WorkerJob.h"

namespace {

const DWORD kPatienceMs = 10000;

// A job that waits on a gate and counts its deletions; it notes what was
// left of its deadline when it ran.
class GatedJob : public WorkerJob {
public:
    GatedJob(HWND parent, HANDLE gate, volatile LONG* deletions, DWORD limitMs = INFINITE)
        : WorkerJob(parent, 255, limitMs), m_gate(gate), m_deletions(deletions)
    {
    }
    ~GatedJob() override { InterlockedIncrement(m_deletions); }

    int Run() override
    {
        remainingAtRun = JobDeadline().Remaining();
        if (m_gate)
            WaitForSingleObject(m_gate, kPatienceMs);
        return 42;
    }

    DWORD remainingAtRun = 0;

private:
    HANDLE m_gate;
    volatile LONG* m_deletions;
};

// Waits until the module count is back to the value; false after the time-out.
bool WaitForCount(LONG value)
{
    return WaitUntil([value] { return ServerObjectCount.Value() == value; }, kPatienceMs);
}

class WorkerJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baseline = ServerObjectCount.Value();
        gate = CreateEventA(NULL, TRUE, FALSE, NULL);
    }
    void TearDown() override
    {
        SetEvent(gate);
        WaitForCount(baseline);
        CloseHandle(gate);
    }

    LONG baseline = 0;
    HANDLE gate = NULL;
    volatile LONG deletions = 0;
};

}  // namespace

TEST_F(WorkerJobTest, OwnerLeavingARunningJobLeavesItToItsThread)
{
    ASSERT_EQ(0, baseline) << "nothing else keeps the module";
    CommandWindow owner;
    GatedJob* job = new GatedJob(owner.Window(), gate, &deletions);
    ASSERT_EQ(1, job->Create());
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());

    WorkerJob::Dispose(job);
    owner.Close();  // the owner and its window are gone
    EXPECT_EQ(0, deletions);
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());
    // The module must stay while the thread runs.
    EXPECT_EQ(S_FALSE, CanUnloadServer());

    SetEvent(gate);
    ASSERT_TRUE(WaitForCount(baseline));
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(S_OK, CanUnloadServer());
}

// A job its owner let go of reports nothing, its owner's window there or
// not: a completion that came later would be taken for the next job's.
TEST_F(WorkerJobTest, JobLeftBehindReportsNothing)
{
    CommandWindow owner;
    GatedJob* job = new GatedJob(owner.Window(), gate, &deletions);
    ASSERT_EQ(1, job->Create());
    WorkerJob::Dispose(job);
    SetEvent(gate);

    ASSERT_TRUE(WaitForCount(baseline));
    EXPECT_EQ(1, deletions);
    MSG msg;
    EXPECT_FALSE(owner.WaitCommand(300, &msg)) << "a completion came: " << msg.wParam;
}

// A job that reports within its limit reports itself, and nothing follows
// once the limit has passed. Its deadline runs from its start.
TEST_F(WorkerJobTest, JobWithinItsLimitReportsItself)
{
    const DWORD kLimitMs = 400;
    CommandWindow owner;
    GatedJob* job = new GatedJob(owner.Window(), NULL, &deletions, kLimitMs);
    ASSERT_EQ(1, job->Create());
    MSG msg;
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(255u, msg.wParam);
    EXPECT_EQ(42, msg.lParam);
    EXPECT_FALSE(job->IsOverdue());
    EXPECT_LT(0u, job->remainingAtRun);
    EXPECT_GE(kLimitMs, job->remainingAtRun);
    EXPECT_FALSE(owner.WaitCommand(kLimitMs + 300, &msg)) << "a completion came: " << msg.lParam;
    delete job;
    EXPECT_EQ(1, deletions);
}

// A job that has not reported by its limit is reported Overdue at once,
// from the owner's loop; its thread goes on to its end and reports nothing
// more, and the job is deleted once, by whichever side lets go last.
TEST_F(WorkerJobTest, JobPastItsLimitIsReportedOverdueOnce)
{
    const DWORD kLimitMs = 300;
    const DWORD kMarginMs = 1500;
    const struct {
        const char* name;
        bool threadEndsFirst;
    } cases[] = {
        { "owner lets go while the thread runs", false },
        { "thread ends before the owner lets go", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEvent(gate);
        deletions = 0;
        CommandWindow owner;
        GatedJob* job = new GatedJob(owner.Window(), gate, &deletions, kLimitMs);
        const DWORD start = GetTickCount();
        ASSERT_EQ(1, job->Create());
        MSG msg;
        ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
        const DWORD spent = GetTickCount() - start;
        EXPECT_LE(kLimitMs - 50, spent);
        EXPECT_GT(kLimitMs + kMarginMs, spent);
        EXPECT_EQ(255u, msg.wParam);
        EXPECT_EQ(WorkerJob::Overdue, static_cast<int>(msg.lParam));
        EXPECT_TRUE(job->IsOverdue());
        if (c.threadEndsFirst) {
            SetEvent(gate);
            ASSERT_TRUE(WaitForCount(baseline));
            EXPECT_EQ(0, deletions);
            WorkerJob::Dispose(job);
            EXPECT_EQ(1, deletions);
        } else {
            WorkerJob::Dispose(job);
            EXPECT_EQ(0, deletions);
            SetEvent(gate);
            ASSERT_TRUE(WaitForCount(baseline));
            EXPECT_EQ(1, deletions);
        }
        EXPECT_FALSE(owner.WaitCommand(300, &msg)) << "a second completion: " << msg.lParam;
    }
}

TEST_F(WorkerJobTest, FinishedJobIsDeletedByItsOwner)
{
    // Dispose or delete once the completion has arrived: each deletes once.
    for (bool dispose : { true, false }) {
        SCOPED_TRACE(dispose ? "Dispose" : "delete");
        deletions = 0;
        CommandWindow owner;
        GatedJob* job = new GatedJob(owner.Window(), NULL, &deletions);
        ASSERT_EQ(1, job->Create());
        MSG msg;
        ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
        EXPECT_EQ(42, msg.lParam);
        EXPECT_EQ(42, job->GetStatus());
        if (dispose)
            WorkerJob::Dispose(job);
        else
            delete job;
        ASSERT_TRUE(WaitForCount(baseline));
        EXPECT_EQ(1, deletions);
    }
}

TEST_F(WorkerJobTest, JobThatNeverRanIsDeletedAtOnce)
{
    GatedJob* job = new GatedJob(NULL, gate, &deletions);
    WorkerJob::Dispose(job);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(baseline, ServerObjectCount.Value());
    WorkerJob::Dispose(NULL);
}

TEST_F(WorkerJobTest, JobRunsOnce)
{
    CommandWindow owner;
    GatedJob* job = new GatedJob(owner.Window(), gate, &deletions);
    ASSERT_EQ(1, job->Create());
    EXPECT_EQ(0, job->Create());
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());
    SetEvent(gate);
    MSG msg;
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_FALSE(owner.WaitCommand(100, &msg));
    delete job;
}

TEST_F(WorkerJobTest, GuardedThreadCountsWhileItRuns)
{
    struct Routine {
        static DWORD WINAPI Wait(LPVOID gate)
        {
            WaitForSingleObject(static_cast<HANDLE>(gate), kPatienceMs);
            return 9;
        }
    };
    HANDLE thread = StartGuardedThread(Routine::Wait, gate, 0, NULL);
    ASSERT_TRUE(thread != NULL);
    EXPECT_EQ(baseline + 1, ServerObjectCount.Value());
    SetEvent(gate);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kPatienceMs));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(9u, code);
    EXPECT_EQ(baseline, ServerObjectCount.Value());
    CloseHandle(thread);
    EXPECT_EQ(NULL, StartGuardedThread(NULL, gate, 0, NULL));
    EXPECT_EQ(baseline, ServerObjectCount.Value());
}

// The module of a guarded thread stays loaded after its last other user let
// it go, until the thread has ended.
TEST_F(WorkerJobTest, GuardedThreadKeepsItsModuleLoaded)
{
    const std::string path = BinPath("velsor_guard_probe.dll");
    HMODULE probe = LoadLibraryA(path.c_str());
    ASSERT_TRUE(probe != NULL) << path;
    auto start =
        reinterpret_cast<HANDLE (*)(HANDLE)>(reinterpret_cast<void*>(GetProcAddress(probe, "StartProbeThread")));
    auto count = reinterpret_cast<LONG (*)()>(reinterpret_cast<void*>(GetProcAddress(probe, "ProbeObjectCount")));
    ASSERT_TRUE(start && count);

    HANDLE thread = start(gate);
    ASSERT_TRUE(thread != NULL);
    EXPECT_EQ(1, count());
    FreeLibrary(probe);
    EXPECT_EQ(probe, GetModuleHandleA(path.c_str()));

    SetEvent(gate);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kPatienceMs));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(7u, code);
    EXPECT_EQ(NULL, GetModuleHandleA(path.c_str()));
    CloseHandle(thread);
}
