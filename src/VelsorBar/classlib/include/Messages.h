// CMessages: the process-wide catalogue of the user-visible texts of
// VelsorBar (message boxes, captions, menu labels, dialog titles) and of the
// few data strings kept in the string table (product name, program version,
// default patch level). It is bound to the library's module when the library
// is attached to a process and lives until the library is unloaded.
#pragma once

#include <windows.h>

#include "CString.h"
#include "VelsorApi.h"

class VELSOR_API CMessages {
public:
    // With a module handle and no catalogue yet: loads the catalogue from that
    // module's string table. Always returns the catalogue, or NULL when none
    // was ever made. Callers other than the library's entry point pass NULL.
    static CMessages* Instance(HINSTANCE module);

    // Frees the catalogue; Instance answers NULL until it is made again.
    // Only the library's entry point calls it, when the library is unloaded.
    static void FreeInstance();

    // Text of the id; an id of the catalogue without a text gives an empty
    // text, an id outside it NULL. The text lives as long as the library.
    const char* GetMessageA(int id) const;
    // MessageBoxA with the texts of the two ids, owned by BoxOwner (owner);
    // a caption id outside the catalogue leaves the platform's default
    // caption. Returns the button.
    int MsgBox(HWND owner, int textId, int captionId, UINT flags) const;
    // The window a box shown for window is owned by: the dialog it
    // interrupts. That is the top-level window holding window (the sheet of
    // a property page, the browser of the bar) or, while a modal dialog is
    // up over that one, the innermost such dialog, so that the box disables
    // what the user could otherwise click meanwhile and gives the dialog back
    // when answered. NULL for NULL (a box of no window) and for a window that
    // is gone: a box owned by a destroyed window would not show, and what it
    // tells (a mail that failed after its bar closed) would never be seen.
    static HWND BoxOwner(HWND window);
    // The module the texts came from; dialogs, bitmaps and window classes of
    // the library are loaded from it.
    HINSTANCE GetDLLInstance() const;

    // A copy shares the entries, which only FreeInstance frees.
    CMessages& operator=(const CMessages& other);

    static CMessages* m_MsgInstance;

    enum { FirstId = 1, LastId = 120, MaxTextLength = 259 };

protected:
    // Loads ids FirstId to LastId from the module's string table.
    explicit CMessages(HINSTANCE module);

private:
    struct Entry {
        CString text;
        int id;
    };

    HINSTANCE m_hInstance;
    Entry* m_pEntries;
    int m_nCount;
};
