#include "CPeltonCollection.h"

#include <cstring>

#include "EngineData.h"
#include "ParseQuery.h"
#include "CSettingCopy.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "PagingLink.h"
#include "PluginModule.h"
#include "ResultTransfer.h"

namespace {

// The length of the part of a path from its first '.' on, up to its first
// "/pelton/"; -1 when the path has no '.'. *site receives its start.
int PathSite(const char* path, const char** site)
{
    const char* dot = path ? strchr(path, '.') : nullptr;
    if (!dot)
        return -1;
    const char* folder = strstr(dot, "/pelton/");
    *site = dot;
    return static_cast<int>(folder ? folder - dot : strlen(dot));
}

// Paging links stay on the engine's own site: the paths agree from their
// first '.' on, over 10 characters.
int SameSite(const char* pagePath, const char* linkPath)
{
    const int compared = 10;
    const char* pageSite = nullptr;
    const char* linkSite = nullptr;
    int pageLength = PathSite(pagePath, &pageSite);
    int linkLength = PathSite(linkPath, &linkSite);
    if (pageLength < 0 || linkLength < 0)
        return 0;
    pageLength = pageLength < compared ? pageLength : compared;
    linkLength = linkLength < compared ? linkLength : compared;
    return pageLength == linkLength && memcmp(pageSite, linkSite, pageLength) == 0;
}

}  // namespace

CPeltonCollection::CPeltonCollection()
    : CParseCollection("Pelton", eSearch), m_bestNext(0.0), m_bestPrev(0.0), m_stop(0)
{
}

CPeltonCollection::~CPeltonCollection() = default;

void CPeltonCollection::ParseElem(IHTMLElement*)
{
}

int CPeltonCollection::ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL)
{
    if (!all || !tag)
        return 0;
    CEngineData* engine = ModuleEngine();
    CSettingCopy nextRule(engine ? engine->GetNext() : nullptr);
    CSettingCopy offsetName(engine ? engine->GetPrev() : nullptr);
    CSettingCopy termsName(engine ? engine->TitleQuery() : nullptr);
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, offsetName.Get(), termsName.Get(), nextRule.Get(), pageURL);
    });
    CResultFields fields = { &m_parser.m_link, &m_parser.m_url, &m_parser.m_headerTitle,
                             &m_parser.m_description, &m_parser.m_numTitle };
    TransferResults(GetMembers(), fields, m_parser.Count() - 1);
    return 1;
}

void CPeltonCollection::OnElement(IHTMLElement* element, const char* tagName, const char* offsetName,
                                  const char* termsName, const char* nextRule, const char* pageURL)
{
    if (EqualsNoCase(tagName, "TD"))
        ParseUntilCount(*this, element, m_parser, m_parsedMarkup, StopCount, m_stop);
    else if (EqualsNoCase(tagName, "A"))
        ParsePagingLink(element, offsetName, termsName, nextRule, pageURL);
}

void CPeltonCollection::ParsePagingLink(IHTMLElement* anchor, const char* offsetName, const char* termsName,
                                        const char* nextRule, const char* pageURL)
{
    ReadPagingCandidate(anchor, pageURL, 0, [&](CParseQuery& page, CParseQuery& link, const char* href) {
        if (!SameArg(page, link, termsName) || !SameSite(page.getPath(), link.getPath()))
            return;
        OfferPagingLink(FloatArg(page, offsetName), FloatArg(link, offsetName), nextRule, href);
    });
}

void CPeltonCollection::OfferPagingLink(double current, double candidate, const char* nextRule, const char* href)
{
    CObjectsList& list = GetMembers();
    // A link at most 6 beyond the current offset is not the next page. With
    // the rule "qkw" the first qualifying link stays the next page.
    if (candidate > current + 6) {
        if (m_bestNext == 0.0 || (candidate < m_bestNext && !EqualsNoCase(nextRule, "qkw"))) {
            m_bestNext = candidate;
            list.SetNextURL(href);
        }
    }
    // The first previous link is stored one above its offset, so that a link
    // to offset 0 does not read as none found.
    if (candidate < current) {
        if (m_bestPrev == 0.0) {
            m_bestPrev = candidate + 1;
            list.SetPrevURL(href);
        } else if (candidate > m_bestPrev) {
            m_bestPrev = candidate;
            list.SetPrevURL(href);
        }
    }
}
