// PatchProgressDialog: the "Updating Search Engines" dialog shown while a
// patch downloads. Its owner (the view controller) shows it, hands its
// window to the download, which only reports its progress there, and
// destroys it on its own thread when the download has ended or the bar
// goes, whichever comes first. While the dialog exists it counts in
// ServerObjectCount: its procedure is in this module.
#pragma once

#include <windows.h>

class PatchProgressDialog {
public:
    PatchProgressDialog();
    // Destroys the dialog.
    ~PatchProgressDialog();
    PatchProgressDialog(const PatchProgressDialog&) = delete;
    PatchProgressDialog& operator=(const PatchProgressDialog&) = delete;

    // Shows the dialog, made once, modeless, owned by owner (a child
    // window's top-level window, as for every popup).
    void Show(HWND owner);
    // The dialog, NULL when none is made.
    HWND Window() const;
    // Destroys the dialog; nothing when there is none.
    void Close();

private:
    HWND m_dialog;
};
