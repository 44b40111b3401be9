#include "CZorvicCollection.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "CAnsiText.h"
#include "FirstLink.h"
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
    CAnsiText href;
    CAnsiText title;
    if (!ReadFirstLink(*this, element, href, title) || !*href.Get())
        return;
    CAnsiText text;
    text.ReadInnerText(element);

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
    // The list owns what it is given, even when it cannot hold it.
    GetMembers().AddTail(item);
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
