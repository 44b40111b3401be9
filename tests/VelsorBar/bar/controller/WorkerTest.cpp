// The worker job the controller holds: the bar may close while an update
// check still runs, and the job must outlive the controller until its
// thread is done with it.
#include <gtest/gtest.h>
#include <windows.h>

#include "ControllerFixture.h"
#include "kit/UniqueHandle.h"
#include "process/WaitUntil.h"
#include "threads/CommandWindow.h"
#include "threads/WorkerJob.h"

namespace {

const DWORD kPatienceMs = 10000;

// A job that runs until its gate opens, then reads its own fields once more
// (a freed job would be read after its deletion), and counts its deletions.
class GatedJob : public WorkerJob {
public:
    GatedJob(HWND parent, HANDLE gate, volatile LONG* deletions)
        : WorkerJob(parent, 255), m_gate(gate), m_deletions(deletions), m_alive(kAlive)
    {
    }
    ~GatedJob() override
    {
        m_alive = 0;
        InterlockedIncrement(m_deletions);
    }

    int Run() override
    {
        WaitForSingleObject(m_gate, kPatienceMs);
        return m_alive == kAlive ? 1 : 0;
    }

private:
    static const LONG kAlive = 0x600D;
    HANDLE m_gate;
    volatile LONG* m_deletions;
    volatile LONG m_alive;
};

class Worker : public ControllerFixture {
protected:
    void TearDown() override
    {
        SetEvent(gate.Get());
        ControllerFixture::TearDown();
    }

    KernelHandle gate{ CreateEventA(NULL, TRUE, FALSE, NULL) };
    volatile LONG deletions = 0;
};

}  // namespace

TEST_F(Worker, JobStillRunningWhenTheBarClosesIsLeftToItsThread)
{
    CommandWindow owner;
    GatedJob* job = new GatedJob(owner.Window(), gate.Get(), &deletions);
    ASSERT_EQ(1, job->Create());
    {
        CCollectionManager manager;
        manager.SetOwnerWindow(owner.Window());
        manager.SetWorker(job);
        EXPECT_EQ(job, manager.GetWorker());
    }
    EXPECT_EQ(0, deletions);

    SetEvent(gate.Get());
    // The job goes once its thread is done with it, and reports to nobody:
    // its window may be that of the next controller already.
    EXPECT_TRUE(WaitUntil([this] { return deletions == 1; }, kPatienceMs));
    MSG report = {};
    EXPECT_FALSE(owner.WaitCommand(300, &report)) << "a completion came: " << report.wParam;
}

TEST_F(Worker, JobThatReportedGoesWhenReplacedOrCleared)
{
    CommandWindow owner;
    CCollectionManager manager;
    GatedJob* first = new GatedJob(owner.Window(), gate.Get(), &deletions);
    ASSERT_EQ(1, first->Create());
    SetEvent(gate.Get());
    MSG report = {};
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &report));
    manager.SetWorker(first);

    // A new job takes the place of one that has reported.
    GatedJob* second = new GatedJob(owner.Window(), gate.Get(), &deletions);
    ASSERT_EQ(1, second->Create());
    ASSERT_TRUE(owner.WaitCommand(kPatienceMs, &report));
    manager.SetWorker(second);
    EXPECT_TRUE(WaitUntil([this] { return deletions == 1; }, kPatienceMs));
    EXPECT_EQ(second, manager.GetWorker());

    manager.SetWorker(nullptr);
    EXPECT_TRUE(WaitUntil([this] { return deletions == 2; }, kPatienceMs));
    EXPECT_EQ(nullptr, manager.GetWorker());
}
