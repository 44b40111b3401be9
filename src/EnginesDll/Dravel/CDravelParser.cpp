#include "CDravelParser.h"

#include <cstring>

#include "NoCase.h"
#include "UnescapeUrl.h"

namespace {

const char kStatusMark[] = "self.status='";
const int kMinLinkLength = 7;

// Cuts text at the first occurrence of mark; 1 when there was one.
int CutAt(char* text, const char* mark)
{
    char* found = strstr(text, mark);
    if (!found)
        return 0;
    *found = '\0';
    return 1;
}

}  // namespace

CDravelParser::CDravelParser()
    : m_anchorCount(0), m_hasLink(0), m_index(0), m_count(0), m_cellCount(0), m_category(0), m_table(0),
      m_numbered(0)
{
}

int CDravelParser::InTitleCell() const
{
    return m_cellCount == 2 || (m_cellCount == 4 && m_table);
}

void CDravelParser::OnTag()
{
    if (IsTag("a")) {
        OnAnchor();
    } else if (IsTag("TD")) {
        if (IsOpening()) {
            m_hasLink = 0;
            ++m_cellCount;
        }
    } else if (IsTag("TR")) {
        if (IsClosing())
            OnRowEnd();
    } else if (IsTag("TABLE")) {
        m_table = IsOpening();
        // Cells opened before a table in a row without a result number were
        // layout around the result table: its rows count their cells anew.
        if (m_table && !m_numbered)
            m_cellCount = 0;
    } else if (IsTag("FONT")) {
        // The address line of a result starts on a line of its own.
        if (AttrIs(0, "class") && EqualsNoCase(AttrValue(0), "url"))
            m_description.Append(m_index, "\n");
    }
}

// Only the first anchor of the title cell gives the result its link.
void CDravelParser::OnAnchor()
{
    if (IsClosing()) {
        m_anchorCount = 0;
        return;
    }
    if (m_anchorCount == 0 && InTitleCell()) {
        for (int i = 0; i < m_attrCount; ++i) {
            if (AttrIs(i, "onMouseOver"))
                TakeStatusText(AttrValue(i));
            else if (AttrIs(i, "href"))
                TakeRedirect(AttrValue(i));
        }
        if (m_status.GetLength() >= kMinLinkLength) {
            m_link.Set(m_index, m_status.GetBuffer(0));
            m_hasLink = 1;
        } else if (m_redirect.GetLength() >= kMinLinkLength) {
            m_link.Set(m_index, m_redirect.GetBuffer(0));
            m_hasLink = 1;
        }
    }
    ++m_anchorCount;
}

// The handler "self.status='<address>';return true" shows the address.
void CDravelParser::TakeStatusText(char* handler)
{
    char* mark = strstr(handler, kStatusMark);
    if (!mark)
        return;
    char* address = mark + strlen(kStatusMark);
    CutAt(address, "';");
    m_status = address;
}

// A redirect such as ".../r?...&url=<escaped address>" carries its target
// escaped twice; a target passed on to a further redirect follows its "loc="
// or "q=" argument. Links of the engine's own application are no results.
void CDravelParser::TakeRedirect(char* href)
{
    UnescapeUrlKeepAmp(href);
    char* url = strstr(href, "url=");
    if (!url)
        return;
    UnescapeUrlKeepAmp(url);
    if (strstr(href, "appname=PTL"))
        return;
    const char* location = strstr(url + 4, "loc=");
    const char* query = strstr(href, "q=");
    if (location)
        m_redirect = location + 4;
    else if (query)
        m_redirect = query + 2;
    else
        m_redirect = url + 4;
}

// The remembered link texts belong to the row they were read in: a row that
// does not complete must not hand its link to the next result.
void CDravelParser::OnRowEnd()
{
    if (m_anchorCount == 0 && InTitleCell() && m_hasLink) {
        ++m_index;
        m_count = m_index + 1;
    }
    m_redirect.Empty();
    m_status.Empty();
    m_cellCount = 0;
    m_hasLink = 0;
    m_category = 0;
    m_numbered = 0;
}

void CDravelParser::OnText(char* text)
{
    if (m_anchorCount == 0 && !m_hasLink && m_cellCount == 1 && text)
        TakeNumber(text);
    else if (m_anchorCount == 1 && m_hasLink && InTitleCell() && !m_category)
        TakeTitle(text);
    else if (m_anchorCount == 0 && m_hasLink && m_cellCount == 2)
        TakeDescription(text);
}

// A number text such as "12.&nbsp;" starts a result row. The row's texts
// start empty, so that a row that did not complete leaves nothing behind.
void CDravelParser::TakeNumber(char* text)
{
    if (strlen(text) >= 3)
        CutAt(text + 2, "&nbsp;");
    if (!strchr(text, '.') || text[0] < '0' || text[0] > '9' || !CResultTable::InRange(m_index))
        return;
    m_numTitle.Set(m_index, text);
    m_description.Clear(m_index);
    m_headerTitle.Clear(m_index);
    m_numbered = 1;
}

void CDravelParser::TakeTitle(const char* text)
{
    m_text = text ? text : "...";
    m_headerTitle.Append(m_index, m_text.GetBuffer(0));
}

// A description ends before the result's category ("Category: a &gt; b");
// once the category is reached, later anchor texts of the row are no title.
void CDravelParser::TakeDescription(char* text)
{
    if (!CResultTable::InRange(m_index))
        return;
    if (text && CutAt(text, "Category:"))
        m_category = 1;
    if (text)
        CutAt(text, "&gt;");
    m_text = text ? text : "...";
    const char* kept = m_text.GetBuffer(0);
    m_description.Append(m_index, kept);
    if (EqualsNoCase(kept, " - news"))
        m_description.Append(m_index, "\n");
}
