// The search collection of a Fennix result page: every paragraph is read by
// the result parser, and every anchor is judged as a link to the next or
// previous result page by the integer argument "first".
#pragma once

#include "ParseCollection.h"
#include "CFennixParser.h"
#include "PagingLink.h"

class CFennixCollection : public CParseCollection {
public:
    CFennixCollection();
    ~CFennixCollection() override;

    CFennixCollection(const CFennixCollection&) = delete;
    CFennixCollection& operator=(const CFennixCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    virtual void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    void OnElement(IHTMLElement* element, const char* tagName, const char* pageURL);

    CFennixParser m_parser;
    CPagingState m_paging;
};
