#include "dialogs/DialogControls.h"

#include <vector>

namespace {

// The control's own procedure, kept with the control while it is
// subclassed.
const char kOwnProcedure[] = "VelsorOwnProcedure";

LRESULT CALLBACK ArrowKeysProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC own = reinterpret_cast<WNDPROC>(GetPropA(control, kOwnProcedure));
    if (!own)
        return DefWindowProcA(control, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropA(control, kOwnProcedure);
    }
    LRESULT result = CallWindowProcA(own, control, message, wParam, lParam);
    return message == WM_GETDLGCODE ? result | DLGC_WANTARROWS : result;
}

}  // namespace

CString ControlText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    int length = control ? GetWindowTextLengthA(control) : 0;
    if (length <= 0)
        return CString();
    std::vector<char> buffer(length + 1);
    GetWindowTextA(control, buffer.data(), length + 1);
    return CString(buffer.data());
}

void EnableControl(HWND dialog, int id, bool enable)
{
    EnableWindow(GetDlgItem(dialog, id), enable);
}

void LimitText(HWND dialog, int id, int length)
{
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, length, 0);
}

void ShowControl(HWND dialog, int id, bool show)
{
    ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

void FocusControl(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    SendMessageA(control, EM_SETSEL, 0, -1);
}

void FillNameList(HWND dialog, int id, const CStringArray& names)
{
    SendDlgItemMessageA(dialog, id, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < names.GetCount(); ++i) {
        const char* name = names[i].IsEmpty() ? " " : names[i].Text();
        SendDlgItemMessageA(dialog, id, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(name));
    }
}

int SelectedIndex(HWND dialog, int id)
{
    LRESULT index = SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

// Sized by the list's own selection count.
std::vector<int> SelectedIndexes(HWND dialog, int id)
{
    LRESULT count = SendDlgItemMessageA(dialog, id, LB_GETSELCOUNT, 0, 0);
    if (count <= 0)
        return std::vector<int>();
    std::vector<int> indexes(count);
    LRESULT got = SendDlgItemMessageA(dialog, id, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(indexes.data()));
    indexes.resize(got > 0 ? got : 0);
    return indexes;
}

void ClearSelection(HWND dialog, int id)
{
    SendDlgItemMessageA(dialog, id, LB_SETSEL, FALSE, -1);
}

void TakeArrowKeys(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control || GetPropA(control, kOwnProcedure))
        return;
    SetPropA(control, kOwnProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrA(control, GWLP_WNDPROC)));
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ArrowKeysProcedure));
}
