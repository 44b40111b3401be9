#include "NoCase.h"

namespace {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int EqualsNoCaseN(const char* a, const char* b, int n)
{
    if (!a || !b)
        return 0;
    for (int i = 0; i < n; ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return 0;
        if (a[i] == '\0')
            return 1;
    }
    return 1;
}

int EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    for (;; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b))
            return 0;
        if (*a == '\0')
            return 1;
    }
}
