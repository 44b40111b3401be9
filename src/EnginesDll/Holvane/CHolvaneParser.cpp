#include "CHolvaneParser.h"

#include "NoCase.h"

CHolvaneParser::CHolvaneParser() : m_inFont(0), m_address(0)
{
}

void CHolvaneParser::OnTag()
{
    if (IsTag("a")) {
        OnAnchor();
    } else if (IsTag("LI") && IsOpening()) {
        StartItem();
    } else if (IsTag("LI") || IsTag("P")) {
        OnItemEnd();
    } else if (IsTag("em") && IsOpening()) {
        m_address = 1;
    } else if (IsTag("FONT") && IsOpening()) {
        m_inFont = 1;
    }
}

// An item that did not end before the next one starts leaves nothing of
// its texts to the entry, which the new item fills afresh.
void CHolvaneParser::StartItem()
{
    m_hasLink = 0;
    m_inFont = 0;
    m_address = 0;
    m_description.Clear(m_index);
    m_url.Clear(m_index);
    m_headerTitle.Clear(m_index);
}

// The first anchor of an item gives its link; an anchor opened inside it,
// or once the address began, is passed over.
void CHolvaneParser::OnAnchor()
{
    if (IsClosing()) {
        CloseAnchor();
        return;
    }
    if (m_anchorCount == 0 && !m_address)
        TakeHrefs(0);
}

void CHolvaneParser::OnItemEnd()
{
    m_address = 1;
    if (m_hasLink)
        Complete();
}

void CHolvaneParser::Complete()
{
    CompleteItem();
    m_inFont = 0;
    m_address = 0;
}

void CHolvaneParser::OnText(char* text)
{
    if (!m_hasLink)
        return;
    if (m_anchorCount == 1) {
        // The last text run of the anchor is the title.
        m_headerTitle.Set(m_index, text ? text : "...");
        return;
    }
    if (m_anchorCount != 0 || !text || EqualsNoCase(text, "&nbsp;"))
        return;
    if (!m_address) {
        m_description.Append(m_index, text);
    } else if (!m_inFont) {
        // The address is shown without its scheme; the last text before the
        // item ends wins.
        m_text = "http://";
        m_text += text;
        m_url.Set(m_index, m_text.GetBuffer(0));
    }
}
