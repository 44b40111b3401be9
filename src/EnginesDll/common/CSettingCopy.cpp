/*
 * Empties the buffer, then strncat appends at most 99 characters plus the terminator.
 */
#include "CSettingCopy.h"

#include <cstring>

CSettingCopy::CSettingCopy(const char* value)
{
    Assign(value);
}

void CSettingCopy::Assign(const char* value)
{
    m_text[0] = '\0';
    if (value)
        strncat(m_text, value, Size - 1);
}
