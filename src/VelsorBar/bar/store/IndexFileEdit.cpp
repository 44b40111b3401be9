/*
 * Edits "index.txt" under the bars' lock, and answers whether it lists a category's file. Lookups
 * go by the name at its shown position first, then by the first equal name.
 */
#include "store/IndexFileEdit.h"

#include <string.h>

#include "dialogs/CollectionFiles.h"

IndexFileEdit::IndexFileEdit(const char* indexFolder) : m_path(IndexFilePath(indexFolder))
{
}

EditOutcome IndexFileEdit::Append(const char* name)
{
    // The change always asks for the write, so Append fails only on the lock, the read or the
    // write.
    return Apply([name](CStringArray& names) {
        names.Add(name);
        return EditOutcome::kWritten;
    });
}

bool IndexFileEdit::ReadAfresh()
{
    // Emptied first, so a read that fails leaves no names behind.
    m_names.Reset();
    // Anything short of kUnreadable, a missing file included, counts as read.
    return ReadLines(m_path.Text(), m_names) != FileRead::kUnreadable;
}

bool SameNames(const CStringArray& a, const CStringArray& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        if (strcmp(a[i].Text(), b[i].Text()) != 0)
            return false;
    }
    return true;
}

int FindShownName(const CStringArray& names, const char* name, int position)
{
    // The shown position wins, so of two equal names the one the user saw is chosen.
    if (position >= 0 && position < names.GetCount() && strcmp(names[position].Text(), name) == 0)
        return position;
    for (int i = 0; i < names.GetCount(); ++i) {
        if (strcmp(names[i].Text(), name) == 0)
            return i;
    }
    return -1;
}

CategoryListing ListingOf(const char* indexFolder, const char* path)
{
    CStringArray names;
    // A missing "index.txt" is not kUnreadable; with no names read, the result is kNotListed.
    if (ReadLines(IndexFilePath(indexFolder).Text(), names) == FileRead::kUnreadable)
        return CategoryListing::kUnreadable;
    for (int i = 0; i < names.GetCount(); ++i) {
        // Each listed name becomes its file path and is compared with SameFile, not as text.
        if (SameFile(CollectionFilePath(indexFolder, names[i].Text()).Text(), path))
            return CategoryListing::kListed;
    }
    return CategoryListing::kNotListed;
}
