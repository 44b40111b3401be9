// The search collection of a Kelvane result page: tables are read by the
// result parser until more than five results are complete, and every anchor
// is judged as a link to the next or previous result page by the integer
// argument "skip".
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CKelvaneParser.h"
#include "PagingLink.h"

class CKelvaneCollection : public CParseCollection {
public:
    CKelvaneCollection();
    ~CKelvaneCollection() override;

    CKelvaneCollection(const CKelvaneCollection&) = delete;
    CKelvaneCollection& operator=(const CKelvaneCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all or text is NULL (text is only tested).
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* text, const char* pageURL);
    void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    enum { StopCount = 5 };

    void OnElement(IHTMLElement* element, const char* tagName, const char* pageURL);

    CPagingState m_paging;
    int m_stop;
    CKelvaneParser m_parser;
    ParsedMarkup m_parsedMarkup;
};
