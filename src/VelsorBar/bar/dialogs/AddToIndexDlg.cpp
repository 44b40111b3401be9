#include "dialogs/AddToIndexDlg.h"

#include "res/DialogIds.h"
#include "dialogs/CategoryNameDlg.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/LineFile.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"
#include "store/IndexFileEdit.h"

namespace {

const int kCreateCategoryTitle = 35;

}  // namespace

CAddToIndexDlg::CAddToIndexDlg(const char* title, HWND owner, int category)
    : m_title(title), m_selected(category), m_owner(owner)
{
}

// The categories of an Index that cannot be read now are unknown: the
// user is told before typing anything, rather than left with a site that
// has no category to go to.
int CAddToIndexDlg::DoModal()
{
    const CString index = IndexFilePath(Installation::IndexFolder());
    m_names.Reset();
    if (ReadLines(index.Text(), m_names) == FileRead::kUnreadable) {
        ReportIndexEdit(m_owner, EditOutcome::kUnreadable, index.Text());
        return 0;
    }
    return ShowModal(*this, IDD_ADD_TO_INDEX, m_owner);
}

INT_PTR CAddToIndexDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        Start(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ADD_CATEGORIES:
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            m_selected = SelectedIndex(dialog, IDC_ADD_CATEGORIES);
            EnableControl(dialog, IDOK, HasCategory());
        }
        return TRUE;
    case IDC_ADD_NEW_CATEGORY:
        CreateCategory(dialog);
        return TRUE;
    case IDOK:
        // Without a category the site would have nowhere to go: the dialog
        // stays with what the user typed.
        if (HasCategory() && m_form.Accept(dialog, false))
            EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void CAddToIndexDlg::Start(HWND dialog)
{
    m_form.Fill(dialog);
    ShowCategories(dialog);
    SetWindowTextA(dialog, m_title.Text());
}

void CAddToIndexDlg::ShowCategories(HWND dialog)
{
    FillNameList(dialog, IDC_ADD_CATEGORIES, m_names);
    EnableControl(dialog, IDOK, HasCategory());
    SendDlgItemMessageA(dialog, IDC_ADD_CATEGORIES, LB_SETCURSEL, m_selected, 0);
}

// The name goes onto "index.txt" as it is on disk, and the list then shows
// the file; the category's empty file is made once it is listed.
void CAddToIndexDlg::CreateCategory(HWND dialog)
{
    CString name;
    if (!CategoryNameDialog(dialog, name, MessageText(kCreateCategoryTitle)))
        return;
    IndexFileEdit edit(Installation::IndexFolder());
    const EditOutcome outcome = edit.Append(name.Text());
    ReportIndexEdit(dialog, outcome, edit.Path().Text());
    if (outcome != EditOutcome::kWritten)
        return;
    CreateEmptyFile(CollectionFilePath(Installation::IndexFolder(), name.Text()).Text());
    m_names = edit.Names();
    m_selected = m_names.GetCount() - 1;
    ShowCategories(dialog);
}

int AddToIndexDialog(const char* title, HWND owner, const char* address, const char* name, const char* description,
                     CString& link, CString& headerTitle, CString& descriptionOut, int& category,
                     CString& categoryName)
{
    CAddToIndexDlg dialog(title, owner, category);
    dialog.Form().SetValues(address, name, description);
    if (!dialog.DoModal())
        return 0;
    dialog.Form().CopyTo(link, headerTitle, descriptionOut);
    category = dialog.GetSelectedCategory();
    categoryName = dialog.GetSelectedName();
    return 1;
}
