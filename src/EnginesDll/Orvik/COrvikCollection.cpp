/*
 * Walks every element of an Orvik page: TABLE markup goes to the result parser through
 * ParseUntilCount, which keeps m_stop, and each anchor is tested as a paging link against the
 * page's own address. After the walk the parsed rows move into the collection's members, but only
 * when the parser has counted a row and the stop flag was set.
 */
#include "COrvikCollection.h"

#include <cstring>

#include "ParseQuery.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "ResultTransfer.h"

namespace {

// The first result page whose link counts as a next page is the one
// beyond the first five results.
const int kFirstNextOffset = 5;

int ArgIsNoCase(CParseQuery& query, const char* name, const char* value)
{
    return EqualsNoCase(query.getArg(name), value);
}

// The link stays within the page's search: the page's path is part of it.
int WithinPagePath(const char* pagePath, const char* linkPath)
{
    // Both paths must be non-empty and the page path must appear anywhere in the link path, e.g.
    // "/search" inside "/search/web".
    return pagePath && linkPath && *pagePath && *linkPath && strstr(linkPath, pagePath);
}

}  // namespace

COrvikCollection::COrvikCollection() : CParseCollection("Orvik", eSearch), m_paging(), m_stop(0)
{
}

COrvikCollection::~COrvikCollection() = default;

void COrvikCollection::ParseElem(IHTMLElement*)
{
}

int COrvikCollection::ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL)
{
    if (!all || !tag)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, pageURL);
    });
    if (m_parser.Count() > 0 && m_stop) {
        CResultFields fields = { &m_parser.m_link, &m_parser.m_link, &m_parser.m_headerTitle,
                                 &m_parser.m_description, &m_parser.m_numTitle };
        TransferResults(GetMembers(), fields, m_parser.Count() - 1);
    }
    return 1;
}

void COrvikCollection::OnElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "TABLE"))
        ParseUntilCount(*this, element, m_parser, m_parsedMarkup, StopCount, m_stop);
    else if (EqualsNoCase(tagName, "A"))
        ParsePagingLink(element, pageURL);
}

void COrvikCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    ReadPagingCandidate(anchor, pageURL, 1, [&](CParseQuery& page, CParseQuery& link, const char* href) {
        // Links with this "loc" value are never paging links.
        if (ArgIsNoCase(link, "loc", "second_opinion"))
            return;
        if (!SameArg(page, link, "query") || !WithinPagePath(page.getPath(), link.getPath()))
            return;
        const char* category = link.getArg("ca");
        // A link without "ca" passes; one with it needs "w", in any case.
        if (category && !EqualsNoCase(category, "w"))
            return;
        int current = IntArg(page, "first");
        int candidate = IntArg(link, "first");
        // Example: from first=11, first=21 is offered as next and first=1 as previous; from
        // first=0, first=5 is neither.
        if (candidate > current && candidate > kFirstNextOffset)
            m_paging.OfferNext(candidate, href, GetMembers());
        else if (candidate < current)
            m_paging.OfferPrev(candidate, href, GetMembers());
    });
}
