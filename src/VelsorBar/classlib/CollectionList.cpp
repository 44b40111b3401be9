/*
 * Keeps a history of parse collections as a doubly linked chain of members, each of which owns its
 * collection. m_current is the entry being shown, or null when the bar is outside the history;
 * m_anchor then holds the entry it was left from, so Prev, Next and AddTail can work from it.
 * Adding an entry drops every entry after the current or anchor entry, and drops the oldest once
 * more than MaxEntries are held. Forget runs before each single deletion so that neither pointer
 * is left on a freed member.
 */
#include "CollectionList.h"

#include <new>

CCollectionList::CCollectionList() : m_head(NULL), m_current(NULL), m_anchor(NULL), m_count(0)
{
}

CCollectionList::~CCollectionList()
{
    Empty();
}

CCollectionMember* CCollectionList::NextOf(CCollectionMember* entry)
{
    return entry != NULL ? static_cast<CCollectionMember*>(entry->Next()) : NULL;
}

CCollectionMember* CCollectionList::PrevOf(CCollectionMember* entry)
{
    return entry != NULL ? static_cast<CCollectionMember*>(entry->Prev()) : NULL;
}

CParseCollection* CCollectionList::CollectionOf(CCollectionMember* entry)
{
    return entry != NULL ? static_cast<CParseCollection*>(entry->Data()) : NULL;
}

void CCollectionList::AddTail(CParseCollection* collection)
{
    if (collection == NULL)
        return;
    CCollectionMember* node = new (std::nothrow) CCollectionMember(collection, NULL, NULL);
    if (node == NULL)
        return;  // not taken over: the caller still holds the collection
    if (m_head == NULL) {
        m_head = m_current = node;
        m_anchor = NULL;
        m_count = 1;
        return;
    }
    // Entries after the current one are dropped before the new one is linked, so going back and
    // then adding discards the forward entries.
    if (m_current != NULL) {
        RemoveToEnd(NextOf(m_current));
        LinkAfter(m_current, node);
        m_anchor = m_current;
    } else {
        // Outside the history: after the entry the user left from; with no
        // such entry, after the newest one.
        CCollectionMember* after = m_anchor;
        if (after == NULL)
            for (after = m_head; NextOf(after) != NULL; after = NextOf(after)) {
            }
        RemoveToEnd(NextOf(after));
        LinkAfter(after, node);
        m_anchor = after;
    }
    m_current = node;
    ++m_count;
    // After this add there can be MaxEntries + 1 entries, so the oldest one goes.
    if (m_count > MaxEntries)
        RemoveHead();
}

void CCollectionList::LinkAfter(CCollectionMember* entry, CCollectionMember* node)
{
    node->Prev(entry);
    node->Next(NULL);
    entry->Next(node);
}

void CCollectionList::RemoveHead()
{
    CCollectionMember* old = m_head;
    if (old == NULL)
        return;
    m_head = NextOf(old);
    if (m_head != NULL)
        m_head->Prev(NULL);
    // If the head was current, the bar moves outside the history, anchored at the new head.
    Forget(old, m_head);
    delete old;
    --m_count;
}

void CCollectionList::RemoveToEnd(CCollectionMember* entry)
{
    if (m_head == NULL || entry == NULL)
        return;
    CCollectionMember* before = PrevOf(entry);
    // The chain is cut at the entry's predecessor, or the list is emptied when the entry was the
    // head, before the tail is deleted.
    if (before != NULL)
        before->Next(NULL);
    else
        m_head = NULL;
    while (entry != NULL) {
        CCollectionMember* next = NextOf(entry);
        Forget(entry, before);
        delete entry;
        --m_count;
        entry = next;
    }
}

// Leaves no pointer to an entry about to be deleted: a current entry that
// goes puts the bar outside the history, left from the nearest entry that
// stays (the replacement).
void CCollectionList::Forget(CCollectionMember* removed, CCollectionMember* replacement)
{
    if (m_current == removed) {
        m_current = NULL;
        m_anchor = replacement;
    }
    if (m_anchor == removed)
        m_anchor = replacement;
}

void CCollectionList::Empty()
{
    while (m_head != NULL) {
        CCollectionMember* next = NextOf(m_head);
        delete m_head;
        m_head = next;
    }
    m_current = m_anchor = NULL;
    m_count = 0;
}

CParseCollection* CCollectionList::GetCurrentCollection()
{
    return CollectionOf(m_current);
}

CParseCollection* CCollectionList::SetNextCollection()
{
    CCollectionMember* target = NextOf(m_current != NULL ? m_current : m_anchor);
    if (target == NULL)
        return NULL;
    // m_anchor takes the entry that was current, which is null when coming from outside the
    // history.
    m_anchor = m_current;
    m_current = target;
    return CollectionOf(target);
}

CParseCollection* CCollectionList::SetPrevCollection()
{
    // From outside the history, Prev returns to the anchor entry itself, not to the entry before
    // it.
    CCollectionMember* target = m_current != NULL ? PrevOf(m_current) : m_anchor;
    if (target == NULL)
        return NULL;
    m_anchor = m_current;
    m_current = target;
    return CollectionOf(target);
}

void CCollectionList::ResetCurrentCollection()
{
    if (m_current == NULL)
        return;
    // Leaving the history keeps the current entry as the anchor, so Prev returns to it and AddTail
    // inserts after it.
    m_anchor = m_current;
    m_current = NULL;
}

int CCollectionList::IsPrevCollection()
{
    if (m_current != NULL)
        return PrevOf(m_current) != NULL ? 1 : 0;
    return m_anchor != NULL ? 1 : 0;
}

int CCollectionList::IsNextCollection()
{
    return NextOf(m_current != NULL ? m_current : m_anchor) != NULL ? 1 : 0;
}

CCollectionList& CCollectionList::operator=(const CCollectionList& source)
{
    if (this == &source)
        return *this;
    // A copy of each source collection, made from its engine name and type, is appended through
    // AddTail, so the truncation and the MaxEntries cap apply to these copies too.
    for (CCollectionMember* entry = source.m_head; entry != NULL; entry = NextOf(entry)) {
        CParseCollection* collection = CollectionOf(entry);
        if (collection == NULL)
            continue;
        CParseCollection* copy = new (std::nothrow) CParseCollection(collection->GetEngineName(), collection->GetType());
        if (copy == NULL)
            return *this;
        AddTail(copy);
    }
    return *this;
}
