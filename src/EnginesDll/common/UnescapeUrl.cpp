/*
 * Decodes in place with a read and a write pointer; the write pointer never passes the read
 * pointer, as each step writes one character for one or more read.
 */
#include "UnescapeUrl.h"

#include <cstring>

#include "ParseQuery.h"

namespace {

void Unescape(char* text, bool ampEntity)
{
    if (!text)
        return;
    const char* in = text;
    char* out = text;
    while (*in) {
        // The low digit is read only when the high one is valid. "%41" gives 4*16+1 = 65.
        int high = in[0] == '%' ? CParseQuery::HexDigit(in[1]) : -1;
        int low = high >= 0 ? CParseQuery::HexDigit(in[2]) : -1;
        if (low >= 0) {
            *out++ = static_cast<char>(high * 16 + low);
            in += 3;
        } else if (*in == '+') {
            *out++ = ' ';
            // A '%' without two hex digits after it is copied as it stands.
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
