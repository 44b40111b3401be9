// Nodes of the doubly-linked lists of the library. CListMember links data it
// does not own; CMemberURL, the node of a result list, owns its result item.
#pragma once

#include "VelsorApi.h"

class VELSOR_API CListMember {
public:
    CListMember();
    CListMember(void* data, CListMember* next, CListMember* prev);
    CListMember(const CListMember& other);
    CListMember& operator=(const CListMember& other);
    // Leaves the data alone.
    virtual ~CListMember();

    virtual CListMember* Next();
    virtual void Next(CListMember* next);
    virtual CListMember* Prev();
    virtual void Prev(CListMember* prev);
    virtual void* Data();
    virtual void Data(void* data);

private:
    void* m_data;
    CListMember* m_next;
    CListMember* m_prev;
};

class VELSOR_API CMemberURL : public CListMember {
public:
    CMemberURL();
    CMemberURL(void* item, CListMember* next, CListMember* prev);
    // A node owns its item: copies would free it twice.
    CMemberURL(const CMemberURL&) = delete;
    CMemberURL& operator=(const CMemberURL&) = delete;
    // Deletes the item (a CObjectURL) when there is one.
    ~CMemberURL() override;
};
