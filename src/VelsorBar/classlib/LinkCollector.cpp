#include "LinkCollector.h"

#include <string.h>

#include <memory>
#include <new>

#include "CStr.h"
#include "ParseQuery.h"

namespace {

const int kGrowBy = 10;
const char kScheme[] = "http://";
const int kSchemeLength = 7;
const char kAmpersandOrSemicolon[] = "&;";
const char kQuote[] = "\"";
const char kApostrophe[] = "'";

bool IsEscape(const char* p)
{
    return p[0] == '%' && CParseQuery::HexDigit(p[1]) >= 0 && CParseQuery::HexDigit(p[2]) >= 0;
}

// Addresses are compared in decoded reading: "%" and two hexadecimal digits
// count as the one byte they encode, so an escaped "http%3A%2F%2F" is seen
// as "http://". The text itself is never changed.
int CharWidth(const char* p)
{
    return IsEscape(p) ? 3 : 1;
}

unsigned char CharValue(const char* p)
{
    if (IsEscape(p))
        return static_cast<unsigned char>(CParseQuery::HexDigit(p[1]) * 16 + CParseQuery::HexDigit(p[2]));
    return static_cast<unsigned char>(*p);
}

bool DecodedStartsWith(const char* p, const char* prefix)
{
    for (; *prefix; ++prefix) {
        if (!*p || CharValue(p) != static_cast<unsigned char>(*prefix))
            return false;
        p += CharWidth(p);
    }
    return true;
}

const char* SkipDecoded(const char* p, int characters)
{
    for (; characters > 0 && *p; --characters)
        p += CharWidth(p);
    return p;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A redirect address inside an href ends at the quote that opened it, or
// at the next argument when it stands as an argument value.
const char* TerminatorsBefore(const char* href, const char* start)
{
    if (start == href)
        return kAmpersandOrSemicolon;
    if (start[-1] == '"')
        return kQuote;
    if (start[-1] == '\'')
        return kApostrophe;
    return kAmpersandOrSemicolon;
}

// A new copy of the n bytes at text with escapes decoded and '+' read as a
// blank. A '%' decodes only when both its digits lie inside the n bytes.
// NULL when memory runs out.
char* DecodeTarget(const char* text, int n)
{
    char* out = new (std::nothrow) char[n + 1];
    if (!out)
        return 0;
    int o = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] == '%' && i + 2 < n && CParseQuery::HexDigit(text[i + 1]) >= 0 && CParseQuery::HexDigit(text[i + 2]) >= 0) {
            out[o++] = static_cast<char>(CParseQuery::HexDigit(text[i + 1]) * 16 + CParseQuery::HexDigit(text[i + 2]));
            i += 2;
        } else {
            out[o++] = text[i] == '+' ? ' ' : text[i];
        }
    }
    out[o] = 0;
    return out;
}

}  // namespace

CLinkCollector::CLinkCollector(const char* html, int len, const char* base)
    : m_relativeCount(0), m_otherSchemeCount(0), m_count(0), m_capacity(0),
      m_links(0), m_targets(0), m_href(0), m_inAnchor(0), m_host(0), m_hostLength(-1), m_outOfMemory(false)
{
    // The tokenizer's callbacks throw nothing; running out of memory in
    // them is noted and fails the whole collection here.
    try {
        if (!Grow())
            throw std::bad_alloc();
        SetHost(base);
        parse(const_cast<char*>(html), len);
        if (m_outOfMemory)
            throw std::bad_alloc();
    } catch (...) {
        Release();
        throw;
    }
}

CLinkCollector::~CLinkCollector()
{
    Release();
}

void CLinkCollector::Release()
{
    FreeHref();
    delete[] m_host;
    m_host = 0;
    for (int i = 0; i < m_count; ++i) {
        delete[] m_links[i];
        delete[] m_targets[i];
    }
    m_count = 0;
    delete[] m_links;
    delete[] m_targets;
    m_links = m_targets = 0;
}

const char* CLinkCollector::GetLink(int i) const
{
    return (i >= 0 && i < m_count) ? m_links[i] : 0;
}

const char* CLinkCollector::GetTarget(int i) const
{
    return (i >= 0 && i < m_count) ? m_targets[i] : 0;
}

void CLinkCollector::getTag(CCharSequence& name, int isEndTag)
{
    if (isEndTag || name.getLen() != 1)
        return;
    const char c = name.getBase()[0];
    if (c == 'a' || c == 'A')
        m_inAnchor = 1;
}

void CLinkCollector::getAttr(CCharSequence& name, CCharSequence* value)
{
    if (!m_inAnchor || !value || name.getLen() != 4 || _strnicmp(name.getBase(), "href", 4) != 0)
        return;
    FreeHref();
    m_href = value->toString();
}

void CLinkCollector::dropTag()
{
    FreeHref();
    m_inAnchor = 0;
}

void CLinkCollector::endTag()
{
    if (!m_inAnchor)
        return;
    m_inAnchor = 0;
    if (!m_href)
        return;
    DecideLink(m_href);
    FreeHref();
}

void CLinkCollector::SetHost(const char* base)
{
    if (!base || !DecodedStartsWith(base, kScheme))
        return;
    const char* host = SkipDecoded(base, kSchemeLength);
    const int length = static_cast<int>(strcspn(host, "/@:"));
    m_host = new char[length + 1];
    for (int i = 0; i < length; ++i)
        m_host[i] = AsciiUpper(host[i]);
    m_host[length] = 0;
    m_hostLength = length;
}

// An empty host (a page address of "http://" alone) names no site, so it
// never matches.
bool CLinkCollector::IsOwnHost(const char* text) const
{
    return m_host && m_hostLength > 0 && _strnicmp(text, m_host, m_hostLength) == 0;
}

// Where the address the href stands for begins: the last "http://" buried
// in it that does not lead back to the page's own host, or the href itself.
const char* CLinkCollector::FindTargetStart(const char* href, const char** terminators) const
{
    const char* start = href;
    *terminators = kAmpersandOrSemicolon;
    if (!*href)
        return start;
    for (const char* p = href + CharWidth(href); *p; p += CharWidth(p)) {
        if (p - href < 4 || !DecodedStartsWith(p, "://"))
            continue;
        const char* candidate = p - 4;
        if (!DecodedStartsWith(candidate, kScheme) || IsOwnHost(SkipDecoded(p, 3)))
            continue;
        start = candidate;
        *terminators = TerminatorsBefore(href, candidate);
    }
    return start;
}

void CLinkCollector::DecideLink(const char* href)
{
    const char* terminators = 0;
    const char* start = FindTargetStart(href, &terminators);
    std::unique_ptr<char[]> decoded;
    if (start != href) {
        decoded.reset(DecodeTarget(start, static_cast<int>(strcspn(start, terminators))));
        if (!decoded) {
            m_outOfMemory = true;
            return;
        }
    }
    const char* target = decoded ? decoded.get() : href;
    const char* link = DecodedStartsWith(href, kScheme) ? href : target;
    Classify(link, target);
}

// A target with a scheme followed by "//" is a site to show; one without a
// scheme points into the current site; any other scheme (mail, script) is
// not a site.
void CLinkCollector::Classify(const char* link, const char* target)
{
    const char* p = target;
    while (IsAsciiLetter(*p))
        ++p;
    if (*p != ':') {
        ++m_relativeCount;
        return;
    }
    if (p[1] != '/' || p[2] != '/') {
        ++m_otherSchemeCount;
        return;
    }
    if (!HasLink(link))
        Append(link, target);
}

bool CLinkCollector::HasLink(const char* link) const
{
    for (int i = 0; i < m_count; ++i) {
        if (strcmp(m_links[i], link) == 0)
            return true;
    }
    return false;
}

void CLinkCollector::Append(const char* link, const char* target)
{
    std::unique_ptr<char[]> linkCopy(CStr::StrDup(link));
    std::unique_ptr<char[]> targetCopy(CStr::StrDup(target));
    if (!linkCopy || !targetCopy || (m_count == m_capacity && !Grow())) {
        m_outOfMemory = true;
        return;
    }
    m_links[m_count] = linkCopy.release();
    m_targets[m_count] = targetCopy.release();
    ++m_count;
}

bool CLinkCollector::Grow()
{
    const int capacity = m_capacity + kGrowBy;
    std::unique_ptr<char*[]> links(new (std::nothrow) char*[capacity]);
    std::unique_ptr<char*[]> targets(new (std::nothrow) char*[capacity]);
    if (!links || !targets)
        return false;
    for (int i = 0; i < m_count; ++i) {
        links[i] = m_links[i];
        targets[i] = m_targets[i];
    }
    delete[] m_links;
    delete[] m_targets;
    m_links = links.release();
    m_targets = targets.release();
    m_capacity = capacity;
    return true;
}

void CLinkCollector::FreeHref()
{
    delete[] m_href;
    m_href = 0;
}
