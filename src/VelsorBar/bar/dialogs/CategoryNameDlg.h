// The category name dialog: asks for the name of a Visual Index category
// and checks it. Used to create and to rename categories.
#pragma once

#include <windows.h>

#include "CString.h"

class CCategoryNameDlg {
public:
    // Without a title the caption is "Add New Category".
    CCategoryNameDlg(HWND owner, const char* title);
    virtual ~CCategoryNameDlg() = default;

    // 1 when the user left with OK and an accepted name, else 0.
    virtual int DoModal();

    const CString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    void SetDuplicateCheck(bool check) { m_duplicateCheck = check; }

    // The rules, tested in this order: -1 empty, -2 longer than 32
    // characters, 0 holding one of \ * : / ? ' < > | " or naming a device
    // (IsDeviceName), -1 blanks only; else 1.
    int CheckName() const;
    // 1 when the duplicate check is on and "index.txt" of the index folder
    // lists the name in any case; else 0.
    int IsDuplicate() const;

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Accept(HWND dialog);

    CString m_name;
    HWND m_owner;
    bool m_duplicateCheck;
    CString m_title;
};

// Shows the dialog with name as its initial text. A name of more than one
// character switches the duplicate check off (so renaming may keep the
// name). On OK the accepted name goes back into name and the result is 1;
// otherwise 0 and name is unchanged.
int CategoryNameDialog(HWND owner, CString& name, const char* title);
