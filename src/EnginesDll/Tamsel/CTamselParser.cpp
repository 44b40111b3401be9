#include "CTamselParser.h"

#include <cstring>

#include "NoCase.h"

namespace {

// The handler text that puts an address in the status bar; the address
// starts after "status='" and ends at the next "';".
const char kStatusMark[] = "status='http";
const int kStatusPrefix = 8;
const char kStatusEnd[] = "';";

// The shortest status text taken as an address.
const int kMinLinkLength = 7;
// Anchors look for the handler among their first attributes only.
const int kAnchorSlots = 4;
// The BR that ends a result, counted from its link.
const int kBreaksPerResult = 3;

// The bullet of the Windows-1252 code page ends a description.
const char kBullet = '\x95';

}  // namespace

CTamselParser::CTamselParser()
    : m_inAnchor(0), m_hasLink(0), m_count(1), m_index(0), m_started(0), m_bold(0), m_breaks(0), m_class(0),
      m_descriptionCut(0)
{
}

// Nothing before a marker text of the results section counts: bold text
// in the page's head would otherwise become the first description.
void CTamselParser::OnTag()
{
    if (IsTag("a") && m_started)
        OnAnchor();
    else if (IsTag("b") && m_started)
        m_bold = m_inAnchor ? 0 : 1;
    else if (IsTag("br") && m_hasLink)
        OnBreak();
    if (m_started && IsOpening())
        OnBlockStart();
}

void CTamselParser::OnAnchor()
{
    if (IsClosing()) {
        m_inAnchor = 0;
        return;
    }
    for (int i = 0; i < kAnchorSlots; ++i) {
        if (AttrIs(i, "onMouseOver"))
            TakeStatusLink(AttrValue(i));
    }
    if (m_status.GetLength() < kMinLinkLength)
        return;
    m_link.Set(m_index, m_status.GetBuffer(0));
    m_inAnchor = 1;
    m_hasLink = 1;
    // The status text serves this anchor only.
    m_status = " ";
}

void CTamselParser::TakeStatusLink(char* handler)
{
    char* mark = strstr(handler, kStatusMark);
    if (!mark)
        return;
    char* end = strstr(mark, kStatusEnd);
    if (end)
        *end = '\0';
    m_status = mark + kStatusPrefix;
}

void CTamselParser::OnBreak()
{
    if (++m_breaks < kBreaksPerResult)
        return;
    ++m_index;
    m_count = m_index + 1;
    m_breaks = 0;
    m_bold = 0;
    m_hasLink = 0;
    m_descriptionCut = 0;
}

// A DIV cuts the current result short; a SPAN of class "rgy" starts a new
// line of the description.
void CTamselParser::OnBlockStart()
{
    if (IsTag("div")) {
        m_breaks = 0;
        m_bold = 0;
        m_hasLink = 0;
    } else if (IsTag("span") && AttrIs(0, "class") && strcmp(AttrValue(0), "rgy") == 0) {
        m_class = 1;
    }
}

void CTamselParser::OnComment(char*)
{
}

void CTamselParser::TakeDescription(const char* text)
{
    m_text = text ? text : "...";
    if (!CResultTable::InRange(m_index))
        return;
    int newLine = m_class;
    m_class = 0;
    if (m_descriptionCut)
        return;
    if (newLine)
        m_description.Append(m_index, "\n");
    // The description so far holds no bullet: only the new text can.
    char* appended = m_text.GetBuffer(0);
    char* bullet = strchr(appended, kBullet);
    if (bullet) {
        *bullet = '\0';
        m_descriptionCut = 1;
    }
    m_description.Append(m_index, appended);
}

void CTamselParser::OnText(char* text)
{
    if (text && (strstr(text, "Sponsored Matches") || (strstr(text, "Ombrel found") && strstr(text, "results"))))
        m_started = 1;
    if (m_inAnchor && m_hasLink) {
        m_text = text ? text : "...";
        m_headerTitle.Append(m_index, m_text.GetBuffer(0));
    } else if (!m_inAnchor && (m_bold || m_class)) {
        TakeDescription(text);
    }
}
