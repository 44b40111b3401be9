// Judging the anchors of a result page as links to the next or previous
// result page: pieces shared by the plug-ins' paging evaluators, and the
// canonical evaluator built from them.
#pragma once

#include "CAnsiText.h"
#include "ParseQuery.h"

struct IHTMLElement;
class CObjectsList;

// Offsets of the best next-page and previous-page links found so far; 0
// means none yet. The nearest higher offset wins the next page and the
// nearest lower one the previous page, whatever their order on the page.
struct CPagingState {
    int bestNext;
    int bestPrev;

    void OfferNext(int candidate, const char* href, CObjectsList& list);
    void OfferPrev(int candidate, const char* href, CObjectsList& list);
    // Next when above current, previous when below; equal offsets are ignored.
    void Offer(int current, int candidate, const char* href, CObjectsList& list);
};

// 1 when the anchor's inner text is present and at least 2 characters long.
int HasLinkText(IHTMLElement* anchor);
// The value of argument name as a number; 0 when absent or name is NULL.
int IntArg(CParseQuery& query, const char* name);
double FloatArg(CParseQuery& query, const char* name);
// 1 when both queries have argument name and equal values (case-sensitive).
int SameArg(CParseQuery& a, CParseQuery& b, const char* name);
// 1 when both paths are present (not empty) and equal, case-sensitive.
int SamePath(const char* pagePath, const char* linkPath);

// Reads an anchor as a paging candidate and hands it to
// judge(page, link, href): the page address and the anchor's href, each split
// into its query. judge is not called when anchor or pageURL is NULL, when
// needsLinkText and the anchor fails HasLinkText, or when it has no href.
template <class Judge>
void ReadPagingCandidate(IHTMLElement* anchor, const char* pageURL, int needsLinkText, Judge judge)
{
    if (!anchor || !pageURL)
        return;
    CParseQuery page(pageURL, '?', '&');
    if (needsLinkText && !HasLinkText(anchor))
        return;
    CAnsiText href;
    if (!href.ReadAttribute(anchor, "href"))
        return;
    CParseQuery link(href.Get(), '?', '&');
    judge(page, link, href.Get());
}

struct CPagingRule {
    const char* offsetName;  // integer offset argument
    const char* termsName;   // search-terms argument that must match the page's
    int needsLinkText;       // the anchor's text must have 2 characters or more
    int (*pathTest)(const char* pagePath, const char* linkPath);  // NULL: SamePath
};

// The canonical evaluator: one anchor judged against the page address.
void EvaluatePagingLink(IHTMLElement* anchor, const char* pageURL, const CPagingRule& rule,
                        CPagingState& state, CObjectsList& list);
