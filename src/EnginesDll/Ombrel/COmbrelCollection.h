// The search collection of an Ombrel result page: the HTML of every table
// goes to the result parser (a nested table is read again for each table
// around it), and an anchor whose text holds the engine's next-page or
// previous-page label, anywhere in it, is that page.
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "COmbrelParser.h"

class COmbrelCollection : public CParseCollection {
public:
    COmbrelCollection();
    ~COmbrelCollection() override;

    COmbrelCollection(const COmbrelCollection&) = delete;
    COmbrelCollection& operator=(const COmbrelCollection&) = delete;

    // Walks the page; 0 when all or text is NULL (text is only tested).
    int ParseCollection(IHTMLElementCollection* all, const char* text) override;
    void ParseElem(IHTMLElement* element) override;
    // The last anchor whose text holds a label wins; the next label is
    // looked for first. The fourth argument is not used.
    void ParsePrevNext(IHTMLElement* anchor, const char* prevLabel, const char* nextLabel,
                       const char* unused) override;

private:
    COmbrelParser m_parser;
    ParsedMarkup m_parsedMarkup;
};
