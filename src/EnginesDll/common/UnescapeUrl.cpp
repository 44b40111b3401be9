#include "UnescapeUrl.h"

#include <cstring>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void Unescape(char* text, bool ampEntity)
{
    if (!text)
        return;
    const char* in = text;
    char* out = text;
    while (*in) {
        int high = in[0] == '%' ? HexValue(in[1]) : -1;
        int low = high >= 0 ? HexValue(in[2]) : -1;
        if (low >= 0) {
            *out++ = static_cast<char>(high * 16 + low);
            in += 3;
        } else if (*in == '+') {
            *out++ = ' ';
            ++in;
        } else if (ampEntity && strncmp(in, "&amp;", 5) == 0) {
            *out++ = '&';
            in += 5;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

}  // namespace

void UnescapeUrl(char* text)
{
    Unescape(text, true);
}

void UnescapeUrlKeepAmp(char* text)
{
    Unescape(text, false);
}
