// Pages of the library's property sheets: a page procedure that hands the
// page's messages to a member of the object the page belongs to (given as
// the page description's lParam), and the apply notification.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "kit/ComBoundary.h"

// Nothing thrown inside a handler leaves the procedure: the message counts
// as not handled.
template <class Owner, INT_PTR (Owner::*Handler)(HWND, UINT, WPARAM, LPARAM)>
INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
    Owner* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!owner)
        return FALSE;
    return GuardedCall<INT_PTR>(FALSE, [&] { return (owner->*Handler)(page, message, wParam, lParam); });
}

// PSN_APPLY: the sheet's OK or Apply button.
inline bool IsApplyNotification(UINT message, LPARAM lParam)
{
    return message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_APPLY);
}

// The answer to PSN_APPLY that lets the sheet go on.
inline INT_PTR AcceptApply(HWND page)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}

// The answer to PSN_APPLY that keeps the sheet open on the page shown.
inline INT_PTR RefuseApply(HWND page)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
    return TRUE;
}
