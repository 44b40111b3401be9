#include "threads/GuardedThread.h"

#include <new>

#include "com/ServerObjectCount.h"

namespace {

struct GuardedStart {
    LPTHREAD_START_ROUTINE routine;
    void* argument;
    HMODULE module;
};

DWORD WINAPI RunGuarded(LPVOID start)
{
    const GuardedStart guarded = *static_cast<GuardedStart*>(start);
    delete static_cast<GuardedStart*>(start);
    const DWORD result = guarded.routine(guarded.argument);
    ServerObjectCount.Decrement();
    FreeLibraryAndExitThread(guarded.module, result);
}

// A reference of our own to the module this code is in.
HMODULE ReferenceThisModule()
{
    HMODULE module = NULL;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&RunGuarded), &module))
        return NULL;
    return module;
}

}  // namespace

HANDLE StartGuardedThread(LPTHREAD_START_ROUTINE routine, void* argument, DWORD creationFlags, DWORD* threadId)
{
    if (!routine)
        return NULL;
    GuardedStart* start = new (std::nothrow) GuardedStart{ routine, argument, ReferenceThisModule() };
    if (!start)
        return NULL;
    if (!start->module) {
        delete start;
        return NULL;
    }
    // Counted before the thread exists, so there is no moment at which the
    // module could be let go while the thread is on its way.
    ServerObjectCount.Increment();
    HANDLE thread = CreateThread(NULL, 0, RunGuarded, start, creationFlags, threadId);
    if (!thread) {
        ServerObjectCount.Decrement();
        FreeLibrary(start->module);
        delete start;
    }
    return thread;
}
