#include "CStr.h"

#include "MultiByteText.h"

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

// Every byte counts against the budget, but the cut falls before the whole
// character whose byte reaches it: a lead byte left without its trail byte
// would show as a broken character.
void CStr::LimitStringLen(char* text, int n)
{
    if (text == nullptr)
        return;
    const long long budget = 2LL * n;
    long long used = 0;
    for (char* c = text; *c;) {
        const int size = CharSize(reinterpret_cast<unsigned char*>(c));
        for (int i = 0; i < size; ++i) {
            used += DisplayWidth(c[i]);
            if (used < budget)
                continue;
            if (c[i + 1] != '\0')
                memcpy(c, "...", 4);
            return;
        }
        c += size;
    }
}

char* str_dup(const char* text)
{
    return CStr::StrDup(text);
}
