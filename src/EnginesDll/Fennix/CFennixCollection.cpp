#include "CFennixCollection.h"

#include <cstring>

#include "NoCase.h"
#include "PageWalker.h"
#include "ParseQuery.h"
#include "ResultTransfer.h"

namespace {

// A link is the next page only when it lies more than this beyond the
// current offset.
const int kNextDistance = 6;

// The result pages' own script names: paths agree up to the folder that
// holds them. The page may also be the advanced search.
const char* const kLinkPages[] = { "/default.asp" };
const char* const kPagePages[] = { "/Default.asp", "/default.asp", "/adv.asp" };

// The length of path up to and including the '/' of the first of pages (in
// their order) that it holds; the whole length when it holds none.
template <size_t N>
size_t FolderLength(const char* path, const char* const (&pages)[N])
{
    for (const char* page : pages) {
        const char* found = strstr(path, page);
        if (found)
            return static_cast<size_t>(found - path) + 1;
    }
    return strlen(path);
}

int SameSearchFolder(const char* pagePath, const char* linkPath)
{
    if (!pagePath || !linkPath || !*pagePath || !*linkPath)
        return 0;
    size_t pageLength = FolderLength(pagePath, kPagePages);
    size_t linkLength = FolderLength(linkPath, kLinkPages);
    return pageLength == linkLength && strncmp(pagePath, linkPath, pageLength) == 0;
}

// The page's search text is its "query", or "MT" when it has no "query";
// the link's must be its "query".
int SameSearch(CParseQuery& page, CParseQuery& link)
{
    const char* pageTerms = page.getArg("query");
    if (!pageTerms)
        pageTerms = page.getArg("MT");
    const char* linkTerms = link.getArg("query");
    return pageTerms && linkTerms && strcmp(pageTerms, linkTerms) == 0;
}

}  // namespace

CFennixCollection::CFennixCollection() : CParseCollection("Fennix", eSearch), m_paging()
{
}

CFennixCollection::~CFennixCollection() = default;

void CFennixCollection::ParseElem(IHTMLElement*)
{
}

int CFennixCollection::ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL)
{
    if (!all || !tag)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, pageURL);
    });
    CResultFields fields = { &m_parser.m_link, &m_parser.m_url, &m_parser.m_headerTitle,
                             &m_parser.m_description, &m_parser.m_numTitle };
    TransferResults(GetMembers(), fields, m_parser.Count());
    return 1;
}

void CFennixCollection::OnElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "P"))
        ParseInnerHtml(element, m_parser);
    else if (EqualsNoCase(tagName, "A"))
        ParsePagingLink(element, pageURL);
}

void CFennixCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    ReadPagingCandidate(anchor, pageURL, 1, [&](CParseQuery& page, CParseQuery& link, const char* href) {
        if (!SameSearch(page, link) || !SameSearchFolder(page.getPath(), link.getPath()))
            return;
        int current = IntArg(page, "first");
        int candidate = IntArg(link, "first");
        if (candidate > current + kNextDistance)
            m_paging.OfferNext(candidate, href, GetMembers());
        else if (candidate < current)
            m_paging.OfferPrev(candidate, href, GetMembers());
    });
}
