/*
 * Marks a run of bytes by its start and length without owning them; only toString makes a heap
 * copy.
 */
#include "CharSequence.h"

#include <cstring>
#include <new>

CCharSequence::CCharSequence(char* base, int len)
{
    set(base, len);
}

void CCharSequence::set(char* base, int len)
{
    m_base = base;
    // A null base gives length -1, which getEnd and toString treat as no sequence. A len of -1
    // means the text runs to its terminator.
    if (!base)
        m_len = -1;
    else if (len == -1)
        m_len = static_cast<int>(strlen(base));
    else
        m_len = len;
}

void CCharSequence::set(char* base, char* end)
{
    if (!base) {
        set(base, -1);
        return;
    }
    set(base, static_cast<int>(end - base));
}

char* CCharSequence::getEnd() const
{
    return m_base ? m_base + m_len : 0;
}

char* CCharSequence::toString() const
{
    if (m_len < 0)
        return 0;
    // No exception may leave the library: an allocation failure gives NULL.
    char* copy = new (std::nothrow) char[static_cast<size_t>(m_len) + 1];
    if (!copy)
        return 0;
    memcpy(copy, m_base, m_len);
    copy[m_len] = '\0';
    return copy;
}
