#include "CFennixParser.h"

#include <cstring>

#include "NoCase.h"
#include "UnescapeUrl.h"

namespace {

const char kTarget[] = "target=";
const char kTargetEnd[] = "&amp";
const char kInnerTarget[] = "u=";
const char kSpace[] = "&nbsp;";
const char kMoreResults[] = "See results from";
const char kResultEnd[] = "<!-- /IS --";

void CutAt(char* text, const char* marker)
{
    char* found = strstr(text, marker);
    if (found)
        *found = '\0';
}

}  // namespace

CFennixParser::CFennixParser()
    : m_inAnchor(0), m_hasLink(0), m_spans(0), m_resultOpen(0), m_completed(0), m_bold(0), m_index(0)
{
}

void CFennixParser::OnTag()
{
    if (IsTag("a")) {
        if (m_resultOpen)
            OnAnchor();
    } else if (IsTag("b")) {
        m_bold = IsOpening();
    } else if (IsTag("span")) {
        ++m_spans;
    }
}

// Every anchor of an open result replaces its link; an anchor without an
// href as its first attribute only marks where the anchor's text is.
void CFennixParser::OnAnchor()
{
    if (IsClosing()) {
        m_inAnchor = 0;
        return;
    }
    m_inAnchor = 1;
    if (AttrIs(0, "href"))
        TakeHref(AttrValue(0));
}

// The target is the part from "target=" up to the next "&amp"; when it is a
// redirect itself, the address after its "u=".
void CFennixParser::TakeHref(char* href)
{
    char* target = strstr(href, kTarget);
    if (target) {
        CutAt(target, kTargetEnd);
        UnescapeUrlKeepAmp(target);
        const char* inner = strstr(target, kInnerTarget);
        m_url.Set(m_index, inner ? inner + strlen(kInnerTarget) : target + strlen(kTarget));
    }
    m_link.Set(m_index, href);
    m_hasLink = 1;
}

// A bold text of digits and a point ("12.") opens a result.
void CFennixParser::TakeNumber(char* text)
{
    if (!text || text[0] < '0' || text[0] > '9' || !strchr(text, '.') || !CResultTable::InRange(m_index))
        return;
    CutAt(text, kSpace);
    m_description.Clear(m_index);
    m_numTitle.Set(m_index, text);
    m_resultOpen = 1;
}

// Text after the anchor is description; the first SPAN's text is also the
// address the page shows, which replaces the one taken from the href.
void CFennixParser::TakeDescription(char* text)
{
    if (text)
        CutAt(text, kMoreResults);
    const char* shown = text ? text : "...";
    m_description.Append(m_index, shown);
    if (m_spans == 1)
        m_url.Set(m_index, shown);
}

void CFennixParser::OnText(char* text)
{
    if (!m_inAnchor && !m_hasLink && !m_resultOpen && m_bold)
        TakeNumber(text);
    else if (!m_inAnchor && m_hasLink)
        TakeDescription(text);
    else if (m_inAnchor && m_hasLink)
        m_headerTitle.Set(m_index, text ? text : "...");
}

// Only an open result is ended: a stray end comment would otherwise count an
// empty result.
void CFennixParser::OnComment(char* text)
{
    if (!m_resultOpen || !EqualsNoCase(text, kResultEnd))
        return;
    ++m_index;
    m_completed = m_index;
    m_resultOpen = 0;
    m_hasLink = 0;
    m_spans = 0;
}
