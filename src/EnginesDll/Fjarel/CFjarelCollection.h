// The search collection of a Fjarel result page, read from the page's
// element tree without an HTML parser. A result is a table row whose text
// begins with the result number and that holds no such row itself (one that
// does is layout around results): its first link gives the item's address,
// the link's text its title and the row's text after the title its
// description. The links showing the images "nextten.gif" and "prev10.gif"
// are the next and previous result pages.
#pragma once

#include "ParseCollection.h"
#include "kit/ComPtr.h"

class CFjarelCollection : public CParseCollection {
public:
    CFjarelCollection();
    ~CFjarelCollection() override;

    CFjarelCollection(const CFjarelCollection&) = delete;
    CFjarelCollection& operator=(const CFjarelCollection&) = delete;

    // Walks the page; 0 when all or rowTag is NULL. Rows are read only
    // while the engine's item rule names the row tag (no rule: it does).
    int ParseCollection(IHTMLElementCollection* all, const char* rowTag) override;
    // Makes at most one item from a result row.
    void ParseElem(IHTMLElement* row) override;
    // The labels are only tested for NULL; the fourth argument is not used.
    void ParsePrevNext(IHTMLElement* anchor, const char* prevLabel, const char* nextLabel,
                       const char* unused) override;

private:
    // A row the walk is inside of, not read yet.
    struct OpenRow {
        ComPtr<IHTMLElement> element;
        long last = -1;       // source index of its last element
        int holdsResult = 0;  // a row inside it was a result
    };

    int OnRow(IHTMLElement* row, char* text, int readRows, int& numberSeen);
};
