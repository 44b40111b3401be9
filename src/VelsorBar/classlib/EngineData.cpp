/*
 * Holds one engine record: eight text fields, an active flag and a CGenericData of rules. Each
 * text field is set and copied through ReplaceRecordText and released through FreeRecordText. Copy
 * construction, assignment and destruction all go through CopyFrom and FreeTexts. A copy also
 * takes the active flag and the rules.
 */
#include "EngineData.h"

#include "RecordText.h"

CEngineData::CEngineData() = default;

CEngineData::CEngineData(const CEngineData& other)
{
    CopyFrom(other);
}

CEngineData& CEngineData::operator=(const CEngineData& other)
{
    // When an object is assigned to itself, CopyFrom is skipped and the object is left as it is.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CEngineData::~CEngineData()
{
    FreeTexts();
}

void CEngineData::FreeTexts()
{
    FreeRecordText(m_URL);
    FreeRecordText(m_RootURL);
    FreeRecordText(m_URLparam);
    FreeRecordText(m_TitleQuery);
    FreeRecordText(m_EngineName);
    FreeRecordText(m_Func);
    FreeRecordText(m_ArgName);
    FreeRecordText(m_ArgValue);
}

void CEngineData::CopyFrom(const CEngineData& other)
{
    ReplaceRecordText(m_URL, other.m_URL);
    ReplaceRecordText(m_RootURL, other.m_RootURL);
    ReplaceRecordText(m_URLparam, other.m_URLparam);
    ReplaceRecordText(m_TitleQuery, other.m_TitleQuery);
    ReplaceRecordText(m_EngineName, other.m_EngineName);
    ReplaceRecordText(m_Func, other.m_Func);
    ReplaceRecordText(m_ArgName, other.m_ArgName);
    ReplaceRecordText(m_ArgValue, other.m_ArgValue);
    m_Active = other.m_Active;
    m_Generic = other.m_Generic;
}

void CEngineData::GetGenericData(CGenericData& rules) const
{
    // The rules leave through CGenericData's assignment, which replaces every text field of rules
    // with this record's.
    rules = m_Generic;
}

const char* CEngineData::GetURL() const
{
    // An unset URL reads as an empty string, so callers can hand the result to string functions
    // without a null check.
    return m_URL ? m_URL : "";
}

const char* CEngineData::GetRootURL() const
{
    return m_RootURL ? m_RootURL : "";
}

void CEngineData::SetURL(const char* text) { ReplaceRecordText(m_URL, text); }
void CEngineData::SetRootURL(const char* text) { ReplaceRecordText(m_RootURL, text); }
void CEngineData::SetUrlParam(const char* text) { ReplaceRecordText(m_URLparam, text); }
void CEngineData::SetTitleQuery(const char* text) { ReplaceRecordText(m_TitleQuery, text); }
void CEngineData::SetEngineName(const char* text) { ReplaceRecordText(m_EngineName, text); }
void CEngineData::SetFunc(const char* text) { ReplaceRecordText(m_Func, text); }
void CEngineData::SetArgName(const char* text) { ReplaceRecordText(m_ArgName, text); }
void CEngineData::SetArgValue(const char* text) { ReplaceRecordText(m_ArgValue, text); }
void CEngineData::SetActive(int active) { m_Active = active; }
