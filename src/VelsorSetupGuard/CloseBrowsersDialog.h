// The dialog that asks the user to close every browser window while a bar
// is running.
#pragma once

#include <windows.h>

INT_PTR CALLBACK CloseBrowsersDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows "logo.bmp" of the current folder, 33 by 33 pixels, in the picture
// control; a missing file leaves it empty. Returns 1.
int SetDialogLogo(HWND dialog, int controlId);

// Shows the dialog modally; true when the user chose OK (look again), false
// after Cancel, when the dialog could not be shown or when a quit message
// ended it.
bool AskToCloseBrowsers(HINSTANCE instance);
