// The tree that the document double builds from fixture HTML. Texts are kept
// as written (entities are decoded only when a property is read), and every
// element remembers where its content lies in the source, so that innerHTML
// is the fixture's own text.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HtmlNode {
    enum Kind { Element, Text, Comment };

    Kind kind = Element;
    std::wstring tag;   // elements: the name in upper case
    std::vector<std::pair<std::wstring, std::wstring>> attributes;  // as written; a value-less attribute has ""
    std::wstring text;  // text and comment nodes: the source text
    // Elements: the content, from after the start tag to the end tag or the
    // point where the end was implied (offsets into the source).
    size_t innerBegin = 0;
    size_t innerEnd = 0;
    bool implied = false;  // made without a start tag in the source
    HtmlNode* parent = nullptr;
    std::vector<std::unique_ptr<HtmlNode>> children;

    bool Is(const wchar_t* name) const { return kind == Element && tag == name; }
};

struct HtmlTree {
    std::wstring source;
    std::unique_ptr<HtmlNode> root;  // the HTML element, always present
};

// Builds the tree of an HTML text in Internet Explorer's serialised style:
// HTML, HEAD, TITLE and BODY implied when absent; void elements; implied ends
// of P, LI, DT, DD, TD, TH, TR, TBODY, THEAD, TFOOT and OPTION; SCRIPT and
// STYLE content kept as raw text.
HtmlTree HtmlBuildTree(const std::wstring& source);
