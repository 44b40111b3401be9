// The changes a bar made to a collection file that the file could not take
// (it could not be written, and the user was told). The view they were made
// in goes on showing them, and the next edit of that file writes them
// first, so that what the user sees is what the file gets. Each is kept as
// the edit it was: the site as the file had it (none for a site added) and
// what it became (none for a site removed), so that it goes onto the file
// as it is then, next to what other windows changed meanwhile.
//
// The bar drops them when it reads that collection again (a Refresh, a
// category chosen, an organiser's OK): they were never written, and the
// user was told so when they were made.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"

class CObjectURL;
class CObjectsList;

struct HeldChange {
    // The site as the file had it; none for a site added at the end.
    std::unique_ptr<CObjectURL> before;
    // What it became; none for a site removed.
    std::unique_ptr<CObjectURL> after;
    // Where the view showed it (for two sites alike).
    int position = -1;
};

class HeldChanges {
public:
    // Whether changes to the file at path are held.
    bool HoldsFor(const char* path) const;
    // One more change to the file at path, after those held; changes held
    // for another file are dropped first.
    void Hold(const char* path, HeldChange change);
    void Clear();

    // The changes held applied in order to the items of their file; the
    // number of those that no longer apply (another window changed or
    // removed the very site they change), which are left out. A site to
    // remove that is gone already is no conflict.
    int ApplyTo(CObjectsList& items) const;

private:
    CString m_path;
    std::vector<HeldChange> m_changes;
};
