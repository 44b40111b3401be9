/*
 * Walks every element once. Elements of the container tag feed their markup to the shared parser,
 * and every other anchor is offered to ParsePrevNext with the page labels.
 */
#include "LabelledPageWalk.h"

#include "NoCase.h"
#include "PageWalker.h"

const char* PageLabel(const char* setting)
{
    return setting && *setting ? setting : nullptr;
}

void WalkLabelledPage(CParseCollection& owner, IHTMLElementCollection* all, const char* containerTag,
                      CHtmlParser& parser, const CPageLabels& labels)
{
    ParsedMarkup parsed;
    WalkElements(owner, all, [&](IHTMLElement* element, const char* tagName) {
        if (EqualsNoCase(tagName, containerTag))
            parsed.Parse(owner, element, parser);
        else if (EqualsNoCase(tagName, "A"))
            owner.ParsePrevNext(element, labels.prev, labels.next, nullptr);
    });
}
