// Reads the results of a Quarn result page out of the HTML of its DIVs.
// Each result begins with a SPAN of class "resultTxt" holding the title
// anchor, whose href is a redirect carrying the result's address in its
// "u=" (or a later "q=") argument. The text after the title is the
// description; a SPAN of class "baseURI" introduces the address line, whose
// first text ends the description.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CQuarnParser : public CAdvancedParser {
public:
    CQuarnParser();

    // 0 until the second result starts, then the results begun so far.
    int Count() const { return m_count; }

    CResultTable m_description;
    CResultTable m_url;
    CResultTable m_headerTitle;
    CResultTable m_numTitle;
    CResultTable m_link;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    // Where the description stands within the current result.
    enum { DescriptionOpen = 0, AddressLineBegun = 1, DescriptionDone = 2 };

    void OnAnchor();
    void TakeLink(char* href);
    void OnSpan();
    void OnDescription(char* text);
    void CutBeforeResultCount();
    // 1 when the tag's first attribute is class with the value, ignoring case.
    int FirstClassIs(const char* value) const;

    int m_count;
    int m_index;
    int m_anchors;
    int m_hasLink;
    int m_addressLine;
    int m_started;
    int m_resources;
    int m_descriptionState;
    CString m_text;
};
