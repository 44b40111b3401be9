/*
 * Turns Kelvane result HTML into rows of the link, target, title and description tables, indexed
 * by m_index, which is also the result count. OnTag keeps list, table and provider-section state
 * and decides when an item opens or when Advance ends it. OnText then fills the title while inside
 * the item's first anchor and the description after it.
 */
#include "CKelvaneParser.h"

#include <cstring>

namespace {

// The engine's redirect addresses are written relative to its site.
const char kSite[] = "http://search.kelvane.example";
const char kProviderHeading[] = "Web Sites from Quillon";
const char kSeeAlso[] = "See also:";

const char kTargetMark[] = "ts=|";
const char kClickMark[] = "ct=";
const char kClickTarget[] = "|http";
const char kProviderMark[] = "ref=1///";

}  // namespace

CKelvaneParser::CKelvaneParser()
    : m_index(0), m_inUL(0), m_inOL(0), m_seeAlso(0), m_inAnchor(0), m_itemOpen(0), m_hasLink(0), m_provider(0)
{
}

// Each call raises Count() by one; the next result starts without a link and with "See also:" no
// longer in force.
void CKelvaneParser::Advance()
{
    m_seeAlso = 0;
    m_hasLink = 0;
    ++m_index;
}

void CKelvaneParser::OnTag()
{
    if (IsTag("A")) {
        OnAnchor();
    } else if (IsTag("UL")) {
        m_inUL = IsOpening();
        if (IsClosing())
            m_itemOpen = 1;
    } else if (IsTag("OL")) {
        // Inside an OL a later LI does not advance (see OnListItem), so the closing OL ends its
        // result.
        m_inOL = IsOpening();
        if (IsClosing())
            Advance();
    } else if (IsTag("TABLE")) {
        // Any TABLE tag, opening or closing, closes the open item, so anchors after it are not
        // taken as titles.
        m_itemOpen = 0;
    } else if (IsTag("LI")) {
        OnListItem();
    } else if (IsTag("FONT")) {
        if (m_provider)
            m_itemOpen = 1;
    } else if (IsTag("P")) {
        if (IsOpening() && m_provider && m_itemOpen && m_hasLink)
            Advance();
    } else if (IsTag("CENTER")) {
        // CENTER ends the provider section; list rules apply again after it.
        if (m_provider) {
            m_itemOpen = 0;
            m_provider = 0;
        }
    }
}

// The first anchor of an open item is its title and gives its link; any
// other anchor only ends the title.
void CKelvaneParser::OnAnchor()
{
    if (IsClosing() || !m_itemOpen || m_hasLink) {
        m_inAnchor = 0;
        return;
    }
    m_inAnchor = 1;
    // Every href longer than one character is taken; with several, the last one's link stands.
    for (int i = 0; i < m_attrCount; ++i) {
        if (AttrIs(i, "href") && strlen(AttrValue(i)) > 1)
            TakeLink(AttrValue(i));
    }
}

void CKelvaneParser::TakeLink(const char* href)
{
    TakeTarget(href);
    m_hasLink = 1;
    m_inAnchor = 1;
    // Out of range the link is not stored, but m_hasLink is already set, so the item's texts are
    // still routed as a linked item's.
    if (!CResultTable::InRange(m_index))
        return;
    m_text = kSite;
    m_text += href;
    m_link.Set(m_index, m_text.GetBuffer(0));
}

// The result's own address inside the redirect address: after "ts=|", or,
// when a click type "ct=" follows, in the "|http" part after it; in the
// provider section after "ref=1///" or the whole address.
void CKelvaneParser::TakeTarget(const char* href)
{
    // Searches skip the first character; the length check in OnAnchor guarantees it exists.
    const char* rest = href + 1;
    const char* mark = strstr(rest, kTargetMark);
    if (mark) {
        const char* click = strstr(mark, kClickMark);
        if (!click) {
            m_target.Set(m_index, mark + strlen(kTargetMark));
            return;
        }
        // For "ct=1|http..." the target starts at "http", one past the '|'.
        const char* target = strstr(click, kClickTarget);
        if (target)
            m_target.Set(m_index, target + 1);
        // With "ct=" but no "|http" after it, no target is set and any earlier one stays.
        return;
    }
    // Outside the provider section, a redirect without "ts=|" gives no target.
    if (!m_provider)
        return;
    const char* provider = strstr(rest, kProviderMark);
    if (!provider) {
        m_target.Set(m_index, rest);
        return;
    }
    m_text = "http://";
    m_text += provider + strlen(kProviderMark);
    m_target.Set(m_index, m_text.GetBuffer(0));
}

void CKelvaneParser::OnListItem()
{
    // The first LI of a list opens an item; a later LI in a UL ends the open one, so each bullet
    // is one result.
    if (!m_itemOpen && (m_inUL || m_inOL))
        m_itemOpen = 1;
    else if (m_itemOpen && m_inUL)
        Advance();
}

void CKelvaneParser::TakeDescription(const char* text)
{
    if (!text)
        return;
    // From the text holding "See also:" on, every text of the result is dropped until Advance
    // clears the flag.
    if (m_seeAlso || strstr(text, kSeeAlso)) {
        m_seeAlso = 1;
        return;
    }
    m_description.Append(m_index, text);
}

void CKelvaneParser::OnText(char* text)
{
    if (text && strstr(text, kProviderHeading))
        m_provider = 1;
    if (!m_inAnchor && m_hasLink) {
        TakeDescription(text);
    } else if (m_inAnchor && m_hasLink) {
        // Title runs are appended, so an anchor split by inner tags keeps all its text; a NULL run
        // adds "...".
        m_text = text ? text : "...";
        m_title.Append(m_index, m_text.GetBuffer(0));
    }
}
