#include "CZebCollection.h"

#include <cstring>
#include <string>

#include "CAnsiText.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "ParseQuery.h"
#include "ResultTransfer.h"

namespace {

// Page 1 is the first result page: never the next one.
const int kFirstPage = 1;
const size_t kComparedPathLength = 21;

// Paging links stay on the engine's site: the paths agree over their first
// 21 characters, ignoring case.
int SameSite(const char* pagePath, const char* linkPath)
{
    if (!pagePath || !linkPath || !*pagePath || !*linkPath)
        return 0;
    std::string page(pagePath, strnlen(pagePath, kComparedPathLength));
    std::string link(linkPath, strnlen(linkPath, kComparedPathLength));
    return EqualsNoCase(page.c_str(), link.c_str());
}

}  // namespace

CZebCollection::CZebCollection()
    : CParseCollection("Zeb", eSearch), m_paging(), m_stop(0), m_listParsed(0), m_backNext(0)
{
}

CZebCollection::~CZebCollection() = default;

int CZebCollection::ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL)
{
    if (!all || !tag)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, pageURL);
    });
    CResultFields fields = { &m_parser.m_link, &m_parser.m_link, &m_parser.m_headerTitle, &m_parser.m_description,
                             nullptr };
    TransferResults(GetMembers(), fields, m_parser.Count());
    return 1;
}

void CZebCollection::OnElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "ul")) {
        if (m_stop)
            return;
        m_parsedMarkup.Parse(*this, element, m_parser);
        m_listParsed = 1;
    } else if (EqualsNoCase(tagName, "A")) {
        if (m_backNext)
            ParsePagingLink(element, pageURL);
    } else if (EqualsNoCase(tagName, "DIV")) {
        OnDiv(element);
    } else if (EqualsNoCase(tagName, "TABLE")) {
        // The results end with the first table after a list.
        if (m_listParsed)
            m_stop = 1;
    }
}

// The paging links stand in a DIV whose id contains "backnext"; the next DIV
// of any kind ends it.
void CZebCollection::OnDiv(IHTMLElement* div)
{
    if (m_backNext) {
        m_backNext = 0;
        return;
    }
    CAnsiText id;
    if (id.ReadAttribute(div, "id") && strstr(id.Get(), "backnext"))
        m_backNext = 1;
}

void CZebCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    ReadPagingCandidate(anchor, pageURL, 1, [&](CParseQuery& page, CParseQuery& link, const char* href) {
        if (!SameArg(page, link, "query") || !SameSite(page.getPath(), link.getPath()))
            return;
        int current = IntArg(page, "page");
        int candidate = IntArg(link, "page");
        if (candidate > current && candidate != kFirstPage)
            m_paging.OfferNext(candidate, href, GetMembers());
        else if (candidate < current)
            m_paging.OfferPrev(candidate, href, GetMembers());
    });
}
