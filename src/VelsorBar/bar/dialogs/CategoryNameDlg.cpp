/*
 * Asks for a category name and keeps the dialog open until the name passes CheckName and, with the
 * check on, IsDuplicate; only then does OK end it with 1, and CategoryNameDialog reads the
 * accepted name back from the object after the dialog has ended.
 */
#include "dialogs/CategoryNameDlg.h"

#include "res/DialogIds.h"
#include "StringArray.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/LineFile.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"

namespace {

const int kMaxNameLength = 32;

const int kNameTooLong = 49;
const int kNameExists = 67;
const int kNameForbidden = 71;
const int kNameMissing = 72;

}  // namespace

CCategoryNameDlg::CCategoryNameDlg(HWND owner, const char* title)
    : m_owner(owner), m_duplicateCheck(true), m_title(title ? title : "Add New Category")
{
}

int CCategoryNameDlg::DoModal()
{
    return ShowModal(*this, IDD_CATEGORY_NAME, m_owner);
}

int CCategoryNameDlg::CheckName() const
{
    if (m_name.IsEmpty())
        return -1;
    if (m_name.GetLength() > kMaxNameLength)
        return -2;
    // Forbidden characters are tested before blanks, so "  ?" is refused as forbidden, not as
    // missing.
    if (m_name.FindOneOf(kForbiddenNameCharacters) >= 0 || IsDeviceName(m_name.Text()))
        return 0;
    if (IsBlankName(m_name.Text()))
        return -1;
    return 1;
}

int CCategoryNameDlg::IsDuplicate() const
{
    if (!m_duplicateCheck)
        return 0;
    CStringArray names;
    // Any outcome but kRead lets the name count as new.
    if (ReadLines(IndexFilePath(Installation::IndexFolder()).Text(), names) != FileRead::kRead)
        return 0;
    return names.InList(m_name.Text());
}

INT_PTR CCategoryNameDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        LimitText(dialog, IDC_CATEGORY_NAME, kMaxNameLength);
        SetDlgItemTextA(dialog, IDC_CATEGORY_NAME, m_name.Text());
        SetWindowTextA(dialog, m_title.Text());
        FocusControl(dialog, IDC_CATEGORY_NAME);
        // FALSE, since FocusControl has already placed the focus; TRUE would have the dialog
        // manager move it to the first control.
        return FALSE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        Accept(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void CCategoryNameDlg::Accept(HWND dialog)
{
    // Read again on every OK, so each check judges the text as it stands now.
    m_name = ControlText(dialog, IDC_CATEGORY_NAME);
    switch (CheckName()) {
    case -1:
        ShowNotice(dialog, kNameMissing);
        FocusControl(dialog, IDC_CATEGORY_NAME);
        return;
    case -2:
        ShowNotice(dialog, kNameTooLong);
        FocusControl(dialog, IDC_CATEGORY_NAME);
        return;
    // A forbidden name leaves the focus where it is, unlike the two cases above.
    case 0:
        ShowNotice(dialog, kNameForbidden);
        return;
    }
    if (IsDuplicate()) {
        ShowNotice(dialog, kNameExists);
        return;
    }
    EndDialog(dialog, 1);
}

int CategoryNameDialog(HWND owner, CString& name, const char* title)
{
    CCategoryNameDlg dialog(owner, title);
    dialog.SetName(name.Text());
    dialog.SetDuplicateCheck(name.GetLength() <= 1);
    if (!dialog.DoModal())
        return 0;
    name = dialog.GetName();
    return 1;
}
