// The walk of a result page whose results sit in containers of one tag that
// are all read, nested ones included, and whose links to further result
// pages are known by their labels (CParseCollection::ParsePrevNext).
#pragma once

#include <windows.h>
#include <mshtml.h>

class CHtmlParser;
class CParseCollection;

// A page label as the engine record gives it: NULL when it is not set or
// empty, since an empty label would match the text of every anchor.
const char* PageLabel(const char* setting);

struct CPageLabels {
    const char* prev;  // NULL: no previous-page label
    const char* next;  // NULL: no next-page label
};

// Runs parser over the inner HTML of every element named containerTag
// (ignoring case) that does not lie inside one read before; its state
// carries over from one container to the next.
// Every anchor goes to owner.ParsePrevNext with the labels and no second
// next-page label.
void WalkLabelledPage(CParseCollection& owner, IHTMLElementCollection* all, const char* containerTag,
                      CHtmlParser& parser, const CPageLabels& labels);
