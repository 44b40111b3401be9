// The search collection of a Nivra result page: the first table row after
// each table is read by the result parser until more than ten results are
// complete, and every form is judged as the way to the next result page.
#pragma once

#include <string>

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CNivraParser.h"

class CNivraCollection : public CParseCollection {
public:
    CNivraCollection();
    ~CNivraCollection() override;

    CNivraCollection(const CNivraCollection&) = delete;
    CNivraCollection& operator=(const CNivraCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all is NULL. tag is not used.
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    // The next result page is the page address without its "&start=" part,
    // followed by every named input field of the form; only a form whose
    // "start" field is above 0 sets it.
    void ParsePagingForm(IHTMLElement* form, const char* pageURL);

private:
    void OnElement(IHTMLElement* element, const char* tagName, const char* pageURL);
    void OnRow(IHTMLElement* row);
    void OnTable(IHTMLElement* table);
    int AppendInputs(IHTMLElementCollection* fields, std::string& next);
    static void AppendInput(IHTMLElement* input, std::string& next, int* start);

    CNivraParser m_parser;
    ParsedMarkup m_parsedMarkup;
    int m_afterTable;
};
