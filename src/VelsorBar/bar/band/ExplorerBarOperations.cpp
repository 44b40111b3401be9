// The bar's own operations on the main browser, the view controller and its
// page: navigating, collecting pages, modes and engines, the body frame.
#include "band/ExplorerBar.h"

#include <string.h>

#include "Messages.h"
#include "ParseQuery.h"
#include "Settings.h"
#include "band/BarConstants.h"
#include "band/BarTurn.h"
#include "com/BarIds.h"
#include "com/ModuleText.h"
#include "kit/ComText.h"
#include "kit/MutexTurn.h"

HRESULT CExplorerBar::NavigateMain(BSTR address)
{
    if (!m_mainBrowser)
        return S_FALSE;
    Variant empty[4];
    m_mainBrowser->Navigate(address, empty[0].Get(), empty[1].Get(), empty[2].Get(), empty[3].Get());
    return S_OK;
}

HRESULT CExplorerBar::NavigateMain(const char* address)
{
    Bstr wide = Bstr::FromAnsi(address);
    return NavigateMain(wide.Get());
}

// The browser opens the address in a new window of its own.
void CExplorerBar::OpenInNewWindow(BSTR address)
{
    if (!m_hostedBrowser || !m_mainBrowser)
        return;
    Variant flags;
    V_VT(flags.Get()) = VT_I4;
    V_I4(flags.Get()) = navOpenInNewWindow;
    Variant empty[3];
    m_mainBrowser->Navigate(address, flags.Get(), empty[0].Get(), empty[1].Get(), empty[2].Get());
}

// A text of the main browser; "" when it cannot be read.
CString CExplorerBar::MainBrowserText(BrowserTextRead read)
{
    CString text;
    Bstr value;
    if (m_mainBrowser && SUCCEEDED((m_mainBrowser.Get()->*read)(value.Out())) && value.Get())
        text = reinterpret_cast<const unsigned short*>(value.Get());
    return text;
}

// The first line that names the mode and finds another mode shown applies.
HRESULT CExplorerBar::SetModeByName(const char* name)
{
    CCollectionManager& view = *m_controller;
    const struct {
        const char* name;
        int (CCollectionManager::*shown)() const;
        void (CCollectionManager::*set)();
    } modes[] = {
        { "Search", &CCollectionManager::IsSearchMode, &CCollectionManager::SetModeSearch },
        { "VisualLinks", &CCollectionManager::IsVisualLinksMode, &CCollectionManager::SetModeVisualLinks },
        { "Index", &CCollectionManager::IsIndexMode, &CCollectionManager::SetModeIndex },
        { "Homepage", &CCollectionManager::IsHomepageMode, &CCollectionManager::SetModeHomepage },
        { "Load", &CCollectionManager::IsLoadMode, &CCollectionManager::SetModeLoad },
    };
    for (const auto& mode : modes) {
        if (strcmp(name, mode.name) == 0 && !(view.*mode.shown)()) {
            (view.*mode.set)();
            RefreshBody();
            return S_OK;
        }
    }
    return S_OK;
}

// The query searched on the current engine in the main browser: 1 when
// there was no browser to search in, 0 otherwise.
int CExplorerBar::SearchCurrentEngine(const char* query)
{
    if (!query)
        return 0;
    const int engine = m_controller->GetCurrentEngine();
    const char* name = m_controller->GetCurrentEngineName();
    if (name && *name)
        Settings().SetEngine(name);
    const char* prefix = m_controller->GetMenuEngineURL(engine);
    if (!prefix || strlen(prefix) <= 1)
        return 0;
    CString address;
    address.Format("%s%s", prefix, query);
    if (!m_mainBrowser)
        return 1;
    NavigateMain(address.Text());
    return 0;
}

HRESULT CExplorerBar::GetItemCount(int& count)
{
    m_controller->GetCount(count);
    return S_OK;
}

// The item whose menu or mail command is under way, with its thumbnail
// address and the page address that address carries.
void CExplorerBar::SelectItem(int item)
{
    CString image;
    m_controller->GetItemText(CCollectionManager::kImageField, item, image);
    CParseQuery query(image.Text(), '?', '&');
    m_selection.target = query.getArg("r");
    m_selection.image = image;
    ChooseItem(item);
}

void CExplorerBar::OpenItem(int item)
{
    if (item == -3) {
        NavigateMain(kMakerWebHost);
        return;
    }
    CString address;
    m_controller->GetItemText(item < 0 ? CCollectionManager::kPagingField : CCollectionManager::kLinkField, item,
                              address);
    NavigateMain(address.Text());
}

void CExplorerBar::ShowStatus(int item)
{
    if (!m_mainBrowser)
        return;
    CString text;
    if (item >= 0)
        m_controller->GetItemText(CCollectionManager::kPageURLField, item, text);
    Bstr status = Bstr::FromAnsi(text.Text());
    m_mainBrowser->put_StatusText(status.Get());
}

// The main browser's document read by the view controller: a search page's
// results, or the links of the selection.
void CExplorerBar::CollectPage(const char* address, int engine, int kind)
{
    if (!m_mainBrowser)
        return;
    ComPtr<IDispatch> document;
    if (FAILED(m_mainBrowser->get_Document(document.Out())) || !document)
        return;
    ComPtr<IHTMLDocument2> page;
    if (FAILED(page.QueryFrom(document.Get(), IID_IHTMLDocument2)))
        return;
    if (kind == kCollectSearch) {
        m_controller->CollectSearchResults(page.Get(), engine, address);
        return;
    }
    if (m_controller->CollectVisualLinks(page.Get(), engine, address))
        RefreshBody();
}

// When the bar is shown again: the page in the main browser, if it is a
// result page, is collected under the bar mutex like every collection.
void CExplorerBar::CollectAfterShow()
{
    if (m_mainBrowser) {
        MutexTurn turn(m_barMutex.Get());
        const CString address = MainLocation();
        int engine = 0;
        if (m_controller->FindEngineForURL(address.Text(), engine))
            CollectPage(address.Text(), engine, kCollectSearch);
    }
    RefreshBody();
}

// After an action that may change what is shown: 1 when the main browser
// shows another page than the last one seen (which is then collected).
int CExplorerBar::CheckLocationChange(int refresh)
{
    if (!m_mainBrowser || !m_controller)
        return 0;
    BarTurn turn(m_barMutex.Get(), *m_controller);
    const CString address = MainLocation();
    if (_stricmp(address.Text(), m_lastURL.Text()) == 0) {
        if (refresh)
            RefreshBody();
        return 0;
    }
    m_lastURL = address;
    m_controller->ReloadEnginesAfterPatch();
    int engine = 0;
    if (m_controller->FindEngineForURL(address.Text(), engine)) {
        CollectPage(address.Text(), engine, kCollectSearch);
        RefreshBody();
    } else if (!m_controller->IsSearchMode() && refresh) {
        RefreshBody();
    }
    return 1;
}

// Reloads the bar page's body frame ("gbody"), which then asks for the items
// again.
void CExplorerBar::RefreshBody()
{
    if (!m_hostedBrowser)
        return;
    ComPtr<IDispatch> document;
    if (FAILED(m_hostedBrowser->get_Document(document.Out())) || !document)
        return;
    ComPtr<IHTMLDocument2> page;
    ComPtr<IHTMLFramesCollection2> frames;
    LONG count = 0;
    if (FAILED(page.QueryFrom(document.Get(), IID_IHTMLDocument2)) || FAILED(page->get_frames(frames.Out())) ||
        !frames || FAILED(frames->get_length(&count)))
        return;
    for (LONG i = 0; i < count; ++i) {
        Variant index, item;
        V_VT(index.Get()) = VT_I4;
        V_I4(index.Get()) = i;
        if (FAILED(frames->item(index.Get(), item.Out())) || item.Type() != VT_DISPATCH)
            continue;
        ComPtr<IHTMLWindow2> frame;
        Bstr name;
        if (FAILED(frame.QueryFrom(V_DISPATCH(item.Get()), IID_IHTMLWindow2)) || FAILED(frame->get_name(name.Out())) ||
            !name.Get() || wcscmp(name.Get(), L"gbody") != 0)
            continue;
        Bstr body = Bstr::FromAnsi(Settings().GetBodyPage());
        frame->navigate(body.Get());
        return;
    }
}

// Mails the whole page (the product recommended) or the item selected.
void CExplorerBar::TellAFriend(int wholePage)
{
    if (!m_hostedBrowser)
        return;
    if (wholePage)
        ReportMailStart(m_controller->StartTellAFriend());
    else
        SendItem(ChoiceNow());
}

// The item chosen, mailed from the collection it was chosen in, whichever
// view is shown by then; nothing when that no longer holds it.
void CExplorerBar::SendItem(const CommandChoice& choice)
{
    const int item = choice.Item(*m_controller);
    if (item == CommandChoice::kItemGone)
        return;
    ReportMailStart(m_controller->SendItemByMail(choice.ItemKind(), item, choice.Image()));
}

// A missing mail client is reported here, every other failure by the mail
// operation itself.
void CExplorerBar::ReportMailStart(int started)
{
    CMessages* catalogue = CMessages::Instance(NULL);
    if (!started && catalogue)
        catalogue->MsgBox(Settings().GetBarWindow(), 15, 70, MB_ICONEXCLAMATION);
}

void CExplorerBar::PromptNewVersion()
{
    m_newVersionPending = 0;
    m_patchPending = 0;
    CMessages* catalogue = CMessages::Instance(NULL);
    if (!catalogue || catalogue->MsgBox(m_barWindow, 54, 55, MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    CString page;
    page.Format("%s/newversion/", kMakerWebHost);
    NavigateMain(page.Text());
}

// Asks the browser to hide the bar, which then closes the band. A product
// key without the bar's class names the bar's own class.
void CExplorerBar::CloseBar()
{
    if (!m_mainBrowser)
        return;
    char clsid[CSettings::SettingSize] = "";
    Settings().ReadSetting("BarCLSID", clsid);
    Bstr name = Bstr::FromAnsi(clsid);
    if (!*clsid) {
        WCHAR own[40];
        StringFromGUID2(kBarClsid, own, 40);
        name = Bstr(own);
    }
    Variant bar, hidden;
    V_VT(bar.Get()) = VT_BSTR;
    V_BSTR(bar.Get()) = name.Detach();
    V_VT(hidden.Get()) = VT_BOOL;
    V_BOOL(hidden.Get()) = VARIANT_FALSE;
    m_mainBrowser->ShowBrowserBar(bar.Get(), hidden.Get(), hidden.Get());
}
