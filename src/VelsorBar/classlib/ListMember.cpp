/*
 * Nodes of a doubly linked list. Each node holds an untyped data pointer and links to its
 * neighbours, with accessors that read or set one link without touching the neighbours. CMemberURL
 * is the node kind whose destructor deletes its data as a CObjectURL, so such a node owns the item
 * it carries.
 */
#include "ListMember.h"

#include "ObjectURL.h"

CListMember::CListMember()
    : m_data(nullptr), m_next(nullptr), m_prev(nullptr)
{
}

CListMember::CListMember(void* data, CListMember* next, CListMember* prev)
    : m_data(data), m_next(next), m_prev(prev)
{
}

// A copy holds the same data and link pointers as other; the neighbours are not relinked to it.
CListMember::CListMember(const CListMember& other) = default;

CListMember& CListMember::operator=(const CListMember& other) = default;

CListMember::~CListMember() = default;

CListMember* CListMember::Next()
{
    return m_next;
}

void CListMember::Next(CListMember* next)
{
    m_next = next;
}

CListMember* CListMember::Prev()
{
    return m_prev;
}

void CListMember::Prev(CListMember* prev)
{
    m_prev = prev;
}

void* CListMember::Data()
{
    return m_data;
}

void CListMember::Data(void* data)
{
    m_data = data;
}

CMemberURL::CMemberURL() = default;

CMemberURL::CMemberURL(void* item, CListMember* next, CListMember* prev)
    : CListMember(item, next, prev)
{
}

CMemberURL::~CMemberURL()
{
    CObjectURL* item = static_cast<CObjectURL*>(Data());
    if (item == nullptr)
        return;
    delete item;
    Data(nullptr);
}
