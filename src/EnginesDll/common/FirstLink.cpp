/*
 * Finds a result's first link by walking the element's descendant collection in order. The walk
 * stops at the first anchor that has an href, or at the first element that cannot be read.
 */
#include "FirstLink.h"

#include "CAnsiText.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "ParseCollection.h"

namespace {

int FindFirstLink(CParseCollection& owner, IHTMLElementCollection* children, CAnsiText& href, CAnsiText& title)
{
    long count = 0;
    // A failed length read counts as an empty collection, so no link is found.
    if (FAILED(children->get_length(&count)))
        count = 0;
    for (long i = 0; i < count; ++i) {
        ComPtr<IHTMLElement> element = ElementAt(owner, children, i);
        if (!element)
            return 0;
        CAnsiText tagName;
        int readable = tagName.ReadTagName(element.Get());
        int link = readable && EqualsNoCase(tagName.Get(), "A") && href.ReadAttribute(element.Get(), "href");
        if (link)
            title.ReadInnerText(element.Get());
        // An anchor without an href, or any other element that can be read, lets the search go on.
        if (!readable || link)
            return link;
    }
    return 0;
}

}  // namespace

int ReadFirstLink(CParseCollection& owner, IHTMLElement* element, CAnsiText& href, CAnsiText& title)
{
    ComPtr<IHTMLElementCollection> children;
    children.Attach(owner.GetCollection(element));
    if (!children)
        return 0;
    return FindFirstLink(owner, children.Get(), href, title);
}
