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

// The dialog manager of a property sheet's page is the sheet: asked there,
// the next control may be on the sheet itself (OK, Cancel, Apply).
void EnableControl(HWND dialog, int id, bool enable)
{
    HWND control = GetDlgItem(dialog, id);
    HWND focus = GetFocus();
    if (!enable && focus && (focus == control || IsChild(control, focus)))
        SendMessageA(GetAncestor(control, GA_ROOT), WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(control, enable);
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
    RedrawHeldOff quiet(dialog, id);
    SendDlgItemMessageA(dialog, id, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < names.GetCount(); ++i)
        SendDlgItemMessageA(dialog, id, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(ShownName(names[i])));
}

const char* ShownName(const CString& name)
{
    return name.IsEmpty() ? " " : name.Text();
}

// The new text goes in before the old one goes, so that the list never
// holds a row fewer: one that fits its view again would scroll to the top.
void SetListRow(HWND dialog, int id, int row, const char* text)
{
    SendDlgItemMessageA(dialog, id, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageA(dialog, id, LB_DELETESTRING, row + 1, 0);
}

RedrawHeldOff::RedrawHeldOff(HWND dialog, int id) : m_control(GetDlgItem(dialog, id))
{
    SendMessageA(m_control, WM_SETREDRAW, FALSE, 0);
}

RedrawHeldOff::~RedrawHeldOff()
{
    SendMessageA(m_control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_control, NULL, TRUE);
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
