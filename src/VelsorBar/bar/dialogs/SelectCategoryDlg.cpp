/*
 * Reads the category names from the index file in the installation's index folder, drops every
 * entry equal to the excluded name, and shows the rest in a list box whose first entry starts
 * selected. OnMessage follows the selection and ends the dialog with 1 on OK or a double-click and
 * 0 on Cancel. SelectCategoryDialog then copies the selected name out.
 */
#include "dialogs/SelectCategoryDlg.h"

#include <string.h>

#include "res/DialogIds.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "dialogs/DialogControls.h"
#include "dialogs/LineFile.h"
#include "dialogs/ModalDialog.h"

CSelectCategoryDlg::CSelectCategoryDlg(HWND owner, const char* excluded)
    : m_exclude(excluded != NULL), m_excluded(excluded), m_selected(0), m_owner(owner)
{
}

int CSelectCategoryDlg::DoModal()
{
    return ShowModal(*this, IDD_SELECT_CATEGORY, m_owner);
}

void CSelectCategoryDlg::Start(HWND dialog)
{
    CStringArray lines;
    // When the index cannot be read, m_names stays empty and the list is never filled, but the
    // dialog still opens.
    if (ReadLines(IndexFilePath(Installation::IndexFolder()).Text(), lines) != FileRead::kRead)
        return;
    for (int i = 0; i < lines.GetCount(); ++i) {
        // The comparison is exact and case-sensitive, and every line equal to the excluded name is
        // dropped, duplicates included.
        if (!m_exclude || strcmp(lines[i].Text(), m_excluded.Text()) != 0)
            m_names.Add(lines[i]);
    }
    FillNameList(dialog, IDC_SELECT_LIST, m_names);
    // The first entry starts selected, so OK without a click picks it, and m_selected is kept in
    // step with it.
    SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_SETCURSEL, 0, 0);
    m_selected = 0;
}

INT_PTR CSelectCategoryDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        Start(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_SELECT_LIST:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            m_selected = SelectedIndex(dialog, IDC_SELECT_LIST);
        else if (HIWORD(wParam) == LBN_DBLCLK)
            EndDialog(dialog, 1);
        return TRUE;
    case IDOK:
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

int SelectCategoryDialog(HWND owner, const char* excluded, CString& name)
{
    CSelectCategoryDlg dialog(owner, excluded);
    // On Cancel, name is left untouched.
    if (!dialog.DoModal())
        return 0;
    name = dialog.GetSelectedName();
    return 1;
}
