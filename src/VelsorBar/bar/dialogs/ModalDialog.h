// Shows one of the library's dialog templates modally for an object that
// handles its messages. The object travels to the dialog procedure with
// WM_INITDIALOG and stays in the window's DWLP_USER slot, so the procedure
// needs no class-wide pointer and nested dialogs cannot mix objects up.
//
// The object's class provides
//     INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// (a dialog-procedure result) and ends the dialog with EndDialog and the
// value ShowModal is to return: 1 for OK, 0 otherwise.
#pragma once

#include <windows.h>

#include "kit/ComBoundary.h"

// The module that holds the templates, pictures and texts (the message
// catalogue's); NULL before the library is attached.
HINSTANCE DialogModule();

// Up-down controls, progress bars and property sheets need the common
// controls registered.
void LoadCommonControls();

// Nothing thrown inside a handler leaves the procedure: the message counts
// as not handled.
template <class Dialog>
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(window, DWLP_USER, lParam);
    Dialog* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (!dialog)
        return FALSE;
    return GuardedCall<INT_PTR>(FALSE, [&] { return dialog->OnMessage(window, message, wParam, lParam); });
}

// The value the dialog ended with; 0 when the template cannot be shown.
template <class Dialog>
int ShowModal(Dialog& dialog, int templateId, HWND owner, HINSTANCE module = DialogModule())
{
    LoadCommonControls();
    INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), owner,
                                     DialogProcedure<Dialog>, reinterpret_cast<LPARAM>(&dialog));
    return result == -1 ? 0 : static_cast<int>(result);
}
