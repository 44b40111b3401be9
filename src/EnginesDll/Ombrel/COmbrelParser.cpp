#include "COmbrelParser.h"

#include <cstring>
#include <initializer_list>

#include "NoCase.h"

namespace {

// Only the first attributes of an anchor carry its handlers.
const int kHandlerSlots = 4;
// A status text must be longer than this to be an address.
const int kShortestStatus = 6;

const char kStatusMark[] = "status='http";
const char kCallMark[] = "Co('";

int IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// 1 when text holds a "G" directly followed by a decimal digit.
int HasGroupNumber(const char* text)
{
    for (const char* g = strchr(text, 'G'); g; g = strchr(g + 1, 'G')) {
        if (IsDigit(g[1]))
            return 1;
    }
    return 0;
}

// The earliest of the marks that end a description, or NULL.
char* DescriptionEnd(char* text)
{
    char* end = strchr(text, '\x95');
    for (const char* mark : { "Product Matches", "Extend Your Search" }) {
        char* found = strstr(text, mark);
        if (found && (!end || found < end))
            end = found;
    }
    return end;
}

}  // namespace

COmbrelParser::COmbrelParser()
    : m_inAnchor(0), m_hasLink(0), m_count(1), m_index(0), m_resultOpen(0), m_descriptionEnded(0)
{
}

void COmbrelParser::Advance()
{
    ++m_index;
    ++m_count;
    m_descriptionEnded = 0;
}

void COmbrelParser::OnTag()
{
    if (IsTag("A")) {
        if (IsClosing())
            m_inAnchor = 0;
        else
            OnAnchor();
    } else if (IsTag("TD") && IsClosing() && m_resultOpen && m_hasLink) {
        Advance();
        m_resultOpen = 0;
        m_hasLink = 0;
    }
}

void COmbrelParser::OnAnchor()
{
    for (int i = 0; i < kHandlerSlots; ++i) {
        if (AttrIs(i, "onMouseOver"))
            OnMouseOver(AttrValue(i));
        else if (AttrIs(i, "onclick"))
            OnClick(AttrValue(i));
    }
    TakeLink();
}

// "...status='http://...';..." sets the address of the next link.
void COmbrelParser::OnMouseOver(const char* value)
{
    const char* status = strstr(value, kStatusMark);
    if (!status)
        return;
    const char* address = status + strlen("status='");
    const char* end = strstr(status, "';");
    CString cut(address);
    if (end)
        cut.SetAt(static_cast<int>(end - address), '\0');
    m_status = cut.GetBuffer(0);
}

// "Co('G<digit>...')" starts the next result of a group; "Co('<digit>...')"
// opens a result and carries its number.
void COmbrelParser::OnClick(char* value)
{
    const char* call = strstr(value, kCallMark);
    if (!call)
        return;
    if (HasGroupNumber(call)) {
        if (m_resultOpen)
            Advance();
        m_resultOpen = 1;
        return;
    }
    if (!IsDigit(call[strlen(kCallMark)]))
        return;
    m_resultOpen = 1;
    char* end = strstr(value, "')");
    if (end)
        *end = '\0';
    m_number = value;
    m_number += ".";
}

// The anchor that follows an address while a result is open is its link,
// and its text the title. The number text lost its "Co('" on the way.
void COmbrelParser::TakeLink()
{
    if (m_status.GetLength() > kShortestStatus && m_resultOpen) {
        m_links.Set(m_index, m_status.GetBuffer(0));
        if (!m_number.IsEmpty()) {
            int skipped = m_number.GetLength() < 4 ? m_number.GetLength() : 4;
            m_numbers.Set(m_index, m_number.GetBuffer(0) + skipped);
        }
        m_inAnchor = 1;
        m_hasLink = 1;
        m_status = " ";
    }
    m_number.Empty();
}

void COmbrelParser::TakeDescription(const char* text)
{
    if (m_descriptionEnded || !CResultTable::InRange(m_index))
        return;
    m_text = m_descriptions.Get(m_index);
    m_text += text;
    char* end = DescriptionEnd(m_text.GetBuffer(0));
    if (end) {
        *end = '\0';
        m_descriptionEnded = 1;
    }
    m_descriptions.Set(m_index, m_text.GetBuffer(0));
}

void COmbrelParser::OnText(char* text)
{
    if (EqualsNoCase(text, " &nbsp; "))
        return;
    const char* run = text ? text : "...";
    if (m_inAnchor && m_hasLink)
        m_titles.Append(m_index, run);
    else if (!m_inAnchor && m_resultOpen)
        TakeDescription(run);
}
