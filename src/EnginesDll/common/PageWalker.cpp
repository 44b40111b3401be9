/*
 * Gets one item of the element collection as an element for the shared page walk.
 */
#include "PageWalker.h"


ComPtr<IHTMLElement> ElementAt(CParseCollection& owner, IHTMLElementCollection* all, long i)
{
    ComPtr<IDispatch> item;
    // Attach takes over the reference the collection returned.
    item.Attach(owner.GetNextElemItem(all, static_cast<int>(i)));
    ComPtr<IHTMLElement> element;
    element.QueryFrom(item.Get(), IID_IHTMLElement);
    return element;
}
