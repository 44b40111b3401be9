#include "CloseBrowsersDialog.h"

#include "SetupGuardIds.h"
#include "SetupStat.h"
#include "kit/UniqueHandle.h"

namespace {

constexpr int kLogoSize = 33;

// What the dialog ends with when the user chose OK. Not IDOK itself: a
// dialog that a posted quit message ends returns IDOK too, without any
// answer.
constexpr INT_PTR kLookAgain = 0x100 | IDOK;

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
        SetDialogLogo(dialog, IDC_GUARD_LOGO);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            WriteSetupStat("1");
            EndDialog(dialog, kLookAgain);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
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

// Only OK itself asks to look again. A dialog that could not be made, or
// that a posted quit ended, is no answer: the quit stays in the queue and
// would end every new dialog at once.
bool AskToCloseBrowsers(HINSTANCE instance)
{
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CLOSE_BROWSERS), nullptr, CloseBrowsersDlgProc, 0) ==
           kLookAgain;
}
