// Reads the results of an Ombrel result page out of the HTML of its tables.
// The script handlers of the anchors mark a result: an "onclick" with a
// numbered "Co('...')" call opens it, the address comes from the status
// text that the "onMouseOver" handler sets, and the anchor that takes the
// address holds the title. Text outside the anchor is the description. The
// closing TD after the link, or the next "G"-numbered "onclick", completes
// the result.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class COmbrelParser : public CAdvancedParser {
public:
    COmbrelParser();

    // The number of completed results plus one.
    int Count() const { return m_count; }

    CResultTable m_descriptions;
    CResultTable m_links;
    CResultTable m_titles;
    CResultTable m_numbers;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    void OnAnchor();
    void OnMouseOver(const char* value);
    void OnClick(char* value);
    void TakeLink();
    void TakeDescription(const char* text);
    void Advance();

    int m_inAnchor;
    int m_hasLink;
    int m_count;
    int m_index;
    int m_resultOpen;
    // The description of the current result reached one of its end marks.
    int m_descriptionEnded;
    CString m_status;
    CString m_text;
    CString m_number;
};
