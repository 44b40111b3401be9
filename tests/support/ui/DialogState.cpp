/*
 * Reads a dialog's controls by id through the standard dialog and list-box messages.
 */
#include "ui/DialogState.h"

std::string ShownText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    int length = GetWindowTextLengthA(control);
    // The extra char holds the terminator. The resize then drops it, along with anything past a
    // shorter text.
    std::string text(length + 1, '\0');
    GetWindowTextA(control, &text[0], length + 1);
    text.resize(lstrlenA(text.c_str()));
    return text;
}

std::vector<std::string> ListRows(HWND dialog, int id)
{
    std::vector<std::string> rows;
    int count = (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN gives the length without the terminator, so the row gets one more char.
        std::string row(SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, i, 0) + 1, '\0');
        SendDlgItemMessageA(dialog, id, LB_GETTEXT, i, (LPARAM)&row[0]);
        row.resize(lstrlenA(row.c_str()));
        rows.push_back(row);
    }
    return rows;
}

int SelectedRow(HWND dialog, int id)
{
    return (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
}

std::vector<int> SelectedRows(HWND dialog, int id)
{
    std::vector<int> rows;
    int count = (int)SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // LB_GETSEL gives a positive value for a selected row, zero for an unselected one and
        // LB_ERR (-1) on error. An error therefore counts as unselected.
        if (SendDlgItemMessageA(dialog, id, LB_GETSEL, i, 0) > 0)
            rows.push_back(i);
    }
    return rows;
}

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool IsShown(HWND dialog, int id)
{
    // Tests the control's own WS_VISIBLE style, so a control counts as shown even while its dialog
    // is hidden.
    return (GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}
