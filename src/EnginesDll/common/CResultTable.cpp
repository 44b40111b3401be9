#include "CResultTable.h"

int CResultTable::Set(int i, const char* text)
{
    if (!InRange(i))
        return 0;
    m_entries[i] = text;
    return 1;
}

int CResultTable::Append(int i, const char* text)
{
    if (!InRange(i))
        return 0;
    m_entries[i] += text;
    return 1;
}

int CResultTable::Clear(int i)
{
    return Set(i, "");
}

const CString& CResultTable::Get(int i) const
{
    static const CString empty;
    return InRange(i) ? m_entries[i] : empty;
}

const char* CResultTable::Text(int i) const
{
    return Get(i).Text();
}
