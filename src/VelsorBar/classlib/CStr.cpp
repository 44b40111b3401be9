#include "CStr.h"

#include <string.h>

#include <new>

namespace {

// Wide letters take 3 units of the width budget, every other byte 2.
const char kWideLetters[] = "@ABCDEFGHGKLMNOPQRSTUVWXYZ";

int DisplayWidth(char c)
{
    return strchr(kWideLetters, c) != nullptr ? 3 : 2;
}

} // namespace

CStr::CStr() = default;

CStr::~CStr() = default;

CStr& CStr::operator=(const CStr&)
{
    return *this;
}

char* CStr::StrDup(const char* text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = strlen(text);
    char* copy = new (std::nothrow) char[length + 2];
    if (copy != nullptr)
        memcpy(copy, text, length + 1);
    return copy;
}

char* CStr::StrCat(const char* first, const char* second)
{
    if (first == nullptr || second == nullptr)
        return nullptr;
    size_t firstLength = strlen(first);
    size_t secondLength = strlen(second);
    char* joined = new (std::nothrow) char[firstLength + secondLength + 4];
    if (joined == nullptr)
        return nullptr;
    memcpy(joined, first, firstLength);
    memcpy(joined + firstLength, second, secondLength + 1);
    return joined;
}

void CStr::LimitStringLen(char* text, int n)
{
    if (text == nullptr)
        return;
    const long long budget = 2LL * n;
    long long used = 0;
    for (char* p = text; *p; ++p) {
        used += DisplayWidth(*p);
        if (used < budget)
            continue;
        if (p[1] != '\0')
            memcpy(p, "...", 4);
        return;
    }
}

char* str_dup(const char* text)
{
    return CStr::StrDup(text);
}
