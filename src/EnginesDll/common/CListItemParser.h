// What the result parsers of numbered-list pages share: each result is an
// item (LI) of an OL list whose anchor gives the link, and an item is
// complete once it has its link and the parser meets the tag that ends it.
// The derived parsers decide which tags end an item and which texts fill it.
#pragma once

#include <windows.h>
#include <mshtml.h>

#include "CAdvancedParser.h"
#include "CResultTable.h"

class CObjectsList;
class CParseCollection;

class CListItemParser : public CAdvancedParser {
public:
    // 0 until the first item completes, then the completed items plus one.
    int Count() const { return m_count; }
    // Appends one item per completed result (at most 100) to list; no
    // number title is read from these pages.
    void TransferTo(CObjectsList& list) const;

    CResultTable m_description;
    CResultTable m_url;
    CResultTable m_link;
    CResultTable m_headerTitle;

protected:
    CListItemParser();

    // A closing anchor ends the result anchor.
    void CloseAnchor() { m_anchorCount = 0; }
    // Takes every href of the opening anchor being read (an href without a
    // value counts as absent): unescaped, each becomes the current item's
    // link and, with alsoURL, its URL, and each is counted as an anchor.
    void TakeHrefs(int alsoURL);
    // The current item is complete; the next one is filled from now on.
    void CompleteItem();

    int m_anchorCount;
    int m_hasLink;
    int m_index;
    int m_count;
};

// The walk of a numbered-list result page: parser reads every OL, nested
// ones included, and every anchor is judged by the engine's page labels,
// copied into buffers of 100 bytes (a label that is not set, or empty,
// matches no anchor); then the completed items are appended to owner's list.
void ParseListPage(CParseCollection& owner, IHTMLElementCollection* all, CListItemParser& parser,
                   const char* prevRule, const char* nextRule);
