#include "PageWalker.h"

#include "HtmlParser.h"

ComPtr<IHTMLElement> ElementAt(CParseCollection& owner, IHTMLElementCollection* all, long i)
{
    ComPtr<IDispatch> item;
    item.Attach(owner.GetNextElemItem(all, static_cast<int>(i)));
    ComPtr<IHTMLElement> element;
    element.QueryFrom(item.Get(), IID_IHTMLElement);
    return element;
}

int ParseInnerHtml(IHTMLElement* element, CHtmlParser& parser, UINT codePage)
{
    CAnsiText html;
    if (!html.ReadInnerHtml(element, codePage))
        return 0;
    parser.parse(html.Get(), html.Length());
    return 1;
}
