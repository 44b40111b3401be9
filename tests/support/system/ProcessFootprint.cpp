#include "ProcessFootprint.h"

#include <windows.h>
#include <malloc.h>

#include <vector>

size_t HeapBytesInUse()
{
    _HEAPINFO entry = {};
    size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    }
    return used;
}

size_t ProcessHeapBytesInUse()
{
    HANDLE heap = GetProcessHeap();
    if (!HeapLock(heap))
        return 0;
    PROCESS_HEAP_ENTRY entry = {};
    size_t used = 0;
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            used += entry.cbData;
    }
    HeapUnlock(heap);
    return used;
}

int FreeTlsIndexes()
{
    // Reserved before counting, so that the count's own vector does not
    // grow on the heap while indexes are taken.
    std::vector<DWORD> taken;
    taken.reserve(4096);
    for (;;) {
        DWORD index = TlsAlloc();
        if (index == TLS_OUT_OF_INDEXES || taken.size() == taken.capacity()) {
            if (index != TLS_OUT_OF_INDEXES)
                TlsFree(index);
            break;
        }
        taken.push_back(index);
    }
    for (DWORD index : taken)
        TlsFree(index);
    return static_cast<int>(taken.size());
}

int OpenHandles()
{
    // A new handle takes the lowest free value, so the open ones lie close
    // together: a long run of values that name nothing ends the search.
    const ULONG_PTR step = 4;
    const ULONG_PTR emptyRun = 1024 * step;
    int open = 0;
    for (ULONG_PTR value = step, lastOpen = 0; value < lastOpen + emptyRun; value += step) {
        DWORD flags = 0;
        if (!GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            continue;
        ++open;
        lastOpen = value;
    }
    return open;
}

ProcessFootprint ProcessFootprint::Now()
{
    ProcessFootprint footprint;
    footprint.freeTlsIndexes = FreeTlsIndexes();
    footprint.heapBytes = HeapBytesInUse();
    footprint.processHeapBytes = ProcessHeapBytesInUse();
    footprint.openHandles = OpenHandles();
    return footprint;
}
