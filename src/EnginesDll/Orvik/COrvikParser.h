// Reads the results of an Orvik result page out of the HTML of its tables.
// A result is a table row: a cell with the number text ("1."), the title
// anchor, description texts and, inside a SPAN, the result's address as
// text, which is both the end of the description and the result's link.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class COrvikParser : public CAdvancedParser {
public:
    COrvikParser();

    // Refreshed at every opening TR: the index of the row being read plus one.
    int Count() const { return m_count; }

    CResultTable m_description;
    CResultTable m_link;
    CResultTable m_headerTitle;
    CResultTable m_numTitle;

protected:
    void OnTag() override;
    void OnText(char* text) override;
    void OnComment(char* text) override;

private:
    void OnRow();
    void OnAnchor();
    void ClearRow();
    void TakeDescription(const char* text);
    void TakeNumber(char* text);

    int m_inCell;
    int m_hasLink;
    int m_anchorDepth;
    int m_inSpan;
    int m_count;
    int m_index;
    int m_hrefTaken;
    int m_inScript;
    int m_number;
    CString m_text;
};
