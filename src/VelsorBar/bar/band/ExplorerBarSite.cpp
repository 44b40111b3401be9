// The bar in its site: SetSite, the bar window and its messages, the hosted
// WebBrowser control, the main browser's event connection, the scripting
// type information and the teardown.
#include "band/ExplorerBar.h"

#include <exdispid.h>
#include <string.h>
#include <utility>
#include <shlguid.h>

#include "Settings.h"
#include "band/BarConstants.h"
#include "com/BarIds.h"
#include "com/ModuleText.h"
#include "kit/ComBoundary.h"
#include "kit/ComText.h"

namespace {

bool RegisterBarWindowClass(HINSTANCE module)
{
    WNDCLASSA existing;
    if (GetClassInfoA(module, kBarWindowClass, &existing))
        return true;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = CExplorerBar::BarWindowProc;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.lpszClassName = kBarWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

// A window of the bar's class that a bar still holds: its procedure lets go
// of the bar only as the window ends.
BOOL CALLBACK FindBarWindow(HWND window, LPARAM found)
{
    char name[sizeof kBarWindowClass + 1] = "";
    if (GetClassNameA(window, name, sizeof name) == 0 || strcmp(name, kBarWindowClass) != 0 ||
        GetWindowLongPtrA(window, GWLP_USERDATA) == 0)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Bar windows are children of the browser windows; only those of this
// process are looked into.
BOOL CALLBACK FindBarWindowIn(HWND browser, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(browser, &process);
    if (process == GetCurrentProcessId())
        EnumChildWindows(browser, FindBarWindow, found);
    return *reinterpret_cast<HWND*>(found) == NULL;
}

// A bar window of this process that a bar holds; NULL when none remains.
HWND RemainingBarWindow()
{
    HWND found = NULL;
    EnumWindows(FindBarWindowIn, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CExplorerBar::SetSite(IUnknown* site)
{
    return ComBoundary([&] { return SiteIn(site); });
}

HRESULT CExplorerBar::SiteIn(IUnknown* site)
{
    CSettings* settings = CSettings::Instance();
    if (!settings || settings->GetInstallProblem())
        return E_FAIL;
    if (!site)
        return S_OK;
    // A closed bar has let go of its controller and its share of the module
    // count, and its teardown does not run again: a window, a control or an
    // event connection made now would never be let go.
    if (m_tornDown)
        return E_FAIL;
    m_inputSite.Reset();

    ComPtr<IOleWindow> siteWindow;
    HWND parent = NULL;
    if (SUCCEEDED(siteWindow.QueryFrom(site, IID_IOleWindow)) && SUCCEEDED(siteWindow->GetWindow(&parent)))
        m_parentWindow = parent;
    if (!m_parentWindow)
        return E_FAIL;
    if (!CreateBarWindow())
        return E_FAIL;
    m_inputSite.QueryFrom(site, IID_IInputObjectSite);

    // A bar sited again without its window destroyed in between: the
    // previous control and event connection go first, so that nothing is
    // advised twice or left holding this object as its client site.
    CloseHostedControl();
    FindMainBrowser(site);
    m_eventBrowser = m_mainBrowser.Get();
    VELSOR_RETURN_IF_FAILED(HostBrowserControl());
    // The first update check of this bar.
    if (m_controller) {
        m_controller->SetOwnerWindow(m_barWindow);
        m_controller->StartUpdateCheckNow(settings->GetClientId());
    }
    return S_OK;
}

// The browser window the bar belongs to, through the site's service
// provider; without one the bar still runs, but sees no page events. A
// failed query hands over no reference, whatever it wrote.
void CExplorerBar::FindMainBrowser(IUnknown* site)
{
    ComPtr<IOleCommandTarget> target;
    if (FAILED(target.QueryFrom(site, IID_IOleCommandTarget)))
        return;
    ComPtr<IServiceProvider> provider;
    if (FAILED(provider.QueryFrom(target.Get(), IID_IServiceProvider)))
        return;
    if (FAILED(provider->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, m_mainBrowser.OutVoid())))
        m_mainBrowser.Detach();
}

HRESULT CExplorerBar::HostBrowserControl()
{
    if (CoCreateInstance(CLSID_WebBrowser, NULL, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IOleObject,
                         m_hostedObject.OutVoid()) != S_OK)
        return E_FAIL;
    if (m_hostedObject->SetClientSite(ClientSite()) != S_OK)
        return E_FAIL;
    RECT rect = {};
    GetClientRect(m_barWindow, &rect);
    if (FAILED(m_hostedObject->DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, ClientSite(), 0, m_barWindow, &rect)))
        return E_FAIL;
    if (FAILED(m_hostedBrowser.QueryFrom(m_hostedObject.Get(), IID_IWebBrowser2)))
        return E_FAIL;
    ConnectBrowserEvents();
    if (FAILED(m_hostedInPlace.QueryFrom(m_hostedObject.Get(), IID_IOleInPlaceObject)))
        return E_FAIL;
    m_hostedInPlace->SetObjectRects(&rect, &rect);

    NavigateHosted(m_startPage.Text());
    m_hostedBrowser->put_RegisterAsDropTarget(VARIANT_FALSE);
    ComPtr<IOleWindow> hostedWindow;
    HWND window = NULL;
    if (SUCCEEDED(hostedWindow.QueryFrom(m_hostedBrowser.Get(), IID_IOleWindow)) &&
        SUCCEEDED(hostedWindow->GetWindow(&window)))
        m_hostedWindow = window;
    return S_OK;
}

void CExplorerBar::NavigateHosted(const char* address)
{
    if (!m_hostedBrowser)
        return;
    Bstr url = Bstr::FromAnsi(address);
    Variant empty[4];
    m_hostedBrowser->Navigate(url.Get(), empty[0].Get(), empty[1].Get(), empty[2].Get(), empty[3].Get());
}

int CExplorerBar::CreateBarWindow()
{
    if (m_barWindow)
        return 1;
    if (!m_parentWindow)
        return 0;
    HINSTANCE module = BarModule();
    if (!RegisterBarWindowClass(module))
        return 0;
    RECT rect = {};
    GetClientRect(m_parentWindow, &rect);
    CreateWindowExA(0, kBarWindowClass, NULL, WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, m_parentWindow, NULL, module, this);
    return m_barWindow != NULL;
}

LRESULT CALLBACK CExplorerBar::BarWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    CExplorerBar* bar = reinterpret_cast<CExplorerBar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!bar)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        bar->OnWindowGone();
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return GuardedCall<LRESULT>(0, [&] { return bar->HandleMessage(window, message, wParam, lParam); });
}

LRESULT CExplorerBar::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        m_barWindow = window;
        CSettings* settings = CSettings::Instance();
        if (settings)
            settings->SetBarWindow(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        return OnSize();
    case WM_SETFOCUS:
        NotifyFocusChange(TRUE);
        return 0;
    case WM_KILLFOCUS:
        NotifyFocusChange(FALSE);
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The hosted control always fills the bar window.
HRESULT CExplorerBar::OnSize()
{
    if (!m_hostedInPlace)
        return E_FAIL;
    RECT rect = {};
    GetClientRect(m_barWindow, &rect);
    return m_hostedInPlace->SetObjectRects(&rect, &rect);
}

void CExplorerBar::OnPaint()
{
    PAINTSTRUCT paint;
    BeginPaint(m_barWindow, &paint);
    EndPaint(m_barWindow, &paint);
}

void CExplorerBar::NotifyFocusChange(BOOL focus)
{
    if (m_inputSite)
        m_inputSite->OnFocusChangeIS(Identity(), focus);
}

void CExplorerBar::OnDestroy()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_inputSite.Reset();
    m_hostedInPlace.Reset();
    m_hostedBrowser.Reset();
    if (m_mainBrowser) {
        DisconnectBrowserEvents();
        m_mainBrowser.Reset();
    }
    m_eventBrowser = nullptr;
    CloseHostedControl();
    // A call still under way keeps what it works with until it returns.
    if (m_callsInProgress == 0)
        ReleaseCallState();
    m_typeInfo.Reset();
}

void CExplorerBar::ReleaseCallState()
{
    m_controller.reset();
    m_barMutex.Reset();
}

void CExplorerBar::OnWindowGone()
{
    // The process's boxes are owned by a bar as long as one remains: a box
    // without an owner leaves that bar's browser clickable, and one owned
    // by a window that is gone is not shown at all. This window's bar was
    // let go of just before, so it is not found.
    CSettings* settings = CSettings::Instance();
    if (settings && settings->GetBarWindow() == m_barWindow)
        settings->SetBarWindow(RemainingBarWindow());
    m_barWindow = NULL;
    if (m_refCount.Value() == 0)
        delete this;
}

// Closes the hosted control before letting it go, so that it drops its
// reference to this object as its client site.
void CExplorerBar::CloseHostedControl()
{
    DisconnectBrowserEvents();
    m_hostedInPlace.Reset();
    m_hostedBrowser.Reset();
    m_hostedWindow = NULL;
    if (!m_hostedObject)
        return;
    ComPtr<IOleObject> hosted(std::move(m_hostedObject));
    hosted->Close(OLECLOSE_NOSAVE);
    hosted->SetClientSite(NULL);
}

void CExplorerBar::ConnectBrowserEvents()
{
    if (!m_eventBrowser)
        return;
    ComPtr<IConnectionPoint> point;
    if (FAILED(GetBrowserConnectionPoint(m_eventBrowser, DIID_DWebBrowserEvents2, point.Out())) || !point)
        return;
    DWORD cookie = 0;
    if (SUCCEEDED(point->Advise(Dispatch(), &cookie)))
        m_eventCookie = cookie;
}

void CExplorerBar::DisconnectBrowserEvents()
{
    if (!m_eventBrowser || m_eventCookie == 0)
        return;
    ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(GetBrowserConnectionPoint(m_eventBrowser, DIID_DWebBrowserEvents2, point.Out())) && point)
        point->Unadvise(m_eventCookie);
    m_eventCookie = 0;
}

HRESULT CExplorerBar::GetBrowserConnectionPoint(IWebBrowser2* browser, REFIID iid, IConnectionPoint** point)
{
    if (!m_eventBrowser || !browser)
        return E_FAIL;
    ComPtr<IConnectionPointContainer> container;
    VELSOR_RETURN_IF_FAILED(container.QueryFrom(browser, IID_IConnectionPointContainer));
    return container->FindConnectionPoint(iid, point);
}

// The type information of window.external: from the registered type library
// (the module itself), else from "VelsorBar.tlb" in the installation folder,
// which is then registered.
void CExplorerBar::LoadTypeInfo()
{
    m_typeInfo.Reset();
    ComPtr<ITypeLib> library;
    if (FAILED(LoadRegTypeLib(kTypeLibId, kTypeLibMajor, kTypeLibMinor, 0, library.Out()))) {
        CSettings* settings = CSettings::Instance();
        if (!settings)
            return;
        CString path;
        path.Format("%sVelsorBar.tlb", settings->GetSysPath());
        Bstr widePath = Bstr::FromAnsi(path.Text());
        if (!widePath.Get() || FAILED(LoadTypeLib(widePath.Get(), library.Out())))
            return;
        if (FAILED(RegisterTypeLib(library.Get(), widePath.Get(), NULL)))
            return;
    }
    if (FAILED(library->GetTypeInfoOfGuid(kScriptingIid, m_typeInfo.Out())))
        m_typeInfo.Reset();
}
