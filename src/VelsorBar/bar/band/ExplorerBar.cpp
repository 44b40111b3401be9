/*
 * Creates the bar and manages its lifetime and its band, input and persistence interfaces. Create
 * makes a bar holding one reference, Initialize makes the view controller, and QueryInterface
 * hands out interfaces from a table. A CallInProgress, held by calls that may re-enter the bar,
 * keeps the object alive and counts how deeply calls are nested. A teardown that comes during such
 * a call is finished by the outermost one. Release frees the bar itself only when it never got a
 * window.
 */
#include "band/ExplorerBar.h"

#include <new>

#include "Settings.h"
#include "band/ConvertAnsiToWide.h"
#include "com/BarIds.h"
#include "com/ModuleText.h"
#include "com/ServerObjectCount.h"
#include "contract/BarIdentity.h"
#include "kit/ComBoundary.h"
#include "kit/ComText.h"
#include "kit/InterfaceTable.h"

namespace {

// The number of WCHARs in wszTitle, so lstrcpynW cuts the title to fit and keeps it terminated.
const int kTitleLength = sizeof(DESKBANDINFO::wszTitle) / sizeof(WCHAR);

}  // namespace

// The count starts at 1: Create drops this reference after QueryInterface. The module lock counts
// the object in ServerObjectCount.
CExplorerBar::CExplorerBar() : m_refCount(1), m_moduleLock(ServerObjectCount)
{
    m_productName = BarMessage(1);
    m_versionText = BarMessage(5);
    m_lastURL = "about:blank";
    CSettings* settings = CSettings::Instance();
    if (settings)
        m_startPage = settings->GetMainPage();
    // Every bar opens the same named mutex; if CreateMutexA fails, a NULL handle is attached.
    m_barMutex.Attach(CreateMutexA(NULL, FALSE, kBarMutexName));
    // Without settings the sysPath is "", so the default image is just "velsor.jpg".
    m_selection = ItemSelection::None(settings ? settings->GetSysPath() : "");
}

CExplorerBar::~CExplorerBar() = default;

CExplorerBar::CallInProgress::CallInProgress(CExplorerBar& bar) noexcept : m_bar(bar)
{
    // The reference comes before the count, so nothing done during the call can free the object.
    m_bar.AddRef();
    ++m_bar.m_callsInProgress;
}

// A teardown that came during the call let go of everything but what the
// calls work with, which goes now; the object goes with its last reference.
CExplorerBar::CallInProgress::~CallInProgress()
{
    // Only the outermost call, and only after a teardown, lets go of the controller and the mutex.
    if (--m_bar.m_callsInProgress == 0 && m_bar.m_tornDown)
        m_bar.ReleaseCallState();
    // Last step, because this Release may delete the bar.
    m_bar.Release();
}

HRESULT CExplorerBar::Initialize()
{
    return ComBoundary([this]() -> HRESULT {
        // Only a failure to make the controller fails Initialize; LoadTypeInfo's result is not
        // checked.
        m_controller.reset(new CCollectionManager());
        LoadTypeInfo();
        return S_OK;
    });
}

HRESULT CExplorerBar::Create(REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // The nothrow form turns a lack of memory into E_OUTOFMEMORY instead of an exception.
    CExplorerBar* bar = new (std::nothrow) CExplorerBar();
    if (!bar)
        return E_OUTOFMEMORY;
    HRESULT hr = bar->Initialize();
    if (SUCCEEDED(hr))
        hr = bar->QueryInterface(riid, ppv);
    // QueryInterface added its own reference on success, so the caller then holds the only one; on
    // failure this Release, with no window, tears the bar down and deletes it.
    bar->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::QueryInterface(REFIID riid, void** ppv)
{
    using Bar = CExplorerBar;
    // IUnknown, IOleWindow and IDockingWindow all go through IDeskBand, so each always gives the
    // same pointer. DWebBrowserEvents2 is answered with the IDispatch that Invoke handles.
    static const InterfaceRow<Bar> rows[] = {
        InterfaceVia<Bar, IUnknown, IDeskBand>(IID_IUnknown),
        InterfaceVia<Bar, IOleWindow, IDeskBand>(IID_IOleWindow),
        InterfaceVia<Bar, IDockingWindow, IDeskBand>(IID_IDockingWindow),
        InterfaceOf<Bar, IInputObject>(IID_IInputObject),
        InterfaceOf<Bar, IObjectWithSite>(IID_IObjectWithSite),
        InterfaceOf<Bar, IDeskBand>(IID_IDeskBand),
        InterfaceVia<Bar, IPersist, IPersistStream>(IID_IPersist),
        InterfaceOf<Bar, IPersistStream>(IID_IPersistStream),
        InterfaceOf<Bar, IContextMenu>(IID_IContextMenu),
        InterfaceOf<Bar, IOleClientSite>(IID_IOleClientSite),
        InterfaceOf<Bar, IOleInPlaceSite>(IID_IOleInPlaceSite),
        InterfaceOf<Bar, IOleControlSite>(IID_IOleControlSite),
        InterfaceOf<Bar, IDocHostUIHandler>(IID_IDocHostUIHandler),
        // Not in the import library of the toolchain.
        InterfaceOf<Bar, IDocHostShowUI>(__uuidof(IDocHostShowUI)),
        InterfaceOf<Bar, IDispatch>(IID_IDispatch),
        InterfaceOf<Bar, IDispatch>(DIID_DWebBrowserEvents2),
    };
    return QueryFromTable(this, rows, riid, ppv);
}

ULONG STDMETHODCALLTYPE CExplorerBar::AddRef()
{
    return m_refCount.Increment();
}

// A bar with a window lives on until the window is destroyed: the teardown
// belongs to WM_DESTROY. One that never got a window (never sited, or its
// SetSite failed) is torn down and freed here. Calls back into the object
// during the teardown find it counted once more, so they cannot free it.
ULONG STDMETHODCALLTYPE CExplorerBar::Release()
{
    const ULONG count = m_refCount.Decrement();
    // With a window, a count of zero leaves the object in place; the window's end deals with it.
    if (count != 0 || m_barWindow)
        return count;
    m_refCount.Increment();
    OnDestroy();
    delete this;
    return 0;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_barWindow;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ShowDW(BOOL show)
{
    // Nothing to show before the window exists.
    if (!m_barWindow)
        return S_OK;
    CallInProgress call(*this);
    return ComBoundary([&]() -> HRESULT {
        if (!show) {
            ShowWindow(m_barWindow, SW_HIDE);
            m_shown = 0;
            return S_OK;
        }
        ShowWindow(m_barWindow, SW_SHOW);
        // The start page loads, and collection runs, only when the bar goes from hidden to shown.
        if (!m_shown) {
            NavigateHosted(m_startPage.Text());
            CollectAfterShow();
        }
        m_shown = 1;
        return S_OK;
    });
}

// The window's end (OnWindowGone) lets the settings forget it as the owner
// of the boxes; another bar's window, which they may name, stays the owner.
HRESULT STDMETHODCALLTYPE CExplorerBar::CloseDW(DWORD)
{
    CallInProgress call(*this);
    // The bar is hidden before its window is destroyed. Clearing m_barWindow afterwards makes
    // ShowDW and GetWindow see no window.
    ShowDW(FALSE);
    if (IsWindow(m_barWindow))
        DestroyWindow(m_barWindow);
    m_barWindow = NULL;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ResizeBorderDW(LPCRECT, IUnknown*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetBandInfo(DWORD, DWORD, DESKBANDINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    return ComBoundary([&]() -> HRESULT {
        if (info->dwMask & DBIM_MINSIZE) {
            // The band is at least 10 by 10, has no maximum (-1) and can be sized in one-pixel
            // steps.
            info->ptMinSize.x = 10;
            info->ptMinSize.y = 10;
        }
        if (info->dwMask & DBIM_MAXSIZE) {
            info->ptMaxSize.x = -1;
            info->ptMaxSize.y = -1;
        }
        if (info->dwMask & DBIM_INTEGRAL) {
            info->ptIntegral.x = 1;
            info->ptIntegral.y = 1;
        }
        if (info->dwMask & DBIM_ACTUAL) {
            info->ptActual.x = 0;
            info->ptActual.y = 0;
        }
        if (info->dwMask & DBIM_TITLE) {
            CString title;
            title.Format("%s %s %s", m_productName.Text(), m_versionText.Text(), BarMessage(84));
            LPWSTR wide = nullptr;
            // If conversion fails its code is returned; fields filled above stay filled, and
            // wszTitle is left as it was.
            VELSOR_RETURN_IF_FAILED(ConvertAnsiToWide(title.Text(), &wide));
            lstrcpynW(info->wszTitle, wide, kTitleLength);
            CoTaskMemFree(wide);
        }
        if (info->dwMask & DBIM_MODEFLAGS)
            info->dwModeFlags = DBIMF_VARIABLEHEIGHT | DBIMF_BKCOLOR;
        // With DBIM_BKCOLOR removed, no crBkgnd is given and the site uses its default background.
        info->dwMask &= ~DBIM_BKCOLOR;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CExplorerBar::UIActivateIO(BOOL activate, MSG* msg)
{
    if (!m_hostedObject)
        return E_FAIL;
    RECT rect = {};
    GetClientRect(m_parentWindow, &rect);
    // Activation makes the hosted object UI-active; otherwise it is only in-place active. In both
    // cases it fills the parent's client area.
    return m_hostedObject->DoVerb(activate ? OLEIVERB_UIACTIVATE : OLEIVERB_INPLACEACTIVATE, msg, ClientSite(), 0,
                                  m_parentWindow, &rect);
}

HRESULT STDMETHODCALLTYPE CExplorerBar::HasFocusIO()
{
    if (!m_barWindow)
        return S_FALSE;
    // Focus on any descendant of the bar window counts, found by walking up the parents.
    for (HWND window = GetFocus(); window; window = GetParent(window)) {
        if (window == m_barWindow)
            return S_OK;
    }
    return S_FALSE;
}

// Ctrl+N in the bar opens the main browser's page in a new window; every
// other key goes to the hosted control.
HRESULT STDMETHODCALLTYPE CExplorerBar::TranslateAcceleratorIO(MSG* msg)
{
    if (!msg)
        return E_POINTER;
    if (!m_hostedBrowser)
        return E_FAIL;
    return ComBoundary([&]() -> HRESULT {
        ComPtr<IDispatch> application;
        VELSOR_RETURN_IF_FAILED(m_hostedBrowser->get_Application(application.Out()));
        ComPtr<IOleInPlaceActiveObject> active;
        // If the active object cannot be read, every key fails here, Ctrl+N included.
        VELSOR_RETURN_IF_FAILED(active.QueryFrom(application.Get(), IID_IOleInPlaceActiveObject));
        if (msg->message == WM_KEYDOWN && msg->wParam == 'N' && GetKeyState(VK_CONTROL) < 0) {
            // Without a main browser Ctrl+N is swallowed with S_OK.
            if (!m_mainBrowser)
                return S_OK;
            Bstr location;
            const HRESULT hr = m_mainBrowser->get_LocationURL(location.Out());
            if (SUCCEEDED(hr))
                OpenInNewWindow(location.Get());
            // The result of reading the address is returned, whether or not a window was opened.
            return hr;
        }
        return active->TranslateAccelerator(msg);
    });
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetSite(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!m_inputSite)
        return E_FAIL;
    return m_inputSite->QueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = kBarClsid;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::IsDirty()
{
    // Nothing is persisted: the bar is never dirty, and Load and Save succeed without touching the
    // stream.
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::Load(IStream*)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::Save(IStream*, BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetSizeMax(ULARGE_INTEGER*)
{
    return E_NOTIMPL;
}
