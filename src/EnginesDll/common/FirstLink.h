// The first link inside an element, as the plug-ins that read the element
// tree alone take a result's address and title.
#pragma once

#include <mshtml.h>

class CAnsiText;
class CParseCollection;

// The href and the inner text of the element's first link: the first anchor
// among its descendants that has an href (a named anchor is no link). The
// search ends at the first descendant that cannot be had, is not an element
// or has no readable tag name. 1 when a link was found.
int ReadFirstLink(CParseCollection& owner, IHTMLElement* element, CAnsiText& href, CAnsiText& title);
