#include "net/DetachedRequest.h"

#include "kit/UniqueHandle.h"
#include "threads/GuardedThread.h"

namespace {

enum : LONG { Running, Finished, LeftBehind };

// Waits up to ms for the thread to end. Messages sent to this thread's
// windows meanwhile are answered: the request may report its progress to
// one of them.
bool WaitAnswering(HANDLE thread, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD spent = GetTickCount() - start;
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, spent < ms ? ms - spent : 0, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1)
            return woke == WAIT_OBJECT_0;
    }
}

}  // namespace

DetachedRequest::DetachedRequest() : m_state(Running)
{
}

DetachedRequest::~DetachedRequest()
{
}

bool DetachedRequest::RunWithin(DetachedRequest* request, DWORD ms)
{
    KernelHandle thread(StartGuardedThread(RunExchange, request, 0, NULL));
    if (!thread) {
        delete request;
        return false;
    }
    if (WaitAnswering(thread.Get(), ms))
        return true;
    // One exchange here and one on the thread: exactly one side sees the
    // other's mark, and the thread deletes a request it was left.
    return InterlockedExchange(&request->m_state, LeftBehind) == Finished;
}

DWORD WINAPI DetachedRequest::RunExchange(LPVOID started)
{
    DetachedRequest* request = static_cast<DetachedRequest*>(started);
    request->Exchange();
    if (InterlockedExchange(&request->m_state, Finished) == LeftBehind)
        delete request;
    return 0;
}
