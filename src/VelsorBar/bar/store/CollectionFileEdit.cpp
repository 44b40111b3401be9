/*
 * Edits one collection file under the collection lock. Apply checks the index listing when an
 * index folder is given, reads the file, and lays any held changes over it. It then runs the
 * edit's own change and writes the result, turning each step into an EditOutcome. Each edit
 * records a copy of the site before and the node after, so HoldChange can hand the change to a
 * HeldChanges store. MoveTo nests the target's Append inside its own Apply, and undoes that append
 * with a separate edit when its own outcome is not kWritten.
 */
#include "store/CollectionFileEdit.h"

#include <string.h>

#include "Db.h"
#include "ObjectURL.h"
#include "controller/Installation.h"
#include "dialogs/CollectionFiles.h"
#include "store/CollectionLock.h"
#include "store/IndexFileEdit.h"

namespace {

bool SameText(const CString& a, const CString& b)
{
    return strcmp(a.Text(), b.Text()) == 0;
}

bool SameSite(CObjectURL& a, CObjectURL& b)
{
    // Sites match only when all five texts are equal byte for byte, case included.
    return SameText(a.GetNumTitle(), b.GetNumTitle()) && SameText(a.GetHeaderTitle(), b.GetHeaderTitle()) &&
           SameText(a.GetLink(), b.GetLink()) && SameText(a.GetURL(), b.GetURL()) &&
           SameText(a.GetDescription(), b.GetDescription());
}

CObjectURL* SiteAt(CObjectsList& list, CMemberURL* node)
{
    return static_cast<CObjectURL*>(list.GetAt(node));
}

// Both lists hold the same sites (every text equal) in the same order.
bool SameSites(CObjectsList& a, CObjectsList& b)
{
    CMemberURL* left = a.GetFirst();
    CMemberURL* right = b.GetFirst();
    for (; left != NULL && right != NULL; left = a.GetNext(left), right = b.GetNext(right)) {
        CObjectURL* one = SiteAt(a, left);
        CObjectURL* other = SiteAt(b, right);
        // Two null entries count as equal, and a null against a site does not; only two real sites
        // are compared text by text.
        if (one == NULL || other == NULL ? one != other : !SameSite(*one, *other))
            return false;
    }
    return left == NULL && right == NULL;
}

}  // namespace

CMemberURL* FindShownSite(CObjectsList& list, CObjectURL& shown, int position)
{
    CMemberURL* atPosition = list.GetMember(position);
    // The site at the position the view showed is tried first, so among equal duplicates the one
    // the user picked is taken. Otherwise the first equal site anywhere is taken.
    if (atPosition != NULL && SiteAt(list, atPosition) != NULL && SameSite(*SiteAt(list, atPosition), shown))
        return atPosition;
    for (CMemberURL* node = list.GetFirst(); node != NULL; node = list.GetNext(node)) {
        if (SiteAt(list, node) != NULL && SameSite(*SiteAt(list, node), shown))
            return node;
    }
    return NULL;
}

void SetSiteTexts(CObjectURL& site, const CString& address, const CString& name, const CString& description)
{
    site.SetHeaderTitle(name);
    site.SetDescription(description);
    site.SetLink(address);
    site.SetURL(address);
}

CollectionFileEdit::CollectionFileEdit(const char* path, const char* engineName, const char* collectionURL,
                                       const char* indexFolder, const HeldChanges* held)
    : m_path(path), m_indexFolder(indexFolder != NULL ? indexFolder : ""), m_reported(path), m_held(held)
{
    m_content.engineName = engineName;
    m_content.collectionURL = collectionURL;
}

template <class Change>
EditOutcome CollectionFileEdit::Apply(Change change)
{
    CollectionLock lock;
    // When the lock is not held, nothing is read or written.
    if (!lock.Held())
        return EditOutcome::kBusy;
    if (!m_indexFolder.IsEmpty()) {
        const CategoryListing listing = ListingOf(m_indexFolder.Text(), m_path.Text());
        if (listing == CategoryListing::kUnreadable) {
            // The path reported becomes the index file's, since that is the file that could not be
            // read.
            m_reported = IndexFilePath(m_indexFolder.Text());
            return EditOutcome::kUnreadable;
        }
        if (listing == CategoryListing::kNotListed)
            return EditOutcome::kNotListed;
    }
    CString engineName, collectionURL;
    const int read = CDb(Installation::ProgramVersion()).Read(m_path.Text(), m_content.items, engineName, collectionURL);
    if (read == CDb::kFileUnreadable) {
        m_content.items.Empty();
        return EditOutcome::kUnreadable;
    }
    // An engine name read from the file replaces the one given, unless it is empty; the collection
    // URL read always replaces the one given.
    if (read == CDb::kFileRead) {
        if (!engineName.IsEmpty())
            m_content.engineName = engineName;
        m_content.collectionURL = collectionURL;
    }
    // The changes held go first: the edit's own is made on what the view
    // shows, and they go to the file with it even when it changes nothing.
    const bool carried = m_held != NULL && m_held->HoldsFor(m_path.Text());
    const int dropped = carried ? m_held->ApplyTo(m_content.items) : 0;
    const EditOutcome own = change(m_content);
    // An own change that is not kWritten is written only when held changes were laid on, so those
    // still reach the file.
    if (own != EditOutcome::kWritten && !carried)
        return own;
    const int written = CDb(Installation::ProgramVersion())
                            .Write(m_path.Text(), m_content.items, m_content.engineName.Text(),
                                   m_content.collectionURL.Text());
    if (!written)
        return EditOutcome::kNotWritten;
    // A Replace whose site is gone still writes the held changes, yet reports kGone.
    if (own == EditOutcome::kGone)
        return own;
    // A positive count from ApplyTo turns a success into kHeldDropped.
    return dropped > 0 ? EditOutcome::kHeldDropped : EditOutcome::kWritten;
}

void CollectionFileEdit::Record(const CObjectURL* before, CMemberURL* after, int position)
{
    // The site before is copied now, since Remove takes it out of the list or Replace overwrites
    // its texts right after. The site after is kept as its node and is copied only in HoldChange.
    m_change.before.reset(before != NULL ? new CObjectURL(*before) : NULL);
    m_change.position = position;
    m_changed = after;
}

void CollectionFileEdit::HoldChange(HeldChanges& held)
{
    if (!m_change.before && m_changed == NULL)
        return;
    CObjectURL* after = m_changed != NULL ? SiteAt(m_content.items, m_changed) : NULL;
    m_change.after.reset(after != NULL ? new CObjectURL(*after) : NULL);
    held.Hold(m_path.Text(), std::move(m_change));
    m_changed = NULL;
}

EditOutcome CollectionFileEdit::Append(const CObjectURL& site)
{
    return Apply([this, &site](CollectionFileContent& content) {
        content.items.AddTail(new CObjectURL(site));
        // The appended site is the last member; position -1 stands for no place in the view.
        Record(NULL, content.items.GetMember(content.items.GetCount() - 1), -1);
        return EditOutcome::kWritten;
    });
}

EditOutcome CollectionFileEdit::Remove(CObjectURL& shown, int position)
{
    return Apply([this, &shown, position](CollectionFileContent& content) {
        CMemberURL* node = FindShownSite(content.items, shown, position);
        // A site no longer in the file gives kUnchanged, and nothing is written unless held
        // changes were laid on.
        if (node == NULL)
            return EditOutcome::kUnchanged;
        Record(SiteAt(content.items, node), NULL, position);
        content.items.Remove(node);
        return EditOutcome::kWritten;
    });
}

EditOutcome CollectionFileEdit::Replace(CObjectURL& shown, int position, const CString& address, const CString& name,
                                        const CString& description)
{
    return Apply([&](CollectionFileContent& content) {
        CMemberURL* node = FindShownSite(content.items, shown, position);
        if (node == NULL)
            return EditOutcome::kGone;
        Record(SiteAt(content.items, node), node, position);
        SetSiteTexts(*SiteAt(content.items, node), address, name, description);
        return EditOutcome::kWritten;
    });
}

EditOutcome CollectionFileEdit::ReplaceAll(CObjectsList& read, CObjectsList& sites, const char* engineName,
                                           const char* collectionURL)
{
    return Apply([&](CollectionFileContent& content) {
        // The file must still hold exactly the sites the caller read. Otherwise nothing is
        // replaced and the edit gives kChanged.
        if (!SameSites(content.items, read))
            return EditOutcome::kChanged;
        // Assigning a list appends to it.
        content.items.Empty();
        content.items = sites;
        content.engineName = engineName;
        content.collectionURL = collectionURL;
        return EditOutcome::kWritten;
    });
}

// The other file is written first: should this one then fail to be
// written, the site is taken out of the other again rather than left in
// both. The turns Apply takes inside this one are this thread's own.
EditOutcome CollectionFileEdit::MoveTo(CollectionFileEdit& target, CObjectURL& shown, int position,
                                       const CObjectURL& moved)
{
    CollectionLock lock;
    if (!lock.Held())
        return EditOutcome::kBusy;
    bool refusedThere = false;
    bool appendedThere = false;
    const EditOutcome outcome = Apply([&](CollectionFileContent& content) {
        CMemberURL* node = FindShownSite(content.items, shown, position);
        if (node == NULL)
            return EditOutcome::kGone;
        // The target's Append runs its own Apply, with its own read and write, while this change
        // is still open, so the other file is written first.
        const EditOutcome appended = target.Append(moved);
        refusedThere = appended != EditOutcome::kWritten;
        if (refusedThere)
            return appended;
        appendedThere = true;
        content.items.Remove(node);
        return EditOutcome::kWritten;
    });
    // A refusal by the other file is reported with that file's path.
    if (refusedThere)
        m_reported = target.ReportedPath();
    // When the other file took the site but this edit's outcome is anything but kWritten, the
    // appended site is taken out of the other file again.
    if (appendedThere && outcome != EditOutcome::kWritten) {
        // An edit reads its file once: the site leaves the other file
        // through an edit of its own.
        const int last = target.Items().GetCount() - 1;
        // A copy is taken, since the fresh edit reads the file anew and finds the site by its
        // texts, first at the last position.
        CObjectURL written(*SiteAt(target.Items(), target.Items().GetMember(last)));
        // The engine name and URL given are empty, so those the file holds are written back when
        // it can be read.
        CollectionFileEdit(target.m_path.Text(), "", "", target.m_indexFolder.Text()).Remove(written, last);
    }
    return outcome;
}
