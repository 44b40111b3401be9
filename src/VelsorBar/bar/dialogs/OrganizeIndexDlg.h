// The Visual Index organiser: reorders, creates, edits, renames and deletes
// the categories listed in "index.txt". Creating, deleting and renaming
// write "index.txt" and the category files at once; reordering is written
// by them or by OK. Each write goes onto "index.txt" as it is on disk: a
// reorder goes with it only while the file still holds the names as last
// read, and OK writes nothing over a file that changed meanwhile.
#pragma once

#include <windows.h>

#include "CString.h"
#include "StringArray.h"
#include "kit/WholeFile.h"
#include "store/EditOutcome.h"

class COrganizeIndexDlg {
public:
    // Reads the names of "index.txt" in the folder (ending in a backslash)
    // at once.
    COrganizeIndexDlg(const char* indexFolder, HWND owner);
    virtual ~COrganizeIndexDlg() = default;

    // 1 when the user left with OK, else 0. An "index.txt" that exists but
    // could not be read is told and not shown (OK would write it empty).
    virtual int DoModal();

    // 1 when "index.txt" was read (the names replaced), else 0 and no names.
    int ReadIndexFile();

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Refresh();
    void ShowSelection();
    void Reorder(int delta);
    void Swap(int first, int second);
    void CreateCategory();
    void EditCategory();
    void DeleteCategory();
    void RenameCategory();
    void Finish();
    template <class Change>
    EditOutcome EditIndex(Change change);
    void ShowNames(const CStringArray& names, bool now);
    // Another entry than the one at position has the name, in any case.
    static bool NameTakenElsewhere(const CStringArray& names, int position, const CString& name);
    bool HasSelection() const { return m_selection >= 0 && m_selection < m_names.GetCount(); }

    CString m_indexFile;
    CString m_indexFolder;
    int m_selection;
    HWND m_owner;
    HWND m_dialog;
    CStringArray m_names;
    // The names as "index.txt" held them when last read or written.
    CStringArray m_read;
    FileRead m_readState;
};
