// WorkerJob: a background job (CThreadHandle) whose thread runs under the
// lifetime guard of GuardedThread.h and that its owner may leave behind.
//
// The owner ends its hold on a job with Dispose, never with delete while the
// thread may still run: a job whose thread has finished is deleted at once;
// a job still running is handed to its thread, which deletes it as soon as
// it has reported. Either way the pointer is the owner's no more. After the
// completion message has arrived, delete is safe as well.
#pragma once

#include <windows.h>

#include "ThreadHandle.h"

class WorkerJob : public CThreadHandle {
public:
    WorkerJob(HWND parent, int commandId);
    ~WorkerJob() override;
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

    // NULL: nothing.
    static void Dispose(WorkerJob* job);

protected:
    // A job runs once: a second start gives no thread.
    HANDLE StartThread(DWORD* threadId) override;

private:
    struct Ticket;
    static DWORD WINAPI RunJob(LPVOID ticket);
    static void Drop(Ticket* ticket);

    // Shared by the job and its thread; whichever lets go last frees it.
    Ticket* m_pTicket;
};
