#include "CPeltonParser.h"

#include <cstring>

#include "NoCase.h"
#include "UnescapeUrl.h"

CPeltonParser::CPeltonParser()
    : m_inAnchor(0), m_hasLink(0), m_index(0), m_count(0), m_fontDepth(0), m_number(0), m_complete(0)
{
}

void CPeltonParser::OnTag()
{
    if (IsTag("a")) {
        OnAnchor();
    } else if (IsTag("TD")) {
        m_hasLink = 0;
        m_fontDepth = 0;
    } else if (IsTag("FONT")) {
        OnFont();
    }
}

// The title anchor follows the number text in the same FONT; its href, the
// first attribute, is the result's link.
void CPeltonParser::OnAnchor()
{
    if (IsClosing()) {
        m_inAnchor = 0;
        return;
    }
    if (m_inAnchor || m_fontDepth > 1 || !m_number || !AttrIs(0, "href"))
        return;
    char* href = AttrValue(0);
    UnescapeUrl(href);
    m_link.Set(m_index, href);
    m_hasLink = 1;
    m_inAnchor = 1;
}

void CPeltonParser::OnFont()
{
    if (IsOpening()) {
        ++m_fontDepth;
        return;
    }
    // Only a completed result advances: the first completion gives index 1 and count 2.
    if (m_complete) {
        ++m_index;
        m_count = m_index + 1;
        m_hasLink = 0;
        m_complete = 0;
    }
    m_fontDepth = 0;
    m_number = 0;
}

// A number text such as "12.&nbsp;" starts a result; 0 when text is not one.
int CPeltonParser::TakeNumber(char* text)
{
    // Searching from the third character cuts "12.&nbsp;" to "12.".
    if (strlen(text) >= 3) {
        char* space = strstr(text + 2, "&nbsp;");
        if (space)
            *space = '\0';
    }
    if (text[0] < '0' || text[0] > '9' || !strchr(text, '.'))
        return 0;
    m_numTitle.Set(m_index, text);
    m_description.Clear(m_index);
    m_fontDepth = 0;
    m_number = 1;
    return 1;
}

void CPeltonParser::OnText(char* text)
{
    if (!m_inAnchor && !m_hasLink && m_fontDepth == 1 && text) {
        TakeNumber(text);
        return;
    }
    if (m_inAnchor && m_hasLink && m_fontDepth == 0 && m_number) {
        m_text = text ? text : "...";
        m_headerTitle.Set(m_index, m_text.GetBuffer(0));
        return;
    }
    if (!m_inAnchor && m_hasLink && m_fontDepth == 1 && !m_number && !EqualsNoCase(text, "&nbsp;")) {
        m_text = text ? text : "...";
        const char* buffer = m_text.GetBuffer(0);
        m_description.Append(m_index, buffer);
        if (strncmp(buffer, "http://", 7) == 0) {
            m_url.Set(m_index, buffer);
            m_complete = 1;
        }
    }
}
