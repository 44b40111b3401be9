// The class object of the bar: each CreateInstance makes a new Explorer Bar
// object. A factory counts in ServerObjectCount for as long as it lives.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "com/ServerObjectCount.h"

class CBarClassFactory : public IClassFactory {
public:
    explicit CBarClassFactory(REFCLSID clsid);
    virtual ~CBarClassFactory() = default;
    CBarClassFactory(const CBarClassFactory&) = delete;
    CBarClassFactory& operator=(const CBarClassFactory&) = delete;

    // The body of DllGetClassObject: a new factory for the bar CLSID, handed
    // out through QueryInterface (riid), so that it lives exactly as long as
    // the reference given out.
    static HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) noexcept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    RefCount m_refCount;
    CLSID m_clsid;
    ModuleLock m_moduleLock;
};

// The body of DllCanUnloadNow: S_OK once no factory and no bar object is
// alive.
HRESULT CanUnloadServer() noexcept;
