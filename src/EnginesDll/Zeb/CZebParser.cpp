#include "CZebParser.h"

#include <cstring>

#include "NoCase.h"
#include "UnescapeUrl.h"

namespace {

// The handler "self.status='http...';return true" shows the address.
const char kStatusMark[] = "self.status='http";
const int kStatusPrefixLength = 13;  // "self.status='"
const char kUrlArgument[] = "url=";
const int kMinLinkLength = 7;

}  // namespace

CZebParser::CZebParser() : m_inAnchor(0), m_inResult(0), m_index(0), m_inItem(0)
{
}

void CZebParser::OnTag()
{
    if (IsTag("a")) {
        if (m_inItem)
            OnAnchor();
    } else if (IsTag("li")) {
        OnItem();
    }
}

// The item's link is stored at its opening anchor.
void CZebParser::OnAnchor()
{
    if (IsClosing()) {
        m_inAnchor = 0;
        return;
    }
    for (int i = 0; i < ExaminedAttributes; ++i) {
        if (AttrIs(i, "onMouseOver"))
            TakeStatusText(AttrValue(i));
        else if (AttrIs(i, "href"))
            TakeUrlArgument(AttrValue(i));
    }
    if (m_status.GetLength() >= kMinLinkLength) {
        m_link.Set(m_index, m_status.GetBuffer(0));
        m_inResult = 1;
    } else if (m_url.GetLength() >= kMinLinkLength) {
        m_link.Set(m_index, m_url.GetBuffer(0));
        m_inResult = 1;
    }
    m_inAnchor = 1;
}

void CZebParser::TakeStatusText(char* handler)
{
    char* mark = strstr(handler, kStatusMark);
    if (!mark)
        return;
    char* address = mark + kStatusPrefixLength;
    char* end = strstr(address, "';");
    if (end)
        *end = '\0';
    m_status = address;
}

void CZebParser::TakeUrlArgument(char* href)
{
    char* argument = strstr(href, kUrlArgument);
    if (!argument)
        return;
    UnescapeUrlKeepAmp(argument);
    m_url = argument + strlen(kUrlArgument);
}

// A list item with a class other than "otherItem" starts a result, or ends
// the one before when that has its link; a closing item ends it as well.
void CZebParser::OnItem()
{
    if (IsClosing()) {
        if (m_inResult) {
            Advance();
            m_inItem = 0;
        }
        return;
    }
    for (int i = 0; i < ExaminedAttributes; ++i) {
        if (!AttrIs(i, "class") || EqualsNoCase(AttrValue(i), "otherItem"))
            continue;
        if (!m_inItem)
            m_inItem = 1;
        else if (m_inResult)
            Advance();
    }
}

// The remembered link texts belong to the item they were read in: the next
// item's anchor must not take the link of this one.
void CZebParser::Advance()
{
    ++m_index;
    m_inResult = 0;
    m_status.Empty();
    m_url.Empty();
}

void CZebParser::OnText(char* text)
{
    if (!m_inResult)
        return;
    m_text = text ? text : "...";
    CResultTable& table = m_inAnchor ? m_headerTitle : m_description;
    table.Append(m_index, m_text.GetBuffer(0));
}
