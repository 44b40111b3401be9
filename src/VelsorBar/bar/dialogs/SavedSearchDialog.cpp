/*
 * Runs a modal dialog that picks a ".vlx" collection name in one folder, either to save or to
 * open. Start limits the name field, lists the folder's names and sets the caption. A list
 * selection copies the entry into the field, and Accept validates the field, builds the path with
 * CollectionFilePath and ends the dialog. Save mode asks before overwriting; open mode requires
 * the file to exist. DoModal clears m_chosen first, so GetFilePath gives a path only after an
 * accepted run.
 */
#include "dialogs/SavedSearchDialog.h"

#include <string.h>

#include <vector>

#include "res/DialogIds.h"
#include "kit/UniqueHandle.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"

namespace {

// Save names are limited in the field by Start and are checked again by NameRefused.
const int kMaxSavedNameLength = 32;
// A name to open has no rule of its own: the field takes what a name read
// into 226 bytes can hold.
const int kMaxOpenNameLength = 225;

const int kNameMissing = 6;
const int kSaveCaption = 12;
const int kNameForbidden = 16;
const int kFileMissing = 17;
const int kOpenCaption = 18;
const int kOverwrite = 19;
const int kNameTooLong = 75;

// The entry's text as listed: read from the list itself, so that a name
// in brackets is not taken for a folder or a drive.
CString ListEntry(HWND dialog, int id, int index)
{
    // An index the list does not have yields LB_ERR and an empty name. The buffer has one extra
    // byte for the terminator.
    LRESULT length = SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
        return CString();
    std::vector<char> text(length + 1);
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return CString(text.data());
}

}  // namespace

int ValidateFileName(const char* text)
{
    // Returns -1 for a missing or blank name, 0 for forbidden characters or a device name, and 1
    // otherwise. Forbidden characters are checked before blankness, so " *" gives 0 while "  "
    // gives -1.
    if (!text || !*text)
        return -1;
    if (strpbrk(text, kForbiddenNameCharacters) || IsDeviceName(text))
        return 0;
    return IsBlankName(text) ? -1 : 1;
}

CSavedSearchDialog::CSavedSearchDialog(const char* folder, HINSTANCE module, HWND owner)
    : m_owner(owner), m_module(module), m_folder(folder), m_chosen(false), m_mode(SaveMode)
{
}

int CSavedSearchDialog::DoModal(int mode)
{
    // The result follows m_chosen, not ShowModal's return, so only Accept makes it 1.
    m_mode = mode;
    m_chosen = false;
    ShowModal(*this, IDD_SAVED_SEARCH, m_owner, m_module);
    return m_chosen ? 1 : 0;
}

const char* CSavedSearchDialog::GetFilePath() const
{
    return m_chosen ? m_filePath.Text() : NULL;
}

int CSavedSearchDialog::FileExists(const char* path)
{
    WIN32_FIND_DATAA found;
    // Any match, including a directory of that name, counts as existing. FindHandle's lifetime
    // ends the search.
    FindHandle search(FindFirstFileA(path, &found));
    return search ? 1 : 0;
}

INT_PTR CSavedSearchDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        Start(dialog);
        // FALSE keeps the focus that Start gave the name field; TRUE would let the dialog manager
        // choose its own control.
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_SAVED_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            TakeSelection(dialog);
        else if (HIWORD(wParam) == LBN_DBLCLK)
            Accept(dialog);
        return TRUE;
    case IDOK:
        Accept(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void CSavedSearchDialog::Start(HWND dialog)
{
    LimitText(dialog, IDC_SAVED_NAME, m_mode == OpenMode ? kMaxOpenNameLength : kMaxSavedNameLength);
    ListFiles(dialog);
    SetWindowTextA(dialog, MessageText(m_mode == OpenMode ? kOpenCaption : kSaveCaption));
    FocusControl(dialog, IDC_SAVED_NAME);
}

// Each file is listed by its name up to the first ".vlx"; the list sorts
// them. Opening starts with the first name in the field.
void CSavedSearchDialog::ListFiles(HWND dialog)
{
    SendDlgItemMessageA(dialog, IDC_SAVED_LIST, LB_RESETCONTENT, 0, 0);
    CStringArray names;
    if (!ListCollectionNames(m_folder.Text(), names))
        return;
    for (int i = 0; i < names.GetCount(); ++i)
        SendDlgItemMessageA(dialog, IDC_SAVED_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].Text()));
    // Only open mode preselects, so a save starts with an empty field.
    if (m_mode == OpenMode) {
        SendDlgItemMessageA(dialog, IDC_SAVED_LIST, LB_SETCURSEL, 0, 0);
        TakeSelection(dialog);
    }
}

void CSavedSearchDialog::TakeSelection(HWND dialog)
{
    int selected = SelectedIndex(dialog, IDC_SAVED_LIST);
    if (selected < 0)
        return;
    SetDlgItemTextA(dialog, IDC_SAVED_NAME, ListEntry(dialog, IDC_SAVED_LIST, selected).Text());
}

void CSavedSearchDialog::Accept(HWND dialog)
{
    CString name = ControlText(dialog, IDC_SAVED_NAME);
    if (NameRefused(dialog, name)) {
        FocusControl(dialog, IDC_SAVED_NAME);
        return;
    }
    CString path = CollectionFilePath(m_folder.Text(), name.Text());
    bool exists = FileExists(path.Text());
    if (m_mode == OpenMode && !exists) {
        ShowMessage(dialog, kFileMissing, kOpenCaption, MB_OK);
        FocusControl(dialog, IDC_SAVED_NAME);
        return;
    }
    // Overwriting needs a Yes; a box that could not be shown declines, and the dialog stays open.
    if (m_mode != OpenMode && exists && !Confirmed(dialog, kOverwrite, kSaveCaption)) {
        FocusControl(dialog, IDC_SAVED_NAME);
        return;
    }
    m_filePath = path;
    m_chosen = true;
    EndDialog(dialog, 1);
}

// Reports why the name cannot be taken; false when it can.
bool CSavedSearchDialog::NameRefused(HWND dialog, const CString& name)
{
    switch (ValidateFileName(name.Text())) {
    case -1:
        ShowNotice(dialog, kNameMissing);
        return true;
    case 0:
        ShowNotice(dialog, kNameForbidden);
        return true;
    }
    // Open names are bounded only by the field limit of 225 characters.
    if (m_mode != OpenMode && name.GetLength() > kMaxSavedNameLength) {
        ShowNotice(dialog, kNameTooLong);
        return true;
    }
    return false;
}
