#include "dialogs/AddToIndexDlg.h"

#include "res/DialogIds.h"
#include "dialogs/CategoryNameDlg.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/LineFile.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"

namespace {

const int kCreateCategoryTitle = 35;

}  // namespace

CAddToIndexDlg::CAddToIndexDlg(const char* title, HWND owner, int category)
    : m_title(title), m_selected(category), m_owner(owner)
{
}

int CAddToIndexDlg::DoModal()
{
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
        if (HIWORD(wParam) == LBN_SELCHANGE)
            m_selected = SelectedIndex(dialog, IDC_ADD_CATEGORIES);
        return TRUE;
    case IDC_ADD_NEW_CATEGORY:
        CreateCategory(dialog);
        return TRUE;
    case IDOK:
        if (m_form.Accept(dialog, false))
            EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// Without a readable "index.txt" the list stays empty and OK enabled.
void CAddToIndexDlg::Start(HWND dialog)
{
    m_form.Fill(dialog);
    m_names.Reset();
    if (ReadLines(IndexFilePath(Installation::IndexFolder()).Text(), m_names))
        ShowCategories(dialog);
    SetWindowTextA(dialog, m_title.Text());
}

void CAddToIndexDlg::ShowCategories(HWND dialog)
{
    FillNameList(dialog, IDC_ADD_CATEGORIES, m_names);
    EnableControl(dialog, IDOK, m_names.GetCount() > 0);
    SendDlgItemMessageA(dialog, IDC_ADD_CATEGORIES, LB_SETCURSEL, m_selected, 0);
}

void CAddToIndexDlg::CreateCategory(HWND dialog)
{
    CString name;
    if (!CategoryNameDialog(dialog, name, MessageText(kCreateCategoryTitle)))
        return;
    m_selected = m_names.Add(name);
    CreateEmptyFile(CollectionFilePath(Installation::IndexFolder(), name.Text()).Text());
    ShowCategories(dialog);
    AppendLine(IndexFilePath(Installation::IndexFolder()).Text(), name.Text());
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
