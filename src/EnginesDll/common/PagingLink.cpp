/*
 * Helps pick a result page's next and previous paging links by comparing each anchor's query
 * arguments with those of the page address; the best offsets so far live in CPagingState.
 */
#include "PagingLink.h"

#include <cstdlib>
#include <cstring>

#include "CAnsiText.h"
#include "ObjectsList.h"
#include "ParseQuery.h"

void CPagingState::OfferNext(int candidate, const char* href, CObjectsList& list)
{
    // Lower wins. With current offset 20, offers of 40 then 30 leave 30 as next.
    if (bestNext != 0 && candidate >= bestNext)
        return;
    bestNext = candidate;
    list.SetNextURL(href);
}

void CPagingState::OfferPrev(int candidate, const char* href, CObjectsList& list)
{
    // Higher wins. Offers of 0 then 10 below current 20 leave 10.
    if (bestPrev != 0 && candidate <= bestPrev)
        return;
    bestPrev = candidate;
    list.SetPrevURL(href);
}

void CPagingState::Offer(int current, int candidate, const char* href, CObjectsList& list)
{
    if (candidate > current)
        OfferNext(candidate, href, list);
    else if (candidate < current)
        OfferPrev(candidate, href, list);
}

int HasLinkText(IHTMLElement* anchor)
{
    CAnsiText text;
    // Whitespace counts too: text is measured as read.
    return text.ReadInnerText(anchor) && text.Length() >= 2;
}

int IntArg(CParseQuery& query, const char* name)
{
    const char* value = name ? query.getArg(name) : nullptr;
    // atoi gives 0 for text that is not a number, the same as an absent argument.
    return value ? atoi(value) : 0;
}

double FloatArg(CParseQuery& query, const char* name)
{
    const char* value = name ? query.getArg(name) : nullptr;
    return value ? atof(value) : 0.0;
}

int SameArg(CParseQuery& a, CParseQuery& b, const char* name)
{
    if (!name)
        return 0;
    const char* first = a.getArg(name);
    const char* second = b.getArg(name);
    return first && second && strcmp(first, second) == 0;
}

int SamePath(const char* pagePath, const char* linkPath)
{
    // An empty page path never matches, even an empty link path.
    return pagePath && linkPath && *pagePath && strcmp(pagePath, linkPath) == 0;
}

void EvaluatePagingLink(IHTMLElement* anchor, const char* pageURL, const CPagingRule& rule,
                        CPagingState& state, CObjectsList& list)
{
    // A rule may set its own path test, such as one that accepts differing paths.
    int (*pathTest)(const char*, const char*) = rule.pathTest ? rule.pathTest : SamePath;
    auto judge = [&](CParseQuery& page, CParseQuery& link, const char* href) {
        if (!SameArg(page, link, rule.termsName) || !pathTest(page.getPath(), link.getPath()))
            return;
        // The page's own offset decides which side the link's offset falls on.
        state.Offer(IntArg(page, rule.offsetName), IntArg(link, rule.offsetName), href, list);
    };
    ReadPagingCandidate(anchor, pageURL, rule.needsLinkText, judge);
}
