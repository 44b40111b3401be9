/*
 * Sets and clears the bitmaps of picture controls, deleting each image it replaces.
 */
#include "dialogs/DialogBitmap.h"

#include "kit/UniqueHandle.h"
#include "dialogs/ModalDialog.h"

namespace {

void ReplaceImage(HWND dialog, int controlId, HANDLE image)
{
    // STM_SETIMAGE hands back the image the control held; GdiObject takes it and deletes it as
    // this line ends.
    GdiObject previous(reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(dialog, controlId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image))));
}

}  // namespace

int SetDialogBitmap(HWND dialog, int controlId, int bitmapId)
{
    ReplaceImage(dialog, controlId, LoadImageA(DialogModule(), MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    return 1;
}

void ReleaseDialogBitmap(HWND dialog, int controlId)
{
    ReplaceImage(dialog, controlId, NULL);
}
