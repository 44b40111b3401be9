#include "dialogs/AboutDialog.h"

#include <stdio.h>

#include "res/DialogIds.h"
#include "Settings.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/Prompts.h"

namespace {

const int kProductName = 1;
const int kBlank = 84;

}  // namespace

CAboutDialog::CAboutDialog(HWND owner) : m_owner(owner), m_versionLine()
{
}

int CAboutDialog::DoModal()
{
    BuildVersionLine();
    ShowModal(*this, IDD_ABOUT, m_owner);
    return 1;
}

// The product name, a blank, version.minor and the table's blank text. The
// minor version comes from the registry and may be any length: the line is
// cut to the buffer.
void CAboutDialog::BuildVersionLine()
{
    CSettings* settings = CSettings::Instance();
    snprintf(m_versionLine, sizeof m_versionLine, "%s %s.%s %s", MessageText(kProductName),
             settings ? settings->GetProgramVersion() : "", settings ? settings->m_MinorVersion.Text() : "",
             MessageText(kBlank));
}

INT_PTR CAboutDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDialogBitmap(dialog, IDC_ABOUT_LOGO, IDB_LOGO);
        SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, m_versionLine);
        return TRUE;
    case WM_DESTROY:
        ReleaseDialogBitmap(dialog, IDC_ABOUT_LOGO);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(dialog, 1);
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 2);
        return TRUE;
    }
    return FALSE;
}
