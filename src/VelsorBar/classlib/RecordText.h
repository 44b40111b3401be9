// Owned texts of the engine records: a field holds its own heap copy (made
// by CStr::StrDup, freed with delete[]) or NULL.
#pragma once

#include "CStr.h"

// Stores a copy of text in field and frees the old one. The copy is made
// first, so a field may safely be set from its own text.
inline void ReplaceRecordText(char*& field, const char* text)
{
    char* copy = CStr::StrDup(text);
    delete[] field;
    field = copy;
}

inline void FreeRecordText(char*& field)
{
    delete[] field;
    field = 0;
}
