/*
 * Compares texts while folding only ASCII letters, so the result never depends on locale settings.
 */
#include "NoCase.h"

namespace {

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

int EqualsNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    // Characters are compared before the end test, so a text ending first differs from the other's
    // next character; "Ab" and "aB" give 1.
    for (;; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b))
            return 0;
        if (*a == '\0')
            return 1;
    }
}
