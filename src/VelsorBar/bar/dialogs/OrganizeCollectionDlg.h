// The collection organiser: shows the sites of one collection file (the
// Homepage, or a Visual Index category) as a numbered list to reorder, add
// to, edit and delete, and for a category to move a site into another one.
// It works on its own copy of the sites and writes the file on OK only, and
// then only when the file still holds what was read: a list made from an
// older file is never written over a newer one, nor a category's list over
// a file the Index no longer lists. A move is the exception: it takes the
// site out of this file as it writes it into the other category's, so that
// the site is in one category whatever follows (OK, Cancel, another move).
#pragma once

#include <windows.h>

#include <map>

#include "CString.h"
#include "ObjectsList.h"
#include "store/EditOutcome.h"

class CObjectURL;
class CollectionFileEdit;

class COrganizeCollectionDlg {
public:
    // Reads the sites of path at once. collectionName ("Homepage" or
    // "Index") is written into the file as its engine name; the title
    // becomes the caption.
    COrganizeCollectionDlg(const char* path, HWND owner, const char* collectionName, const char* title);

    // 1 when the user left with OK and the file was written, else 0. A
    // file that cannot be read now is told and no dialog shown.
    int DoModal();
    // The organiser of a category ended because "index.txt" no longer
    // lists it (another window renamed or deleted it): the user was told.
    bool CategoryUnlisted() const { return m_categoryUnlisted; }

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Start();
    void Refresh();
    void ShowPosition();
    CString RowText(int position, CMemberURL* node) const;
    void MakeCurrent(int position);
    CObjectURL* CurrentSite() const;
    void Reorder(int delta);
    void AddSite();
    void EditSite();
    void DeleteSite(bool ask);
    void MoveToCategory();
    void Finish();
    void TellNotWritten(EditOutcome outcome, CollectionFileEdit& edit);
    void ShowFileAsItIs(CObjectsList& sites);
    void PairWithRead();
    CObjectURL* AsRead(CObjectURL* site) const;
    bool IsIndexCategory() const;
    CString OwnCategoryName() const;

    HWND m_owner;
    HWND m_dialog;
    CString m_path;
    CString m_collectionName;
    CString m_title;
    CObjectsList m_sites;
    // The sites as the file held them when last read (none when it was
    // missing): what OK expects to replace.
    CObjectsList m_read;
    // Each site of the list that came from the file, with that site as read
    // (in m_read), however it was edited here since; a site added here has
    // none.
    std::map<const CObjectURL*, CObjectURL*> m_asRead;
    int m_position;
    CMemberURL* m_current;
    // How the file was read at construction (CDb::Read).
    int m_readState;
    bool m_categoryUnlisted;
};
