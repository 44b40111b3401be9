/*
 * Keeps a list of edits for one file and replays them on a freshly read copy of its items,
 * counting those that no longer fit. Hold starts the list anew whenever the path differs from the
 * one held.
 */
#include "store/HeldChanges.h"

#include "ObjectURL.h"
#include "ObjectsList.h"
#include "dialogs/CollectionFiles.h"
#include "store/CollectionFileEdit.h"

namespace {

// False when the change no longer applies.
bool ApplyOne(const HeldChange& change, CObjectsList& items)
{
    // An added site always applies: a copy of it goes at the end.
    if (!change.before) {
        items.AddTail(new CObjectURL(*change.after));
        return true;
    }
    CMemberURL* node = FindShownSite(items, *change.before, change.position);
    // When the site is gone, a removal has nothing left to do and counts as applied, while a
    // replacement is a conflict.
    if (node == NULL)
        return !change.after;
    if (!change.after) {
        items.Remove(node);
        return true;
    }
    *static_cast<CObjectURL*>(items.GetAt(node)) = *change.after;
    return true;
}

}  // namespace

bool HeldChanges::HoldsFor(const char* path) const
{
    return !m_changes.empty() && SameFile(m_path.Text(), path);
}

void HeldChanges::Hold(const char* path, HeldChange change)
{
    // HoldsFor is false for an empty list as well, so the Clear then changes nothing.
    if (!HoldsFor(path))
        Clear();
    m_path = path;
    m_changes.push_back(std::move(change));
}

void HeldChanges::Clear()
{
    m_changes.clear();
    m_path.Empty();
}

int HeldChanges::ApplyTo(CObjectsList& items) const
{
    int conflicts = 0;
    for (const HeldChange& change : m_changes) {
        if (!ApplyOne(change, items))
            ++conflicts;
    }
    return conflicts;
}
