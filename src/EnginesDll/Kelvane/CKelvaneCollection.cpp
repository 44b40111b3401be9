/*
 * Collects Kelvane results in one walk of the page. Each table goes to ParseUntilCount with the
 * shared parser, markup state and stop counter. Each anchor goes to paging evaluation. After the
 * walk, the parser's completed rows are transferred into the members.
 */
#include "CKelvaneCollection.h"

#include "NoCase.h"
#include "PageWalker.h"
#include "ResultTransfer.h"

namespace {

// The rule given to EvaluatePagingLink for every anchor; "skip" is the integer argument the header
// names as the page offset.
const CPagingRule kPaging = { "skip", "key", 1, nullptr };

}  // namespace

CKelvaneCollection::CKelvaneCollection() : CParseCollection("Kelvane", eSearch), m_paging(), m_stop(0)
{
}

CKelvaneCollection::~CKelvaneCollection() = default;

void CKelvaneCollection::ParseElem(IHTMLElement*)
{
}

int CKelvaneCollection::ParseResultElements(IHTMLElementCollection* all, const char* text, const char* pageURL)
{
    if (!all || !text)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, pageURL);
    });
    // The fields in order are link, target address, title and description; this engine has no
    // number title, hence the null.
    CResultFields fields = { &m_parser.m_link, &m_parser.m_target, &m_parser.m_title, &m_parser.m_description,
                             nullptr };
    TransferResults(GetMembers(), fields, m_parser.Count());
    return 1;
}

void CKelvaneCollection::OnElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "Table"))
        ParseUntilCount(*this, element, m_parser, m_parsedMarkup, StopCount, m_stop);
    else if (EqualsNoCase(tagName, "A"))
        ParsePagingLink(element, pageURL);
}

void CKelvaneCollection::ParsePagingLink(IHTMLElement* anchor, const char* pageURL)
{
    EvaluatePagingLink(anchor, pageURL, kPaging, m_paging, GetMembers());
}
