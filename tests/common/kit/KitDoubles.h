// Doubles the kit's tests share: a counted COM object with two interfaces
// (IPersist first, so its IUnknown is the IPersist pointer) and an allocation
// spy that sees every task-memory block, BSTRs included.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleidl.h>

#include <set>

#include "com/CountedUnknown.h"

struct PersistAndWindow : IPersist, IOleWindow {};

class TwoFaced : public CountedUnknown<TwoFaced, PersistAndWindow> {
public:
    static const InterfaceRow<TwoFaced> kInterfaces[2];

    explicit TwoFaced(ObjectPool& pool) : CountedUnknown(pool, "two-faced object") {}

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    IUnknown* Identity() { return static_cast<IPersist*>(this); }
    IPersist* Persist() { return this; }
    IOleWindow* Window() { return this; }
};

// Counts the task-memory blocks allocated and freed while it is registered;
// the BSTR cache is switched off so that SysFreeString frees at once.
class AllocationSpy : public IMallocSpy {
public:
    AllocationSpy();
    ~AllocationSpy();
    AllocationSpy(const AllocationSpy&) = delete;
    AllocationSpy& operator=(const AllocationSpy&) = delete;

    bool Registered() const { return m_registered; }
    // Frees of blocks allocated under the spy; a block freed twice counts
    // twice (and is freed once).
    int Frees() const { return m_frees; }
    // Blocks allocated under the spy and not freed yet.
    size_t Live() const { return m_live.size(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size; }
    void* STDMETHODCALLTYPE PostAlloc(void* actual) override;
    void* STDMETHODCALLTYPE PreFree(void* request, BOOL spied) override;
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* request, SIZE_T size, void** newRequest, BOOL) override
    {
        *newRequest = request;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* actual, BOOL) override { return actual; }
    void* STDMETHODCALLTYPE PreGetSize(void* request, BOOL) override { return request; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* request, BOOL) override { return request; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    bool m_registered = false;
    int m_frees = 0;
    std::set<void*> m_live;
    std::set<void*> m_freed;
};
