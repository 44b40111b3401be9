// Reads the results of a Kelvane result page out of the HTML of its tables.
// Results are the items of bulleted and numbered lists: the first anchor of
// an item is its title and carries, in the engine's redirect address, the
// result's own address; the texts after it, up to "See also:", describe it.
// In the section of results from the engine's provider, items are opened by
// FONT and closed by P instead.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"
#include "CString.h"

class CKelvaneParser : public CAdvancedParser {
public:
    CKelvaneParser();

    CKelvaneParser(const CKelvaneParser&) = delete;
    CKelvaneParser& operator=(const CKelvaneParser&) = delete;

    // The number of completed results.
    int Count() const { return m_index; }

    CResultTable m_description;
    CResultTable m_target;
    CResultTable m_link;
    CResultTable m_title;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    void Advance();
    void OnAnchor();
    void TakeLink(const char* href);
    void TakeTarget(const char* href);
    void OnListItem();
    void TakeDescription(const char* text);

    int m_index;
    int m_inUL;
    int m_inOL;
    int m_seeAlso;
    int m_inAnchor;
    int m_itemOpen;
    int m_hasLink;
    int m_provider;
    CString m_text;
};
