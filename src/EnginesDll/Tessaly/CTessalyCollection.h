// The search collection of a Tessaly directory page: every OL list is read
// by the result parser, and anchors whose texts start with the engine's
// page labels are the links to the next and previous result pages.
#pragma once

#include "ParseCollection.h"
#include "CTessalyParser.h"

class CTessalyCollection : public CParseCollection {
public:
    CTessalyCollection();
    ~CTessalyCollection() override;

    CTessalyCollection(const CTessalyCollection&) = delete;
    CTessalyCollection& operator=(const CTessalyCollection&) = delete;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    int ParseCollection(IHTMLElementCollection* all, const char* tag) override;
    void ParseElem(IHTMLElement* element) override;

private:
    CTessalyParser m_parser;
};
