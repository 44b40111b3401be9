#include "CResultTable.h"

namespace {

// Made with the module, not on first use: the runtime guards a first-use
// static with a lock of its own that it never closes, one handle lost with
// every load and unload of a plug-in.
const CString empty;

}  // namespace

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
    return InRange(i) ? m_entries[i] : empty;
}

const char* CResultTable::Text(int i) const
{
    return Get(i).Text();
}
