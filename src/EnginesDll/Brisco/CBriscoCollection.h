// The search collection of a Brisco result page. The walk descends into
// every table: numbered rows of a table, or the page's SPAN elements, go to
// the result parser (a row or SPAN inside one parsed before is not parsed
// again), and the results are moved into the list once, at the end of the
// first walk that runs to its end. Every anchor is judged as a link to the
// next or previous result page by the integer argument "base".
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CBriscoParser.h"
#include "PagingLink.h"

class CAnsiText;

class CBriscoCollection : public CParseCollection {
public:
    CBriscoCollection();
    ~CBriscoCollection() override;

    CBriscoCollection(const CBriscoCollection&) = delete;
    CBriscoCollection& operator=(const CBriscoCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks elements; table is NULL for the page's whole element collection
    // and not NULL for the elements of one table. 0 when elements is NULL.
    virtual int ParseResultElements(IHTMLElementCollection* elements, const char* table, const char* pageURL);
    void ParsePagingLink(IHTMLElement* anchor, const char* pageURL);

private:
    // A table's walk ends once the number prefixes of its rows exceed this.
    enum { MaxPrefixTotal = 5 };

    void OnPageElement(IHTMLElement* element, const char* tagName, const char* pageURL);
    // 0 when the table's walk ends here.
    int OnTableElement(IHTMLElement* element, const char* tagName, int* prefixTotal);
    int TextReadable(IHTMLElement* element) const;
    int OnRow(IHTMLElement* row, const CAnsiText& text, int* prefixTotal);
    void WalkTable(IHTMLElement* table, const char* pageURL);
    void TransferOnce();

    CBriscoParser m_parser;
    ParsedMarkup m_parsedMarkup;
    int m_parsed;
    int m_transferred;
    CPagingState m_paging;
    int m_span;
};
