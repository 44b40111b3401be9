#include "ParseQuery.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "CStr.h"

namespace {

// Host of the free web-hosting service whose member sites live one or more
// path segments below the host.
const char kFreeHostingPrefix[] = "http://www.freehost.test/";
const size_t kFreeHostingPrefixLength = sizeof kFreeHostingPrefix - 1;

const char kHttp[] = "http://";
const size_t kHttpLength = sizeof kHttp - 1;

// Bytes that getCorrectURL writes as a percent escape.
const char kEscaped[] = "+:%&/?=#'\"";

// The value of an argument written without '='.
char g_noValue[1] = "";

// Decodes the value starting at p in place: '+' is a blank, '%' and two hex
// digits the byte they give. Returns where the value ended (its separator or
// the end of the text); a value that shrank is terminated here, otherwise
// the caller zeroes the separator.
char* DecodeValue(char* p, char argSep)
{
    char* out = p;
    while (*p != '\0' && *p != argSep) {
        int high = *p == '%' ? CParseQuery::HexDigit(p[1]) : -1;
        int low = high >= 0 ? CParseQuery::HexDigit(p[2]) : -1;
        if (low >= 0) {
            *out++ = static_cast<char>(high * 16 + low);
            p += 3;
            continue;
        }
        *out++ = *p == '+' ? ' ' : *p;
        ++p;
    }
    if (out != p)
        *out = '\0';
    return p;
}

bool IsFourDigitSegment(const char* segment)
{
    for (int i = 0; i < 4; ++i) {
        if (segment[i] < '0' || segment[i] > '9')
            return false;
    }
    return segment[4] == '/' || segment[4] == '\0';
}

} // namespace

CParseQuery::CParseQuery(const char* text, char startSep, char argSep)
    : m_text(CStr::StrDup(text != nullptr ? text : "")), m_count(0), m_truncated(false), m_args()
{
    if (m_text == nullptr || *m_text == '\0')
        return;
    char* start = startSep == '\0' ? m_text : strchr(m_text, startSep);
    if (start != nullptr)
        Split(start, argSep);
}

CParseQuery::~CParseQuery()
{
    delete[] m_text;
}

void CParseQuery::Split(char* p, char argSep)
{
    for (;;) {
        *p++ = '\0';
        while (argSep != '\0' && *p == argSep)
            *p++ = '\0';
        Argument& arg = m_args[m_count];
        arg.name = p;
        arg.value = g_noValue;
        while (*p != '\0' && *p != '=' && *p != argSep)
            ++p;
        if (*p == '=') {
            *p = '\0';
            arg.value = p + 1;
            p = DecodeValue(p + 1, argSep);
        }
        ++m_count;
        if (*p == '\0')
            return;
        if (m_count == MaxArgs) {
            // Text remains after the last argument there is room for.
            *p = '\0';
            m_truncated = true;
            return;
        }
    }
}

const char* CParseQuery::getArg(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (int i = 0; i < m_count; ++i) {
        if (strcmp(m_args[i].name, name) == 0)
            return m_args[i].value;
    }
    return nullptr;
}

const char* CParseQuery::getPath() const
{
    return m_text != nullptr ? m_text : "";
}

int CParseQuery::getCorrectURL(char* url, char** out)
{
    if (url == nullptr)
        return 0;
    // Trailing blanks are left out of the result rather than cut from url,
    // which may be the buffer of a string that keeps its own length.
    size_t length = strlen(url);
    while (length > 1 && url[length - 1] == ' ')
        --length;
    char* escaped = new (std::nothrow) char[3 * length + 1]();
    if (escaped == nullptr)
        return 0;
    const char* end = url + length;
    const char* src = url;
    char* dst = escaped;
    const char* http = strstr(url, kHttp);
    if (http != nullptr && http < end) {
        memcpy(dst, kHttp, kHttpLength);
        dst += kHttpLength;
        src = http + kHttpLength;
    }
    for (; src < end; ++src) {
        unsigned char c = static_cast<unsigned char>(*src);
        if (strchr(kEscaped, c) != nullptr)
            dst += sprintf(dst, "%%%02X", c);
        else
            *dst++ = c == ' ' ? '+' : static_cast<char>(c);
    }
    *dst = '\0';
    *out = escaped;
    return 1;
}

void CParseQuery::releaseURL(char** p)
{
    if (p == nullptr || *p == nullptr)
        return;
    delete[] *p;
    *p = nullptr;
}

void CParseQuery::CorrectURLtext(char* text)
{
    if (text == nullptr)
        return;
    for (char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\'')
            *p = ' ';
    }
}

void CParseQuery::getHomeUrl(char* url)
{
    if (url == nullptr || _strnicmp(url, kHttp, kHttpLength) != 0)
        return;
    const bool freeHosting = _strnicmp(url, kFreeHostingPrefix, kFreeHostingPrefixLength) == 0;
    url[strcspn(url, "?;&")] = '\0';
    char* cur = strchr(url + kHttpLength, '/');
    if (cur == nullptr)
        return;
    // Segments kept: one below a "~user" segment, two otherwise, and on the
    // free host up to a four-digit segment among the first three.
    const int steps = cur[1] == '~' ? 1 : (freeHosting ? 3 : 2);
    char* prev = cur;
    for (int i = 0; i < steps; ++i) {
        if (freeHosting && IsFourDigitSegment(cur + 1)) {
            cur[5] = '\0';
            return;
        }
        prev = cur;
        cur = strchr(cur + 1, '/');
        if (cur == nullptr)
            return;
    }
    *(freeHosting ? prev : cur) = '\0';
}

int CParseQuery::HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
