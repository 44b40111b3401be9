/*
 * Reads table markup tag by tag, keeping flags for the open cell, the anchor depth, SPAN and
 * SCRIPT, and fills four result tables at m_index. In a cell, a text that starts with a digit and
 * holds a '.', read before any anchor, is the row's number; text at anchor depth 1 is the title,
 * later text is the description, and SPAN text is also the link. A closing TR after the cell has
 * closed completes the row only when it had both a number and an anchor.
 */
#include "COrvikParser.h"

#include <cstring>

#include "NoCase.h"

namespace {

// The » sign of the Windows-1252 code page: a description text holding it
// replaces what was collected before.
const char kRestartMark = '\xBB';

}  // namespace

COrvikParser::COrvikParser()
    : m_inCell(0), m_hasLink(0), m_anchorDepth(0), m_inSpan(0), m_count(0), m_index(0), m_hrefTaken(0),
      m_inScript(0), m_number(0)
{
}

void COrvikParser::ClearRow()
{
    // Only the entry at m_index is cleared, so finished rows stay.
    m_description.Clear(m_index);
    m_link.Clear(m_index);
    m_headerTitle.Clear(m_index);
    m_numTitle.Clear(m_index);
}

void COrvikParser::OnTag()
{
    if (IsTag("TR")) {
        OnRow();
    } else if (IsTag("TD")) {
        m_inCell = IsOpening();
    } else if (IsTag("a")) {
        OnAnchor();
    } else if (IsTag("SCRIPT")) {
        m_inScript = IsOpening();
    } else if (IsTag("SPAN")) {
        m_inSpan = IsOpening();
    } else if (IsTag("TABLE") && IsClosing() && EqualsNoCase(m_numTitle.Text(m_index), "1.")) {
        // A table that ends on a row numbered "1." held no complete result.
        ClearRow();
        m_hrefTaken = 0;
    }
}

void COrvikParser::OnRow()
{
    if (IsOpening()) {
        m_inCell = 0;
        m_hasLink = 0;
        // E.g. after two completed rows m_index is 2 and Count() becomes 3.
        m_count = m_index + 1;
        ClearRow();
        m_number = 0;
        return;
    }
    if (m_number && !m_inCell && m_hasLink) {
        ++m_index;
        m_hrefTaken = 0;
        m_number = 0;
    }
}

// Only marks that the row has its anchor: the link is the address text.
void COrvikParser::OnAnchor()
{
    if (IsClosing()) {
        m_anchorDepth = 0;
        return;
    }
    for (int i = 0; i < 4 && !m_hrefTaken; ++i) {
        if (EqualsNoCase(AttrName(i), "href")) {
            m_hrefTaken = 1;
            m_hasLink = 1;
        }
    }
    ++m_anchorDepth;
}

void COrvikParser::OnComment(char*)
{
}

void COrvikParser::TakeDescription(const char* text)
{
    m_text = text ? text : "...";
    const char* buffer = m_text.GetBuffer(0);
    // Text holding the mark replaces the description with all but its first character.
    if (strchr(buffer, kRestartMark))
        m_description.Set(m_index, buffer + 1);
    else
        m_description.Append(m_index, buffer);
    if (m_inSpan)
        m_link.Set(m_index, buffer);
}

void COrvikParser::TakeNumber(char* text)
{
    // E.g. "12.&nbsp;Title" passes and is stored as "12.".
    if (!strchr(text, '.') || text[0] < '0' || text[0] > '9' || !CResultTable::InRange(m_index))
        return;
    char* space = strstr(text, "&nbsp;");
    if (space)
        *space = '\0';
    m_numTitle.Set(m_index, text);
    m_hrefTaken = 0;
    m_number = 1;
}

void COrvikParser::OnText(char* text)
{
    if (EqualsNoCase(text, "&nbsp;"))
        return;
    // Once the row has its link, depth-0 text is description, never a number.
    if (m_inCell && m_hasLink && m_anchorDepth == 0 && !m_inScript) {
        TakeDescription(text);
    } else if (m_inCell && m_anchorDepth == 1 && !m_inSpan && !m_inScript && m_number) {
        m_text = text ? text : "...";
        m_headerTitle.Append(m_index, m_text.GetBuffer(0));
    } else if (m_anchorDepth == 0 && m_inCell && !m_hasLink && !m_inSpan && text) {
        TakeNumber(text);
    }
}
