/*
 * Answers an Explorer Bar's queries to its site. QueryInterface refuses what the SiteOptions
 * switch off before looking the rest up in kInterfaces. GetWindow hands out a hidden top-level
 * window made at construction, and QueryService leads only to the main browser given at
 * construction. GetWindow, OnFocusChangeIS and QueryService append to the call record, and the
 * window is destroyed with the site.
 */
#include "host/BrowserSite.h"

#include <exdisp.h>
#include <shlguid.h>

const InterfaceRow<BrowserSite> BrowserSite::kInterfaces[] = {
    InterfaceOf<BrowserSite, IOleWindow>(IID_IOleWindow),
    InterfaceOf<BrowserSite, IInputObjectSite>(IID_IInputObjectSite),
    InterfaceOf<BrowserSite, IOleCommandTarget>(IID_IOleCommandTarget),
    InterfaceOf<BrowserSite, IServiceProvider>(IID_IServiceProvider),
};

BrowserSite::BrowserSite(ObjectPool& pool, SiteOptions options, IWebBrowser2* browser)
    : CountedObject(pool, "site"), m_options(options), m_browser(browser)
{
    // 242 by 400 is the client area; AdjustWindowRect grows it by the overlapped frame, so the
    // outer size given to CreateWindowExA keeps exactly that client area.
    RECT rect = { 0, 0, 242, 400 };
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    m_window = CreateWindowExA(0, "Static", "bar frame", WS_OVERLAPPEDWINDOW, 300, 200, rect.right - rect.left,
                               rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

BrowserSite::~BrowserSite()
{
    if (m_window)
        DestroyWindow(m_window);
}

HRESULT STDMETHODCALLTYPE BrowserSite::QueryInterface(REFIID riid, void** object)
{
    // IOleCommandTarget and IServiceProvider stand or fall together under serviceProvider, so
    // switching it off leaves the bar no way to the main browser.
    const bool refused = (riid == IID_IOleWindow && !m_options.oleWindow) ||
                         (riid == IID_IInputObjectSite && !m_options.inputSite) ||
                         ((riid == IID_IOleCommandTarget || riid == IID_IServiceProvider) && !m_options.serviceProvider);
    if (refused) {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    return QueryFromTable(this, kInterfaces, riid, object);
}

HRESULT STDMETHODCALLTYPE BrowserSite::GetWindow(HWND* window)
{
    m_calls.push_back("GetWindow");
    if (!window)
        return E_POINTER;
    *window = m_window;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserSite::OnFocusChangeIS(IUnknown* object, BOOL focus)
{
    m_calls.push_back(focus ? "OnFocusChangeIS 1" : "OnFocusChangeIS 0");
    m_focusObjects.push_back(object);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserSite::QueryService(REFGUID service, REFIID riid, void** object)
{
    m_calls.push_back("QueryService");
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (service != SID_SWebBrowserApp || !m_browser)
        return E_NOINTERFACE;
    // With serviceFailsWritingBrowser the pointer is written without AddRef and E_FAIL returned,
    // so a caller that releases it anyway gives up a reference it never got, and the pool records
    // that.
    if (m_options.serviceFailsWritingBrowser) {
        *object = m_browser;
        return E_FAIL;
    }
    return m_browser->QueryInterface(riid, object);
}
