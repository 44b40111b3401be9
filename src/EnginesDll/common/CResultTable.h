// One field of up to 100 results, indexed by result number. Parsers keep
// counting results beyond the hundredth; the table refuses to store them, so
// a long page can never write outside it.
#pragma once

#include "CString.h"

class CResultTable {
public:
    enum { Size = 100 };

    CResultTable() = default;
    CResultTable(const CResultTable&) = delete;
    CResultTable& operator=(const CResultTable&) = delete;

    static int InRange(int i) { return i >= 0 && i < Size; }

    // Each returns 1 when entry i exists and was changed, 0 when i is outside 0..99.
    int Set(int i, const char* text);
    int Append(int i, const char* text);
    int Clear(int i);
    // Entry i; an empty text for an index outside 0..99.
    const CString& Get(int i) const;
    // Entry i's text (never NULL; "" outside 0..99).
    const char* Text(int i) const;

private:
    CString m_entries[Size];
};
