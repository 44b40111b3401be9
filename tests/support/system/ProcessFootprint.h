// What a process holds that a module loaded and unloaded again must give
// back: thread-local storage indexes, heap memory and kernel handles.
//
//     ProcessFootprint before = ProcessFootprint::Now();
//     ... load, use and unload a library ...
//     ProcessFootprint after = ProcessFootprint::Now();
//     EXPECT_EQ(before.freeTlsIndexes, after.freeTlsIndexes);
#pragma once

#include <cstddef>

// Bytes in use on the C runtime heap, the heap that the plug-ins and the
// class library allocate from.
size_t HeapBytesInUse();

// Bytes in use on the process heap (the platform's own allocations: the
// loader's records of a module, thread-local storage tables).
size_t ProcessHeapBytesInUse();

// TLS indexes a TlsAlloc could still hand out; the process runs out of
// them when each load of a module keeps one. Takes them all and gives them
// back to count them.
int FreeTlsIndexes();

// Kernel handles open in the process. (GetProcessHandleCount answers 0
// under Wine, so each handle value is tried in turn.)
int OpenHandles();

struct ProcessFootprint {
    int freeTlsIndexes = 0;
    size_t heapBytes = 0;
    size_t processHeapBytes = 0;
    int openHandles = 0;

    static ProcessFootprint Now();
};
