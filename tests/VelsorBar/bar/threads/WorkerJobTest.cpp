// The lifetime guard of worker threads: a job its owner leaves behind is
// deleted by its own thread, exactly once whoever lets go first; the thread
// counts in ServerObjectCount while it runs and keeps its module loaded
// until its last instruction.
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

// A job that waits on a gate and counts its deletions.
class GatedJob : public WorkerJob {
public:
    GatedJob(HWND parent, HANDLE gate, volatile LONG* deletions)
        : WorkerJob(parent, 255), m_gate(gate), m_deletions(deletions)
    {
    }
    ~GatedJob() override { InterlockedIncrement(m_deletions); }

    int Run() override
    {
        if (m_gate)
            WaitForSingleObject(m_gate, kPatienceMs);
        return 42;
    }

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

TEST_F(WorkerJobTest, JobLeftBehindWhileItsWindowStaysStillReports)
{
    CommandWindow owner;
    GatedJob* job = new GatedJob(owner.Window(), gate, &deletions);
    ASSERT_EQ(1, job->Create());
    WorkerJob::Dispose(job);
    SetEvent(gate);

    MSG msg;
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &msg));
    EXPECT_EQ(255u, msg.wParam);
    EXPECT_EQ(42, msg.lParam);
    ASSERT_TRUE(WaitForCount(baseline));
    EXPECT_EQ(1, deletions);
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
