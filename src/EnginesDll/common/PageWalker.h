// The walk over a result page that every plug-in shares: each element of the
// document's element collection in document order, with its tag name.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include <type_traits>

#include "CAnsiText.h"
#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "kit/ComPtr.h"

// Item i of the collection as an element; empty when the item cannot be
// had or is no element.
ComPtr<IHTMLElement> ElementAt(CParseCollection& owner, IHTMLElementCollection* all, long i);

// Calls visit(element, tagName) for every element of all. An item that
// cannot be had, or is not an element, ends the walk; an element whose tag
// name cannot be read is passed over. An unreadable length counts as 0. A
// visit that answers (rather than returning nothing) ends the walk with 0.
template <class Visit>
void WalkElements(CParseCollection& owner, IHTMLElementCollection* all, Visit visit)
{
    using Answer = decltype(visit(static_cast<IHTMLElement*>(nullptr), ""));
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
        if (!tagName.ReadTagName(element.Get()))
            continue;
        if constexpr (std::is_void<Answer>::value) {
            visit(element.Get(), tagName.Get());
        } else if (!visit(element.Get(), tagName.Get())) {
            return;
        }
    }
}

// Parses a result container unless stopped is set or it lies inside markup
// parsed before, and sets stopped once the parser counts more than stopCount
// results: later containers are not read.
template <class Parser>
void ParseUntilCount(CParseCollection& owner, IHTMLElement* container, Parser& parser, ParsedMarkup& parsed,
                     int stopCount, int& stopped)
{
    if (stopped || !parsed.Parse(owner, container, parser))
        return;
    if (parser.Count() > stopCount)
        stopped = 1;
}
