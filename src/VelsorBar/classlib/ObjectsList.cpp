/*
 * A doubly linked list of CMemberURL nodes. It keeps a head pointer and a count, plus three
 * optional heap strings: the next page address, the previous page address and the search title.
 * There is no tail pointer, so adding or removing at the end walks from the head. Each node
 * created takes ownership of its item even when creation fails, and deleting a node deletes its
 * item. Items passed as void* are deleted as CObjectURL. Empty and the destructor free every node.
 */
#include "ObjectsList.h"

#include <new>

#include "ObjectURL.h"

CObjectsList::CObjectsList()
    : m_nextURL(nullptr), m_prevURL(nullptr), m_searchTitle(nullptr), m_head(nullptr), m_count(0)
{
}

CObjectsList::~CObjectsList()
{
    delete m_nextURL;
    delete m_prevURL;
    delete m_searchTitle;
    Empty();
}

void CObjectsList::Empty()
{
    CMemberURL* node = m_head;
    while (node != nullptr) {
        // The next node is read before the current one is deleted.
        CMemberURL* next = NextOf(node);
        delete node;
        node = next;
    }
    m_head = nullptr;
    m_count = 0;
}

int CObjectsList::IsEmpty() const
{
    return m_head == nullptr ? 1 : 0;
}

int CObjectsList::GetCount() const
{
    return m_count;
}

void CObjectsList::AddTail(void* item)
{
    CMemberURL* last = Last();
    CMemberURL* node = NewNode(item, nullptr, last);
    // When allocation fails the list and the count stay unchanged, and NewNode has already deleted
    // the item.
    if (node == nullptr)
        return;
    if (last == nullptr)
        m_head = node;
    else
        last->Next(node);
    ++m_count;
}

void CObjectsList::AddHead(void* item)
{
    CMemberURL* node = NewNode(item, m_head, nullptr);
    if (node == nullptr)
        return;
    if (m_head != nullptr)
        m_head->Prev(node);
    m_head = node;
    ++m_count;
}

void CObjectsList::AddAfter(void* item, CMemberURL* node)
{
    if (node == nullptr)
        return;
    CListMember* next = node->Next();
    CMemberURL* added = NewNode(item, next, node);
    if (added == nullptr)
        return;
    if (next != nullptr)
        next->Prev(added);
    node->Next(added);
    ++m_count;
}

// Swaps node with its successor, moving node one step towards the tail; returns 0 when node is
// last. Example: in A B C with node B, C's prev becomes A, B's prev becomes C, B's next becomes
// null, C's next becomes B and A's next becomes C, giving A C B.
int CObjectsList::ShiftUp(CMemberURL* node)
{
    if (node == nullptr || node->Next() == nullptr)
        return 0;
    CListMember* next = node->Next();
    CListMember* before = node->Prev();
    CListMember* after = next->Next();
    next->Prev(before);
    node->Prev(next);
    node->Next(after);
    next->Next(node);
    // When node was the head, its successor takes its place.
    if (m_head == node)
        m_head = static_cast<CMemberURL*>(next);
    if (before != nullptr)
        before->Next(next);
    if (after != nullptr)
        after->Prev(node);
    return 1;
}

int CObjectsList::ShiftDown(CMemberURL* node)
{
    if (node == nullptr || node->Prev() == nullptr)
        return 0;
    // Moving node towards the head is moving its previous node towards the end.
    return ShiftUp(static_cast<CMemberURL*>(node->Prev()));
}

void CObjectsList::RemoveHead()
{
    Remove(m_head);
}

void CObjectsList::RemoveTail()
{
    Remove(Last());
}

void CObjectsList::Remove(CMemberURL* node)
{
    if (node == nullptr || m_head == nullptr)
        return;
    CListMember* next = node->Next();
    CListMember* prev = node->Prev();
    if (prev != nullptr)
        prev->Next(next);
    else
        m_head = static_cast<CMemberURL*>(next);
    if (next != nullptr)
        next->Prev(prev);
    delete node;
    --m_count;
}

CMemberURL* CObjectsList::GetFirst() const
{
    return m_head;
}

CMemberURL* CObjectsList::GetNext(CMemberURL* node) const
{
    return node != nullptr ? NextOf(node) : nullptr;
}

CMemberURL* CObjectsList::GetPrev(CMemberURL* node) const
{
    return node != nullptr ? static_cast<CMemberURL*>(node->Prev()) : nullptr;
}

void* CObjectsList::GetAt(CMemberURL* node) const
{
    return node != nullptr ? node->Data() : nullptr;
}

// Walks i steps from the head; NULL for an index outside 0 to count - 1.
CMemberURL* CObjectsList::GetMember(int i) const
{
    if (i < 0 || i >= m_count)
        return nullptr;
    CMemberURL* node = m_head;
    for (; node != nullptr && i > 0; --i)
        node = NextOf(node);
    return node;
}

const char* CObjectsList::GetNextURL() const
{
    return TextOf(m_nextURL);
}

const char* CObjectsList::GetPrevURL() const
{
    return TextOf(m_prevURL);
}

void CObjectsList::SetNextURL(const char* url)
{
    Store(m_nextURL, url);
}

void CObjectsList::SetPrevURL(const char* url)
{
    Store(m_prevURL, url);
}

const char* CObjectsList::GetSearchTitle() const
{
    // A single blank stands for a title that was never set.
    return m_searchTitle != nullptr ? m_searchTitle->GetBuffer(0) : " ";
}

void CObjectsList::SetSearchTitle(const char* title)
{
    Store(m_searchTitle, title);
}

CObjectsList& CObjectsList::operator=(const CObjectsList& other)
{
    // Appending a list to itself would never reach its end.
    if (this == &other || other.m_head == nullptr)
        return *this;
    // Appends deep copies of other's items after this list's own items, without emptying it first;
    // the walk stops at the first node with no item. The page addresses are copied only when other
    // has a head node, and the search title is never copied.
    for (CMemberURL* node = other.m_head; node != nullptr && node->Data() != nullptr; node = NextOf(node)) {
        CObjectURL* copy = new (std::nothrow) CObjectURL(*static_cast<CObjectURL*>(node->Data()));
        if (copy != nullptr)
            AddTail(copy);
    }
    if (other.m_prevURL != nullptr)
        SetPrevURL(other.m_prevURL->GetBuffer(0));
    if (other.m_nextURL != nullptr)
        SetNextURL(other.m_nextURL->GetBuffer(0));
    return *this;
}

CMemberURL* CObjectsList::NextOf(CListMember* node)
{
    return static_cast<CMemberURL*>(node->Next());
}

void CObjectsList::Store(CString*& field, const char* text)
{
    // The new copy is made before the old text goes: text may point into it.
    CString* copy = new (std::nothrow) CString(text);
    if (copy == nullptr)
        return;
    delete field;
    field = copy;
}

const char* CObjectsList::TextOf(CString* field)
{
    return field != nullptr ? field->GetBuffer(0) : nullptr;
}

CMemberURL* CObjectsList::NewNode(void* item, CListMember* next, CListMember* prev)
{
    CMemberURL* node = new (std::nothrow) CMemberURL(item, next, prev);
    // The list owns what it is given, even when it cannot hold it.
    if (node == nullptr)
        delete static_cast<CObjectURL*>(item);
    return node;
}

// Walks to the last node; NULL on an empty list.
CMemberURL* CObjectsList::Last() const
{
    CMemberURL* node = m_head;
    while (node != nullptr && node->Next() != nullptr)
        node = NextOf(node);
    return node;
}
