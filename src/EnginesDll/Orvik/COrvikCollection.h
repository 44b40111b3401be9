// The search collection of an Orvik result page: tables are read by the
// result parser until more than five results are counted, and every anchor
// is judged as a link to the next or previous result page by the integer
// argument "first".
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "COrvikParser.h"
#include "PagingLink.h"

class COrvikCollection : public CParseCollection {
public:
    COrvikCollection();
    ~COrvikCollection() override;

    COrvikCollection(const COrvikCollection&) = delete;
    COrvikCollection& operator=(const COrvikCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    virtual void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    enum { StopCount = 5 };

    void OnElement(IHTMLElement* element, const char* tagName, const char* pageURL);

    COrvikParser m_parser;
    ParsedMarkup m_parsedMarkup;
    CPagingState m_paging;
    int m_stop;
};
