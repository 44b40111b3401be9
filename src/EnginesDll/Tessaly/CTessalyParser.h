// Reads the results of a Tessaly directory page out of the HTML of its OL
// lists. An item (LI) holds the anchor, whose href is both link and address
// and whose text is the title, then the description with annotations in
// italics that are not part of it; the next P ends the item.
#pragma once

#include "CListItemParser.h"

class CTessalyParser : public CListItemParser {
public:
    CTessalyParser();

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    void OnAnchor();

    // Set at an opening I: the item's later anchors and texts are
    // annotations until the next LI or the item's end.
    int m_inItalics;
};
