// The search collection of a Sundrake result page: every FONT element is
// read by the result parser, and anchors whose texts start with the
// engine's page labels are the links to the next and previous result pages.
#pragma once

#include "ParseCollection.h"
#include "CSundrakeParser.h"

class CSundrakeCollection : public CParseCollection {
public:
    CSundrakeCollection();
    ~CSundrakeCollection() override;

    CSundrakeCollection(const CSundrakeCollection&) = delete;
    CSundrakeCollection& operator=(const CSundrakeCollection&) = delete;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    int ParseCollection(IHTMLElementCollection* all, const char* tag) override;
    void ParseElem(IHTMLElement* element) override;

private:
    CSundrakeParser m_parser;
};
