// CCollectionMember: a node of the collection history. It owns the
// collection it holds and deletes it with itself.
#pragma once

#include "ListMember.h"
#include "VelsorApi.h"

class VELSOR_API CCollectionMember : public CListMember {
public:
    CCollectionMember();
    CCollectionMember(void* data, CListMember* next, CListMember* prev);
    virtual ~CCollectionMember();

    // Two nodes must not own one collection.
    CCollectionMember(const CCollectionMember&) = delete;
    CCollectionMember& operator=(const CCollectionMember&) = delete;
};
