// Markup read once: a container inside one whose inner HTML was parsed is
// not parsed again, placed by the elements' source indexes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CAdvancedParser.h"
#include "html/HtmlDocument.h"
#include "ParseCollection.h"
#include "ParsedMarkup.h"

namespace {

// Three tables: the first holds the second, the third stands after them.
const char kPage[] =
    "<HTML><BODY>"
    "<TABLE id=outer><TBODY><TR><TD>a<TABLE id=inner><TBODY><TR><TD>b</TD></TR></TBODY></TABLE>c</TD></TR>"
    "</TBODY></TABLE>"
    "<TABLE id=after><TBODY><TR><TD>d</TD></TR></TBODY></TABLE>"
    "</BODY></HTML>";

class TextRecorder : public CAdvancedParser {
public:
    std::string texts;

protected:
    void OnText(char* text) override { texts += text ? text : "(null)"; }
};

}  // namespace

TEST(ParsedMarkup, ContainersInsideParsedOnesAreNotParsedAgain)
{
    HtmlDocument probe(kPage);
    const int outer = probe.Find("TABLE", 0);
    const int inner = probe.Find("TABLE", 1);
    const int after = probe.Find("TABLE", 2);
    const struct {
        const char* name;
        int faulty;  // -1: none
        HtmlFault fault;
        std::vector<int> parsed;  // of outer, inner, after: which were parsed
        std::string texts;
    } cases[] = {
        { "nested", -1, HtmlFault::SourceIndexFails, { 1, 0, 1 }, "abcd" },
        // Without its place the outer table covers nothing.
        { "outer without a place", outer, HtmlFault::SourceIndexFails, { 1, 1, 1 }, "abcbd" },
        // An inner element without a place counts as outside.
        { "inner without a place", inner, HtmlFault::SourceIndexFails, { 1, 1, 1 }, "abcbd" },
        // Without its descendants the outer table covers only itself.
        { "outer without descendants", outer, HtmlFault::AllFails, { 1, 1, 1 }, "abcbd" },
        // A container that could not be read covers nothing.
        { "outer unreadable", outer, HtmlFault::InnerHtmlFails, { 0, 1, 1 }, "bd" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument page(kPage);
        if (c.faulty >= 0)
            page.Inject(c.faulty, c.fault);
        CParseCollection owner("Markup", eSearch);
        TextRecorder parser;
        ParsedMarkup parsed;
        std::vector<int> results;
        for (int index : { outer, inner, after })
            results.push_back(parsed.Parse(owner, page.Element(index), parser));
        EXPECT_EQ(c.parsed, results);
        EXPECT_EQ(c.texts, parser.texts);
        EXPECT_TRUE(page.AllReleased());
    }
}

TEST(ParsedMarkup, CoversWhatLiesInsideACoveredElement)
{
    HtmlDocument page(kPage);
    CParseCollection owner("Markup", eSearch);
    ParsedMarkup parsed;
    const int outer = page.Find("TABLE", 0);
    EXPECT_FALSE(parsed.Covers(page.Element(outer)));
    parsed.Cover(owner, page.Element(outer));
    for (int i = 0; i < page.ElementCount(); ++i) {
        SCOPED_TRACE(page.Tags()[i] + " " + std::to_string(i));
        bool inside = i >= outer && i < page.Find("TABLE", 2);
        EXPECT_EQ(inside, parsed.Covers(page.Element(i)) != 0);
    }
    EXPECT_FALSE(parsed.Covers(nullptr));
    EXPECT_EQ(page.Find("TABLE", 2) - 1, LastInside(owner, page.Element(outer)));
    EXPECT_EQ(page.Find("TD", 2), LastInside(owner, page.Element(page.Find("TD", 2)))) << "no descendants";
    EXPECT_TRUE(page.AllReleased());
}
