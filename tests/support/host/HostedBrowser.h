// The WebBrowser control an Explorer Bar hosts in its window, standing in for
// CLSID_WebBrowser: IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject,
// IWebBrowser2 and IOleWindow. It holds its client site from SetClientSite
// until Close or SetClientSite (NULL), as a real control does; its window
// is made when it is activated in place. Every call is recorded in Calls(),
// in order, as text ("DoVerb -5 0,0,240,398", "Navigate <url>", "Close 1").
//
// HostedBrowserFactory makes them: registered for CLSID_WebBrowser with
// CoRegisterClassObject while it lives, so the bar's CoCreateInstance
// reaches it.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <oleidl.h>

#include <string>
#include <vector>

#include "com/CountedObject.h"
#include "host/HostStubs.h"
#include "kit/InterfaceTable.h"

enum class HostedFault : unsigned {
    CreateFails = 1 << 0,         // the factory's CreateInstance answers E_FAIL
    SetClientSiteFails = 1 << 1,  // SetClientSite answers E_FAIL
    DoVerbFails = 1 << 2,         // DoVerb answers E_FAIL
    NoWebBrowser = 1 << 3,        // no IWebBrowser2
    NoInPlaceObject = 1 << 4,     // no IOleInPlaceObject
    ApplicationFails = 1 << 5,    // get_Application answers E_FAIL
};

class HostedBrowser : public OleObjectStub,
                      public OleInPlaceObjectStub,
                      public OleInPlaceActiveObjectStub,
                      public BrowserStub,
                      public CountedObject {
public:
    static const InterfaceRow<HostedBrowser> kInterfaces[8];

    // document: what get_Document answers (borrowed; NULL for none).
    HostedBrowser(ObjectPool& pool, unsigned faults, IDispatch* document);
    ~HostedBrowser() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                                     LPCRECT rect) override;
    // IOleWindow, for both in-place interfaces
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override;
    // IWebBrowser2
    HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post,
                                       VARIANT* headers) override;
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override;
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** document) override;
    HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL value) override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // The client site it holds now (NULL when it holds none).
    IOleClientSite* ClientSite() const { return m_site; }
    HWND Window() const { return m_window; }
    // The addresses it was navigated to, in order.
    std::vector<std::string> Navigations() const;
    // What TranslateAccelerator should answer.
    void SetAcceleratorResult(HRESULT result) { m_acceleratorResult = result; }

private:
    bool Has(HostedFault fault) const { return (m_faults & static_cast<unsigned>(fault)) != 0; }
    void Deactivate();

    unsigned m_faults;
    IDispatch* m_document;
    IOleClientSite* m_site = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    HWND m_window = nullptr;
    HRESULT m_acceleratorResult = S_FALSE;
    std::vector<std::string> m_calls;
};

class HostedBrowserFactory : public IClassFactory {
public:
    // The controls are made in pool with the given document.
    HostedBrowserFactory(ObjectPool& pool, IDispatch* document);
    ~HostedBrowserFactory();
    HostedBrowserFactory(const HostedBrowserFactory&) = delete;
    HostedBrowserFactory& operator=(const HostedBrowserFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    bool Registered() const { return m_cookie != 0; }
    // Faults of the controls made from now on.
    void Inject(HostedFault fault) { m_faults |= static_cast<unsigned>(fault); }
    // The controls made, oldest first.
    const std::vector<HostedBrowser*>& Made() const { return m_made; }

private:
    ObjectPool& m_pool;
    IDispatch* m_document;
    unsigned m_faults = 0;
    ULONG m_references = 1;
    DWORD m_cookie = 0;
    std::vector<HostedBrowser*> m_made;
};
