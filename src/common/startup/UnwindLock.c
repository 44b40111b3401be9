/* The lock of the unwinder's registry of unwind tables. The statically
 * linked libgcc creates it, a semaphore, when the module's start-up code
 * registers the module's unwind tables, and never closes it: every load and
 * unload of a DLL would leave one handle behind, and the bar loads a plug-in
 * for every result page. The DLLs link a copy of the unwinder whose request
 * for the semaphore comes here (see cmake/Startup.cmake), so that it is
 * closed when the module's exit functions run, on FreeLibrary or at process
 * exit. That is after the tables were withdrawn: the start-up code arranges
 * their withdrawal right after registering them, so it runs first. */
#include <windows.h>

#include <stdlib.h>

static HANDLE unwindLock;

static void CloseUnwindLock(void)
{
    if (unwindLock)
        CloseHandle(unwindLock);
    unwindLock = NULL;
}

static HANDLE WINAPI CreateUnwindLock(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum, LPCWSTR name)
{
    HANDLE lock = CreateSemaphoreW(attributes, initial, maximum, name);
    if (lock && !unwindLock && atexit(CloseUnwindLock) == 0)
        unwindLock = lock;
    return lock;
}

/* Where the unwinder finds the function, as it would an import. */
HANDLE(WINAPI* const velsorUnwindLock)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR) __asm__(
    "__imp__VelsorUnwindLock@16") = CreateUnwindLock;
