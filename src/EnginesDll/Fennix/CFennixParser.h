// Reads the results of a Fennix result page out of the HTML of its
// paragraphs. A result opens with its number in bold ("12."), then the title
// anchor, whose href carries the target address after "target=", the
// description and, in the first SPAN, the address as the page shows it; the
// comment "<!-- /IS -->" ends it.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"

class CFennixParser : public CAdvancedParser {
public:
    CFennixParser();

    // The number of completed results.
    int Count() const { return m_completed; }

    CResultTable m_description;
    CResultTable m_url;
    CResultTable m_link;
    CResultTable m_headerTitle;
    CResultTable m_numTitle;

protected:
    void OnTag() override;
    void OnText(char* text) override;
    void OnComment(char* text) override;

private:
    void OnAnchor();
    void TakeHref(char* href);
    void TakeNumber(char* text);
    void TakeDescription(char* text);

    int m_inAnchor;
    int m_hasLink;
    int m_spans;
    int m_resultOpen;
    int m_completed;
    int m_bold;
    int m_index;
};
