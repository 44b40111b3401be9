/*
 * Shows the engines-update prompt through ShowModal, which routes every message to OnMessage. OK
 * and Cancel both end it through Close, which first saves the check box as the auto-update setting
 * and then ends the dialog with 1 or 0.
 */
#include "dialogs/EnginesUpdateDialog.h"

#include "res/DialogIds.h"
#include "Settings.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/ModalDialog.h"

CEnginesUpdateDialog::CEnginesUpdateDialog(HWND owner) : m_owner(owner)
{
}

int CEnginesUpdateDialog::DoModal()
{
    return ShowModal(*this, IDD_ENGINES_UPDATE, m_owner);
}

INT_PTR CEnginesUpdateDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The box starts cleared whatever is stored, so leaving without ticking it turns
        // auto-update off.
        CheckDlgButton(dialog, IDC_UPDATE_AUTO, BST_UNCHECKED);
        SetDialogBitmap(dialog, IDC_UPDATE_PICTURE, IDB_ENGINES_UPDATE);
        return TRUE;
    case WM_DESTROY:
        ReleaseDialogBitmap(dialog, IDC_UPDATE_PICTURE);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            Close(dialog, 1);
        else if (LOWORD(wParam) == IDCANCEL)
            Close(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void CEnginesUpdateDialog::Close(HWND dialog, int result)
{
    CSettings* settings = CSettings::Instance();
    if (settings)
        settings->SetAutoUpdate(IsDlgButtonChecked(dialog, IDC_UPDATE_AUTO) == BST_CHECKED ? 1 : 0);
    EndDialog(dialog, result);
}
