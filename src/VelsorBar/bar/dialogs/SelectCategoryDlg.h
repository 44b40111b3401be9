// The category chooser: lists the Visual Index categories of "index.txt",
// optionally leaving one name out, and lets the user pick one.
#pragma once

#include <windows.h>

#include "CString.h"
#include "StringArray.h"

class CSelectCategoryDlg {
public:
    // excluded: a name to leave out of the list (compared case-sensitively),
    // or NULL.
    CSelectCategoryDlg(HWND owner, const char* excluded);
    virtual ~CSelectCategoryDlg() = default;

    // 1 on OK, 0 on Cancel.
    int DoModal();
    // The chosen entry; one blank when the list was empty.
    const CString& GetSelectedName() const { return m_names[m_selected]; }

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Start(HWND dialog);

    bool m_exclude;
    CString m_excluded;
    int m_selected;
    CStringArray m_names;
    HWND m_owner;
};

// Runs the chooser; on OK name receives the chosen category (one blank when
// there was none to choose) and the result is 1, else 0.
int SelectCategoryDialog(HWND owner, const char* excluded, CString& name);
