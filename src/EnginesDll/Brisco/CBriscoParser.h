// Reads the results of a Brisco result page out of the HTML of numbered
// table rows or SPAN elements. A result starts with its number text ("3."),
// then the title anchor, whose href carries the target after "url=", then
// the description after the first image; its fourth line break, with two
// images seen, completes it.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CBriscoParser : public CAdvancedParser {
public:
    CBriscoParser();

    CBriscoParser(const CBriscoParser&) = delete;
    CBriscoParser& operator=(const CBriscoParser&) = delete;

    // 0 until the first result completes, then the completed results plus one.
    int Count() const { return m_count; }

    CResultTable m_description;
    CResultTable m_link;
    CResultTable m_title;
    CResultTable m_number;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    enum { BreaksPerResult = 4, ImagesPerResult = 2 };

    void OnAnchor();
    void OnBreak();
    void TakeLink(const char* href);
    int IsNumber(const char* text) const;

    int m_breaks;
    int m_count;
    int m_inAnchor;
    int m_index;
    int m_hasLink;
    int m_images;
    int m_inResult;
    CString m_text;
};
