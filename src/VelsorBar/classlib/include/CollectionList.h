// CCollectionList: the back-and-forward history of the collections the bar
// has shown. It owns its collections and keeps at most 10.
//
// Inside the history "current" is the entry shown; while the bar shows
// something outside the history current is NULL and "anchor" is the entry
// the user left from. Otherwise anchor is the entry that was current before
// the last move.
#pragma once

#include "CollectionMember.h"
#include "ParseCollection.h"
#include "VelsorApi.h"

class VELSOR_API CCollectionList {
public:
    CCollectionList();
    ~CCollectionList();

    // Makes the collection the newest entry and the current one, dropping
    // the entries ahead of the current one (or of the anchor while outside
    // the history). The history takes ownership.
    void AddTail(CParseCollection* collection);
    void RemoveHead();
    // Deletes entry and every later one.
    void RemoveToEnd(CCollectionMember* entry);
    void Empty();

    CParseCollection* GetCurrentCollection();
    // Move forward or back and answer the collection now current; NULL and
    // no move when there is no entry that way.
    CParseCollection* SetNextCollection();
    CParseCollection* SetPrevCollection();
    // The bar now shows something outside the history.
    void ResetCurrentCollection();
    int IsPrevCollection();
    int IsNextCollection();

    // Appends, for each entry of the source, a new empty collection with the
    // engine name and type of the entry's collection.
    CCollectionList& operator=(const CCollectionList& source);

    enum { MaxEntries = 10 };

    // Copies would share the collections.
    CCollectionList(const CCollectionList&) = delete;

protected:
    CCollectionMember* m_head;
    CCollectionMember* m_current;
    CCollectionMember* m_anchor;
    int m_count;

private:
    static CCollectionMember* NextOf(CCollectionMember* entry);
    static CCollectionMember* PrevOf(CCollectionMember* entry);
    static CParseCollection* CollectionOf(CCollectionMember* entry);
    void LinkAfter(CCollectionMember* entry, CCollectionMember* node);
    void Forget(CCollectionMember* removed, CCollectionMember* replacement);
};
