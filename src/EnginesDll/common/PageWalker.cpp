#include "PageWalker.h"

#include "HtmlParser.h"

int ParseInnerHtml(IHTMLElement* element, CHtmlParser& parser, UINT codePage)
{
    CAnsiText html;
    if (!html.ReadInnerHtml(element, codePage))
        return 0;
    parser.parse(html.Get(), html.Length());
    return 1;
}
