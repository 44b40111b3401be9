// RequestCompletion: what WinINet's asynchronous calls of one request report
// to, and the memory they may still write to after the request's thread
// has stopped waiting for them.
//
// A request waits for each of its WinINet calls with a limit, and at its
// deadline closes its handles and goes on, even while a call still runs:
// only the asynchronous mode lets a request end where a server would keep
// a call going (a synchronous send whose server sends its headers a byte at
// a time cannot be ended from outside, not even by closing its handles).
// Such a call may report later, from a thread of WinINet's. So the object
// lives, and keeps the module counted in ServerObjectCount, until each
// handle it watches has reported its closing, which is the last callback a
// handle makes; and it holds the request's place among those in flight
// (RequestInFlight.h) for as long, so that a server's unfinished requests
// stay bounded.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "kit/RefCount.h"
#include "kit/UniqueHandle.h"
#include "net/RequestInFlight.h"

class RequestCompletion {
public:
    // The most a read reads at once.
    enum : DWORD { ReadSize = 5000 };

    // A request to the server, when it is admitted (RequestInFlight.h) and
    // there is memory for it; else NULL. Its owner lets go with Release.
    static RequestCompletion* Start(const char* host, int port);
    RequestCompletion(const RequestCompletion&) = delete;
    RequestCompletion& operator=(const RequestCompletion&) = delete;

    // Makes the handles opened on the internet handle report to this
    // object: each must be opened with Context(), and Watch called for it
    // at once. The internet handle itself reports nothing (its context is
    // 0); Forget removes the callback from it before it is closed.
    bool Reports(HINTERNET internet);
    static void Forget(HINTERNET internet);
    DWORD_PTR Context();
    // A handle opened with Context(), whose closing will be reported.
    void Watch();

    // Before each call that may complete later.
    void Arm();
    // The call's own result: true when it succeeded at once, or when it
    // returned ERROR_IO_PENDING and its completion came within ms (INFINITE,
    // no limit) and reported success. Read GetLastError right after the
    // call: pass its result straight in.
    bool Completed(BOOL result, DWORD ms);

    // What the calls write to: kept here, since a call left running may
    // write after its request has gone.
    DWORD* Available() { return &m_available; }
    DWORD* Read() { return &m_read; }
    char* Buffer() { return m_buffer; }

    // The owner's hold ends; the object goes once every watched handle
    // has reported its closing too.
    void Release();

private:
    RequestCompletion(const char* host, int port);
    ~RequestCompletion();
    static void CALLBACK OnStatus(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info, DWORD length);

    RefCount m_refs;  // the owner and each watched handle
    RequestInFlight m_place;
    KernelHandle m_done;
    volatile LONG m_succeeded;
    DWORD m_available;
    DWORD m_read;
    char m_buffer[ReadSize];
};
