// CThreadHandle: base of the library's background jobs. A job overrides Run;
// Create runs it on a new thread, and when Run returns the thread closes its
// own handle and posts WM_COMMAND (command id, status) to the parent window,
// so that the result is handled on the window's thread. The job must live
// until that message has arrived; its receiver decides when to delete it.
#pragma once

#include <windows.h>

#include "VelsorApi.h"
#include "kit/ComBoundary.h"

class VELSOR_API CThreadHandle {
public:
    // No parent: the job runs but reports to nobody.
    CThreadHandle();
    CThreadHandle(HWND parent, int commandId);
    // A copy takes the job's settings and status, never its thread handle:
    // only the object whose thread runs closes that handle.
    CThreadHandle(const CThreadHandle& other);
    CThreadHandle& operator=(const CThreadHandle& other);
    virtual ~CThreadHandle();

    // Starts Run on a new thread: 1 when the thread started, else status 0
    // and 0.
    virtual int Create();
    // The job itself; its result becomes the status. The base does nothing.
    virtual int Run();

    int GetStatus() const;
    HWND GetParent() const;

    enum { DefaultCommandId = 255 };

protected:
    // Makes the thread, suspended, on StartRunThread with this object; the
    // caller resumes it. NULL when no thread could be made.
    virtual HANDLE StartThread(DWORD* threadId)
    {
        return CreateThread(NULL, 0, StartRunThread, this, CREATE_SUSPENDED, threadId);
    }

    // The thread routine. It is defined here, with the thread's start, so
    // that it is compiled into the module of the job it runs: an exception
    // cannot unwind from one of our modules into another, so the guard
    // must sit beside Run. A job that throws has failed (status 0), and its
    // parent hears of it all the same. A StartThread of a derived class
    // that starts a routine of its own calls this from it.
    static DWORD WINAPI StartRunThread(LPVOID job)
    {
        CThreadHandle* self = static_cast<CThreadHandle*>(job);
        if (self == NULL)
            return 0;
        self->m_nStatus = GuardedCall(0, [self] { return self->Run(); });
        self->Release();
        // Nothing of the object is touched after the post: the receiver may
        // delete it at once.
        if (self->m_hParent != NULL)
            PostMessageA(self->m_hParent, WM_COMMAND, static_cast<WPARAM>(self->m_nCommandId),
                         static_cast<LPARAM>(self->m_nStatus));
        return 1;
    }

private:
    void Release();

    HANDLE m_hThread;
    DWORD m_dwThreadId;
    HWND m_hParent;
    int m_nStatus;
    int m_nCommandId;
};
