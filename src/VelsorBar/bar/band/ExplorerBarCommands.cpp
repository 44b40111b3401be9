// The bar window's commands: every item of the bar's menus, the buttons of
// its page and the band's caption menu end here as WM_COMMAND.
#include "band/ExplorerBar.h"

#include "Messages.h"
#include "Settings.h"
#include "band/BarCommandIds.h"
#include "dialogs/AboutDialog.h"
#include "kit/ComText.h"

namespace {

// The help pages of the commands that open one, by CSettings::GetHelpURL kind.
struct HelpCommand {
    int command;
    int kind;
};

const HelpCommand kHelpCommands[] = {
    { kCmdFaq, 0 }, { kCmdTour, 1 }, { kCmdFeedback, 2 }, { kCmdContents, 3 }, { kCmdHomePage, 4 },
};

}  // namespace

// The target of an item command: the click-through address of the item
// selected, or the page address its thumbnail named (the maker's home
// address when no thumbnail was clicked).
CString CExplorerBar::TargetText()
{
    if (m_selectedItem < 0)
        return m_selectedTarget;
    CString address;
    m_controller->GetItemText(CCollectionManager::kLinkField, m_selectedItem, address);
    return address;
}

// The workers' completions come first: they are handled whatever the
// browsers, so that the job is let go and the next check can start.
LRESULT CExplorerBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!IsRunning() || !HasSettings())
        return 0;
    CallInProgress call(*this);
    const int id = LOWORD(wParam);
    if (id == kCmdAutoCheckDone || id == kCmdPatchDownloaded || id == kCmdManualCheckDone) {
        OnWorkerDone(id, static_cast<int>(lParam));
        return 0;
    }
    if (!m_hostedBrowser || !m_mainBrowser)
        return 0;
    if (id >= kCmdFirstEngine && id <= kCmdLastEngine) {
        m_controller->SetCurrentEngine(id - kCmdFirstEngine);
        if (m_engineMenuQuery)
            SearchCurrentEngine(m_engineMenuQuery->Text());
        return 0;
    }
    if (id >= kCmdFirstCategory && id <= kCmdLastCategory) {
        m_controller->SelectCategory(id - kCmdFirstCategory);
        RefreshBody();
        return 0;
    }
    for (const HelpCommand& help : kHelpCommands) {
        if (help.command == id) {
            NavigateMain(Settings().GetHelpURL(help.kind));
            return 0;
        }
    }
    RunCommand(id);
    return 0;
}

void CExplorerBar::OnWorkerDone(int id, int status)
{
    CCollectionManager& view = *m_controller;
    switch (id) {
    case kCmdAutoCheckDone: {
        const int result = view.OnUpdateCheckDone(status);
        m_newVersionPending = result == 1;
        m_patchPending = result == 2;
        RefreshBody();
        break;
    }
    case kCmdPatchDownloaded:
        if (view.OnPatchDownloaded(status, GetBarMutex()))
            CheckLocationChange(1);
        else
            RefreshBody();
        break;
    case kCmdManualCheckDone: {
        const int result = view.OnManualCheckDone(status);
        if (result == -1)
            PromptNewVersion();
        if (result != 1)
            RefreshBody();
        break;
    }
    }
}

void CExplorerBar::RunCommand(int id)
{
    CCollectionManager& view = *m_controller;
    switch (id) {
    case kCmdRefresh:
        RefreshBody();
        view.ReloadIndexAndHomepage();
        break;
    case kCmdTellAFriend:
        TellAFriend(1);
        break;
    case kCmdOpenInNewWindow: {
        Bstr target = Bstr::FromAnsi(TargetText().Text());
        OpenInNewWindow(target.Get());
        break;
    }
    case kCmdNewClear:
        if (view.ClearCurrent())
            RefreshBody();
        break;
    case kCmdOpen:
        NavigateMain(TargetText().Text());
        break;
    case kCmdSave:
        view.SetPageURL(MainLocation().Text());
        view.SaveCurrent(m_barWindow);
        CheckLocationChange(0);
        break;
    case kCmdOpenSavedSearches:
        if (view.OpenSavedSearch(m_barWindow))
            RefreshBody();
        else
            CheckLocationChange(0);
        break;
    case kCmdPreferences:
        view.RunPreferences();
        if (view.IsIndexMode())
            RefreshBody();
        break;
    case kCmdAddItemToHomepage:
        if (m_selectedItem >= 0)
            view.AddItemToHomepage(m_selectedItem);
        CheckLocationChange(0);
        break;
    case kCmdAddPageToShown:
        CheckLocationChange(AddMainPage() ? 1 : 0);
        break;
    case kCmdAddItemToIndex:
        if (m_selectedItem >= 0)
            view.AddItemToIndex(m_selectedItem);
        CheckLocationChange(0);
        break;
    case kCmdRemove:
        if (m_selectedItem >= 0 && view.DeleteItem(view.GetMode(), m_selectedItem))
            RefreshBody();
        break;
    case kCmdEdit:
        CheckLocationChange(m_selectedItem >= 0 && view.EditItem(view.GetMode(), m_selectedItem) ? 1 : 0);
        break;
    case kCmdOrganizeHomepage:
        CheckLocationChange(view.OrganizeHomepage(m_barWindow) && view.IsHomepageMode() ? 1 : 0);
        break;
    case kCmdOrganizeIndex:
        CheckLocationChange(view.OrganizeIndex(m_barWindow) && view.IsIndexMode() ? 1 : 0);
        break;
    case kCmdAddPageToHomepage:
        AddMainPageIn(CCollectionManager::kHomepage);
        break;
    case kCmdAddPageToIndex:
        AddMainPageIn(CCollectionManager::kIndex);
        if (view.IsIndexMode())
            RefreshBody();
        break;
    case kCmdBack:
        if (view.GoBack())
            RefreshBody();
        break;
    case kCmdForward:
        if (view.GoForward())
            RefreshBody();
        break;
    case kCmdClose:
        CloseBar();
        break;
    case kCmdDeleteSavedSearch:
        DeleteSavedSearch();
        break;
    case kCmdOpenHomepage: {
        CString target = TargetText();
        target += "&h=y";
        NavigateMain(target.Text());
        break;
    }
    case kCmdToolbar:
        Settings().ToggleToolbar();
        break;
    case kCmdAbout:
        CAboutDialog(m_barWindow).DoModal();
        CheckLocationChange(1);
        break;
    case kCmdSendItem:
        TellAFriend(0);
        break;
    case kCmdCheckForUpdates:
        view.StartUpdateCheck(0);
        break;
    default:
        break;
    }
}

// The page shown in the main browser added to the collection shown (the
// Homepage or an Index category): nonzero when added.
int CExplorerBar::AddMainPage()
{
    return m_controller->AddSite(MainLocation().Text(), MainLocationName().Text());
}

// The same in another view, which is left again afterwards.
void CExplorerBar::AddMainPageIn(int mode)
{
    const int shown = m_controller->GetMode();
    m_controller->SetMode(mode);
    AddMainPage();
    m_controller->SetMode(shown);
}

void CExplorerBar::DeleteSavedSearch()
{
    CMessages* catalogue = CMessages::Instance(NULL);
    const UINT confirm = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    if (!catalogue || catalogue->MsgBox(m_barWindow, 22, 69, confirm) != IDYES)
        return;
    m_controller->DeleteLoadedFile();
    if (m_controller->ClearCurrent())
        RefreshBody();
}

// A button of the bar page's toolbar: the command it sends, whether a press
// sends it, and whether the page shows it enabled.
CExplorerBar::ButtonState CExplorerBar::Button(int button)
{
    CCollectionManager& view = *m_controller;
    const bool historyMode = view.IsSearchMode() || view.IsVisualLinksMode();
    int count = 0;
    view.GetCount(count);
    switch (button) {
    case 1:
        return { kCmdBack, historyMode, historyMode && view.CanGoBack() };
    case 2:
        return { kCmdAddPageToIndex, true, true };
    case 3:
        return { kCmdRefresh, true, true };
    case 4:
        return { kCmdOpenSavedSearches, true, true };
    case 5:
        return { kCmdSave, count > 0, count > 0 };
    case 6: {
        const bool clearable = count > 0 && (historyMode || view.IsLoadMode());
        return { kCmdNewClear, clearable, clearable };
    }
    case 7:
        return { kCmdForward, historyMode, historyMode && view.CanGoForward() };
    default:
        return { 0, false, false };
    }
}

int CExplorerBar::IsButtonEnabled(int button)
{
    return Button(button).enabled ? 1 : 0;
}

int CExplorerBar::PressButton(int button)
{
    const ButtonState state = Button(button);
    if (state.sends)
        SendMessageA(m_barWindow, WM_COMMAND, state.command, 0);
    return 1;
}
