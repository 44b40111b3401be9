// Reads the results of a Sundrake result page out of the HTML of its FONT
// elements. Results follow a heading text; each is an anchor (link and
// title), then description text that holds the result's address written
// out; the closing FONT after the address ends the result.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CObjectsList;

class CSundrakeParser : public CAdvancedParser {
public:
    CSundrakeParser();

    // Appends one item per completed result (at most 100) to list.
    void TransferTo(CObjectsList& list) const;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    void OnAnchor();
    void OnFont();
    void OnParagraph();
    void TakeDescription(const char* text);
    void TestAddress(const char* text);
    void TakeTitle(const char* text);

    int m_inAnchor;
    int m_index;
    // Set by the first heading text; the results follow it.
    int m_inSection;
    int m_inFont;
    int m_completed;
    int m_hasLink;
    // A description text is waiting for its address test.
    int m_inDescription;
    // The result's address is known; its next closing FONT ends it.
    int m_addressFound;
    CResultTable m_description;
    CResultTable m_url;
    CResultTable m_link;
    CResultTable m_headerTitle;
    // The address read from the latest text.
    CString m_scratch;
};
