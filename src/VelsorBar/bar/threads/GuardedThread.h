// Threads that may outlive whoever started them. While such a thread runs it
// holds a reference to the module its code lives in, so the module cannot be
// unloaded under it, and it counts in ServerObjectCount, so DllCanUnloadNow
// answers S_FALSE. Its very last call, FreeLibraryAndExitThread, drops the
// reference: no code of the module runs on the thread after it.
#pragma once

#include <windows.h>

// Starts routine(argument) on a new thread (CreateThread's flags and thread
// id). Returns the thread's handle, which the caller closes, or NULL when no
// thread could be started; then nothing is held.
HANDLE StartGuardedThread(LPTHREAD_START_ROUTINE routine, void* argument, DWORD creationFlags, DWORD* threadId);
