// Reads the results of a Pelton result page out of the HTML of its table
// cells. A result is a FONT that opens with the result number and holds the
// title anchor, then a FONT of description texts that ends with the result's
// address written out; the closing FONT after the address completes it.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CPeltonParser : public CAdvancedParser {
public:
    CPeltonParser();

    // 0 until the first result completes, then the completed results plus one.
    int Count() const { return m_count; }

    CResultTable m_description;
    CResultTable m_url;
    CResultTable m_link;
    CResultTable m_headerTitle;
    CResultTable m_numTitle;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    void OnAnchor();
    void OnFont();
    int TakeNumber(char* text);

    int m_inAnchor;
    int m_hasLink;
    int m_index;
    int m_count;
    int m_fontDepth;
    int m_number;
    int m_complete;
    CString m_text;
};
