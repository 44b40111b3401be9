/*
 * Plays the main browser behind the site and its DWebBrowserEvents2 connection point. MainBrowser
 * records Navigate, put_StatusText and ShowBrowserBar requests, and it answers location, busy and
 * document queries from values a test sets. FindConnectionPoint hands out its one EventPoint.
 * EventPoint keeps each advised sink under a cookie, and the Fire helpers build an event's
 * arguments and call Invoke on every sink.
 */
#include "host/MainBrowser.h"

#include <exdispid.h>

#include "html/HtmlText.h"

namespace {

// Text owns a new BSTR that the caller must VariantClear; ByRef and Object hold bare pointers with
// no reference.
VARIANT Text(const std::string& text)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = HtmlBstr(HtmlWiden(text));
    return v;
}

VARIANT ByRef(VARIANT* target)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = target;
    return v;
}

VARIANT Object(IDispatch* object)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = object;
    return v;
}

}  // namespace

const InterfaceRow<EventPoint> EventPoint::kInterfaces[] = {
    InterfaceOf<EventPoint, IConnectionPoint>(IID_IConnectionPoint),
};

HRESULT STDMETHODCALLTYPE EventPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = DIID_DWebBrowserEvents2;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    // Counted before the arguments are checked, so failing calls count too.
    ++m_advises;
    if (!sink || !cookie)
        return E_POINTER;
    *cookie = 0;
    IDispatch* dispatch = nullptr;
    // The reference QueryInterface adds is the one m_sinks holds until Unadvise.
    if (FAILED(sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&dispatch))) || !dispatch)
        return CONNECT_E_CANNOTCONNECT;
    // Cookies rise from m_nextCookie; Unadvise leaves them in m_cookies.
    const DWORD given = m_nextCookie++;
    m_sinks[given] = dispatch;
    m_cookies.push_back(given);
    *cookie = given;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventPoint::Unadvise(DWORD cookie)
{
    ++m_unadvises;
    auto sink = m_sinks.find(cookie);
    if (sink == m_sinks.end()) {
        // A cookie never given, or already unadvised, counts as bad.
        ++m_badUnadvises;
        return CONNECT_E_NOCONNECTION;
    }
    IDispatch* dispatch = sink->second;
    m_sinks.erase(sink);
    dispatch->Release();
    return S_OK;
}

HRESULT EventPoint::Fire(DISPID id, std::vector<VARIANT> args)
{
    // Invoke takes arguments last first, so {pDisp, URL} goes into rgvarg as {URL, pDisp}.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = { reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0 };
    HRESULT result = S_OK;
    // Sinks are copied out, and each one is held by AddRef during its Invoke, so a sink that
    // unadvises inside the event stays alive and leaves the loop intact.
    std::vector<IDispatch*> sinks;
    for (const auto& entry : m_sinks)
        sinks.push_back(entry.second);
    for (IDispatch* sink : sinks) {
        sink->AddRef();
        result = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        sink->Release();
    }
    // The last sink's HRESULT; S_OK when none is advised.
    return result;
}

const InterfaceRow<MainBrowser> MainBrowser::kInterfaces[] = {
    InterfaceOf<MainBrowser, IWebBrowser2>(IID_IWebBrowser2),
    InterfaceVia<MainBrowser, IWebBrowser, IWebBrowser2>(IID_IWebBrowser),
    InterfaceVia<MainBrowser, IWebBrowserApp, IWebBrowser2>(IID_IWebBrowserApp),
    InterfaceVia<MainBrowser, IDispatch, IWebBrowser2>(IID_IDispatch),
    InterfaceOf<MainBrowser, IConnectionPointContainer>(IID_IConnectionPointContainer),
};

MainBrowser::MainBrowser(ObjectPool& pool)
    : CountedObject(pool, "main browser"), m_events(pool.Make<EventPoint>())
{
}

HRESULT STDMETHODCALLTYPE MainBrowser::QueryInterface(REFIID riid, void** object)
{
    return QueryFromTable(this, kInterfaces, riid, object);
}

HRESULT STDMETHODCALLTYPE MainBrowser::Navigate(BSTR url, VARIANT* flags, VARIANT*, VARIANT*, VARIANT*)
{
    Navigation navigation;
    navigation.url = HtmlAnsi(url);
    if (flags) {
        navigation.flagsType = V_VT(flags);
        if (V_VT(flags) == VT_I4)
            navigation.flags = V_I4(flags);
    }
    m_navigations.push_back(navigation);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MainBrowser::get_LocationURL(BSTR* url)
{
    if (!url)
        return E_POINTER;
    *url = nullptr;
    // A failure set by SetLocation is answered instead of the URL.
    if (FAILED(m_locationResult))
        return m_locationResult;
    return HtmlAnswerText(HtmlWiden(m_location), url);
}

HRESULT STDMETHODCALLTYPE MainBrowser::get_LocationName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    return HtmlAnswerText(HtmlWiden(m_locationName), name);
}

HRESULT STDMETHODCALLTYPE MainBrowser::get_Busy(VARIANT_BOOL* busy)
{
    if (!busy)
        return E_POINTER;
    *busy = m_busy ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MainBrowser::get_Document(IDispatch** document)
{
    if (!document)
        return E_POINTER;
    // A one-shot action runs before the document is handed out. It is moved out and explicitly
    // cleared, since a moved-from std::function's state is unspecified, so an action that calls
    // get_Document again does not rerun.
    if (m_onNextDocument) {
        std::function<void()> action = std::move(m_onNextDocument);
        m_onNextDocument = nullptr;
        action();
    }
    *document = m_document;
    if (m_document)
        m_document->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MainBrowser::put_StatusText(BSTR text)
{
    m_statusTexts.push_back(HtmlAnsi(text));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MainBrowser::ShowBrowserBar(VARIANT* clsid, VARIANT* show, VARIANT* size)
{
    BarRequest request;
    if (clsid && V_VT(clsid) == VT_BSTR)
        request.clsid = HtmlAnsi(V_BSTR(clsid));
    if (show) {
        request.showType = V_VT(show);
        // Only a VT_BOOL other than VARIANT_FALSE counts as show; showType is kept so a test can
        // tell a missing or mistyped value.
        request.show = V_VT(show) == VT_BOOL && V_BOOL(show) != VARIANT_FALSE;
    }
    if (size)
        request.sizeType = V_VT(size);
    m_barRequests.push_back(request);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE MainBrowser::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (riid != DIID_DWebBrowserEvents2)
        return CONNECT_E_NOCONNECTION;
    m_events->AddRef();
    *point = m_events;
    return S_OK;
}

void MainBrowser::SetLocation(const std::string& url, HRESULT result)
{
    m_location = url;
    m_locationResult = result;
}

void MainBrowser::ClearRecords()
{
    m_navigations.clear();
    m_statusTexts.clear();
    m_barRequests.clear();
}

// DocumentComplete (pDisp, URL): the URL comes as a VARIANT by reference.
HRESULT MainBrowser::FireDocumentComplete(const std::string& url)
{
    VARIANT address = Text(url);
    // address stays owned here and is cleared after Fire; sinks see it only by reference.
    const HRESULT hr = m_events->Fire(DISPID_DOCUMENTCOMPLETE, { Object(this), ByRef(&address) });
    VariantClear(&address);
    return hr;
}

// BeforeNavigate2 (pDisp, URL, Flags, TargetFrameName, PostData, Headers,
// Cancel): all but the first by reference.
HRESULT MainBrowser::FireBeforeNavigate2(const std::string& url)
{
    VARIANT address = Text(url);
    VARIANT flags, frame, post, headers;
    VariantInit(&flags);
    V_VT(&flags) = VT_I4;
    V_I4(&flags) = 0;
    frame = Text("");
    // post stays VT_EMPTY and flags is a plain VT_I4, so neither needs VariantClear.
    VariantInit(&post);
    headers = Text("");
    // Cancel points at this local, so a sink writing through it sets m_cancelled once Fire
    // returns.
    VARIANT_BOOL cancelValue = VARIANT_FALSE;
    VARIANT cancel;
    VariantInit(&cancel);
    V_VT(&cancel) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&cancel) = &cancelValue;
    const HRESULT hr = m_events->Fire(DISPID_BEFORENAVIGATE2, { Object(this), ByRef(&address), ByRef(&flags),
                                                               ByRef(&frame), ByRef(&post), ByRef(&headers), cancel });
    m_cancelled = cancelValue != VARIANT_FALSE;
    VariantClear(&address);
    VariantClear(&frame);
    VariantClear(&headers);
    return hr;
}
