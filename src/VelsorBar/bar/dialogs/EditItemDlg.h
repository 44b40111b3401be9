// The edit dialog: asks for one site's address, name and description. The
// view controller adds and edits Homepage sites with it, the collection
// organiser its sites.
#pragma once

#include <windows.h>

#include "CString.h"
#include "dialogs/SiteForm.h"

class CEditItemDlg {
public:
    CEditItemDlg(const char* title, HWND owner);
    virtual ~CEditItemDlg() = default;

    SiteForm& Form() { return m_form; }
    // 1 when the user left with OK and a valid address, else 0.
    int DoModal();

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    SiteForm m_form;
    CString m_title;
    HWND m_owner;
};

// Shows the edit dialog with the given initial values (NULL keeps a field's
// own: "http://www." or empty). On OK the address (normalised), name and
// description go to the three out strings and the result is 1; otherwise 0
// and the out strings stay as they were.
int EditItemDialog(const char* title, HWND owner, const char* address, const char* name, const char* description,
                   CString& link, CString& headerTitle, CString& descriptionOut);
