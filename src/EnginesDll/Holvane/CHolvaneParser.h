// Reads the results of a Holvane result page out of the HTML of its OL
// lists. An item (LI) holds the title anchor, the description and, in an EM,
// the result's address without its scheme; a closing LI or a P ends it.
#pragma once

#include "CListItemParser.h"
#include "CString.h"

class CHolvaneParser : public CListItemParser {
public:
    CHolvaneParser();

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    void StartItem();
    void OnAnchor();
    void OnItemEnd();
    void Complete();

    int m_inFont;
    // Set at the address (EM), and at an item end that found no link: then
    // no anchor is taken until the next item starts.
    int m_address;
    // The address with its scheme put in front.
    CString m_text;
};
