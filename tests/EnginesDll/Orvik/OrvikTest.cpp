// The Orvik plug-in, loaded from Orvik.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

// Paging expectations are built by appending "&first=N" to kSearch; kPageURL carries first=11, the
// current offset that the fixture test's next (21) and previous (1) links are judged against.
const char kPageURL[] = "http://search.orvik.example/web?query=red+car&first=11";
const char kSearch[] = "http://search.orvik.example/web?query=red+car";

// The q setting holds "query", the argument that carries the terms in these addresses; a link
// whose query value differs ("red+bus") is refused as a paging link.
const PluginSettings kSettings = { { "name", "Orvik" }, { "q", "query" } };

// One result row: the number cell, then the title anchor, a description
// and the address in a SPAN.
std::string Row(int n)
{
    std::string number = std::to_string(n);
    return "<TR><TD vAlign=top>" + number + ".&nbsp;</TD><TD><A href=\"http://r" + number + ".example/\">Title " +
           number + "</A><BR>About " + number + ". <SPAN class=a>http://r" + number + ".example/</SPAN></TD></TR>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Orvik", body);
}

// Rows first to last in one table; trailer is written after the last row.
std::string RowsPage(int first, int last, const std::string& trailer = "")
{
    // All rows share one TBODY. The trailer exists because a row counts only when a later opening
    // TR appears, so an extra "<TR>" trailer is what lets the last numbered row in.
    std::string body = "<TABLE><TBODY>";
    for (int n = first; n <= last; ++n)
        body += Row(n);
    return Page(body + trailer + "</TBODY></TABLE>");
}

// Paging tests pass their own page address so the current "first" offset can vary or be absent.
PluginRun RunOrvik(const std::string& html, const std::string& pageURL = kPageURL)
{
    return RunCollecting("Orvik", kSettings, html, pageURL);
}

PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    // Link and url are both the site address, and the description ends with that address taken
    // from the SPAN.
    return { site, site, "Title " + number, "About " + number + ". " + site, number + "." };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    // Expects rows first through first+count-1 in order; for example first=2, count=6 means rows 2
    // to 7.
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

}  // namespace

TEST(Orvik, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunOrvik(HtmlFixture("EnginesDll/Orvik/fixtures/results.html"));
    const std::vector<PluginItem> expected = {
        { "http://www.redcar.example/", "", "Red Car Club", "Club of red car owners since 1990. http://www.redcar.example/",
          "11." },
        // A text with the sign \xBB replaces the description collected before.
        { "http://shop.example/red-cars", "", "Red cars for sale",
          " Used red cars from 500 euros. http://shop.example/red-cars", "12." },
        // The sponsored row has no number and is no result; this row has no SPAN.
        { "", "", "Red car paint", "Paint and lacquer for red cars.", "13." },
        // Script text is not part of the description.
        { "http://www.museum.example/cars", "", "Car museum", "Old red cars on show. http://www.museum.example/cars",
          "14." },
        { "http://www.racing.example/", "", "Red racing cars", "&nbsp;Fast and red. http://www.racing.example/", "15." },
        { "http://www.toys.example/red-car", "", "Toy red car", "Models for children. http://www.toys.example/red-car",
          "16." },
        { "http://www.history.example/redcar", "", "The red car story",
          "How the red car came to be. http://www.history.example/redcar", "17." },
        // The paging row's opening TR counts the eighth result.
        { "http://www.rent.example/", "", "Rent a red car", "Daily and weekly rates. http://www.rent.example/", "18." },
    };
    // The fixture's paging link keeps its "&ca=W" part, so a category value is allowed in the
    // chosen next address.
    ExpectItems(expected, run, ItemURL::SameAsLink);
    EXPECT_EQ(std::string(kSearch) + "&first=21&ca=W", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&first=1", run.prevURL);
}

// Eight rows give 7 items because only the opening TRs of rows 2 to 8 count a row; the trailing
// "<TR>" adds the eighth. Six rows give 5 by the same rule.
TEST(Orvik, CountsResultsAtEachOpeningRow)
{
    const struct {
        const char* name;
        std::string html;
        int items;
    } cases[] = {
        { "eight rows", RowsPage(1, 8), 7 },
        { "eight rows and a further row", RowsPage(1, 8, "<TR><TD>more</TD></TR>"), 8 },
        // Never more than five counted: nothing is transferred.
        { "five rows", RowsPage(1, 5), 0 },
        { "six rows", RowsPage(1, 6), 5 },
        { "no rows", Page("<TABLE><TBODY><TR><TD>none</TD></TR></TBODY></TABLE>"), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNumbered(RunOrvik(c.html), 1, c.items);
    }
}

// The inner table's eight rows plus its empty closing row give results 1 to 8 once each; rows 20
// and 21 in the later table must not appear, nor must the nested rows be counted a second time
// through the outer table.
TEST(Orvik, LaterAndNestedTablesAreSkippedOnceStopped)
{
    std::string inner = "<TABLE><TBODY>";
    for (int n = 1; n <= 8; ++n)
        inner += Row(n);
    inner += "<TR><TD></TD></TR></TBODY></TABLE>";
    std::string html = Page("<TABLE><TBODY><TR><TD>" + inner + "</TD></TR></TBODY></TABLE>" +
                            "<TABLE><TBODY>" + Row(20) + Row(21) + "<TR><TD></TD></TR></TBODY></TABLE>");
    ExpectNumbered(RunOrvik(html), 1, 8);
}

TEST(Orvik, KeepsAtMostOneHundredResults)
{
    // 120 rows and a trailer row would give 120 items, but only the first 100 are expected.
    PluginRun run = RunOrvik(RowsPage(1, 120, "<TR><TD></TD></TR>"));
    ExpectNumbered(run, 1, 100);
}

TEST(Orvik, ATableClosingOnARowNumberedOneEmptiesThatRow)
{
    // Both numbers are run so the "1." behaviour can be told apart from any other number.
    for (const char* number : { "1.", "2." }) {
        SCOPED_TRACE(number);
        std::string row = std::string("<TR><TD>") + number +
                          "&nbsp;</TD><TD><A href=\"http://r.example/\">Title</A>Before <TABLE></TABLE>After "
                          "<SPAN>http://r.example/</SPAN></TD></TR>";
        PluginRun run = RunOrvik(Page("<TABLE><TBODY>" + row + Row(2) + Row(3) + Row(4) + Row(5) + Row(6) +
                                 "<TR><TD></TD></TR></TBODY></TABLE>"));
        // Six items: the altered row plus rows 2 to 6, the last of them counted by the empty
        // trailing row.
        ASSERT_EQ(6u, run.items.size());
        bool one = std::string(number) == "1.";
        EXPECT_EQ(one ? "" : number, run.items[0].numTitle);
        EXPECT_EQ(one ? "" : "Title", run.items[0].headerTitle);
        // For "1." the text before the inner TABLE is lost and only "After " and the SPAN address
        // remain; the link survives either way.
        EXPECT_EQ(one ? "After http://r.example/" : "Before After http://r.example/", run.items[0].description);
        EXPECT_EQ("http://r.example/", run.items[0].link);
    }
}

// Only an href among the anchor's first four attributes makes the row a
// result; a row without one is overwritten by the next.
TEST(Orvik, AnHrefAmongTheFirstFourAttributesMarksTheResult)
{
    const struct {
        const char* name;
        std::string anchor;
        bool result;
    } cases[] = {
        { "href first", "<A href=\"http://r1.example/\">", true },
        { "href fourth", "<A id=a1 class=t target=_top href=\"http://r1.example/\">", true },
        { "href in capitals", "<A HREF=\"http://r1.example/\">", true },
        { "href fifth", "<A id=a1 class=t target=_top title=x href=\"http://r1.example/\">", false },
        { "no href", "<A name=r1>", false },
    };
    const std::string plain = "<A href=\"http://r1.example/\">";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first = Row(1);
        // Only the first row's anchor is swapped; rows 2 to 7 and the trailing row stay fixed, so
        // the item count shows whether row 1 was taken.
        first.replace(first.find(plain), plain.size(), c.anchor);
        std::string body = "<TABLE><TBODY>" + first;
        for (int n = 2; n <= 7; ++n)
            body += Row(n);
        PluginRun run = RunOrvik(Page(body + "<TR><TD></TD></TR></TBODY></TABLE>"));
        if (c.result)
            ExpectNumbered(run, 1, 7);
        else
            ExpectNumbered(run, 2, 6);
    }
}

TEST(Orvik, ChoosesNextAndPreviousPages)
{
    const struct {
        const char* name;
        const char* current;  // the page's "first"; "" for none
        std::vector<std::string> links;  // what follows kSearch in each href
        std::string next;
        std::string prev;
    } cases[] = {
        { "nearest of several", "11", { "&first=41", "&first=21", "&first=31" }, "&first=21", "" },
        { "previous pages", "31", { "&first=1", "&first=21", "&first=11" }, "", "&first=21" },
        { "3 from the first page is not beyond 5", "", { "&first=3" }, "", "" },
        { "6 from the first page", "", { "&first=6", "&first=11" }, "&first=6", "" },
        { "second opinion", "11", { "&first=16&loc=second_opinion", "&first=21&loc=Second_Opinion" }, "", "" },
        { "other category", "11", { "&first=16&ca=i", "&first=21&ca=w", "&first=31&ca=W" }, "&first=21&ca=w", "" },
        { "empty category", "11", { "&first=16&ca" }, "", "" },
        { "other location", "11", { "&first=16&loc=top" }, "&first=16&loc=top", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& link : c.links)
            body += "<A href=\"" + std::string(kSearch) + link + "\">Page</A> ";
        // An empty current offset leaves "&first" out of the page address entirely.
        std::string pageURL = std::string(kSearch) + (*c.current ? std::string("&first=") + c.current : "");
        PluginRun run = RunOrvik(Page(body), pageURL);
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
        // These pages hold anchors only, so no result rows are expected.
        EXPECT_TRUE(run.items.empty());
    }
}

// A link is taken only with text longer than one character, the same terms and a path that begins
// with the page's "/web" path.
TEST(Orvik, PagingLinksNeedTextTheSearchAndThePagesPath)
{
    const struct {
        const char* name;
        std::string anchor;
        bool taken;
    } cases[] = {
        { "plain", "<A href=\"http://search.orvik.example/web?query=red+car&amp;first=21\">Next</A>", true },
        { "longer path", "<A href=\"http://search.orvik.example/web/more?query=red+car&amp;first=21\">Next</A>", true },
        { "one-character text", "<A href=\"http://search.orvik.example/web?query=red+car&amp;first=21\">3</A>", false },
        { "image only", "<A href=\"http://search.orvik.example/web?query=red+car&amp;first=21\"><IMG src=n.gif></A>",
          false },
        { "other path", "<A href=\"http://search.orvik.example/news?query=red+car&amp;first=21\">Next</A>", false },
        { "other query", "<A href=\"http://search.orvik.example/web?query=red+bus&amp;first=21\">Next</A>", false },
        { "no href", "<A name=next>Next</A>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunOrvik(Page(c.anchor));
        EXPECT_EQ(c.taken, run.hasNext);
    }
}
