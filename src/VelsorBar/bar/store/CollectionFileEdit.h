// One change to a collection file (".vlx"), applied to the file as it is on
// disk when the change is written, not to a copy read when a view or a
// dialog was shown: under the bars' lock the file is read afresh, the one
// change is applied, and the file is written whole. Another bar's change
// made in the meantime therefore stays.
//
// Nothing here shows anything (the lock is held meanwhile); the caller
// reports the outcome afterwards with ReportEdit.
#pragma once

#include <windows.h>

#include "CString.h"
#include "ObjectsList.h"

class CObjectURL;

enum class EditOutcome {
    kWritten,     // the change is in the file
    kGone,        // the item to change is no longer in the file: nothing written
    kUnreadable,  // the file exists but cannot be read now: nothing written over it
    kNotWritten,  // the file could not be written: the previous one stays whole
    kBusy,        // another bar kept the lock: nothing read or written
    kChanged,     // the file is no longer what the whole list was made from: nothing written
    kUnchanged,   // nothing needed changing: nothing written
};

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
    CollectionFileEdit(const char* path, const char* engineName, const char* collectionURL);

    // The site appended at the end.
    EditOutcome Append(const CObjectURL& site);
    // The site shown at position (see FindShownSite) removed.
    EditOutcome Remove(CObjectURL& shown, int position);
    // The site shown at position given the address (as link and URL), the
    // name and the description.
    EditOutcome Replace(CObjectURL& shown, int position, const CString& address, const CString& name,
                        const CString& description);
    // The whole list written in place of the file's, with the engine name
    // and address given, when the file still holds the sites read (none when
    // it was missing or unreadable then); otherwise kChanged.
    EditOutcome ReplaceAll(CObjectsList& read, CObjectsList& sites, const char* engineName, const char* collectionURL);

    // The collection as written (or, when nothing was written, as last
    // read); empty when it could not be read.
    CObjectsList& Items() { return m_content.items; }
    const CString& CollectionURL() const { return m_content.collectionURL; }

private:
    template <class Change>
    EditOutcome Apply(Change change);

    CString m_path;
    CollectionFileContent m_content;
};

// Tells the user why a change was not made, owned by owner: an unreadable
// file or a busy lock (the file cannot be read now), a file changed since
// its list was read (the list now shows it as it is), a failed write
// (unable to save). Nothing for kWritten, kGone and kUnchanged.
void ReportEdit(HWND owner, EditOutcome outcome, const char* path);
