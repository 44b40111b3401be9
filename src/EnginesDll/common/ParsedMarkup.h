// The part of a page whose markup a result parser has read. Parsing a
// container reads the markup of everything inside it, so a container nested
// in one parsed before is not parsed again: its results would come twice,
// and on pages of deeply nested layout the work would grow with the square
// of the depth.
//
// Elements are placed by their source index, their position in the
// document's element collection, where an element's descendants follow it.
// An element whose place cannot be read counts as outside. Containers are
// parsed in document order: the markup read last holds all that a later
// container can lie in.
#pragma once

#include <windows.h>
#include <mshtml.h>

class CHtmlParser;
class CParseCollection;

// Runs the parser over the element's inner HTML as ANSI text, with the
// converted text's length in bytes. 0 when the inner HTML cannot be read.
int ParseInnerHtml(IHTMLElement* element, CHtmlParser& parser, UINT codePage = CP_ACP);

// The element's source index; -1 when it cannot be read.
long SourceIndex(IHTMLElement* element);
// The source index of the last element inside element, its own when it holds
// none; -1 when its place cannot be read.
long LastInside(CParseCollection& owner, IHTMLElement* element);

class ParsedMarkup {
public:
    // 1 when element lies inside a container parsed (or covered) before.
    int Covers(IHTMLElement* element) const;
    // Parses the container's inner HTML with parser, unless it lies inside
    // markup read before; 1 when it was parsed now.
    int Parse(CParseCollection& owner, IHTMLElement* container, CHtmlParser& parser);
    // Marks container and everything inside it as read.
    void Cover(CParseCollection& owner, IHTMLElement* container);

private:
    // Source indexes of the container read last and of the last element
    // inside it.
    long m_first = -1;
    long m_last = -1;
};
