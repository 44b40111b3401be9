// One change to "index.txt", the list of the Visual Index categories,
// applied to the list as it is on disk when the change is written, as
// CollectionFileEdit does for a collection file: under the bars' lock the
// file is read afresh, the change is applied and the file is written
// whole. Another window's change made in the meantime therefore stays.
//
// Nothing here shows anything (the lock is held meanwhile); the caller
// reports the outcome afterwards with ReportIndexEdit (store/EditOutcome.h).
#pragma once

#include <windows.h>

#include "CString.h"
#include "StringArray.h"
#include "dialogs/LineFile.h"
#include "store/CollectionLock.h"
#include "store/EditOutcome.h"

class IndexFileEdit {
public:
    // The index folder ends in a backslash.
    explicit IndexFileEdit(const char* indexFolder);

    // The name added at the end, on a line of its own.
    EditOutcome Append(const char* name);

    // change(names) gets the names as the file holds them now (none for a
    // missing file) and returns kWritten to have them written; any other
    // outcome leaves the file as it is and is handed back.
    template <class Change>
    EditOutcome Apply(Change change);

    // The names as written, or as read when nothing was written; none
    // when the file could not be read.
    const CStringArray& Names() const { return m_names; }
    const CString& Path() const { return m_path; }

private:
    bool ReadAfresh();

    CString m_path;
    CStringArray m_names;
};

template <class Change>
EditOutcome IndexFileEdit::Apply(Change change)
{
    CollectionLock lock;
    if (!lock.Held())
        return EditOutcome::kBusy;
    if (!ReadAfresh())
        return EditOutcome::kUnreadable;
    const EditOutcome outcome = change(m_names);
    if (outcome != EditOutcome::kWritten)
        return outcome;
    return WriteLines(m_path.Text(), m_names) ? EditOutcome::kWritten : EditOutcome::kNotWritten;
}

// True when both hold the same names in the same order.
bool SameNames(const CStringArray& a, const CStringArray& b);

// Where the name shown at position is now: that position when it still
// holds the name, else the first entry equal to it; -1 when none is.
int FindShownName(const CStringArray& names, const char* name, int position);

enum class CategoryListing { kListed, kNotListed, kUnreadable };

// Whether "index.txt" of the index folder lists the category whose file
// (folder, name, ".vlx") is path (SameFile). A missing "index.txt" lists
// none. Called under the bars' lock, before a category's file is changed.
CategoryListing ListingOf(const char* indexFolder, const char* path);
