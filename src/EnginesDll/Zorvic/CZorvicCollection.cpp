#include "CZorvicCollection.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "CAnsiText.h"
#include "EngineData.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "PagingLink.h"
#include "ParseQuery.h"
#include "PluginModule.h"

namespace {

// The engine's search paths, each a host part and a path part, found as
// plain substrings of a link: any host of the main domain, then the second,
// the regional and the third search host.
const char* const kSearchPaths[] = {
    ".zorvic.example" "/search",
    "search.zorvic.test" "/query",
    "search.zorvic.test" "/bin/",
    "eu.zorvic-search.test" "/bin/",
    "find.zorvic.test" "/bin",
    "find.zorvic.test" "/query",
};

// A result's link may lead through the engine's click counter, which
// carries the result's own address after a '*'.
const char kRedirectMark[] = "*http";

// The element's text ends before the engine's pointer to its category.
const char kDescriptionEnd[] = "More sites about";

int OnSearchPath(const char* href)
{
    for (const char* path : kSearchPaths) {
        if (strstr(href, path))
            return 1;
    }
    return 0;
}

// The item rule of the engine being collected; "" when it has none.
const char* EngineItemRule()
{
    CEngineData* engine = ModuleEngine();
    const char* rule = engine ? engine->GetElem() : nullptr;
    return rule ? rule : "";
}

// The href and the text of the element's first link: the first anchor
// among its descendants that has an href (a named anchor is no link). The
// search ends at the first descendant that cannot be had, is not an element
// or has no readable tag name. 1 when a link was found.
int ReadFirstLink(CParseCollection& owner, IHTMLElementCollection* children, CAnsiText& href, CAnsiText& title)
{
    long count = 0;
    if (FAILED(children->get_length(&count)))
        count = 0;
    for (long i = 0; i < count; ++i) {
        IDispatch* item = owner.GetNextElemItem(children, static_cast<int>(i));
        if (!item)
            return 0;
        IHTMLElement* element = nullptr;
        HRESULT hr = item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element));
        item->Release();
        if (FAILED(hr) || !element)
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

const char* TextOrEmpty(const char* text)
{
    return text ? text : "";
}

}  // namespace

CZorvicCollection::CZorvicCollection() : CParseCollection("Zorvic", eSearch), m_bestNext(0)
{
}

CZorvicCollection::~CZorvicCollection() = default;

// Collect hands in the engine's item rule cut to 99 characters: a longer
// rule names no element, and no result is read.
int CZorvicCollection::ParseCollection(IHTMLElementCollection* all, const char* itemTag)
{
    if (!all || !itemTag)
        return 0;
    int readResults = EqualsNoCase(itemTag, EngineItemRule());
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        if (readResults && EqualsNoCase(tagName, itemTag))
            ParseElem(element);
        if (EqualsNoCase(tagName, "A"))
            ParseNextLink(element);
    });
    return 1;
}

void CZorvicCollection::ParseElem(IHTMLElement* element)
{
    IHTMLElementCollection* children = GetCollection(element);
    if (!children)
        return;
    CAnsiText text;
    text.ReadInnerText(element);
    CAnsiText href;
    CAnsiText title;
    int found = ReadFirstLink(*this, children, href, title);
    children->Release();
    if (!found || !*href.Get())
        return;

    const char* link = href.Get();
    const char* redirect = strstr(link, kRedirectMark);
    char* description = text.Get();
    char* end = description ? strstr(description, kDescriptionEnd) : nullptr;
    if (end)
        *end = '\0';
    CObjectURL* item = new (std::nothrow) CObjectURL(link, TextOrEmpty(title.Get()), redirect ? redirect + 1 : link,
                                                     TextOrEmpty(description), "");
    if (!item)
        return;
    CObjectsList& list = GetMembers();
    int before = list.GetCount();
    list.AddTail(item);
    if (list.GetCount() == before)
        delete item;
}

void CZorvicCollection::ParseNextLink(IHTMLElement* anchor)
{
    if (!HasLinkText(anchor))
        return;
    CAnsiText href;
    if (!href.ReadAttribute(anchor, "href") || !*href.Get() || !OnSearchPath(href.Get()))
        return;
    CParseQuery query(href.Get(), '?', '&');
    const char* offset = query.getArg("b");
    if (!query.getArg("p") || !offset)
        return;
    int candidate = atoi(offset);
    if (candidate <= m_bestNext)
        return;
    m_bestNext = candidate;
    GetMembers().SetNextURL(href.Get());
}
