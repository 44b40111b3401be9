// The browser window an Explorer Bar belongs to: IWebBrowser2 with a scripted
// location, location name, busy state and document, recording what the bar
// asks of it (navigations with their flags, ShowBrowserBar, status texts),
// and a DWebBrowserEvents2 connection point that checks the cookies given
// back to it and fires events at the sinks advised.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "com/CountedUnknown.h"
#include "host/HostStubs.h"

struct Navigation {
    std::string url;
    VARTYPE flagsType = VT_EMPTY;  // type of the Flags argument (VT_EMPTY when none was given)
    LONG flags = 0;                 // its value when VT_I4
};

struct BarRequest {
    std::string clsid;              // the bar named, as text
    VARTYPE showType = VT_EMPTY;
    bool show = false;
    VARTYPE sizeType = VT_EMPTY;
};

// The connection point of DWebBrowserEvents2. Sinks are held with a
// reference from Advise to Unadvise.
class EventPoint : public CountedUnknown<EventPoint, IConnectionPoint> {
public:
    static const InterfaceRow<EventPoint> kInterfaces[1];

    explicit EventPoint(ObjectPool& pool) : CountedUnknown(pool, "event connection point") {}

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    int Advises() const { return m_advises; }
    int Unadvises() const { return m_unadvises; }
    // Unadvise calls with a cookie this point never gave or took back already.
    int BadUnadvises() const { return m_badUnadvises; }
    int Connected() const { return static_cast<int>(m_sinks.size()); }
    // The cookies handed out, in order.
    const std::vector<DWORD>& Cookies() const { return m_cookies; }

    // Invokes every sink; args in the order of the event's declaration (they
    // are passed reversed, as the browser does). The last sink's result.
    HRESULT Fire(DISPID id, std::vector<VARIANT> args);

private:
    std::map<DWORD, IDispatch*> m_sinks;
    std::vector<DWORD> m_cookies;
    DWORD m_nextCookie = 0x51;
    int m_advises = 0;
    int m_unadvises = 0;
    int m_badUnadvises = 0;
};

class MainBrowser : public BrowserStub, public IConnectionPointContainer, public CountedObject {
public:
    static const InterfaceRow<MainBrowser> kInterfaces[5];

    explicit MainBrowser(ObjectPool& pool);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

    HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post,
                                       VARIANT* headers) override;
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* url) override;
    HRESULT STDMETHODCALLTYPE get_LocationName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* busy) override;
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** document) override;
    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR text) override;
    HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT* clsid, VARIANT* show, VARIANT* size) override;

    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    // What the browser shows: get_LocationURL answers result and url.
    void SetLocation(const std::string& url, HRESULT result = S_OK);
    void SetLocationName(const std::string& name) { m_locationName = name; }
    void SetBusy(bool busy) { m_busy = busy; }
    // get_Document answers document (with a reference); NULL: S_OK and NULL.
    void SetDocument(IDispatch* document) { m_document = document; }
    // The next get_Document runs action first (once): the browser acting
    // while the bar reads its page, as closing the bar.
    void OnNextDocument(std::function<void()> action) { m_onNextDocument = std::move(action); }

    const std::vector<Navigation>& Navigations() const { return m_navigations; }
    const std::vector<std::string>& StatusTexts() const { return m_statusTexts; }
    const std::vector<BarRequest>& BarRequests() const { return m_barRequests; }
    void ClearRecords();

    EventPoint& Events() { return *m_events; }
    // The events the bar handles, with the arguments the browser gives.
    HRESULT FireDocumentComplete(const std::string& url);
    HRESULT FireBeforeNavigate2(const std::string& url);
    // Whether a sink set Cancel in the last BeforeNavigate2.
    bool Cancelled() const { return m_cancelled; }

private:
    EventPoint* m_events;
    std::string m_location = "about:blank";
    HRESULT m_locationResult = S_OK;
    std::string m_locationName;
    bool m_busy = false;
    IDispatch* m_document = nullptr;
    std::function<void()> m_onNextDocument;
    std::vector<Navigation> m_navigations;
    std::vector<std::string> m_statusTexts;
    std::vector<BarRequest> m_barRequests;
    bool m_cancelled = false;
};
