#include "threads/WorkerJob.h"

#include <new>

#include "kit/RefCount.h"
#include "threads/GuardedThread.h"

namespace {

// The hand-off between a job's owner and its thread. Every change is one
// interlocked operation, so that each side learns what the other did.
enum : LONG {
    Running,          // the thread runs; the owner holds the job
    Finished,         // Run has returned; the owner deletes the job
    ReportedOverdue,  // reported at its deadline; the owner holds it, the thread reports nothing
    LeftBehind,       // the owner let go of a running job; its thread deletes it
};

}  // namespace

struct WorkerJob::Ticket {
    explicit Ticket(WorkerJob* owner) : job(owner), refs(2), state(Running) {}

    WorkerJob* job;
    RefCount refs;  // the job and its thread
    volatile LONG state;
};

WorkerJob::WorkerJob(HWND parent, int commandId, DWORD limitMs)
    : CThreadHandle(NULL, commandId), m_owner(parent), m_commandId(commandId), m_limitMs(limitMs), m_pTicket(NULL),
      m_timerArmed(false), m_overdue(false)
{
}

WorkerJob::~WorkerJob()
{
    DisarmDeadline();
    if (m_pTicket)
        Drop(m_pTicket);
}

void WorkerJob::Dispose(WorkerJob* job)
{
    if (!job)
        return;
    job->DisarmDeadline();
    if (!job->m_pTicket || InterlockedExchange(&job->m_pTicket->state, LeftBehind) == Finished)
        delete job;
}

const Deadline& WorkerJob::JobDeadline() const
{
    return m_deadline;
}

bool WorkerJob::IsOverdue() const
{
    return m_overdue;
}

HANDLE WorkerJob::StartThread(DWORD* threadId)
{
    if (m_pTicket)
        return NULL;
    Ticket* ticket = new (std::nothrow) Ticket(this);
    if (!ticket)
        return NULL;
    // Set before the thread exists, which reads it.
    m_deadline = Deadline::In(m_limitMs);
    HANDLE thread = StartGuardedThread(RunJob, ticket, CREATE_SUSPENDED, threadId);
    if (!thread) {
        delete ticket;
        return NULL;
    }
    m_pTicket = ticket;
    ArmDeadline();
    return thread;
}

DWORD WINAPI WorkerJob::RunJob(LPVOID started)
{
    Ticket* ticket = static_cast<Ticket*>(started);
    WorkerJob* job = ticket->job;
    const HWND owner = job->m_owner;
    const int commandId = job->m_commandId;
    // Runs the job, keeps its status and closes the thread's handle; the
    // base posts nothing, its parent being NULL.
    CThreadHandle::StartRunThread(job);
    const int status = job->GetStatus();
    switch (InterlockedExchange(&ticket->state, Finished)) {
    case Running:
        // The job is not touched after the post: its owner may delete it.
        if (owner)
            PostMessageA(owner, WM_COMMAND, static_cast<WPARAM>(commandId), static_cast<LPARAM>(status));
        break;
    case LeftBehind:
        delete job;
        break;
    default:
        // ReportedOverdue: its owner had its completion and holds it still.
        break;
    }
    Drop(ticket);
    return 0;
}

void WorkerJob::Drop(Ticket* ticket)
{
    if (ticket->refs.Decrement() == 0)
        delete ticket;
}

void WorkerJob::ArmDeadline()
{
    if (!m_owner || m_limitMs == INFINITE)
        return;
    // The job's address names the timer: the timer goes before the job.
    m_timerArmed = SetTimer(m_owner, reinterpret_cast<UINT_PTR>(this), m_limitMs, OnDeadline) != 0;
}

void WorkerJob::DisarmDeadline()
{
    if (!m_timerArmed)
        return;
    KillTimer(m_owner, reinterpret_cast<UINT_PTR>(this));
    m_timerArmed = false;
}

// On the owner's thread, from its loop.
void CALLBACK WorkerJob::OnDeadline(HWND, UINT, UINT_PTR id, DWORD)
{
    WorkerJob* job = reinterpret_cast<WorkerJob*>(id);
    job->DisarmDeadline();
    if (InterlockedCompareExchange(&job->m_pTicket->state, ReportedOverdue, Running) != Running)
        return;  // its own completion is on its way
    job->m_overdue = true;
    PostMessageA(job->m_owner, WM_COMMAND, static_cast<WPARAM>(job->m_commandId), static_cast<LPARAM>(Overdue));
}
