// One change to a collection file (".vlx"), applied to the file as it is on
// disk when the change is written, not to a copy read when a view or a
// dialog was shown: under the bars' lock the file is read afresh, the one
// change is applied, and the file is written whole. Another bar's change
// made in the meantime therefore stays.
//
// A category's file is changed only while "index.txt" still lists it: a
// category another window renamed or deleted keeps its old file, which the
// Index no longer shows, and a change made there would be lost to the user.
//
// Nothing here shows anything (the lock is held meanwhile); the caller
// reports the outcome afterwards with ReportEdit (store/EditOutcome.h).
#pragma once

#include <windows.h>

#include "CString.h"
#include "ObjectsList.h"
#include "store/EditOutcome.h"
#include "store/HeldChanges.h"

class CObjectURL;

// A collection file as read afresh: its items, engine name and address. A
// missing file reads as an empty collection with the defaults given.
struct CollectionFileContent {
    CObjectsList items;
    CString engineName;
    CString collectionURL;
};

// The site in the list that is the one shown at position (every text of it
// equal): the one at that position when it still is, else the first equal
// one; NULL when there is none.
CMemberURL* FindShownSite(CObjectsList& list, CObjectURL& shown, int position);

// The texts the Edit dialog gives a site: the address (as link and URL),
// the name and the description.
void SetSiteTexts(CObjectURL& site, const CString& address, const CString& name, const CString& description);

class CollectionFileEdit {
public:
    // engineName and collectionURL are written when the file is missing.
    // For the file of a Visual Index category, indexFolder is the folder
    // whose "index.txt" must list it; NULL for any other file. The changes
    // held for the file, when given, go onto it before the edit's own; a
    // held change that no longer applies is left out (kHeldDropped once the
    // rest is written).
    CollectionFileEdit(const char* path, const char* engineName, const char* collectionURL,
                       const char* indexFolder = NULL, const HeldChanges* held = NULL);

    // The site appended at the end.
    EditOutcome Append(const CObjectURL& site);
    // The site shown at position (see FindShownSite) removed; kUnchanged
    // when it is gone already.
    EditOutcome Remove(CObjectURL& shown, int position);
    // The site shown at position given the address (as link and URL), the
    // name and the description.
    EditOutcome Replace(CObjectURL& shown, int position, const CString& address, const CString& name,
                        const CString& description);
    // The whole list written in place of the file's, with the engine name
    // and address given, when the file still holds the sites read (none when
    // it was missing or unreadable then); otherwise kChanged.
    EditOutcome ReplaceAll(CObjectsList& read, CObjectsList& sites, const char* engineName, const char* collectionURL);
    // The site shown at position taken out of this file and moved (its
    // texts as it goes) appended to target's, in one turn of the lock:
    // both files change, or neither does. kGone when this file no longer
    // holds the site; when target refuses the site, its outcome, and
    // ReportedPath() names its file.
    EditOutcome MoveTo(CollectionFileEdit& target, CObjectURL& shown, int position, const CObjectURL& moved);

    // After kNotWritten: the edit's own change joins the changes held for
    // the file (none when it changed nothing).
    void HoldChange(HeldChanges& held);

    // The collection as written (or, when nothing was written, as last
    // read); empty when it could not be read.
    CObjectsList& Items() { return m_content.items; }
    const CString& CollectionURL() const { return m_content.collectionURL; }
    // The file the outcome is about: "index.txt" when it could not be read
    // for the check of the category, else the file edited.
    const CString& ReportedPath() const { return m_reported; }

private:
    template <class Change>
    EditOutcome Apply(Change change);
    // The own change, for HoldChange: the site it changes (none for one
    // added) and the site it left in the list (none for one removed).
    void Record(const CObjectURL* before, CMemberURL* after, int position);

    CString m_path;
    CString m_indexFolder;
    CString m_reported;
    CollectionFileContent m_content;
    const HeldChanges* m_held;
    HeldChange m_change;
    CMemberURL* m_changed = NULL;
};
