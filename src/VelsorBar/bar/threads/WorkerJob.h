// WorkerJob: a background job (CThreadHandle) on a thread of its own under
// the lifetime guard of GuardedThread.h, which reports to its owner window
// at the latest by its deadline, and which its owner may leave behind.
//
// The owner ends its hold on a job with Dispose, never with delete while the
// thread may still run: a job whose thread has finished is deleted at once;
// a job still running is left to its thread, which deletes it when Run has
// returned and reports nothing. After the job's own completion has arrived
// (not Overdue, whose thread may still run), delete is safe as well.
//
// The completion is WM_COMMAND (command id, status) to the owner window,
// posted by the job's thread once Run has returned. A job with a time limit
// that has not reported by then is reported at once, on the owner's thread,
// with the status Overdue (a timer of the owner window, so the owner's loop
// must run); its Run goes on to its end on the thread, where the same
// deadline is handed down to what it waits for, but its results are never
// to be read, and it reports nothing more. Exactly one completion comes
// for a job its owner holds.
#pragma once

#include <windows.h>

#include "ThreadHandle.h"
#include "threads/Deadline.h"

class WorkerJob : public CThreadHandle {
public:
    enum { Overdue = -1 };

    // limitMs: how long after its start the job may take; INFINITE, none.
    // The job reports to parent itself (GetParent gives NULL): a job left
    // behind reports nothing.
    WorkerJob(HWND parent, int commandId, DWORD limitMs = INFINITE);
    ~WorkerJob() override;
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

    // NULL: nothing. On the owner's thread.
    static void Dispose(WorkerJob* job);

    // Set when the job starts; for Run and what it calls.
    const Deadline& JobDeadline() const;
    // On the owner's thread: the completion that came was Overdue, not the
    // job's own; nothing of its results may be read.
    bool IsOverdue() const;

protected:
    // A job runs once: a second start gives no thread.
    HANDLE StartThread(DWORD* threadId) override;

private:
    struct Ticket;
    static DWORD WINAPI RunJob(LPVOID ticket);
    static void Drop(Ticket* ticket);
    static void CALLBACK OnDeadline(HWND window, UINT message, UINT_PTR id, DWORD time);
    void ArmDeadline();
    void DisarmDeadline();

    HWND m_owner;
    int m_commandId;
    DWORD m_limitMs;
    Deadline m_deadline;
    // Shared by the job and its thread; whichever lets go last frees it.
    Ticket* m_pTicket;
    // The owner's thread only.
    bool m_timerArmed;
    bool m_overdue;
};
