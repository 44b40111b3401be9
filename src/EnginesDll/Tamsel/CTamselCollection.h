// The search collection of a Tamsel result page: the page's BODY is read in
// one piece by the result parser, and the next and previous result pages
// are the anchors whose text begins with the engine's nxt and prv labels.
#pragma once

#include "ParseCollection.h"
#include "CTamselParser.h"

class CTamselCollection : public CParseCollection {
public:
    CTamselCollection();
    ~CTamselCollection() override;

    CTamselCollection(const CTamselCollection&) = delete;
    CTamselCollection& operator=(const CTamselCollection&) = delete;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    int ParseCollection(IHTMLElementCollection* all, const char* tag) override;

private:
    void OnElement(IHTMLElement* element, const char* tagName, const char* prevLabel, const char* nextLabel);

    CTamselParser m_parser;
};
