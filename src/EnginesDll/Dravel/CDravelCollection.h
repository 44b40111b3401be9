// The search collection of a Dravel result page: the elements named by the
// engine's element rule are read by the result parser until more than three
// results are counted, and every anchor is judged as a link to the next or
// previous result page by the integer argument "start".
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CDravelParser.h"
#include "PagingLink.h"

class CDravelCollection : public CParseCollection {
public:
    CDravelCollection();
    ~CDravelCollection() override;

    CDravelCollection(const CDravelCollection&) = delete;
    CDravelCollection& operator=(const CDravelCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all or tag is NULL. tag is the container tag.
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    enum { StopCount = 3 };

    void OnElement(IHTMLElement* element, const char* tagName, const char* containerTag, const char* pageURL);

    CPagingState m_paging;
    int m_stop;
    CDravelParser m_parser;
    ParsedMarkup m_parsedMarkup;
};
