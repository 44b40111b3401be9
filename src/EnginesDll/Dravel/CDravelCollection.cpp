/*
 * Walks the page, giving container elements to the result parser and anchors to the paging judge,
 * then moves the parser's completed rows into the member list.
 */
#include "CDravelCollection.h"

#include "NoCase.h"
#include "PageWalker.h"
#include "ResultTransfer.h"

CDravelCollection::CDravelCollection() : CParseCollection("Dravel", eSearch), m_paging(), m_stop(0)
{
}

CDravelCollection::~CDravelCollection() = default;

void CDravelCollection::ParseElem(IHTMLElement*)
{
}

int CDravelCollection::ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL)
{
    if (!all || !tag)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, tag, pageURL);
    });
    // The link table fills both link fields. Count() is 0 until a row completes, so -1 is passed
    // when none did.
    CResultFields fields = { &m_parser.m_link, &m_parser.m_link, &m_parser.m_headerTitle,
                             &m_parser.m_description, &m_parser.m_numTitle };
    TransferResults(GetMembers(), fields, m_parser.Count() - 1);
    return 1;
}

void CDravelCollection::OnElement(IHTMLElement* element, const char* tagName, const char* containerTag,
                                  const char* pageURL)
{
    // Every container of the walk shares the same m_stop and m_parsedMarkup, so the stop count and
    // the markup already parsed carry from one container to the next.
    if (EqualsNoCase(tagName, containerTag))
        ParseUntilCount(*this, element, m_parser, m_parsedMarkup, StopCount, m_stop);
    else if (EqualsNoCase(tagName, "A"))
        ParsePagingLink(element, pageURL);
}

void CDravelCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    static const CPagingRule rule = { "start", "query", 1, nullptr };
    EvaluatePagingLink(anchor, pageURL, rule, m_paging, GetMembers());
}
