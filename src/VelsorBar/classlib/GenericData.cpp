/*
 * Holds the eight text rules of an engine record and two flags, root and main element description.
 * Each text goes through ReplaceRecordText when set or copied and through FreeRecordText on
 * destruction. Copy construction and assignment both use CopyFrom, which also carries over the two
 * flags.
 */
#include "GenericData.h"

#include "RecordText.h"

CGenericData::CGenericData() = default;

CGenericData::CGenericData(const CGenericData& other)
{
    CopyFrom(other);
}

CGenericData& CGenericData::operator=(const CGenericData& other)
{
    // When an object is assigned to itself, CopyFrom is skipped and the object is left unchanged.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CGenericData::~CGenericData()
{
    FreeTexts();
}

void CGenericData::FreeTexts()
{
    FreeRecordText(m_Elem);
    FreeRecordText(m_Sec);
    FreeRecordText(m_Next);
    FreeRecordText(m_Prev);
    FreeRecordText(m_Href);
    FreeRecordText(m_Ignor);
    FreeRecordText(m_ElemLink);
    FreeRecordText(m_ElemTitle);
}

void CGenericData::CopyFrom(const CGenericData& other)
{
    ReplaceRecordText(m_Elem, other.m_Elem);
    ReplaceRecordText(m_Sec, other.m_Sec);
    ReplaceRecordText(m_Next, other.m_Next);
    ReplaceRecordText(m_Prev, other.m_Prev);
    ReplaceRecordText(m_Href, other.m_Href);
    ReplaceRecordText(m_Ignor, other.m_Ignor);
    ReplaceRecordText(m_ElemLink, other.m_ElemLink);
    ReplaceRecordText(m_ElemTitle, other.m_ElemTitle);
    // The flags are read through the other object's accessors, while the texts are taken straight
    // from its fields.
    m_Root = other.IsRoot();
    m_MainElemDescription = other.IsMainElemDescription();
}

void CGenericData::SetElem(const char* text) { ReplaceRecordText(m_Elem, text); }
void CGenericData::SetSec(const char* text) { ReplaceRecordText(m_Sec, text); }
void CGenericData::SetNext(const char* text) { ReplaceRecordText(m_Next, text); }
void CGenericData::SetPrev(const char* text) { ReplaceRecordText(m_Prev, text); }
void CGenericData::SetHref(const char* text) { ReplaceRecordText(m_Href, text); }
void CGenericData::SetIgnor(const char* text) { ReplaceRecordText(m_Ignor, text); }
void CGenericData::SetElemLink(const char* text) { ReplaceRecordText(m_ElemLink, text); }
void CGenericData::SetElemTitle(const char* text) { ReplaceRecordText(m_ElemTitle, text); }
// The value is stored as given, with no narrowing to 0 or 1.
void CGenericData::SetRoot(int root) { m_Root = root; }
void CGenericData::SetMainElemDescription(int flag) { m_MainElemDescription = flag; }
