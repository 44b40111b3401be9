/*
 * Parses result containers while keeping track of the span of source indexes already read, so
 * nested containers are skipped. Parse reads first and marks the span afterwards.
 */
#include "ParsedMarkup.h"

#include "CAnsiText.h"
#include "HtmlParser.h"
#include "ParseCollection.h"
#include "kit/ComPtr.h"

int ParseInnerHtml(IHTMLElement* element, CHtmlParser& parser, UINT codePage)
{
    CAnsiText html;
    if (!html.ReadInnerHtml(element, codePage))
        return 0;
    parser.parse(html.Get(), html.Length());
    return 1;
}

long SourceIndex(IHTMLElement* element)
{
    long index = -1;
    if (!element || FAILED(element->get_sourceIndex(&index)))
        return -1;
    return index;
}

long LastInside(CParseCollection& owner, IHTMLElement* element)
{
    long index = SourceIndex(element);
    if (index < 0)
        return -1;
    ComPtr<IHTMLElementCollection> inside;
    inside.Attach(owner.GetCollection(element));
    long count = 0;
    // A collection that is missing or unreadable counts as no descendants: the span is then the
    // element alone.
    if (!inside || FAILED(inside->get_length(&count)) || count < 0)
        count = 0;
    // Descendants follow the element, so index 10 holding 5 elements ends at 15.
    return index + count;
}

int ParsedMarkup::Covers(IHTMLElement* element) const
{
    long index = SourceIndex(element);
    return index >= 0 && index >= m_first && index <= m_last;
}

int ParsedMarkup::Parse(CParseCollection& owner, IHTMLElement* container, CHtmlParser& parser)
{
    // Coverage is recorded only after a successful read, so a container that failed to read can
    // still be tried again.
    if (Covers(container) || !ParseInnerHtml(container, parser))
        return 0;
    Cover(owner, container);
    return 1;
}

void ParsedMarkup::Cover(CParseCollection& owner, IHTMLElement* container)
{
    long last = LastInside(owner, container);
    // In document order, a container ending at or before the last span lies inside it, so the span
    // stays.
    if (last <= m_last)
        return;
    m_first = SourceIndex(container);
    m_last = last;
}
