#include "dialogs/PreferencesSheet.h"

#include <commctrl.h>
#include <string.h>

#include "Settings.h"
#include "controller/Installation.h"
#include "dialogs/LineFile.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"
#include "dialogs/PropertyPage.h"
#include "res/DialogIds.h"
#include "store/EditOutcome.h"

namespace {

const int kGeneralTitle = 31;
const int kEnginesTitle = 32;
const int kSkinsTitle = 33;
const int kSheetCaption = 34;
const int kCategoriesTitle = 63;
const int kCannotSaveFile = 76;

const char kEngineFile[] = "engines.cfg";
const char kSelectionFile[] = "engines.lst";
const char kDefaultSkin[] = "Default";

// The radio button of each view mode on the General page.
const struct {
    int mode;
    int button;
} kModeButtons[] = {
    { 1, IDC_MODE_SEARCH }, { 0, IDC_MODE_LINKS }, { 3, IDC_MODE_HOMEPAGE }, { 2, IDC_MODE_INDEX }, { 4, IDC_MODE_SAVED },
};

}  // namespace

CPreferencesSheet::CPreferencesSheet(HWND owner)
    : m_owner(owner), m_changed(0), m_enginesTouched(0), m_autoUpdate(0), m_mode(1), m_result(0),
      m_selectionUnreadable(false)
{
    CSettings* settings = CSettings::Instance();
    if (settings) {
        m_mode = settings->GetModeIndex();
        m_autoUpdate = settings->GetAutoUpdate();
    }
    m_engines.Load(Installation::File(kEngineFile).Text());
    CStringArray selection;
    m_selectionUnreadable = ReadLines(Installation::File(kSelectionFile).Text(), selection) == FileRead::kUnreadable;
}

int CPreferencesSheet::DoModal()
{
    m_result = 0;
    m_changed = 0;
    const struct {
        int templateId;
        int titleId;
        DLGPROC procedure;
    } pages[] = {
        { IDD_PREFS_GENERAL, kGeneralTitle, PageProcedure<CPreferencesSheet, &CPreferencesSheet::OnGeneral> },
        { IDD_PREFS_ENGINES, kEnginesTitle, PageProcedure<CPreferencesSheet, &CPreferencesSheet::OnEngines> },
        { IDD_PREFS_CATEGORIES, kCategoriesTitle, PageProcedure<CPreferencesSheet, &CPreferencesSheet::OnCategories> },
        { IDD_PREFS_SKINS, kSkinsTitle, PageProcedure<CPreferencesSheet, &CPreferencesSheet::OnSkins> },
    };
    const int kPages = sizeof pages / sizeof pages[0];
    PROPSHEETPAGEA descriptions[kPages];
    memset(descriptions, 0, sizeof descriptions);
    for (int i = 0; i < kPages; ++i) {
        descriptions[i].dwSize = sizeof descriptions[i];
        descriptions[i].dwFlags = PSP_USETITLE;
        descriptions[i].hInstance = DialogModule();
        descriptions[i].pszTemplate = MAKEINTRESOURCEA(pages[i].templateId);
        descriptions[i].pfnDlgProc = pages[i].procedure;
        descriptions[i].pszTitle = MessageText(pages[i].titleId);
        descriptions[i].lParam = reinterpret_cast<LPARAM>(this);
    }
    PROPSHEETHEADERA header;
    memset(&header, 0, sizeof header);
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    header.hwndParent = m_owner;
    header.hInstance = DialogModule();
    header.pszCaption = MessageText(kSheetCaption);
    header.nPages = kPages;
    header.nStartPage = 0;
    header.ppsp = descriptions;
    header.pfnCallback = PropSheetCallback;
    LoadCommonControls();
    PropertySheetA(&header);
    return m_result;
}

// A selection written before a later change (another page's Apply runs
// again) is not written twice; one that could not be written is tried
// again by the next Apply.
bool CPreferencesSheet::Apply(HWND page)
{
    CSettings* settings = CSettings::Instance();
    if (settings) {
        settings->SetMode(m_mode);
        settings->SetAutoUpdate(m_autoUpdate);
    }
    if (!m_changed || !m_enginesTouched || m_selected.GetCount() < 1)
        return true;
    // The selection shown did not come from the user's file, which could
    // not be read: nothing is written over it, and the user is told once.
    if (m_selectionUnreadable) {
        m_enginesTouched = 0;
        ReportEdit(page, EditOutcome::kUnreadable, Installation::File(kSelectionFile).Text());
        return true;
    }
    if (!WriteEngineSelection())
        return false;
    m_enginesTouched = 0;
    m_result = 1;
    return true;
}

// A selection that could not be written is not dropped in silence: the
// user is told, and the sheet stays open with it, to try again or cancel.
INT_PTR CPreferencesSheet::AnswerApply(HWND page)
{
    if (Apply(page))
        return AcceptApply(page);
    ShowFileError(page, kCannotSaveFile);
    return RefuseApply(page);
}

// Written beside the old file and then put in its place, so that a failed
// write leaves the user's previous selection whole.
bool CPreferencesSheet::WriteEngineSelection()
{
    CStringArray sorted(m_selected);
    sorted.SortList();
    return WriteLines(Installation::File(kSelectionFile).Text(), sorted);
}

// The sheet enables its Apply button.
void CPreferencesSheet::ReportChange(HWND page)
{
    SendMessageA(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    m_changed = 1;
}

INT_PTR CPreferencesSheet::OnGeneral(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        ShowMode(page);
        return TRUE;
    }
    if (IsApplyNotification(message, lParam))
        return AnswerApply(page);
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    for (const auto& entry : kModeButtons) {
        if (entry.button == LOWORD(wParam)) {
            m_mode = entry.mode;
            ShowMode(page);
            ReportChange(page);
            return TRUE;
        }
    }
    return FALSE;
}

void CPreferencesSheet::ShowMode(HWND page)
{
    for (const auto& entry : kModeButtons)
        CheckDlgButton(page, entry.button, entry.mode == m_mode ? BST_CHECKED : BST_UNCHECKED);
}

// Only the default skin is offered; nothing reads a choice.
INT_PTR CPreferencesSheet::OnSkins(HWND page, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    SendDlgItemMessageA(page, IDC_SKINS_LIST, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(page, IDC_SKINS_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kDefaultSkin));
    SetDlgItemTextA(page, IDC_SKINS_LIST, kDefaultSkin);
    return TRUE;
}

int ShowPreferences(HWND owner)
{
    CPreferencesSheet sheet(owner);
    return sheet.DoModal();
}

// The plain template starts with its style; the extended one with a
// version word and 0xFFFF, and has its style at byte 12.
int CALLBACK PropSheetCallback(HWND, UINT message, LPARAM data)
{
    if (message != PSCB_PRECREATE || !data)
        return 1;
    BYTE* bytes = reinterpret_cast<BYTE*>(data);
    WORD signature;
    memcpy(&signature, bytes + 2, sizeof signature);
    BYTE* styleBytes = bytes + (signature == 0xFFFF ? 12 : 0);
    DWORD style;
    memcpy(&style, styleBytes, sizeof style);
    style &= ~static_cast<DWORD>(DS_CONTEXTHELP);
    memcpy(styleBytes, &style, sizeof style);
    return 1;
}
