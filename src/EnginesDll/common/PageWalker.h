// The walk over a result page that every plug-in shares: each element of the
// document's element collection in document order, with its tag name.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include "CAnsiText.h"
#include "ParseCollection.h"
#include "kit/ComPtr.h"

class CHtmlParser;

// Item i of the collection as an element; empty when the item cannot be
// had or is no element.
ComPtr<IHTMLElement> ElementAt(CParseCollection& owner, IHTMLElementCollection* all, long i);

// Calls visit(element, tagName) for every element of all. An item that
// cannot be had, or is not an element, ends the walk; an element whose tag
// name cannot be read is passed over. An unreadable length counts as 0.
template <class Visit>
void WalkElements(CParseCollection& owner, IHTMLElementCollection* all, Visit visit)
{
    long count = 0;
    if (!all || FAILED(all->get_length(&count)))
        count = 0;
    for (long i = 0; i < count; ++i) {
        // Released however the visit ends: Collect's guard may catch an
        // exception thrown inside it.
        ComPtr<IHTMLElement> element = ElementAt(owner, all, i);
        if (!element)
            return;
        CAnsiText tagName;
        if (tagName.ReadTagName(element.Get()))
            visit(element.Get(), tagName.Get());
    }
}

// Runs the parser over the element's inner HTML as ANSI text, with the
// converted text's length in bytes. 0 when the inner HTML cannot be read.
int ParseInnerHtml(IHTMLElement* element, CHtmlParser& parser, UINT codePage = CP_ACP);

// Parses a result container unless stopped is set, and sets stopped once the
// parser counts more than stopCount results: containers nested in the one
// that completed them are not read a second time.
template <class Parser>
void ParseUntilCount(IHTMLElement* container, Parser& parser, int stopCount, int& stopped)
{
    if (stopped)
        return;
    ParseInnerHtml(container, parser);
    if (parser.Count() > stopCount)
        stopped = 1;
}
