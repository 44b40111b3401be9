/*
 * Shows one SiteForm in a modal dialog: EditItemDialog loads the initial values before the dialog
 * opens, the form fills the controls at WM_INITDIALOG, and the values are copied out only after
 * OK.
 */
#include "dialogs/EditItemDlg.h"

#include "res/DialogIds.h"
#include "dialogs/ModalDialog.h"

CEditItemDlg::CEditItemDlg(const char* title, HWND owner) : m_title(title), m_owner(owner)
{
}

int CEditItemDlg::DoModal()
{
    return ShowModal(*this, IDD_EDIT_ITEM, m_owner);
}

INT_PTR CEditItemDlg::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        m_form.Fill(dialog);
        SetWindowTextA(dialog, m_title.Text());
        // TRUE lets the dialog manager focus the first control.
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        // A form that refuses the input keeps the dialog open with what was typed.
        if (m_form.Accept(dialog, true))
            EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

int EditItemDialog(const char* title, HWND owner, const char* address, const char* name, const char* description,
                   CString& link, CString& headerTitle, CString& descriptionOut)
{
    CEditItemDlg dialog(title, owner);
    dialog.Form().SetValues(address, name, description);
    if (!dialog.DoModal())
        return 0;
    dialog.Form().CopyTo(link, headerTitle, descriptionOut);
    return 1;
}
