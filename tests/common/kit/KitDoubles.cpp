#include "KitDoubles.h"

#include <oleauto.h>

const InterfaceRow<TwoFaced> TwoFaced::kInterfaces[] = {
    InterfaceOf<TwoFaced, IPersist>(IID_IPersist),
    InterfaceOf<TwoFaced, IOleWindow>(IID_IOleWindow),
};

// Declared by no header of the toolchain; its import library names it undecorated.
extern "C" void SetOaNoCache();

AllocationSpy::AllocationSpy()
{
    SetOaNoCache();
    m_registered = SUCCEEDED(CoRegisterMallocSpy(this));
}

AllocationSpy::~AllocationSpy()
{
    if (m_registered)
        CoRevokeMallocSpy();
}

HRESULT AllocationSpy::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IMallocSpy)
        return E_NOINTERFACE;
    *out = static_cast<IMallocSpy*>(this);
    return S_OK;
}

void* AllocationSpy::PostAlloc(void* actual)
{
    if (actual) {
        m_live.insert(actual);
        m_freed.erase(actual);
    }
    return actual;
}

// A block freed a second time is counted and not handed to the allocator
// again, so the fault shows as a count rather than a broken heap.
void* AllocationSpy::PreFree(void* request, BOOL)
{
    if (m_freed.count(request)) {
        ++m_frees;
        return nullptr;
    }
    if (m_live.erase(request)) {
        ++m_frees;
        m_freed.insert(request);
    }
    return request;
}
