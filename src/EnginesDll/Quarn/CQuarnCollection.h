// The search collection of a Quarn result page: DIV elements are read by the
// result parser while no more than two results are counted, and every
// anchor is judged as a link to the next or previous result page by the
// integer argument "page".
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CQuarnParser.h"
#include "PagingLink.h"

class CQuarnCollection : public CParseCollection {
public:
    CQuarnCollection();
    ~CQuarnCollection() override;

    CQuarnCollection(const CQuarnCollection&) = delete;
    CQuarnCollection& operator=(const CQuarnCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all is NULL. tag is not used.
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    // DIVs are read while the count is at most this.
    enum { StopCount = 2 };

    void OnElement(IHTMLElement* element, const char* tagName, const char* pageURL);

    CQuarnParser m_parser;
    ParsedMarkup m_parsedMarkup;
    CPagingState m_paging;
};
