#include "FirstLink.h"

#include "CAnsiText.h"
#include "NoCase.h"
#include "ParseCollection.h"

namespace {

// Descendant i as an element; NULL when it cannot be had or is none.
IHTMLElement* ElementAt(CParseCollection& owner, IHTMLElementCollection* children, long i)
{
    IDispatch* item = owner.GetNextElemItem(children, static_cast<int>(i));
    if (!item)
        return nullptr;
    IHTMLElement* element = nullptr;
    if (FAILED(item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element))))
        element = nullptr;
    item->Release();
    return element;
}

int FindFirstLink(CParseCollection& owner, IHTMLElementCollection* children, CAnsiText& href, CAnsiText& title)
{
    long count = 0;
    if (FAILED(children->get_length(&count)))
        count = 0;
    for (long i = 0; i < count; ++i) {
        IHTMLElement* element = ElementAt(owner, children, i);
        if (!element)
            return 0;
        CAnsiText tagName;
        int readable = tagName.ReadTagName(element);
        int link = readable && EqualsNoCase(tagName.Get(), "A") && href.ReadAttribute(element, "href");
        if (link)
            title.ReadInnerText(element);
        element->Release();
        if (!readable || link)
            return link;
    }
    return 0;
}

}  // namespace

int ReadFirstLink(CParseCollection& owner, IHTMLElement* element, CAnsiText& href, CAnsiText& title)
{
    IHTMLElementCollection* children = owner.GetCollection(element);
    if (!children)
        return 0;
    int found = FindFirstLink(owner, children, href, title);
    children->Release();
    return found;
}
