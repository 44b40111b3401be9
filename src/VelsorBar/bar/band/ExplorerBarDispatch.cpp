// The bar's IDispatch: window.external of its pages and the sink of the main
// browser's events.
#include "band/ExplorerBar.h"

#include <exdispid.h>
#include <string.h>

#include <memory>

#include "CStr.h"
#include "ParseQuery.h"
#include "Settings.h"
#include "band/BarConstants.h"
#include "band/BarTurn.h"
#include "band/ScriptCall.h"
#include "kit/ComBoundary.h"
#include "kit/ComText.h"

namespace {

// Set by the first item-count request of any bar of the process: the
// new-version prompt never comes with the very first one.
int s_countRequested = 0;

// The dispatch ids of window.external.
enum ExternalId : DISPID {
    kVisualizeLinks = 501,
    kSetMode = 502,
    kShowCategoryMenu = 503,
    kSearch = 504,
    kShowEngineMenu = 505,
    kGetCount = 506,
    kGetTitle = 507,
    kGetImage = 508,
    kGetDescription = 509,
    kOpenItem = 510,
    kGetSearchTitle = 511,
    kHasSearchTitle = 512,
    kHasNextPage = 513,
    kHasPrevPage = 514,
    kGetModeNumber = 515,
    kGetModeLetter = 516,
    kIsSearchPending = 517,
    kGetCategoryName = 518,
    kGetEngineName = 519,
    kShowStatus = 520,
    kShowButtonMenu = 521,
    kGetToolbar = 522,
    kSendPage = 523,
    kPressButton = 524,
    kIsButtonEnabled = 525,
    kSetSearchTitle = 526,
    kShowItemMenu = 527,
    kIsNew = 528,
    kIsMirrored = 529,
    kGetResultEngine = 530,
    kRefresh = 532,
    kCheckForUpdates = 533,
    kSendItem = 535,
};

// The ids of window.external: 501 to 535 but the two the page has no name
// for, which are unknown whether the bar is shown or not.
bool IsExternalId(DISPID id)
{
    return id >= kVisualizeLinks && id <= kSendItem && id != 531 && id != 534;
}

// A text escaped for use in a query (CParseQuery::getCorrectURL); the text
// itself when it needs no copy.
CString EscapedQuery(CString text)
{
    char* escaped = nullptr;
    if (CParseQuery::getCorrectURL(text.GetBuffer(0), &escaped) && escaped) {
        text = escaped;
        CParseQuery::releaseURL(&escaped);
    }
    return text;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CExplorerBar::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    if (!m_typeInfo)
        return E_FAIL;
    return m_typeInfo.CopyTo(info);
}

// Without type information no name can be bound: every id is unknown.
HRESULT STDMETHODCALLTYPE CExplorerBar::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!m_typeInfo) {
        for (UINT i = 0; ids && i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    return m_typeInfo->GetIDsOfNames(names, count, ids);
}

// Browser events and page calls alike; the invoke flags are not looked at,
// so a property get and a method call are the same.
HRESULT STDMETHODCALLTYPE CExplorerBar::Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* params,
                                               VARIANT* result, EXCEPINFO*, UINT* argError)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!params)
        return DISP_E_PARAMNOTOPTIONAL;
    if (params->cArgs > 0 && !params->rgvarg)
        return E_INVALIDARG;
    if (!IsRunning() || !HasSettings())
        return S_OK;
    CallInProgress inProgress(*this);
    return ComBoundary([&]() -> HRESULT {
        ScriptCall call(params, result, argError);
        if (IsExternalId(id))
            return External(id, call);
        return BrowserEvent(id, call);
    });
}

HRESULT CExplorerBar::BrowserEvent(DISPID id, ScriptCall& call)
{
    switch (id) {
    case DISPID_STATUSTEXTCHANGE:
        if (call.Count() > 0 && V_VT(&call.At(0)) != VT_BSTR) {
            call.SetArgError(call.Count() - 1);
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    // Quit, download complete, frame before-navigate, new window, navigate
    // complete, click: heard and let be.
    case 103:
    case 104:
    case 200:
    case DISPID_NEWWINDOW2:
    case DISPID_NAVIGATECOMPLETE2:
    case -600:
        return S_OK;
    case DISPID_BEFORENAVIGATE2:
        return m_shown ? OnBeforeNavigate(call) : S_OK;
    case DISPID_DOCUMENTCOMPLETE:
        return m_shown ? OnDocumentComplete(call) : S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// A navigation to a result page of a configured engine, in the search view,
// makes a search pending. The navigation itself is never cancelled.
HRESULT CExplorerBar::OnBeforeNavigate(ScriptCall& call)
{
    CString url;
    VELSOR_RETURN_IF_FAILED(call.Text(1, url));
    int engine = 0;
    if (m_controller->FindEngineForURL(url.Text(), engine) && m_controller->IsSearchMode())
        m_searchPending = 1;
    return S_OK;
}

// A page finished loading in the main browser (not a frame of one still
// loading): when it is an engine's result page, its results become the
// search view. Then a pending patch and the automatic check start: the
// patch's prompt is modal, and a page the browser completes while it is up
// must come after this one.
HRESULT CExplorerBar::OnDocumentComplete(ScriptCall& call)
{
    CString address;
    VELSOR_RETURN_IF_FAILED(call.Text(1, address));
    if (!m_mainBrowser)
        return S_OK;
    VARIANT_BOOL busy = VARIANT_FALSE;
    if (SUCCEEDED(m_mainBrowser->get_Busy(&busy)) && busy != VARIANT_FALSE)
        return S_OK;
    CollectCompletedPage(address);
    if (m_patchPending) {
        m_patchPending = 0;
        m_controller->StartPatchDownload(0);
    }
    m_controller->StartUpdateCheck(1);
    return S_OK;
}

void CExplorerBar::CollectCompletedPage(const CString& address)
{
    BarTurn turn(m_barMutex.Get(), *m_controller);
    m_lastURL = address;
    m_controller->ReloadEnginesAfterPatch();
    int engine = 0;
    if (m_controller->FindEngineForURL(address.Text(), engine)) {
        CollectPage(address.Text(), engine, kCollectSearch);
        RefreshBody();
    }
    m_searchPending = 0;
}

// A page call: while the bar is hidden only SendPage does anything.
HRESULT CExplorerBar::External(DISPID id, ScriptCall& call)
{
    if (!m_shown && id != kSendPage)
        return S_OK;
    switch (id) {
    case kVisualizeLinks:
        if (m_mainBrowser)
            CollectPage(MainLocation().Text(), 0, kCollectLinks);
        return S_OK;
    case kSetMode:
        return WithText(call, [this](const CString& name) { SetModeByName(name.Text()); });
    case kShowCategoryMenu:
        ShowCategoryMenu(126, 84);
        return S_OK;
    case kSearch:
        return WithText(call, [this](const CString& text) { SearchCurrentEngine(EscapedQuery(text).Text()); });
    case kShowEngineMenu:
        return CallShowEngineMenu(call);
    case kGetCount:
        return CallGetCount(call);
    case kGetTitle:
        return ReturnItemText(call, CCollectionManager::kTitleField);
    case kGetImage:
        return ReturnItemText(call, CCollectionManager::kImageField);
    case kGetDescription:
        return ReturnItemText(call, CCollectionManager::kDescriptionField);
    case kOpenItem:
        return WithInt(call, [this](int item) { OpenItem(item); });
    case kGetSearchTitle:
        call.ReturnText(m_controller->GetSearchTitle());
        return S_OK;
    case kHasSearchTitle:
        call.ReturnInt(m_controller->IsSearchMode() && m_controller->GetSearchTitle());
        return S_OK;
    case kHasNextPage:
        call.ReturnInt(m_controller->IsSearchMode() && m_controller->GetNextPageURL());
        return S_OK;
    case kHasPrevPage:
        call.ReturnInt(m_controller->IsSearchMode() && m_controller->GetPrevPageURL());
        return S_OK;
    case kGetModeNumber:
        return WithText(call, [&](const CString& name) { call.ReturnInt(m_controller->IsMode(name.Text())); });
    case kGetModeLetter:
        call.ReturnText(m_modeLetterFirstCall ? Settings().GetMode()
                                              : CSettings::GetModeLetter(m_controller->GetMode()));
        m_modeLetterFirstCall = 0;
        return S_OK;
    case kIsSearchPending:
        call.ReturnInt(m_searchPending);
        return S_OK;
    case kGetCategoryName:
        return CallGetCategoryName(call);
    case kGetEngineName:
        call.ReturnText(m_controller->GetCurrentEngineName());
        return S_OK;
    case kShowStatus:
        return WithInt(call, [this](int item) { ShowStatus(item); });
    case kShowButtonMenu:
        return WithInt(call, [this](int button) { ShowButtonMenu(button); });
    case kGetToolbar:
        call.ReturnInt(Settings().GetToolbar());
        return S_OK;
    case kSendPage:
        TellAFriend(1);
        return S_OK;
    case kPressButton:
        return WithInt(call, [this](int button) {
            if (Settings().GetToolbar() == 1)
                PressButton(button);
        });
    case kIsButtonEnabled:
        return WithInt(call, [&](int button) { call.ReturnInt(IsButtonEnabled(button)); });
    case kSetSearchTitle:
        return WithText(call, [this](const CString& text) { m_controller->SetSearchTitle(text.Text()); });
    case kShowItemMenu:
        return CallShowItemMenu(call);
    case kIsNew:
        call.ReturnInt(m_controller->IsNew());
        return S_OK;
    case kIsMirrored:
        call.ReturnInt(Settings().GetRightToLeft());
        return S_OK;
    case kGetResultEngine:
        return CallGetResultEngine(call);
    case kRefresh:
        return S_OK;
    case kCheckForUpdates:
        m_controller->StartUpdateCheckNow(Settings().GetClientId());
        RefreshBody();
        return S_OK;
    case kSendItem:
        return WithInt(call, [this](int item) {
            SelectItem(item);
            TellAFriend(0);
        });
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

template <class Action>
HRESULT CExplorerBar::WithInt(ScriptCall& call, Action action)
{
    int value = 0;
    VELSOR_RETURN_IF_FAILED(call.Int(0, value));
    action(value);
    return S_OK;
}

template <class Action>
HRESULT CExplorerBar::WithText(ScriptCall& call, Action action)
{
    CString text;
    VELSOR_RETURN_IF_FAILED(call.Text(0, text));
    action(text);
    return S_OK;
}

HRESULT CExplorerBar::ReturnItemText(ScriptCall& call, int field)
{
    return WithInt(call, [&](int item) {
        CString text;
        m_controller->GetItemText(field, item, text);
        call.ReturnText(text.Text());
    });
}

// The item count; with a new version announced by an automatic check, the
// prompt comes with the first count of items after the first count request
// of the process.
HRESULT CExplorerBar::CallGetCount(ScriptCall& call)
{
    int count = 0;
    GetItemCount(count);
    call.ReturnInt(count);
    if (m_newVersionPending && count > 0 && s_countRequested == 1) {
        m_newVersionPending = 0;
        m_patchPending = 0;
        PromptNewVersion();
    }
    s_countRequested = 1;
    return S_OK;
}

HRESULT CExplorerBar::CallShowEngineMenu(ScriptCall& call)
{
    int selector = 0;
    CString text;
    VELSOR_RETURN_IF_FAILED(call.Int(0, selector));
    VELSOR_RETURN_IF_FAILED(call.Text(1, text));
    POINT at = { 33, 84 };
    if (selector)
        at = { 215, 40 };
    else if (Settings().GetRightToLeft() == 1)
        at = { 118, 84 };
    ShowEngineMenu(at.x, at.y, EscapedQuery(text).Text());
    return S_OK;
}

HRESULT CExplorerBar::CallGetCategoryName(ScriptCall& call)
{
    std::unique_ptr<char[]> name(CStr::StrDup(m_controller->GetCategoryName()));
    if (name)
        CStr::LimitStringLen(name.get(), 12);
    call.ReturnText(name ? name.get() : "");
    return S_OK;
}

HRESULT CExplorerBar::CallShowItemMenu(ScriptCall& call)
{
    int x = 0, y = 0, item = 0;
    VELSOR_RETURN_IF_FAILED(call.Int(0, x));
    VELSOR_RETURN_IF_FAILED(call.Int(1, y));
    VELSOR_RETURN_IF_FAILED(call.Int(2, item));
    if (Settings().GetRightToLeft() == 1)
        x += 160;
    SelectItem(item);
    const POINT at = GetPopupPoint(x, y);
    ShowPageMenu(0, at.x, at.y);
    return S_OK;
}

// The engine of the results shown, when it is not the current engine.
HRESULT CExplorerBar::CallGetResultEngine(ScriptCall& call)
{
    call.ReturnEmpty();
    if (!m_controller->IsSearchMode())
        return S_OK;
    const char* resultEngine = m_controller->GetResultEngineName();
    const char* currentEngine = m_controller->GetCurrentEngineName();
    if (resultEngine && strcmp(resultEngine, currentEngine ? currentEngine : "") != 0)
        call.ReturnText(resultEngine);
    return S_OK;
}
