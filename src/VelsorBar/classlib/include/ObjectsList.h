// The ordered list of result items that every collection holds, with the
// addresses of the next and previous result pages and the search title. The
// list owns its nodes and, through them, the items.
#pragma once

#include "CString.h"
#include "ListMember.h"
#include "VelsorApi.h"

class VELSOR_API CObjectsList {
public:
    CObjectsList();
    // Two lists must never own the same nodes.
    CObjectsList(const CObjectsList&) = delete;
    virtual ~CObjectsList();

    // Deletes every node and item; the page addresses and the title stay.
    void Empty();
    int IsEmpty() const;
    int GetCount() const;

    // Items are CObjectURL objects; the list takes them over.
    void AddTail(void* item);
    void AddHead(void* item);
    // Nothing at all (the item is not taken over) when node is NULL.
    void AddAfter(void* item, CMemberURL* node);

    // Swap node with its next (ShiftUp) or previous (ShiftDown) neighbour;
    // 0 when there is none.
    int ShiftUp(CMemberURL* node);
    int ShiftDown(CMemberURL* node);

    void RemoveHead();
    void RemoveTail();
    void Remove(CMemberURL* node);

    CMemberURL* GetFirst() const;
    CMemberURL* GetNext(CMemberURL* node) const;
    CMemberURL* GetPrev(CMemberURL* node) const;
    void* GetAt(CMemberURL* node) const;
    CMemberURL* GetMember(int i) const;

    // NULL until set; setting NULL stores an empty text.
    const char* GetNextURL() const;
    const char* GetPrevURL() const;
    void SetNextURL(const char* url);
    void SetPrevURL(const char* url);
    // One blank until set.
    const char* GetSearchTitle() const;
    void SetSearchTitle(const char* title);

    // Appends copies of the other list's items (up to its first node without
    // an item) and takes over the page addresses it has; keeps the title.
    CObjectsList& operator=(const CObjectsList& other);

private:
    static CMemberURL* NextOf(CListMember* node);
    static void Store(CString*& field, const char* text);
    static const char* TextOf(CString* field);
    CMemberURL* NewNode(void* item, CListMember* next, CListMember* prev);
    CMemberURL* Last() const;

    CString* m_nextURL;
    CString* m_prevURL;
    CString* m_searchTitle;
    CMemberURL* m_head;
    int m_count;
};
