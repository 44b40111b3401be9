// Characters of the runtime's multibyte code page (the system's ANSI code
// page unless the process changed it): a double-byte character is one unit
// that no search, case change or cut may split.
#pragma once

#include <mbctype.h>

// A lead byte followed by its trail byte: one double-byte character. A lead
// byte right before the terminator stands alone.
inline bool IsDoubleByte(const unsigned char* p)
{
    return _ismbblead(p[0]) && p[1] != 0;
}

inline int CharSize(const unsigned char* p)
{
    return IsDoubleByte(p) ? 2 : 1;
}
