#include "CQuarnCollection.h"

#include <cstring>

#include "NoCase.h"
#include "PageWalker.h"
#include "ParseQuery.h"
#include "ResultTransfer.h"

namespace {

// Links into the engine's documentation pages are no result pages, unless
// they run a search on the engine's own host.
const char kDocsFolder[] = "/docs/";
const char kSearchPrefix[] = "search.quarn.example/search?q=";

int IsDocsLink(const char* href)
{
    return strstr(href, kDocsFolder) && !strstr(href, kSearchPrefix);
}

}  // namespace

// The collection name is seen only inside the plug-in; its spelling is the
// one it has always had.
CQuarnCollection::CQuarnCollection() : CParseCollection("Qaurn", eSearch), m_paging()
{
}

CQuarnCollection::~CQuarnCollection() = default;

void CQuarnCollection::ParseElem(IHTMLElement*)
{
}

int CQuarnCollection::ParseResultElements(IHTMLElementCollection* all, const char*, const char* pageURL)
{
    if (!all)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, pageURL);
    });
    CResultFields fields = { &m_parser.m_link, &m_parser.m_url, &m_parser.m_headerTitle,
                             &m_parser.m_description, &m_parser.m_numTitle };
    TransferResults(GetMembers(), fields, m_parser.Count());
    return 1;
}

void CQuarnCollection::OnElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "div")) {
        if (m_parser.Count() <= StopCount)
            m_parsedMarkup.Parse(*this, element, m_parser);
    } else if (EqualsNoCase(tagName, "A")) {
        ParsePagingLink(element, pageURL);
    }
}

void CQuarnCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    ReadPagingCandidate(anchor, pageURL, 1, [&](CParseQuery& page, CParseQuery& link, const char* href) {
        if (IsDocsLink(href) || !link.getArg("page"))
            return;
        m_paging.Offer(IntArg(page, "page"), IntArg(link, "page"), href, GetMembers());
    });
}
