#include "threads/WorkerJob.h"

#include <new>

#include "kit/RefCount.h"
#include "threads/GuardedThread.h"

namespace {

enum : LONG { Running, Finished, LeftBehind };

}  // namespace

struct WorkerJob::Ticket {
    explicit Ticket(WorkerJob* owner) : job(owner), refs(2), state(Running) {}

    WorkerJob* job;
    RefCount refs;  // the job and its thread
    volatile LONG state;
};

WorkerJob::WorkerJob(HWND parent, int commandId) : CThreadHandle(parent, commandId), m_pTicket(NULL)
{
}

WorkerJob::~WorkerJob()
{
    if (m_pTicket)
        Drop(m_pTicket);
}

void WorkerJob::Dispose(WorkerJob* job)
{
    if (!job)
        return;
    // One exchange here and one on the thread: exactly one side sees the
    // other's mark and deletes.
    if (!job->m_pTicket || InterlockedExchange(&job->m_pTicket->state, LeftBehind) == Finished)
        delete job;
}

HANDLE WorkerJob::StartThread(DWORD* threadId)
{
    if (m_pTicket)
        return NULL;
    Ticket* ticket = new (std::nothrow) Ticket(this);
    if (!ticket)
        return NULL;
    HANDLE thread = StartGuardedThread(RunJob, ticket, CREATE_SUSPENDED, threadId);
    if (!thread) {
        delete ticket;
        return NULL;
    }
    m_pTicket = ticket;
    return thread;
}

DWORD WINAPI WorkerJob::RunJob(LPVOID started)
{
    Ticket* ticket = static_cast<Ticket*>(started);
    // Runs the job, closes its thread handle and posts the completion; the
    // job is not touched after the post, for its owner may delete it then.
    const DWORD result = CThreadHandle::StartRunThread(ticket->job);
    if (InterlockedExchange(&ticket->state, Finished) == LeftBehind)
        delete ticket->job;
    Drop(ticket);
    return result;
}

void WorkerJob::Drop(Ticket* ticket)
{
    if (ticket->refs.Decrement() == 0)
        delete ticket;
}
