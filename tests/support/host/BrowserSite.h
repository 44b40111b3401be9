// The site the browser gives an Explorer Bar: the bar's frame window
// (IOleWindow, a hidden window of its own), the focus notification
// (IInputObjectSite) and the way to the main browser (IOleCommandTarget,
// whose IServiceProvider answers SID_SWebBrowserApp with IWebBrowser2).
// Every call is recorded in Calls(), in order.
#pragma once

#include <windows.h>
#include <docobj.h>
#include <exdisp.h>
#include <servprov.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "com/CountedObject.h"
#include "kit/InterfaceTable.h"

// What a site answers; all true is the browser's own site.
struct SiteOptions {
    bool oleWindow = true;        // IOleWindow (false: no parent window, SetSite fails)
    bool inputSite = true;        // IInputObjectSite
    bool serviceProvider = true;  // IOleCommandTarget and IServiceProvider (false: no main browser)
    // QueryService fails but leaves the main browser in its out-parameter,
    // without a reference: what a faulty site does.
    bool serviceFailsWritingBrowser = false;
};

class BrowserSite : public IOleWindow,
                    public IInputObjectSite,
                    public IOleCommandTarget,
                    public IServiceProvider,
                    public CountedObject {
public:
    static const InterfaceRow<BrowserSite> kInterfaces[4];

    // browser: what QueryService (SID_SWebBrowserApp) answers; NULL for none.
    BrowserSite(ObjectPool& pool, SiteOptions options, IWebBrowser2* browser);
    ~BrowserSite() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE OnFocusChangeIS(IUnknown* object, BOOL focus) override;

    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Exec(const GUID*, DWORD, DWORD, VARIANT*, VARIANT*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID riid, void** object) override;

    // The bar's frame window: hidden, at (300, 200) on the screen, 242 by 400
    // pixels of client area.
    HWND Window() const { return m_window; }
    const std::vector<std::string>& Calls() const { return m_calls; }
    // The objects OnFocusChangeIS was given, in order (not counted).
    const std::vector<IUnknown*>& FocusObjects() const { return m_focusObjects; }

private:
    SiteOptions m_options;
    IWebBrowser2* m_browser;
    HWND m_window = nullptr;
    std::vector<std::string> m_calls;
    std::vector<IUnknown*> m_focusObjects;
};
