// The bar as the container of its hosted WebBrowser control: client site,
// in-place site, control site, and the UI handler of the page it shows.
#include "band/ExplorerBar.h"

#include <string.h>

#include "Settings.h"
#include "kit/ComBoundary.h"
#include "kit/ComText.h"

namespace {

// True only for a key-down of N while the high bit of Ctrl's GetKeyState is set, meaning Ctrl is
// held; a null message gives false.
bool IsControlN(const MSG* msg)
{
    return msg && msg->message == WM_KEYDOWN && msg->wParam == 'N' && GetKeyState(VK_CONTROL) < 0;
}

bool IsReleasedNWithoutControl(const MSG* msg)
{
    // Matches the release of N only when Ctrl's GetKeyState is positive, meaning Ctrl is up; a
    // zero state does not match.
    return msg && msg->message == WM_KEYUP && msg->wParam == 'N' && GetKeyState(VK_CONTROL) > 0;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CExplorerBar::SaveObject()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetMoniker(DWORD, DWORD, IMoniker**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetContainer(IOleContainer** container)
{
    // The out pointer is cleared before failing, so a caller never reads an uninitialised
    // container.
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ShowObject()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnShowWindow(BOOL)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::CanInPlaceActivate()
{
    // S_OK lets the hosted control activate in place inside the bar.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnInPlaceActivate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnUIActivate()
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc,
                                                         LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO)
{
    // No frame or document window is offered, so the control gets no toolbar or border space from
    // the bar.
    if (frame)
        *frame = nullptr;
    if (doc)
        *doc = nullptr;
    RECT rect = {};
    // Position and clip are both the bar's whole client rectangle, so a bar client area of 200 by
    // 600 gives the control 0,0,200,600 to fill and clip to. The frame info is left as the caller
    // passed it.
    GetClientRect(m_barWindow, &rect);
    if (position)
        *position = rect;
    if (clip)
        *clip = rect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::Scroll(SIZE)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnUIDeactivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnInPlaceDeactivate()
{
    // Drops the bar's reference to the control's in-place object once it leaves in-place
    // activation.
    m_hostedInPlace.Reset();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::DiscardUndoState()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::DeactivateAndUndo()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnPosRectChange(LPCRECT)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnControlInfoChanged()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::LockInPlaceActive(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetExtendedControl(IDispatch**)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::TransformCoords(POINTL*, POINTF*, DWORD)
{
    return S_FALSE;
}

// Ctrl+N is consumed here, so that the hosted control cannot open a browser
// window of its own.
HRESULT STDMETHODCALLTYPE CExplorerBar::TranslateAccelerator(MSG* msg, DWORD)
{
    // Both halves of the key are swallowed, the Ctrl+N press and the later N release, so the
    // control sees neither. Every other message returns S_FALSE and goes on to the control.
    if (IsControlN(msg) || IsReleasedNWithoutControl(msg))
        return S_OK;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnFocus(BOOL gotFocus)
{
    // The focus change is passed to the site with the bar as its input object, so the host follows
    // focus moving into or out of the page. Without a site nothing is reported.
    if (m_inputSite)
        m_inputSite->OnFocusChangeIS(static_cast<IInputObject*>(this), gotFocus);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info)
        return E_POINTER;
    // 12 bytes covers the three DWORD fields set here. Zero flags keep the default UI behaviour.
    info->cbSize = 12;
    info->dwFlags = 0;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                               IOleInPlaceFrame*, IOleInPlaceUIWindow*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::HideUI()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::UpdateUI()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::EnableModeless(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnDocWindowActivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::OnFrameWindowActivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return E_NOTIMPL;
}

// Ctrl+N inside the bar opens the page last completed in the main browser in
// a new window, never the bar's own page.
HRESULT STDMETHODCALLTYPE CExplorerBar::TranslateAccelerator(LPMSG msg, const GUID*, DWORD)
{
    // Any other key returns E_NOTIMPL, leaving it to the control's default handling.
    if (IsReleasedNWithoutControl(msg))
        return S_OK;
    if (!IsControlN(msg))
        return E_NOTIMPL;
    return ComBoundary([&]() -> HRESULT {
        CSettings* settings = CSettings::Instance();
        CString ownPages;
        // The pattern is the system path followed by "Data", or just "Data" when there are no
        // settings. Any last URL containing it is one of the bar's own pages: nothing opens, yet
        // S_OK still consumes the key.
        ownPages.Format("%sData", settings ? settings->GetSysPath() : "");
        if (strstr(m_lastURL.Text(), ownPages.Text()))
            return S_OK;
        // OpenInNewWindow takes a BSTR, so the ANSI address is converted first.
        Bstr address = Bstr::FromAnsi(m_lastURL.Text());
        OpenInNewWindow(address.Get());
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetOptionKeyPath(LPOLESTR*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetDropTarget(IDropTarget*, IDropTarget**)
{
    return E_NOTIMPL;
}

// The object itself is the page's window.external.
HRESULT STDMETHODCALLTYPE CExplorerBar::GetExternal(IDispatch** external)
{
    if (!external)
        return E_POINTER;
    *external = Dispatch();
    // The caller receives an owned reference and must release it.
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::TranslateUrl(DWORD, LPWSTR, LPWSTR*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::FilterDataObject(IDataObject*, IDataObject**)
{
    return E_NOTIMPL;
}

// Message boxes the page raises are not shown.
HRESULT STDMETHODCALLTYPE CExplorerBar::ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD, LRESULT*)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::ShowHelp(HWND, LPOLESTR, UINT, DWORD, POINT, IDispatch*)
{
    // S_FALSE leaves help to the control's default handling.
    return S_FALSE;
}
