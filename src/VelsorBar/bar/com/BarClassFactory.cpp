/*
 * Hands out one new class factory per DllGetClassObject call, and one new Explorer Bar object per
 * CreateInstance. Each factory keeps its own reference count and, through m_moduleLock, is counted
 * in ServerObjectCount, which CanUnloadServer reads.
 */
#include "com/BarClassFactory.h"

#include <new>

#include "band/ExplorerBar.h"
#include "com/BarIds.h"
#include "kit/ComBoundary.h"
#include "kit/InterfaceTable.h"

CBarClassFactory::CBarClassFactory(REFCLSID clsid) : m_refCount(1), m_clsid(clsid), m_moduleLock(ServerObjectCount)
{
}

HRESULT CBarClassFactory::GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, kBarClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    CBarClassFactory* factory = new (std::nothrow) CBarClassFactory(rclsid);
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    // Drops the reference the constructor started with (m_refCount(1)). After a successful
    // QueryInterface, the caller's reference alone keeps the factory; after a failed one, the
    // count reaches 0 and the factory is deleted.
    factory->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE CBarClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    static const InterfaceRow<CBarClassFactory> rows[] = {
        InterfaceOf<CBarClassFactory, IClassFactory>(IID_IClassFactory),
    };
    return QueryFromTable(this, rows, riid, ppv);
}

ULONG STDMETHODCALLTYPE CBarClassFactory::AddRef()
{
    return m_refCount.Increment();
}

ULONG STDMETHODCALLTYPE CBarClassFactory::Release()
{
    const ULONG count = m_refCount.Decrement();
    if (count == 0)
        delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CBarClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // Aggregation is refused. *ppv was nulled first, so every failure leaves it NULL.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return CExplorerBar::Create(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CBarClassFactory::LockServer(BOOL)
{
    return E_NOTIMPL;
}

HRESULT CanUnloadServer() noexcept
{
    return ServerObjectCount.Value() == 0 ? S_OK : S_FALSE;
}
