/*
 * Provides the WebBrowser control the bar creates and the class factory that creates it.
 * HostedBrowserFactory, registered at construction, makes each control in the host's pool with the
 * current fault bits and the page's document, and keeps it in m_made. A control appends each
 * recorded call to m_calls as text, which Navigations() filters back out. DoVerb takes an
 * IOleInPlaceSite from the client site and makes a child window; Deactivate, reached from
 * InPlaceDeactivate and Close, undoes both.
 */
#include "host/HostedBrowser.h"

#include <stdio.h>

#include "html/HtmlText.h"

namespace {

// Formats a rectangle as "left,top,right,bottom", or "NULL" for none; {0,0,240,398} gives
// "0,0,240,398".
std::string RectText(LPCRECT rect)
{
    if (!rect)
        return "NULL";
    char text[64];
    snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", rect->left, rect->top, rect->right, rect->bottom);
    return text;
}

}  // namespace

const InterfaceRow<HostedBrowser> HostedBrowser::kInterfaces[] = {
    InterfaceOf<HostedBrowser, IOleObject>(IID_IOleObject),
    InterfaceOf<HostedBrowser, IOleInPlaceObject>(IID_IOleInPlaceObject),
    InterfaceVia<HostedBrowser, IOleWindow, IOleInPlaceObject>(IID_IOleWindow),
    InterfaceOf<HostedBrowser, IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject),
    InterfaceOf<HostedBrowser, IWebBrowser2>(IID_IWebBrowser2),
    InterfaceVia<HostedBrowser, IWebBrowserApp, IWebBrowser2>(IID_IWebBrowserApp),
    InterfaceVia<HostedBrowser, IWebBrowser, IWebBrowser2>(IID_IWebBrowser),
    InterfaceVia<HostedBrowser, IDispatch, IWebBrowser2>(IID_IDispatch),
};

HostedBrowser::HostedBrowser(ObjectPool& pool, unsigned faults, IDispatch* document)
    : CountedObject(pool, "hosted browser"), m_faults(faults), m_document(document)
{
}

HostedBrowser::~HostedBrowser()
{
    if (m_window)
        DestroyWindow(m_window);
}

HRESULT STDMETHODCALLTYPE HostedBrowser::QueryInterface(REFIID riid, void** object)
{
    // NoInPlaceObject refuses IOleWindow along with the in-place object, and NoWebBrowser refuses
    // every browser interface, IDispatch included.
    const bool noInPlace = riid == IID_IOleWindow || riid == IID_IOleInPlaceObject;
    const bool noBrowser = riid == IID_IDispatch || riid == IID_IWebBrowser || riid == IID_IWebBrowserApp ||
                           riid == IID_IWebBrowser2;
    if ((noInPlace && Has(HostedFault::NoInPlaceObject)) || (noBrowser && Has(HostedFault::NoWebBrowser))) {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    return QueryFromTable(this, kInterfaces, riid, object);
}

HRESULT STDMETHODCALLTYPE HostedBrowser::SetClientSite(IOleClientSite* site)
{
    m_calls.push_back(site ? "SetClientSite" : "SetClientSite NULL");
    // The call is recorded even when the injected failure returns before the site is kept.
    if (Has(HostedFault::SetClientSiteFails))
        return E_FAIL;
    // AddRef before Release, so setting the same site again never drops it to zero in between.
    if (site)
        site->AddRef();
    if (m_site)
        m_site->Release();
    m_site = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_site;
    if (m_site)
        m_site->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::Close(DWORD saveOption)
{
    m_calls.push_back("Close " + std::to_string(saveOption));
    // In-place activation is ended, releasing the in-place site and destroying the window, before
    // the client site is let go.
    Deactivate();
    if (m_site) {
        m_site->Release();
        m_site = nullptr;
    }
    return S_OK;
}

// In-place activation as a control does it: through the container's
// IOleInPlaceSite, in a window of its own inside the container's.
HRESULT STDMETHODCALLTYPE HostedBrowser::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                                LPCRECT rect)
{
    m_calls.push_back("DoVerb " + std::to_string(verb) + " " + RectText(rect));
    if (Has(HostedFault::DoVerbFails))
        return E_FAIL;
    // Any other verb is recorded and answered S_OK with nothing done.
    if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_UIACTIVATE)
        return S_OK;
    // The in-place site is asked for only while none is held; a refused QueryInterface, or a
    // CanInPlaceActivate answer other than S_OK, returns E_FAIL before OnInPlaceActivate.
    if (!m_inPlaceSite) {
        if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&m_inPlaceSite))))
            return E_FAIL;
        if (m_inPlaceSite->CanInPlaceActivate() != S_OK)
            return E_FAIL;
        m_inPlaceSite->OnInPlaceActivate();
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        RECT position = {}, clip = {};
        OLEINPLACEFRAMEINFO info = { sizeof info };
        // The window context is only recorded; frame and document are released at once, since the
        // control keeps neither.
        if (SUCCEEDED(m_inPlaceSite->GetWindowContext(&frame, &document, &position, &clip, &info))) {
            m_calls.push_back("GetWindowContext " + RectText(&position) + " " + RectText(&clip));
            if (frame)
                frame->Release();
            if (document)
                document->Release();
        }
    }
    if (!m_window && parent) {
        // Without a rectangle the window is zero-sized at 0,0 until SetObjectRects; with
        // 0,0,240,398 it is 240 by 398.
        const RECT area = rect ? *rect : RECT {};
        m_window = CreateWindowExA(0, "Static", "hosted browser", WS_CHILD | WS_VISIBLE, area.left, area.top,
                                   area.right - area.left, area.bottom - area.top, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = m_window;
    return m_window ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::InPlaceDeactivate()
{
    m_calls.push_back("InPlaceDeactivate");
    Deactivate();
    return S_OK;
}

void HostedBrowser::Deactivate()
{
    if (m_inPlaceSite) {
        // The member is cleared before OnInPlaceDeactivate, so a call back into Deactivate during
        // that notification finds no site to release twice.
        IOleInPlaceSite* site = m_inPlaceSite;
        m_inPlaceSite = nullptr;
        site->OnInPlaceDeactivate();
        site->Release();
    }
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
}

HRESULT STDMETHODCALLTYPE HostedBrowser::SetObjectRects(LPCRECT position, LPCRECT clip)
{
    m_calls.push_back("SetObjectRects " + RectText(position) + " " + RectText(clip));
    if (m_window && position)
        MoveWindow(m_window, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::TranslateAccelerator(LPMSG msg)
{
    m_calls.push_back("TranslateAccelerator " + std::to_string(msg ? msg->message : 0) + " " +
                      std::to_string(msg ? msg->wParam : 0));
    // S_FALSE unless a test sets another answer: the message counts as not handled.
    return m_acceleratorResult;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*)
{
    m_calls.push_back("Navigate " + HtmlAnsi(url));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::get_Application(IDispatch** application)
{
    if (!application)
        return E_POINTER;
    *application = nullptr;
    if (Has(HostedFault::ApplicationFails))
        return E_FAIL;
    AddRef();
    *application = static_cast<IWebBrowser2*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::get_Document(IDispatch** document)
{
    if (!document)
        return E_POINTER;
    *document = m_document;
    if (m_document)
        m_document->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowser::put_RegisterAsDropTarget(VARIANT_BOOL value)
{
    m_calls.push_back(std::string("put_RegisterAsDropTarget ") + (value ? "1" : "0"));
    return S_OK;
}

std::vector<std::string> HostedBrowser::Navigations() const
{
    std::vector<std::string> urls;
    for (const std::string& call : m_calls) {
        // Takes back every call recorded as "Navigate <url>" and strips the 9-character prefix;
        // ClearCalls empties these too.
        if (call.compare(0, 9, "Navigate ") == 0)
            urls.push_back(call.substr(9));
    }
    return urls;
}

HostedBrowserFactory::HostedBrowserFactory(ObjectPool& pool, IDispatch* document)
    : m_pool(pool), m_document(document)
{
    // A failed registration leaves m_cookie at 0, which Registered() reports and the destructor
    // skips.
    CoRegisterClassObject(CLSID_WebBrowser, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
}

HostedBrowserFactory::~HostedBrowserFactory()
{
    if (m_cookie)
        CoRevokeClassObject(m_cookie);
}

HRESULT STDMETHODCALLTYPE HostedBrowserFactory::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IClassFactory)
        return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE HostedBrowserFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // CreateFails is checked here, so no control is made at all; the other bits go to each new
    // control.
    if (m_faults & static_cast<unsigned>(HostedFault::CreateFails))
        return E_FAIL;
    HostedBrowser* control = m_pool.Make<HostedBrowser>(m_faults, m_document);
    // The control enters m_made before QueryInterface, so one that refuses the asked interface
    // still shows in Made().
    m_made.push_back(control);
    return control->QueryInterface(riid, object);
}
