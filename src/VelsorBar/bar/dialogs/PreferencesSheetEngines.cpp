// The Search Engines page of the Preferences sheet: the available (active)
// engines and the selected ones that "engines.lst" will hold.
#include "dialogs/PreferencesSheet.h"

#include "dialogs/DialogControls.h"
#include "dialogs/Prompts.h"
#include "dialogs/PropertyPage.h"
#include "res/DialogIds.h"

namespace {

// String-table numbers of the remove question and of the notice shown when every selected engine
// is chosen for removal.
const int kConfirmRemove = 46;
const int kRemovingAll = 62;

}  // namespace

// An Apply on this page goes through AnswerApply, so a failed write of "engines.lst" keeps the
// sheet open. Commands from the two lists return TRUE even when the notification is not
// LBN_SELCHANGE.
INT_PTR CPreferencesSheet::OnEngines(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        StartEngines(page);
        return TRUE;
    }
    if (IsApplyNotification(message, lParam))
        return AnswerApply(page);
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ENGINES_AVAILABLE:
        // Choosing in one list clears the other, so at most one of Add and Remove is enabled, each
        // acting on its own list's selection.
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            ClearSelection(page, IDC_ENGINES_SELECTED);
            EnableControl(page, IDC_ENGINES_REMOVE, false);
            EnableControl(page, IDC_ENGINES_ADD, true);
        }
        return TRUE;
    case IDC_ENGINES_SELECTED:
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            ClearSelection(page, IDC_ENGINES_AVAILABLE);
            EnableControl(page, IDC_ENGINES_ADD, false);
            EnableControl(page, IDC_ENGINES_REMOVE, true);
        }
        return TRUE;
    case IDC_ENGINES_ADD:
        AddEngines(page);
        return TRUE;
    case IDC_ENGINES_ADD_ALL:
        AddAllEngines(page);
        return TRUE;
    case IDC_ENGINES_REMOVE:
        RemoveEngines(page);
        return TRUE;
    case IDC_ENGINES_DEFAULTS:
        RestoreDefaultEngines(page);
        return TRUE;
    case IDC_ENGINES_AUTO:
        // Each click flips the flag, which Apply writes as "Auto". ReportChange marks the sheet
        // changed, so with m_enginesTouched set by StartEngines, Apply also rewrites
        // "engines.lst".
        m_autoUpdate = !m_autoUpdate;
        ReportChange(page);
        return TRUE;
    }
    return FALSE;
}

// Filling the page counts as touching the selection: once the page has
// been shown, any change reported on any page rewrites "engines.lst".
void CPreferencesSheet::StartEngines(HWND page)
{
    // Both lists are rebuilt from m_engines and sorted, so the page always starts from the engine
    // list read by the constructor.
    m_available.Reset();
    m_selected.Reset();
    for (int i = 0; i < m_engines.GetActiveEnginesCount(); ++i)
        m_available.Add(m_engines.GetActiveEngine(i));
    m_available.SortList();
    FillNameList(page, IDC_ENGINES_AVAILABLE, m_available);
    for (int i = 0; i < m_engines.GetUserEnginesCount(); ++i)
        m_selected.Add(m_engines.GetUserEngine(i));
    m_selected.SortList();
    FillNameList(page, IDC_ENGINES_SELECTED, m_selected);
    CheckDlgButton(page, IDC_ENGINES_AUTO, m_autoUpdate ? BST_CHECKED : BST_UNCHECKED);
    m_enginesTouched = 1;
    EnableControl(page, IDC_ENGINES_ADD, false);
    EnableControl(page, IDC_ENGINES_REMOVE, false);
}

// An engine already selected, in any case, is not added twice.
void CPreferencesSheet::AddEngines(HWND page)
{
    std::vector<int> chosen = SelectedIndexes(page, IDC_ENGINES_AVAILABLE);
    // The chosen order does not matter because m_selected is sorted afterwards. InList ignores
    // case, so "Alpha" is not added beside "ALPHA".
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const CString& name = m_available[*it];
        if (!m_selected.InList(name.Text()))
            m_selected.Add(name);
    }
    m_selected.SortList();
    FillNameList(page, IDC_ENGINES_SELECTED, m_selected);
    ClearSelection(page, IDC_ENGINES_AVAILABLE);
    // The sheet is marked changed only when something was chosen, but the selection counts as
    // touched either way.
    if (!chosen.empty())
        ReportChange(page);
    m_enginesTouched = 1;
    EnableControl(page, IDC_ENGINES_ADD, false);
}

void CPreferencesSheet::AddAllEngines(HWND page)
{
    // m_available is already sorted by StartEngines or RestoreDefaultEngines, so no sort is
    // needed. Selected names that are not available are dropped.
    m_selected = m_available;
    FillNameList(page, IDC_ENGINES_SELECTED, m_selected);
    ClearSelection(page, IDC_ENGINES_AVAILABLE);
    if (m_available.GetCount() > 0)
        ReportChange(page);
    m_enginesTouched = 1;
}

// At least one engine must stay selected.
void CPreferencesSheet::RemoveEngines(HWND page)
{
    std::vector<int> chosen = SelectedIndexes(page, IDC_ENGINES_SELECTED);
    // This also catches an empty selected list with nothing chosen (0 == 0), which shows the
    // notice too.
    if (static_cast<int>(chosen.size()) == m_selected.GetCount()) {
        ShowNotice(page, kRemovingAll);
        return;
    }
    if (!chosen.empty() && !Confirmed(page, kConfirmRemove, kNoticeCaption))
        return;
    // The model and the list box lose the same index in step, so they stay aligned. With ascending
    // indexes such as 1 and 3, removing 3 first leaves 1 in place.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        m_selected.Remove(*it);
        SendDlgItemMessageA(page, IDC_ENGINES_SELECTED, LB_DELETESTRING, *it, 0);
    }
    if (!chosen.empty())
        ReportChange(page);
    m_enginesTouched = 1;
    EnableControl(page, IDC_ENGINES_REMOVE, false);
}

// Every active engine on both sides, sorted.
void CPreferencesSheet::RestoreDefaultEngines(HWND page)
{
    // Unlike StartEngines, the user's engines are not consulted, and the change is always
    // reported.
    m_available.Reset();
    for (int i = 0; i < m_engines.GetActiveEnginesCount(); ++i)
        m_available.Add(m_engines.GetActiveEngine(i));
    m_available.SortList();
    m_selected = m_available;
    FillNameList(page, IDC_ENGINES_AVAILABLE, m_available);
    FillNameList(page, IDC_ENGINES_SELECTED, m_selected);
    m_enginesTouched = 1;
    EnableControl(page, IDC_ENGINES_ADD, false);
    EnableControl(page, IDC_ENGINES_REMOVE, false);
    ReportChange(page);
}
