// The search collection of a Pelton result page: table cells are read by the
// result parser until nine results are complete, and every anchor is judged
// as a link to the next or previous result page by a floating-point offset
// argument whose name comes from the engine record.
#pragma once

#include "ParseCollection.h"
#include "ParsedMarkup.h"
#include "CPeltonParser.h"

class CPeltonCollection : public CParseCollection {
public:
    CPeltonCollection();
    ~CPeltonCollection() override;

    CPeltonCollection(const CPeltonCollection&) = delete;
    CPeltonCollection& operator=(const CPeltonCollection&) = delete;

    void ParseElem(IHTMLElement* element) override;

    // Walks the page; 0 when all or tag is NULL (tag is only tested).
    virtual int ParseResultElements(IHTMLElementCollection* all, const char* tag, const char* pageURL);
    // offsetName: the engine's prv rule; termsName: its TitleQuery; nextRule: its nxt rule.
    virtual void ParsePagingLink(IHTMLElement* anchor, const char* offsetName, const char* termsName,
                                 const char* nextRule, const char* pageURL);

private:
    enum { StopCount = 9 };

    void OnElement(IHTMLElement* element, const char* tagName, const char* offsetName,
                   const char* termsName, const char* nextRule, const char* pageURL);
    // Keeps href as the next or previous page when its offset is the better one.
    void OfferPagingLink(double current, double candidate, const char* nextRule, const char* href);

    double m_bestNext;
    double m_bestPrev;
    CPeltonParser m_parser;
    ParsedMarkup m_parsedMarkup;
    int m_stop;
};
