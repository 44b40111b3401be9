// Reads the results of a Tamsel result page out of the HTML of its body.
// Nothing is read before a marker text of the results section. A result's
// link is the address its anchor's onMouseOver handler puts in the status
// bar; the anchor's text is the title, bold text and the text after a SPAN
// of class "rgy" the description, and the third BR after the link ends the
// result.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CTamselParser : public CAdvancedParser {
public:
    CTamselParser();

    // Always the index of the result being read plus one.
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
    void OnAnchor();
    void OnBreak();
    void OnBlockStart();
    void TakeStatusLink(char* handler);
    void TakeDescription(const char* text);

    int m_inAnchor;
    int m_hasLink;
    int m_count;
    int m_index;
    int m_started;
    int m_bold;
    int m_breaks;
    int m_class;
    // The current result's description was cut at a bullet: nothing more
    // belongs to it.
    int m_descriptionCut;
    CString m_status;
    CString m_text;
};
