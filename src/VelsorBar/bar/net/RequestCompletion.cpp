/*
 * Ties the WinINet callbacks of one request to a reference-counted object. Start admits the
 * request and makes its auto-reset event, and Watch adds a reference for each handle. OnStatus
 * signals the event when a call completes and drops a reference when a handle closes. Completed
 * waits on the event after Arm has reset it.
 */
#include "net/RequestCompletion.h"

#include <new>

#include "com/ServerObjectCount.h"

RequestCompletion* RequestCompletion::Start(const char* host, int port)
{
    RequestCompletion* completion = new (std::nothrow) RequestCompletion(host, port);
    // A request that was not admitted, or whose event could not be made, is let go with Release,
    // and Start returns NULL.
    if (completion && (!completion->m_place.Admitted() || !completion->m_done)) {
        completion->Release();
        return NULL;
    }
    return completion;
}

RequestCompletion::RequestCompletion(const char* host, int port)
    : m_place(host, port), m_done(CreateEventA(NULL, FALSE, FALSE, NULL)), m_succeeded(0), m_available(0), m_read(0),
      m_buffer()
{
    ServerObjectCount.Increment();
}

RequestCompletion::~RequestCompletion()
{
    ServerObjectCount.Decrement();
}

bool RequestCompletion::Reports(HINTERNET internet)
{
    return InternetSetStatusCallbackA(internet, OnStatus) != INTERNET_INVALID_STATUS_CALLBACK;
}

void RequestCompletion::Forget(HINTERNET internet)
{
    InternetSetStatusCallbackA(internet, NULL);
}

DWORD_PTR RequestCompletion::Context()
{
    return reinterpret_cast<DWORD_PTR>(this);
}

void RequestCompletion::Watch()
{
    m_refs.Increment();
}

void RequestCompletion::Arm()
{
    ResetEvent(m_done.Get());
}

bool RequestCompletion::Completed(BOOL result, DWORD ms)
{
    if (result)
        return true;
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    // A call that returned ERROR_IO_PENDING counts only when the event came within ms and OnStatus
    // recorded a nonzero dwResult. A timeout leaves the call running.
    return WaitForSingleObject(m_done.Get(), ms) == WAIT_OBJECT_0 && m_succeeded != 0;
}

void RequestCompletion::Release()
{
    if (m_refs.Decrement() == 0)
        delete this;
}

// On any thread, WinINet's own included; nothing here can throw.
void CALLBACK RequestCompletion::OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD)
{
    RequestCompletion* completion = reinterpret_cast<RequestCompletion*>(context);
    if (!completion)
        return;
    if (status == INTERNET_STATUS_REQUEST_COMPLETE) {
        const INTERNET_ASYNC_RESULT* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
        // The result is stored before SetEvent, so the thread whose wait ends sees it.
        InterlockedExchange(&completion->m_succeeded, result && result->dwResult ? 1 : 0);
        SetEvent(completion->m_done.Get());
    } else if (status == INTERNET_STATUS_HANDLE_CLOSING) {
        // Each closing drops the reference that Watch added for that handle.
        completion->Release();
    }
}
