// Reads the results of a Nivra result page out of the HTML of its table
// rows. A result is a cell whose first FONT holds an anchor to one of the
// service's redirects, which carries the target address; a second FONT holds
// the description. The BR that follows the last FONT of the result completes
// it: the one that makes the BRs since the cell began (or since the previous
// result) one more than the FONTs.
#pragma once

#include "CAdvancedParser.h"
#include "CResultTable.h"

class CNivraParser : public CAdvancedParser {
public:
    CNivraParser();

    // The number of completed results (also the index of the one being filled).
    int Count() const { return m_index; }
    // 1 once more than ten results are complete: further rows are not read.
    int Stopped() const { return m_stop; }
    // Results count only once the page has shown its list of search engines.
    void SetEngineList() { m_engineList = 1; }

    // The number title of a Nivra result stays empty.
    CResultTable m_description;
    CResultTable m_url;
    CResultTable m_link;
    CResultTable m_headerTitle;

protected:
    void OnTag() override;
    void OnText(char* text) override;

private:
    enum { StopCount = 10, MaxFonts = 3 };

    void OnAnchor();
    void TakeHref(char* href);
    void OnBreak();

    int m_anchorDepth;
    int m_hasLink;
    int m_index;
    int m_engineList;
    int m_fonts;
    int m_breaks;
    int m_stop;
};
