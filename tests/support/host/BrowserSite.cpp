#include "host/BrowserSite.h"

#include <exdisp.h>
#include <shlguid.h>

BrowserSite::BrowserSite(HtmlObjectPool& pool, SiteOptions options, IWebBrowser2* browser)
    : HtmlObject(pool, "site"), m_options(options), m_browser(browser)
{
    RECT rect = { 0, 0, 242, 400 };
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    m_window = CreateWindowExA(0, "Static", "bar frame", WS_OVERLAPPEDWINDOW, 0, 0, rect.right - rect.left,
                               rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

BrowserSite::~BrowserSite()
{
    if (m_window)
        DestroyWindow(m_window);
}

HRESULT STDMETHODCALLTYPE BrowserSite::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown)
        return Answer(true, static_cast<IOleWindow*>(this), object);
    if (riid == IID_IOleWindow)
        return Answer(m_options.oleWindow, static_cast<IOleWindow*>(this), object);
    if (riid == IID_IInputObjectSite)
        return Answer(m_options.inputSite, static_cast<IInputObjectSite*>(this), object);
    if (riid == IID_IOleCommandTarget)
        return Answer(m_options.serviceProvider, static_cast<IOleCommandTarget*>(this), object);
    if (riid == IID_IServiceProvider)
        return Answer(m_options.serviceProvider, static_cast<IServiceProvider*>(this), object);
    return E_NOINTERFACE;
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
    return m_browser->QueryInterface(riid, object);
}
