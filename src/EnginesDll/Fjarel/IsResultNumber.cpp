/*
 * Scans digits and points until the first other character, which must be a blank after a point:
 * "12. x" passes, "12 x" fails.
 */
#include "IsResultNumber.h"

#include <cstring>

int IsResultNumber(const char* text)
{
    if (!text || strlen(text) < 2)
        return 0;
    int point = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '.') {
            point = 1;
        } else if (*c < '0' || *c > '9') {
            return *c == ' ' && c != text && point;
        }
    }
    return 1;
}
