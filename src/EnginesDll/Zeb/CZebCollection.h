// The search collection of a Zeb result page: the bulleted lists (UL) are
// read by the result parser until a TABLE follows a list that was read, and
// the anchors inside the paging DIV (its id contains "backnext") are judged
// as links to the next or previous result page by the argument "page".
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CZebParser.h"
#include "PagingLink.h"

class CZebCollection : public CParseCollection {
public:
    CZebCollection();
    ~CZebCollection() override;

    CZebCollection(const CZebCollection&) = delete;
    CZebCollection& operator=(const CZebCollection&) = delete;

    // Walks the page; 0 when all or tag is NULL (tag is only tested: the
    // lists are always UL elements).
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    void OnElement(IHTMLElement* element, const char* tagName, const char* pageURL);
    void OnDiv(IHTMLElement* div);

    CZebParser m_parser;
    ParsedMarkup m_parsedMarkup;
    CPagingState m_paging;
    int m_stop;
    int m_listParsed;
    int m_backNext;
};
