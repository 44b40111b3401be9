// The search collection of a Zorvic result page. The page is read from its
// element tree, without an HTML parser: every element whose tag is the
// engine's item rule is one result (its first link gives the address and
// the title, its text the description), and every anchor on one of the
// engine's search paths is judged as the next result page by its offset
// argument "b". No previous page is found.
#pragma once

#include "ParseCollection.h"

class CZorvicCollection : public CParseCollection {
public:
    CZorvicCollection();
    ~CZorvicCollection() override;

    CZorvicCollection(const CZorvicCollection&) = delete;
    CZorvicCollection& operator=(const CZorvicCollection&) = delete;

    // Walks the page; 0 when all or itemTag is NULL. Elements are read as
    // results only while itemTag is the engine's item rule.
    int ParseCollection(IHTMLElementCollection* all, const char* itemTag) override;
    // Appends at most one item made from the result element.
    void ParseElem(IHTMLElement* element) override;
    // Takes the anchor as the next page when it is on a search path, carries
    // the search and has a higher offset than any link taken before.
    virtual void ParseNextLink(IHTMLElement* anchor);

private:
    int m_bestNext;
};
