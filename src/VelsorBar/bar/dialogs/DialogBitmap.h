// Pictures of the library's bitmaps in a dialog's picture controls.
#pragma once

#include <windows.h>

// Loads the bitmap from the library's module into the picture control and
// deletes the image the control held before; returns 1.
int SetDialogBitmap(HWND dialog, int controlId, int bitmapId);

// Takes the picture out of the control and deletes it. A picture control
// never deletes an image it was given, so each dialog does this as it goes.
void ReleaseDialogBitmap(HWND dialog, int controlId);
