#include "CBriscoCollection.h"

#include <cstring>

#include "CAnsiText.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "ParseQuery.h"
#include "ResultTransfer.h"

namespace {

// Paging links lead to the engine's results script, whatever page they sit on.
const char kResultsScript[] = "http://search.brisco.example/umbrella.asp";

int HasDigit(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            return 1;
    }
    return 0;
}

}  // namespace

CBriscoCollection::CBriscoCollection()
    : CParseCollection("Brisco", eSearch), m_parsed(0), m_transferred(0), m_paging(), m_span(0)
{
}

CBriscoCollection::~CBriscoCollection() = default;

void CBriscoCollection::ParseElem(IHTMLElement*)
{
}

int CBriscoCollection::ParseResultElements(IHTMLElementCollection* elements, const char* table,
                                           const char* pageURL)
{
    if (!elements)
        return 0;
    int prefixTotal = 0;
    int ended = 0;
    WalkElements(*this, elements, [&](IHTMLElement* element, const char* tagName) {
        if (table)
            ended = !OnTableElement(element, tagName, &prefixTotal);
        else
            OnPageElement(element, tagName, pageURL);
        return !ended;
    });
    if (!ended)
        TransferOnce();
    return 1;
}

// An element whose text cannot be read is passed over. Inside markup parsed
// before, the text is not read again: that would make the walk of nested
// tables grow with the square of their depth.
int CBriscoCollection::TextReadable(IHTMLElement* element) const
{
    CAnsiText text;
    return m_parsedMarkup.Covers(element) || text.ReadInnerTextOrEmpty(element);
}

void CBriscoCollection::OnPageElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "SPAN")) {
        if (!TextReadable(element) || !m_parsedMarkup.Parse(*this, element, m_parser))
            return;
        m_span = 1;
        m_parsed = 1;
    } else if (EqualsNoCase(tagName, "TABLE")) {
        if (TextReadable(element))
            WalkTable(element, pageURL);
    } else if (EqualsNoCase(tagName, "A")) {
        ParsePagingLink(element, pageURL);
    }
}

void CBriscoCollection::WalkTable(IHTMLElement* table, const char* pageURL)
{
    ComPtr<IHTMLElementCollection> elements;
    elements.Attach(GetCollection(table));
    if (!elements)
        return;
    ParseResultElements(elements.Get(), "TABLE", pageURL);
}

int CBriscoCollection::OnTableElement(IHTMLElement* element, const char* tagName, int* prefixTotal)
{
    if (EqualsNoCase(tagName, "TABLE") || EqualsNoCase(tagName, "LI"))
        return !TextReadable(element);
    if (!EqualsNoCase(tagName, "TR") || m_parsedMarkup.Covers(element))
        return 1;
    CAnsiText text;
    return !text.ReadInnerTextOrEmpty(element) || OnRow(element, text, prefixTotal);
}

// A result row begins with its number: the text before the row's first '.'
// holds a digit. Those texts are short; once they add up to more than a few
// characters the table is not a result table.
int CBriscoCollection::OnRow(IHTMLElement* row, const CAnsiText& text, int* prefixTotal)
{
    const char* dot = strchr(text.Get(), '.');
    if (!dot || dot == text.Get())
        return 1;
    size_t length = static_cast<size_t>(dot - text.Get());
    *prefixTotal += static_cast<int>(length);
    if (!HasDigit(text.Get(), length))
        return 1;
    if (*prefixTotal > MaxPrefixTotal)
        return 0;
    if (m_span || !m_parsedMarkup.Parse(*this, row, m_parser))
        return 1;
    m_parsed = 1;
    return 1;
}

void CBriscoCollection::TransferOnce()
{
    if (m_parsed && !m_transferred && m_parser.Count() > 0) {
        CResultFields fields = { &m_parser.m_link, &m_parser.m_link, &m_parser.m_title, &m_parser.m_description,
                                 &m_parser.m_number };
        TransferResults(GetMembers(), fields, m_parser.Count() - 1);
        m_parsed = 0;
        m_span = 0;
        m_transferred = 1;
    }
}

void CBriscoCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    ReadPagingCandidate(anchor, pageURL, 1, [&](CParseQuery& page, CParseQuery& link, const char* href) {
        const char* linkPath = link.getPath();
        if (!SameArg(page, link, "qry") || !linkPath || strcmp(linkPath, kResultsScript) != 0)
            return;
        if (strstr(href, "advsrch"))
            return;
        m_paging.Offer(IntArg(page, "base"), IntArg(link, "base"), href, GetMembers());
    });
}
