// DetachedRequest: a request to the service made on a thread of its own,
// which its caller waits for no longer than a time limit. Some WinINet calls
// cannot be ended from outside (a reply whose headers keep a blocking send
// busy for minutes), so the caller does not wait for them: a request still
// running when the time is up is left to its thread, which deletes it once
// the call has returned.
#pragma once

#include <windows.h>

class DetachedRequest {
public:
    DetachedRequest();
    virtual ~DetachedRequest();
    DetachedRequest(const DetachedRequest&) = delete;
    DetachedRequest& operator=(const DetachedRequest&) = delete;

    // Runs Exchange on a new thread and waits up to ms for it, answering
    // the messages sent to this thread's windows meanwhile. true: it has
    // finished, and the caller reads its results and deletes it. false, a
    // request that failed: no thread could be started (the request is
    // deleted), or it still runs and is its thread's from now on. Either way
    // the caller must not touch it again.
    static bool RunWithin(DetachedRequest* request, DWORD ms);

protected:
    // The request; on the request's thread. Must not throw.
    virtual void Exchange() = 0;

private:
    static DWORD WINAPI RunExchange(LPVOID request);

    volatile LONG m_state;
};
