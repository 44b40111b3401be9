// The bar window's commands: every item of the bar's menus, the buttons of
// its page and the band's caption menu end here as WM_COMMAND.
#include "band/ExplorerBar.h"

#include "Messages.h"
#include "Settings.h"
#include "band/BarCommandIds.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/Prompts.h"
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

void CExplorerBar::ChooseItem(int item)
{
    m_selection.item = m_controller->ChooseItem(item);
}

CommandChoice CExplorerBar::ChoiceNow(const char* query)
{
    return CommandChoice(*m_controller, m_selection, query);
}

// The workers' completions come first: they are handled whatever the
// browsers, so that the job is let go and the next check can start. A
// command chosen from a menu acts on what the menu was chosen on; any other
// on the view as it comes.
LRESULT CExplorerBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!IsRunning() || !HasSettings())
        return 0;
    CallInProgress call(*this);
    const CommandChoice* fromMenu = m_menuChoice;
    m_menuChoice = nullptr;
    const int id = LOWORD(wParam);
    if (id == kCmdAutoCheckDone || id == kCmdPatchDownloaded || id == kCmdManualCheckDone) {
        OnWorkerDone(id, static_cast<int>(lParam));
        return 0;
    }
    if (!m_hostedBrowser || !m_mainBrowser)
        return 0;
    const CommandChoice& choice = fromMenu ? *fromMenu : ChoiceNow();
    if (id >= kCmdFirstEngine && id <= kCmdLastEngine) {
        ChooseEngine(id - kCmdFirstEngine, choice);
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
    RunCommand(id, choice);
    return 0;
}

// The engine of the name the user chose selects, and searches the text of
// the engine menu.
void CExplorerBar::ChooseEngine(int position, const CommandChoice& choice)
{
    const int engine = choice.Engine(*m_controller, position);
    if (engine < 0) {
        TellChoiceGone();
        return;
    }
    m_controller->SetCurrentEngine(engine);
    if (choice.Query())
        SearchCurrentEngine(choice.Query());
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

void CExplorerBar::RunCommand(int id, const CommandChoice& choice)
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
    case kCmdOpenInNewWindow:
    case kCmdOpen:
    case kCmdOpenHomepage:
        OpenTarget(id, choice);
        break;
    case kCmdNewClear:
        // A view that is gone is not cleared, nor the one shown instead.
        if (choice.ViewHeld(view) && view.Clear(choice.Kind()))
            RefreshBody();
        break;
    case kCmdSave:
        if (!ChosenViewHeld(choice))
            break;
        view.SetPageURL(MainLocation().Text());
        view.Save(choice.Kind(), m_barWindow);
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
        const int item = ItemToChange(choice);
        if (item < 0)
            break;
        if (id == kCmdAddItemToHomepage)
            view.AddItemToHomepage(choice.ItemKind(), item);
        else
            view.AddItemToIndex(choice.ItemKind(), item);
        CheckLocationChange(0);
        break;
    }
    case kCmdAddPageToShown:
        // The Homepage and the Index are always there; the dialog shows the
        // category the page goes to.
        CheckLocationChange(AddMainPage(choice.Kind()) ? 1 : 0);
        break;
    case kCmdRemove: {
        const int item = ItemToChange(choice);
        if (item >= 0 && view.DeleteItem(choice.ItemKind(), item))
            RefreshBody();
        break;
    }
    case kCmdEdit: {
        const int item = ItemToChange(choice);
        if (item != CommandChoice::kItemGone)
            CheckLocationChange(item >= 0 && view.EditItem(choice.ItemKind(), item) ? 1 : 0);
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
        DeleteSavedSearch(choice);
        break;
    case kCmdToolbar:
        Settings().ToggleToolbar();
        break;
    case kCmdAbout:
        CAboutDialog(m_barWindow).DoModal();
        CheckLocationChange(1);
        break;
    case kCmdSendItem:
        SendItem(choice);
        break;
    case kCmdCheckForUpdates:
        view.StartUpdateCheck(0);
        break;
    default:
        break;
    }
}

// Open, Open in New Window and Open Homepage: the item chosen's
// click-through address, or the page its thumbnail named; nothing when the
// item is gone.
void CExplorerBar::OpenTarget(int id, const CommandChoice& choice)
{
    CString target;
    if (!choice.Target(*m_controller, target))
        return;
    if (id == kCmdOpenInNewWindow) {
        Bstr wide = Bstr::FromAnsi(target.Text());
        OpenInNewWindow(wide.Get());
        return;
    }
    if (id == kCmdOpenHomepage)
        target += "&h=y";
    NavigateMain(target.Text());
}

bool CExplorerBar::ChosenViewHeld(const CommandChoice& choice)
{
    if (choice.ViewHeld(*m_controller))
        return true;
    TellChoiceGone();
    return false;
}

int CExplorerBar::ItemToChange(const CommandChoice& choice)
{
    const int item = choice.Item(*m_controller);
    if (item == CommandChoice::kItemGone)
        TellChoiceGone();
    return item;
}

// A command that asks or stores found what it was chosen on gone: it did
// nothing, and says so.
void CExplorerBar::TellChoiceGone()
{
    ::TellChoiceGone(m_barWindow);
}

// The page shown in the main browser added to the Homepage or to the Index
// category shown, whatever the view: nonzero when added. The view stays as
// it is, also for the body reloaded while the dialog is up.
int CExplorerBar::AddMainPage(int kind)
{
    return m_controller->AddSite(kind, MainLocation().Text(), MainLocationName().Text());
}

// The saved search the user chose Delete on: its file goes and its view is
// cleared, whichever view is shown by then. The answer is about that saved
// search: one gone by then (also while the box was up) is left alone.
void CExplorerBar::DeleteSavedSearch(const CommandChoice& choice)
{
    CMessages* catalogue = CMessages::Instance(NULL);
    const UINT confirm = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
    if (!catalogue || catalogue->MsgBox(m_barWindow, 22, 69, confirm) != IDYES)
        return;
    if (!ChosenViewHeld(choice))
        return;
    m_controller->DeleteLoadedFile(choice.Kind());
    if (m_controller->Clear(choice.Kind()))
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
