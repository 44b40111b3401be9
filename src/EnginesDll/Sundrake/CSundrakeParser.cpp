#include "CSundrakeParser.h"

#include <cstring>

#include "NoCase.h"
#include "ResultTransfer.h"
#include "UnescapeUrl.h"

namespace {

const char kFeatured[] = "Featured Search Results";
const char kResults[] = "Sundrake Results";

int Contains(const char* text, const char* part)
{
    return text && strstr(text, part);
}

}  // namespace

CSundrakeParser::CSundrakeParser()
    : m_inAnchor(0), m_index(0), m_inSection(0), m_inFont(0), m_completed(0), m_hasLink(0), m_inDescription(0),
      m_addressFound(0)
{
}

void CSundrakeParser::TransferTo(CObjectsList& list) const
{
    CResultFields fields = { &m_link, &m_url, &m_headerTitle, &m_description, nullptr };
    TransferResults(list, fields, m_completed);
}

void CSundrakeParser::OnTag()
{
    if (IsTag("a"))
        OnAnchor();
    else if (IsTag("font"))
        OnFont();
    else if (IsTag("p") && IsOpening())
        OnParagraph();
}

// Anchors count only in the result section and while no address is
// pending; an href among the first four attributes is the link.
void CSundrakeParser::OnAnchor()
{
    if (IsClosing() || !m_inSection || m_addressFound) {
        m_inAnchor = 0;
        return;
    }
    m_inAnchor = 1;
    for (int i = 0; i < 4; ++i) {
        if (!AttrIs(i, "href"))
            continue;
        m_hasLink = 1;
        char* href = AttrValue(i);
        UnescapeUrl(href);
        m_link.Set(m_index, href);
    }
}

// The closing FONT after the address ends the result.
void CSundrakeParser::OnFont()
{
    if (IsOpening()) {
        m_inFont = 1;
        return;
    }
    m_inFont = 0;
    if (!m_addressFound)
        return;
    m_hasLink = 0;
    m_addressFound = 0;
    ++m_index;
    m_completed = m_index;
}

// A P abandons a result whose address was not found: the next anchor fills
// the same entry afresh, so the abandoned result's texts go with it.
void CSundrakeParser::OnParagraph()
{
    if (m_hasLink && !m_addressFound) {
        m_headerTitle.Clear(m_index);
        m_description.Clear(m_index);
    }
    m_hasLink = 0;
}

void CSundrakeParser::OnText(char* text)
{
    if (Contains(text, kFeatured) || Contains(text, kResults))
        m_inSection = 1;
    if (m_hasLink && !m_inAnchor)
        TakeDescription(text);
    if (m_inDescription || (m_hasLink && m_inFont))
        TestAddress(text);
    if (m_inAnchor && m_hasLink && !m_addressFound)
        TakeTitle(text);
}

void CSundrakeParser::TakeDescription(const char* text)
{
    if (Contains(text, kFeatured)) {
        m_headerTitle.Clear(m_index);
        return;
    }
    if (!CResultTable::InRange(m_index))
        return;
    if (text)
        m_description.Append(m_index, text);
    m_inDescription = 1;
}

// The address is the text from its first "http" on, or from its first
// "www." on with the scheme put in front, up to the first '('.
void CSundrakeParser::TestAddress(const char* text)
{
    if (text) {
        const char* http = strstr(text, "http");
        const char* www = http ? nullptr : strstr(text, "www.");
        const char* from = http ? http : www;
        // CString allocates without throwing: nothing may leave a callback
        // of the parser, which runs in another module.
        const int length = from ? static_cast<int>(strcspn(from, "(")) : 0;
        m_scratch.Format("%s%.*s", www ? "http://" : "", length, from ? from : "");
    }
    if (!CResultTable::InRange(m_index))
        return;
    if (strstr(m_scratch.Text(), "http")) {
        m_url.Set(m_index, m_scratch.Text());
        m_addressFound = 1;
    }
    m_inDescription = 0;
}

void CSundrakeParser::TakeTitle(const char* text)
{
    if (text && !EqualsNoCase(text, "About Results"))
        m_headerTitle.Append(m_index, text);
}
