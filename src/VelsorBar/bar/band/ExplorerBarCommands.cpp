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
// chosen, or the page address its thumbnail named (the maker's home address
// when no thumbnail was clicked). False when the item chosen is gone.
bool CExplorerBar::TargetText(CString& target)
{
    if (m_selectedItem < 0) {
        target = m_selectedTarget;
        return true;
    }
    const int item = ChosenItem();
    if (item < 0)
        return false;
    m_controller->GetKindItemText(m_chosen.kind, CCollectionManager::kLinkField, item, target);
    return true;
}

void CExplorerBar::ChooseItem(int item)
{
    m_selectedItem = item;
    m_chosen = m_controller->ChooseItem(item);
}

int CExplorerBar::ChosenItem()
{
    return m_selectedItem < 0 ? -1 : m_controller->FindChosenItem(m_chosen);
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
        CString target;
        if (!TargetText(target))
            break;
        Bstr wide = Bstr::FromAnsi(target.Text());
        OpenInNewWindow(wide.Get());
        break;
    }
    case kCmdNewClear:
        if (view.ClearCurrent())
            RefreshBody();
        break;
    case kCmdOpen: {
        CString target;
        if (TargetText(target))
            NavigateMain(target.Text());
        break;
    }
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
    case kCmdAddItemToIndex: {
        // Without the item chosen there is nothing to add, and nothing to
        // look at afterwards.
        const int item = ChosenItem();
        if (item < 0)
            break;
        if (id == kCmdAddItemToHomepage)
            view.AddItemToHomepage(m_chosen.kind, item);
        else
            view.AddItemToIndex(m_chosen.kind, item);
        CheckLocationChange(0);
        break;
    }
    case kCmdAddPageToShown:
        CheckLocationChange(AddMainPage(view.GetMode()) ? 1 : 0);
        break;
    case kCmdRemove: {
        const int item = ChosenItem();
        if (item >= 0 && view.DeleteItem(m_chosen.kind, item))
            RefreshBody();
        break;
    }
    case kCmdEdit: {
        const int item = ChosenItem();
        CheckLocationChange(item >= 0 && view.EditItem(m_chosen.kind, item) ? 1 : 0);
        break;
    }
    case kCmdOrganizeHomepage:
        CheckLocationChange(view.OrganizeHomepage(m_barWindow) && view.IsHomepageMode() ? 1 : 0);
        break;
    case kCmdOrganizeIndex:
        CheckLocationChange(view.OrganizeIndex(m_barWindow) && view.IsIndexMode() ? 1 : 0);
        break;
    case kCmdAddPageToHomepage:
        AddMainPage(CCollectionManager::kHomepage);
        break;
    case kCmdAddPageToIndex:
        AddMainPage(CCollectionManager::kIndex);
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
        CString target;
        if (!TargetText(target))
            break;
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

// The page shown in the main browser added to the Homepage or to the Index
// category shown, whatever the view: nonzero when added. The view stays as
// it is, also for the body reloaded while the dialog is up.
int CExplorerBar::AddMainPage(int kind)
{
    return m_controller->AddSite(kind, MainLocation().Text(), MainLocationName().Text());
}

// The answer is about the view shown when the box was asked: a page that
// completed while it was up and changed the view leaves both alone.
void CExplorerBar::DeleteSavedSearch()
{
    CMessages* catalogue = CMessages::Instance(NULL);
    const UINT confirm = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    const int mode = m_controller->GetMode();
    const CParseCollection* asked = m_controller->GetCollection(mode);
    if (!catalogue || catalogue->MsgBox(m_barWindow, 22, 69, confirm) != IDYES)
        return;
    if (m_controller->GetMode() != mode || m_controller->GetCollection(mode) != asked)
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
