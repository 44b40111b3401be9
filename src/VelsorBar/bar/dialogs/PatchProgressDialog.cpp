#include "dialogs/PatchProgressDialog.h"

#include <commctrl.h>

#include "com/ServerObjectCount.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/ModalDialog.h"
#include "res/PatchProgressIds.h"

namespace {

// The picture, a progress bar from 0 to 100 and a Cancel button that only
// hides the dialog (the download goes on).
INT_PTR CALLBACK PatchProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Counted from here to its last message, and marked as counted: a
        // dialog whose making failed before this message gets its last
        // message all the same.
        ServerObjectCount.Increment();
        SetWindowLongPtrA(dialog, DWLP_USER, 1);
        SetDialogBitmap(dialog, IDC_PATCH_PICTURE, IDB_PATCH_PICTURE);
        SendDlgItemMessageA(dialog, IDC_PATCH_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        SendDlgItemMessageA(dialog, IDC_PATCH_PROGRESS, PBM_SETPOS, 0, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDCANCEL)
            return FALSE;
        // A modeless dialog is only hidden by this.
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        ReleaseDialogBitmap(dialog, IDC_PATCH_PICTURE);
        return FALSE;
    case WM_NCDESTROY:
        if (GetWindowLongPtrA(dialog, DWLP_USER))
            ServerObjectCount.Decrement();
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

PatchProgressDialog::PatchProgressDialog() : m_dialog(NULL)
{
}

PatchProgressDialog::~PatchProgressDialog()
{
    Close();
}

void PatchProgressDialog::Show(HWND owner)
{
    if (!m_dialog) {
        LoadCommonControls();
        m_dialog =
            CreateDialogParamA(DialogModule(), MAKEINTRESOURCEA(IDD_PATCH_PROGRESS), owner, PatchProgressDlgProc, 0);
    }
    if (m_dialog)
        ShowWindow(m_dialog, SW_SHOW);
}

HWND PatchProgressDialog::Window() const
{
    return m_dialog;
}

void PatchProgressDialog::Close()
{
    if (!m_dialog)
        return;
    DestroyWindow(m_dialog);
    m_dialog = NULL;
}
