// Reads the results of a Zeb result page out of the HTML of its bulleted
// lists. A result is a list item with a class: its anchor's link is the
// address its "onMouseOver" handler shows in the status bar or, failing that,
// the "url=" argument of its href; the anchor's text is the title and the
// text after it the description.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CZebParser : public CAdvancedParser {
public:
    CZebParser();

    // The number of completed results.
    int Count() const { return m_index; }

    CResultTable m_description;
    CResultTable m_link;
    CResultTable m_headerTitle;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    enum { ExaminedAttributes = 4 };

    void OnAnchor();
    void TakeStatusText(char* handler);
    void TakeUrlArgument(char* href);
    void OnItem();
    void Advance();

    int m_inAnchor;
    int m_inResult;
    int m_index;
    int m_inItem;
    CString m_status;
    CString m_text;
    CString m_url;
};
