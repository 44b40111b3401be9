#include "CQuarnParser.h"

#include <cstring>

#include "NoCase.h"
#include "UnescapeUrl.h"

namespace {

// Texts of two characters or fewer (separators such as " - ") are no
// description.
const int kMinDescriptionLength = 3;

}  // namespace

CQuarnParser::CQuarnParser()
    : m_count(0), m_index(0), m_anchors(0), m_hasLink(0), m_addressLine(0), m_started(0), m_resources(0),
      m_descriptionState(DescriptionOpen)
{
}

int CQuarnParser::FirstClassIs(const char* value) const
{
    return AttrIs(0, "class") && EqualsNoCase(AttrValue(0), value);
}

void CQuarnParser::OnTag()
{
    if (IsTag("a"))
        OnAnchor();
    else if (IsTag("span"))
        OnSpan();
    else if (IsTag("div") && FirstClassIs("resources"))
        m_resources = 1;
}

// Anchors count from the last closing anchor while the result has no link,
// so the title is the text of the anchor that gave the link.
void CQuarnParser::OnAnchor()
{
    if (IsClosing() || m_hasLink) {
        m_anchors = 0;
        return;
    }
    for (int i = 0; i < m_attrCount && !m_hasLink && m_started; ++i) {
        if (AttrIs(i, "href"))
            TakeLink(AttrValue(i));
    }
    ++m_anchors;
}

// The whole href is the link; the redirect's "u=" argument, decoded once
// more, carries the address, or its "q=" argument when one follows. A href
// without "u=" leaves the result without a link, so a later one may replace it.
void CQuarnParser::TakeLink(char* href)
{
    UnescapeUrl(href);
    m_link.Set(m_index, href);
    char* target = strstr(href, "u=");
    if (!target)
        return;
    UnescapeUrl(target);
    target += 2;
    char* query = strstr(target, "q=");
    m_url.Set(m_index, query ? query + 2 : target);
    m_hasLink = 1;
}

void CQuarnParser::OnSpan()
{
    if (FirstClassIs("resultTxt")) {
        m_resources = 0;
        m_addressLine = 0;
        if (!m_started) {
            m_started = 1;
            return;
        }
        m_hasLink = 0;
        ++m_index;
        m_count = m_index + 1;
    } else if (FirstClassIs("baseURI")) {
        m_addressLine = 1;
    }
}

void CQuarnParser::OnText(char* text)
{
    if (m_anchors == 1 && m_hasLink) {
        m_text = text ? text : "...";
        m_headerTitle.Append(m_index, m_text.GetBuffer(0));
        m_descriptionState = DescriptionOpen;
    } else if (m_anchors == 0 && m_hasLink && !m_resources && CResultTable::InRange(m_index) && text) {
        OnDescription(text);
    }
}

// The text after the title, then a line feed and the first text after the
// address-line SPAN; later texts of the result are not added.
void CQuarnParser::OnDescription(char* text)
{
    int length = static_cast<int>(strlen(text));
    char* space = strstr(text, "&nbsp;");
    if (space)
        *space = '\0';
    if (length < kMinDescriptionLength)
        return;
    if (m_addressLine) {
        m_description.Append(m_index, "\n");
        m_addressLine = 0;
        m_descriptionState = AddressLineBegun;
    }
    if (m_descriptionState != DescriptionDone) {
        m_description.Append(m_index, text);
        if (m_descriptionState == AddressLineBegun)
            m_descriptionState = DescriptionDone;
    }
    CutBeforeResultCount();
}

// A result count such as "Top 10 of about 2,000" that ran into the
// description is cut off.
void CQuarnParser::CutBeforeResultCount()
{
    const char* description = m_description.Text(m_index);
    const char* top = strstr(description, "Top");
    if (!top || !strstr(description, "of about"))
        return;
    CString kept(description);
    kept.SetAt(static_cast<int>(top - description), '\0');
    m_description.Set(m_index, kept.GetBuffer(0));
}
