/*
 * Keeps the fields of numbered-list results in tables indexed by m_index. TakeHrefs fills the
 * current item's link, CompleteItem moves on to the next item, and ParseListPage walks the page
 * and then hands the items over.
 */
#include "CListItemParser.h"

#include "CSettingCopy.h"
#include "LabelledPageWalk.h"
#include "ParseCollection.h"
#include "ResultTransfer.h"
#include "UnescapeUrl.h"

CListItemParser::CListItemParser() : m_anchorCount(0), m_hasLink(0), m_index(0), m_count(0)
{
}

void CListItemParser::TransferTo(CObjectsList& list) const
{
    CResultFields fields = { &m_link, &m_url, &m_headerTitle, &m_description, nullptr };
    // m_count is the number of completed items plus one. Example: after two CompleteItem calls,
    // m_index is 2, m_count is 3, and 2 items are passed.
    TransferResults(list, fields, m_count - 1);
}

void CListItemParser::TakeHrefs(int alsoURL)
{
    for (int i = 0; i < m_attrCount; ++i) {
        if (!AttrIs(i, "href"))
            continue;
        char* href = AttrValue(i);
        UnescapeUrl(href);
        // When an anchor has several href values, each later one overwrites the link.
        m_link.Set(m_index, href);
        if (alsoURL)
            m_url.Set(m_index, href);
        m_hasLink = 1;
        ++m_anchorCount;
    }
}

void CListItemParser::CompleteItem()
{
    ++m_index;
    m_count = m_index + 1;
    m_hasLink = 0;
}

void ParseListPage(CParseCollection& owner, IHTMLElementCollection* all, CListItemParser& parser,
                   const char* prevRule, const char* nextRule)
{
    CSettingCopy prev(prevRule);
    CSettingCopy next(nextRule);
    CPageLabels labels = { PageLabel(prev.Get()), PageLabel(next.Get()) };
    WalkLabelledPage(owner, all, "OL", parser, labels);
    parser.TransferTo(owner.GetMembers());
}
