// The add-to-index dialog: the site form plus the list of Visual Index
// categories to add the site to, with a button that creates a category.
#pragma once

#include <windows.h>

#include "CString.h"
#include "StringArray.h"
#include "dialogs/SiteForm.h"

class CAddToIndexDlg {
public:
    // category: the index of the category selected at start.
    CAddToIndexDlg(const char* title, HWND owner, int category);
    virtual ~CAddToIndexDlg() = default;

    SiteForm& Form() { return m_form; }
    int GetSelectedCategory() const { return m_selected; }
    // The selected entry of the names; one blank outside the list.
    const CString& GetSelectedName() const { return m_names[m_selected]; }
    // 1 when the user left with OK, a category chosen and a valid address,
    // else 0. An "index.txt" that cannot be read now is told and no dialog
    // shown.
    int DoModal();

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Start(HWND dialog);
    void ShowCategories(HWND dialog);
    void CreateCategory(HWND dialog);
    bool HasCategory() const { return m_selected >= 0 && m_selected < m_names.GetCount(); }

    SiteForm m_form;
    CString m_title;
    int m_selected;
    CStringArray m_names;
    HWND m_owner;
};

// Shows the dialog with the given initial values (NULL keeps a field's own)
// and category index. OK is taken only with a category chosen: then the
// address, name and description as typed, the chosen category's index and
// name go to the out values and the result is 1; otherwise 0 and the out
// values stay as they were. A category created meanwhile stays created
// either way.
int AddToIndexDialog(const char* title, HWND owner, const char* address, const char* name, const char* description,
                     CString& link, CString& headerTitle, CString& descriptionOut, int& category,
                     CString& categoryName);
