/*
 * Reads Tessaly list items with the list-item parser's state. An LI clears the title and pending
 * link; the first anchor outside italics goes to TakeHrefs, and its texts form the title. Later
 * plain texts form the description, and a P after a link completes the item.
 */
#include "CTessalyParser.h"

#include "NoCase.h"

CTessalyParser::CTessalyParser() : m_inItalics(0)
{
}

void CTessalyParser::OnTag()
{
    if (IsTag("a")) {
        OnAnchor();
    } else if (IsTag("LI") && IsOpening()) {
        m_headerTitle.Clear(m_index);
        m_hasLink = 0;
        m_inItalics = 0;
    } else if (IsTag("P") && m_hasLink) {
        CompleteItem();
        m_inItalics = 0;
    } else if (IsTag("I") && IsOpening()) {
        m_inItalics = 1;
    }
}

void CTessalyParser::OnAnchor()
{
    if (IsClosing()) {
        CloseAnchor();
        return;
    }
    if (m_anchorCount == 0 && !m_inItalics)
        TakeHrefs(1);
}

void CTessalyParser::OnText(char* text)
{
    if (!m_hasLink)
        return;
    if (m_anchorCount == 1) {
        // Every text run of the anchor is part of the title.
        m_headerTitle.Append(m_index, text ? text : "...");
        return;
    }
    if (m_anchorCount == 0 && !m_inItalics && text && !EqualsNoCase(text, "&nbsp; "))
        m_description.Append(m_index, text);
}
