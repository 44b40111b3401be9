// CStr groups three functions on plain NUL-terminated texts: duplicate, join
// and cut to a display width. The buffers it returns are made with array
// new; the caller frees them with delete[].
#pragma once

#include "VelsorApi.h"

class VELSOR_API CStr {
public:
    CStr();
    ~CStr();
    CStr& operator=(const CStr& other);

    // A copy in a buffer of strlen(text) + 2 bytes; NULL for NULL.
    static char* StrDup(const char* text);
    // first followed by second in a buffer of both lengths + 4 bytes; NULL
    // when either is NULL.
    static char* StrCat(const char* first, const char* second);
    // Cuts text in place to a width budget of 2 * n units, ending it with
    // "..." when it is cut; a double-byte character is cut off whole. The
    // result can be one byte longer than the text it replaces, so the
    // buffer needs a spare byte.
    static void LimitStringLen(char* text, int n);
};

// The same as CStr::StrDup.
VELSOR_API char* str_dup(const char* text);
