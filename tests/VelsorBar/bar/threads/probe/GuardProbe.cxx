// A module of its own around the thread guard, so that a test can watch the
// module stay loaded while a guarded thread runs and go once it has ended.
// (Named .cxx so that the folder's test program does not take it in.)
#include <windows.h>

#include "com/ServerObjectCount.h"
#include "threads/GuardedThread.h"

namespace {

DWORD WINAPI WaitForGate(LPVOID gate)
{
    WaitForSingleObject(static_cast<HANDLE>(gate), 30000);
    return 7;
}

}  // namespace

extern "C" __declspec(dllexport) HANDLE StartProbeThread(HANDLE gate)
{
    return StartGuardedThread(WaitForGate, gate, 0, NULL);
}

extern "C" __declspec(dllexport) LONG ProbeObjectCount()
{
    return ServerObjectCount.Value();
}
