/*
 * A number text opens a result, anchors inside it give the title and the target link, text after
 * the first image goes to the description, and the fourth line break with two images seen closes
 * it. Every table is filled at m_index, which only a completed result moves on.
 */
#include "CBriscoParser.h"

#include <cstring>

namespace {

const char kTargetMark[] = "url=";

}  // namespace

CBriscoParser::CBriscoParser()
    : m_breaks(0), m_count(0), m_inAnchor(0), m_index(0), m_hasLink(0), m_images(0), m_inResult(0)
{
}

void CBriscoParser::OnTag()
{
    if (IsTag("IMG")) {
        // An image inside a result ends any title anchor, so the texts after it no longer feed the
        // title.
        if (IsOpening() && m_inResult) {
            m_inAnchor = 0;
            ++m_images;
        }
    } else if (IsTag("A")) {
        OnAnchor();
    } else if (IsTag("BR")) {
        if (IsOpening() && m_inResult)
            OnBreak();
    }
}

void CBriscoParser::OnAnchor()
{
    if (IsClosing()) {
        m_inAnchor = 0;
        return;
    }
    if (m_inResult) {
        for (int i = 0; i < m_attrCount; ++i) {
            if (AttrIs(i, "href"))
                TakeLink(AttrValue(i));
        }
    }
    m_inAnchor = 1;
}

// The engine's redirect address carries the target as the rest of the value.
void CBriscoParser::TakeLink(const char* href)
{
    const char* target = strstr(href, kTargetMark);
    if (!target)
        return;
    m_link.Set(m_index, target + strlen(kTargetMark));
    m_hasLink = 1;
}

void CBriscoParser::OnBreak()
{
    ++m_breaks;
    // Both counts must match at once: with only one image seen at the fourth break, the result
    // stays open. On completion m_index goes from 0 to 1 and m_count becomes 2, so Count() - 1
    // results are complete.
    if (m_breaks != BreaksPerResult || m_images != ImagesPerResult)
        return;
    m_inAnchor = 0;
    m_hasLink = 0;
    ++m_index;
    m_count = m_index + 1;
    m_breaks = 0;
    m_images = 0;
    m_inResult = 0;
}

int CBriscoParser::IsNumber(const char* text) const
{
    return text && text[0] >= '0' && text[0] <= '9' && strchr(text, '.');
}

void CBriscoParser::OnText(char* text)
{
    if (m_images == 1 && !m_inAnchor && m_hasLink) {
        m_text = text ? text : "...";
        if (m_breaks == 2)
            m_description.Append(m_index, "\n");
        m_description.Append(m_index, m_text.GetBuffer(0));
    } else if (m_inAnchor && m_inResult) {
        m_text = text ? text : "...";
        m_title.Set(m_index, m_text.GetBuffer(0));
    } else if (!m_inAnchor && !m_hasLink && IsNumber(text) && CResultTable::InRange(m_index)) {
        m_number.Set(m_index, text);
        m_inResult = 1;
    }
}
