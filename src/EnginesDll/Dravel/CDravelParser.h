// Reads the results of a Dravel result page. A result is a table row: the
// first cell holds the number text ("1."), the second the title anchor and
// then the description. The anchor's link is the address its "onMouseOver"
// handler shows in the status bar or, failing that, the target of the
// redirect in its href. A row completes at its closing TR once it has a link.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CDravelParser : public CAdvancedParser {
public:
    CDravelParser();

    // 0 until the first result completes, then the completed results plus one.
    int Count() const { return m_count; }

    CResultTable m_description;
    CResultTable m_link;
    CResultTable m_headerTitle;
    CResultTable m_numTitle;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    // The title cell: the second cell of a row, or the fourth while a table
    // opened inside the parsed HTML is open.
    int InTitleCell() const;
    void OnAnchor();
    void TakeStatusText(char* handler);
    void TakeRedirect(char* href);
    void OnRowEnd();
    void TakeNumber(char* text);
    void TakeTitle(const char* text);
    void TakeDescription(char* text);

    int m_anchorCount;
    int m_hasLink;
    int m_index;
    int m_count;
    int m_cellCount;
    int m_category;
    int m_table;
    int m_numbered;  // the row being read has its result number
    CString m_text;
    CString m_status;
    CString m_redirect;
};
