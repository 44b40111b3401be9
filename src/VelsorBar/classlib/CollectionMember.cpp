/*
 * A list member that owns the parse collection it holds: its destructor deletes the collection and
 * clears the data pointer.
 */
#include "CollectionMember.h"

#include "ParseCollection.h"

CCollectionMember::CCollectionMember()
{
}

CCollectionMember::CCollectionMember(void* data, CListMember* next, CListMember* prev)
    : CListMember(data, next, prev)
{
}

CCollectionMember::~CCollectionMember()
{
    CParseCollection* collection = static_cast<CParseCollection*>(Data());
    if (collection != NULL) {
        delete collection;
        Data(NULL);
    }
}
