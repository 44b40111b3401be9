#include "CloseBrowsersDialog.h"

#include "SetupGuardIds.h"
#include "SetupStat.h"
#include "kit/UniqueHandle.h"

namespace {

// Set when the dialog starts and by OK, cleared by Cancel.
int g_repeat;

constexpr int kLogoSize = 33;

// The control does not delete a picture it was given: the dialog does as it
// goes, so a user who answers many times does not pile up bitmaps.
void DeleteDialogLogo(HWND dialog, int controlId)
{
    GdiObject logo(reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(dialog, controlId, STM_SETIMAGE, IMAGE_BITMAP, 0)));
}

}  // namespace

int SetDialogLogo(HWND dialog, int controlId)
{
    HANDLE logo = LoadImageA(nullptr, "logo.bmp", IMAGE_BITMAP, kLogoSize, kLogoSize,
                             LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    GdiObject previous(reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(dialog, controlId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo))));
    return 1;
}

INT_PTR CALLBACK CloseBrowsersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        g_repeat = 1;
        SetDialogLogo(dialog, IDC_GUARD_LOGO);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            WriteSetupStat("1");
            g_repeat = 1;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            g_repeat = 0;
            WriteSetupStat("0");
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        DeleteDialogLogo(dialog, IDC_GUARD_LOGO);
        return FALSE;
    default:
        return FALSE;
    }
}

bool AskToCloseBrowsers(HINSTANCE instance)
{
    // A dialog that cannot be made must not count as OK from an earlier pass.
    g_repeat = 0;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CLOSE_BROWSERS), nullptr, CloseBrowsersDlgProc, 0);
    return g_repeat != 0;
}
