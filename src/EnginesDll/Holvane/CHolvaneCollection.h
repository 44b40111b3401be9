// The search collection of a Holvane result page: every OL list is read by
// the result parser, and an anchor whose text starts with the engine's
// next-page label is the link to the next result page (there is no
// previous-page label).
#pragma once

#include "ParseCollection.h"
#include "CHolvaneParser.h"

class CHolvaneCollection : public CParseCollection {
public:
    CHolvaneCollection();
    ~CHolvaneCollection() override;

    CHolvaneCollection(const CHolvaneCollection&) = delete;
    CHolvaneCollection& operator=(const CHolvaneCollection&) = delete;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    int ParseCollection(IHTMLElementCollection* all, const char* tag) override;
    void ParseElem(IHTMLElement* element) override;

private:
    CHolvaneParser m_parser;
};
