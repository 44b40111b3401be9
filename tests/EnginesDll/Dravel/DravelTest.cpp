// The Dravel plug-in, loaded from Dravel.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.dravel.example/search?query=red+car&start=20";
const char kSearch[] = "http://search.dravel.example/search?query=red+car";

PluginSettings Settings(const std::string& containerTag = "TABLE")
{
    return { { "name", "Dravel" }, { "ele", containerTag } };
}

std::string StatusHandler(const std::string& address)
{
    return "self.status='" + address + "';return true";
}

// One result row: the number cell, then the title anchor whose handler
// shows the address, and the description.
std::string Row(int n)
{
    std::string number = std::to_string(n);
    return "<TR><TD vAlign=top>" + number + ".&nbsp;</TD><TD><A onmouseover=\"" +
           StatusHandler("http://r" + number + ".example/") + "\" href=\"http://r" + number +
           ".example/\">Title " + number + "</A><BR>About " + number + ".</TD></TR>";
}

// A row of the given cells, the first holding "1.".
std::string CellsRow(const std::string& cells)
{
    return "<TR><TD>1.&nbsp;</TD>" + cells + "</TR>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Dravel", body);
}

std::string Table(const std::string& rows)
{
    return "<TABLE><TBODY>" + rows + "</TBODY></TABLE>";
}

std::string RowsPage(int first, int last)
{
    std::string rows;
    for (int n = first; n <= last; ++n)
        rows += Row(n);
    return Page(Table(rows));
}

PluginRun RunDravel(const std::string& html, const std::string& pageURL = kPageURL,
                    const PluginSettings& settings = Settings())
{
    PluginRun run = RunCollecting("Dravel", settings, html, pageURL);
    EXPECT_FALSE(run.outNull);
    return run;
}

PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    return { site, site, "Title " + number, "About " + number + ".", number + "." };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

}  // namespace

TEST(Dravel, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunDravel(HtmlFixture("EnginesDll/Dravel/fixtures/results.html"));
    ExpectItems({
        // The status text wins over the redirect; " - news" ends a line, and
        // so does the start of the address FONT.
        { "http://www.redcar.example/", "", "Red Car Club",
          " - news\nClub of red car owners since 1990. \nwww.redcar.example", "21." },
        // A redirect passed on to another one: its "loc=" target. The
        // description ends at "Category:", and the category anchor's text is
        // no part of the title.
        { "http://shop.example/red-cars", "", "Red cars for sale", "Used red cars from 500 euros. ", "22." },
        // The sponsored row has a third cell, the toolbar row a link of the
        // engine's own application: neither is a result, and neither leaves
        // its link or title to the next row. A redirect to a "q=" target; the
        // description is cut at "&gt;".
        { "http://www.paint.example/", "", "Red car paint", "Paint ", "23." },
        { "http://www.museum.example/cars", "", "Car museum", "Old red cars on show. \nwww.museum.example/cars",
          "24." },
        // The title anchor in the fourth cell, inside a nested table; that
        // table is not read a second time.
        { "http://www.racing.example/", "", "Red racing cars", "", "25." },
        { "http://www.rent.example/", "", "Rent a red car", "Daily and weekly rates.", "26." },
    }, run, ItemURL::SameAsLink);
    EXPECT_EQ(std::string(kSearch) + "&start=30", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&start=10", run.prevURL);
}

TEST(Dravel, StopsOnceMoreThanThreeResultsAreCounted)
{
    const struct {
        const char* name;
        std::string html;
        int items;
    } cases[] = {
        { "five rows in one container", RowsPage(1, 5), 5 },
        { "one row a container", Page(Table(Row(1)) + Table(Row(2)) + Table(Row(3)) + Table(Row(4))), 3 },
        { "two rows a container", Page(Table(Row(1) + Row(2)) + Table(Row(3) + Row(4)) + Table(Row(5) + Row(6))),
          4 },
        { "three rows", RowsPage(1, 3), 3 },
        { "no rows", Page(Table("<TR><TD>none</TD></TR>")), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNumbered(RunDravel(c.html), 1, c.items);
    }
}

TEST(Dravel, NestedContainersAreNotReadTwiceOnceStopped)
{
    std::string rows;
    for (int n = 1; n <= 5; ++n)
        rows += Row(n);
    const std::string html =
        Page("<DIV><DIV>" + Table(rows) + "</DIV></DIV><DIV>" + Table(Row(20) + Row(21)) + "</DIV>");
    ExpectNumbered(RunDravel(html, kPageURL, Settings("DIV")), 1, 5);
}

TEST(Dravel, KeepsAtMostOneHundredResults)
{
    ExpectNumbered(RunDravel(RowsPage(1, 120)), 1, 100);
}

TEST(Dravel, TheContainerTagIsTheEnginesElementRule)
{
    const std::string html = Page("<DIV class=r>" + Table(Row(1) + Row(2)) + "</DIV>" +
                                  "<A href=\"" + kSearch + "&amp;start=30\">Next</A>");
    const struct {
        const char* name;
        PluginSettings settings;
        int items;
    } cases[] = {
        { "TABLE", Settings("TABLE"), 2 },
        { "lower case", Settings("table"), 2 },
        { "TBODY", Settings("TBODY"), 2 },
        { "DIV", Settings("DIV"), 2 },
        { "a cell is no container of rows", Settings("TD"), 0 },
        { "empty rule", Settings(""), 0 },
        { "no rule", { { "name", "Dravel" } }, 0 },
        // A rule of 150 characters keeps its first 99 and names no tag.
        { "overlong rule", Settings("TABLE" + std::string(145, 'X')), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunDravel(html, kPageURL, c.settings);
        ExpectNumbered(run, 1, c.items);
        // Next and previous pages are found with or without containers.
        EXPECT_EQ(std::string(kSearch) + "&start=30", run.nextURL);
    }
}

TEST(Dravel, TakesTheLinkFromTheStatusTextOrTheRedirect)
{
    const struct {
        const char* name;
        std::string attributes;  // of the title anchor
        std::string link;        // "" when the row is no result
    } cases[] = {
        { "status text", "onmouseover=\"" + StatusHandler("http://a.example/x") + "\"", "http://a.example/x" },
        { "status without its end", "onmouseover=\"self.status='http://a.example/x'\"", "http://a.example/x'" },
        { "earlier statement of the handler", "onmouseover=\"s='x';" + StatusHandler("http://a.example/") + "\"",
          "http://a.example/" },
        { "handler in capitals", "ONMOUSEOVER=\"" + StatusHandler("http://a.example/") + "\"", "http://a.example/" },
        { "status text wins", "href=\"http://go.dravel.example/r?url=http%3A%2F%2Fb.example%2F\" onmouseover=\"" +
              StatusHandler("http://a.example/") + "\"", "http://a.example/" },
        { "handler beyond the fourth attribute", "id=t1 class=t target=_top title=x onmouseover=\"" +
              StatusHandler("http://a.example/") + "\"", "http://a.example/" },
        { "status of seven characters", "onmouseover=\"" + StatusHandler("http://") + "\"", "http://" },
        { "status shorter than 7: redirect", "onmouseover=\"" + StatusHandler("http:/") +
              "\" href=\"http://go.dravel.example/r?url=http%3A%2F%2Fb.example%2F\"", "http://b.example/" },
        { "handler without status", "onmouseover=\"window.status='http://a.example/'\"", "" },
        { "redirect escaped twice", "href=\"http://go.dravel.example/r?url=http%253A%252F%252Fb.example%252Fp%253Fx%253D1\"",
          "http://b.example/p?x=1" },
        { "loc after url", "href=\"http://go.dravel.example/r?url=http%3A%2F%2Fclick.test%2F%3Floc%3Dhttp%3A%2F%2Fc.example%2F\"",
          "http://c.example/" },
        { "loc before url is not used", "href=\"http://go.dravel.example/r?loc=x&amp;url=http://b.example/\"",
          "http://b.example/" },
        { "q in the redirect", "href=\"http://go.dravel.example/r?url=http://redir.test/?q=http://d.example/\"",
          "http://d.example/" },
        { "q anywhere in the href", "href=\"http://go.dravel.example/r?q=red+car&amp;url=http://b.example/\"",
          "red car&amp;url=http://b.example/" },
        { "url in capitals is no redirect", "href=\"http://go.dravel.example/r?URL=http://b.example/\"", "" },
        { "own application", "href=\"http://go.dravel.example/r?appname=PTL&amp;url=http://b.example/\"", "" },
        { "plain href", "href=\"http://b.example/\"", "" },
        { "redirect of seven characters", "href=\"http://go.dravel.example/r?url=b.ex/ab\"", "b.ex/ab" },
        { "redirect shorter than 7", "href=\"http://go.dravel.example/r?url=b.ex\"", "" },
        { "attributes without values", "onmouseover href", "" },
        { "no attributes", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row = CellsRow("<TD><A " + c.attributes + ">Title</A>Text</TD>");
        PluginRun run = RunDravel(Page(Table(row)));
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { c.link, "", "Title", "Text", "1." } }, run, ItemURL::SameAsLink);
    }
}

// The title and link are read in a row's second cell, or in its fourth
// while a table opened inside the container's HTML is open. Three further
// results follow the row, so that the container is read only once.
TEST(Dravel, TheTitleCellOfARow)
{
    const std::string anchor = "<A onmouseover=\"" + StatusHandler("http://a.example/") + "\">Title</A>";
    const struct {
        const char* name;
        std::string row;
        const char* container;
        bool result;
    } cases[] = {
        { "second cell", CellsRow("<TD>" + anchor + "</TD>"), "TABLE", true },
        { "a third cell follows", CellsRow("<TD>" + anchor + "</TD><TD>more</TD>"), "TABLE", false },
        { "first cell", "<TR><TD>1.&nbsp;" + anchor + "</TD></TR>", "TABLE", false },
        { "third cell", CellsRow("<TD>x</TD><TD>" + anchor + "</TD>"), "TABLE", false },
        { "fourth cell", CellsRow("<TD>x</TD><TD>y</TD><TD>" + anchor + "</TD>"), "TABLE", false },
        { "fourth cell in a nested table",
          CellsRow("<TD>" + Table("<TR><TD>x</TD><TD>" + anchor + "</TD></TR>") + "</TD>"), "TABLE", true },
        // The nested table's first cell ends the title cell's hold on the link.
        { "a nested table of two cells after the title",
          CellsRow("<TD>" + anchor + Table("<TR><TD>x</TD><TD>y</TD></TR>") + "</TD>"), "TABLE", false },
        { "fourth cell after a nested table closed",
          CellsRow("<TD>" + Table("<TR><TD>x</TD>") + "<TD>" + anchor + "</TD>"), "TABLE", false },
        // Cells before a table in a row without a number are layout: the
        // result table inside counts its cells anew.
        { "second cell of a result table in a layout cell",
          "<TR><TD>" + Table("<TR><TD>1.&nbsp;</TD><TD>" + anchor + "</TD></TR>") + "</TD></TR>", "TABLE", true },
        // The container is a DIV: the results table itself is open.
        { "fourth cell, the table within the container", CellsRow("<TD>x</TD><TD>y</TD><TD>" + anchor + "</TD>"),
          "DIV", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string html = Page("<DIV>" + Table(c.row + Row(2) + Row(3) + Row(4)) + "</DIV>");
        PluginRun run = RunDravel(html, kPageURL, Settings(c.container));
        if (!c.result) {
            ExpectNumbered(run, 2, 3);
            continue;
        }
        ASSERT_EQ(4u, run.items.size());
        EXPECT_EQ("http://a.example/", run.items[0].link);
        EXPECT_EQ("Title", run.items[0].headerTitle);
        EXPECT_EQ("1.", run.items[0].numTitle);
        PluginRun rest;
        rest.items.assign(run.items.begin() + 1, run.items.end());
        ExpectNumbered(rest, 2, 3);
    }
}

TEST(Dravel, NumberTitleDescriptionAndCategory)
{
    const std::string anchor = "<A onmouseover=\"" + StatusHandler("http://a.example/") + "\">";
    const struct {
        const char* name;
        std::string number;  // text of the first cell
        std::string cell;    // HTML of the second cell
        std::string numTitle;
        std::string title;
        std::string description;
    } cases[] = {
        { "number and words", "12.&nbsp;Foo", anchor + "T</A>D", "12.", "T", "D" },
        { "bare number", "7.", anchor + "T</A>D", "7.", "T", "D" },
        { "no point", "12&nbsp;", anchor + "T</A>D", "", "T", "D" },
        { "no leading digit", "No. 12", anchor + "T</A>D", "", "T", "D" },
        { "title in parts", "1.", anchor + "Big <B>Red</B> Dog</A>", "1.", "Big Red Dog", "" },
        { "news", "1.", anchor + "T</A> - News<BR>Text", "1.", "T", " - News\nText" },
        { "news within a text", "1.", anchor + "T</A> - news today", "1.", "T", " - news today" },
        { "address FONT", "1.", anchor + "T</A>Text <FONT class=url>a.example</FONT>", "1.", "T",
          "Text \na.example" },
        { "FONT of another class", "1.", anchor + "T</A>Text <FONT class=small>a.example</FONT>", "1.", "T",
          "Text a.example" },
        { "class not the first attribute", "1.", anchor + "T</A>Text <FONT size=-1 class=url>a.example</FONT>",
          "1.", "T", "Text a.example" },
        { "category", "1.", anchor + "T</A>Text Category: Cars &gt; " + anchor + "Red</A> More", "1.", "T",
          "Text  More" },
        { "greater-than sign", "1.", anchor + "T</A>Red &gt; blue", "1.", "T", "Red " },
        { "second anchor's text joins the title", "1.", anchor + "T</A> and " + anchor + "U</A>", "1.", "TU",
          " and " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row = "<TR><TD>" + c.number + "</TD><TD>" + c.cell + "</TD></TR>";
        PluginRun run = RunDravel(Page(Table(row)));
        ExpectItems({ { "http://a.example/", "", c.title, c.description, c.numTitle } }, run, ItemURL::SameAsLink);
    }
}

// Only an anchor opened while no other is open is a title anchor, and a row
// completes only once its anchors are closed.
TEST(Dravel, AnchorsOpenedInsideAnAnchor)
{
    const std::string status = "onmouseover=\"" + StatusHandler("http://a.example/") + "\"";
    const struct {
        const char* name;
        std::string cell;  // the row's second cell
        std::string title;  // "" when the row is no result
    } cases[] = {
        { "anchor inside the title anchor", "<A " + status + ">T<A name=x>U</A></A> D", "T" },
        { "link anchor inside a named anchor", "<A name=t><A " + status + ">T</A></A>", "" },
        { "title anchor left open", "<A " + status + ">T", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunDravel(Page(Table(CellsRow("<TD>" + c.cell + "</TD>"))));
        if (c.title.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { "http://a.example/", "", c.title, " D", "1." } }, run, ItemURL::SameAsLink);
    }
}

// A row that does not complete leaves neither its link nor its title to the
// next result.
TEST(Dravel, ARowThatDoesNotCompleteLeavesNothingBehind)
{
    const std::string ad = "<TR><TD>&nbsp;</TD><TD><A onmouseover=\"" + StatusHandler("http://ads.example/") +
                           "\">Ad</A></TD><TD>Sponsored</TD></TR>";
    const struct {
        const char* name;
        std::string next;  // the row after the sponsored row
        std::string link;
        std::string title;
    } cases[] = {
        { "next row with its own redirect",
          "<TR><TD>1.</TD><TD><A href=\"http://go.dravel.example/r?url=http://b.example/\">B</A></TD></TR>",
          "http://b.example/", "B" },
        { "next row with its own status",
          "<TR><TD>1.</TD><TD><A onmouseover=\"" + StatusHandler("http://c.example/") + "\">C</A></TD></TR>",
          "http://c.example/", "C" },
        { "next row without a link", "<TR><TD>1.</TD><TD><A href=\"http://d.example/\">D</A></TD></TR>", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunDravel(Page(Table(ad + c.next)));
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { c.link, "", c.title, "", "1." } }, run, ItemURL::SameAsLink);
    }
}

TEST(Dravel, ChoosesNextAndPreviousPages)
{
    const struct {
        const char* name;
        const char* current;             // the page's "start"; "" for none
        std::vector<std::string> links;  // values of "start"
        std::string next;
        std::string prev;
    } cases[] = {
        { "40, 30 and 0 from 20", "20", { "40", "30", "0" }, "30", "0" },
        { "0 then 10 from 20", "20", { "0", "10" }, "", "10" },
        { "10 then 0 from 20", "20", { "10", "0" }, "", "10" },
        { "no start on the page", "", { "20", "10" }, "10", "" },
        { "same start", "20", { "20" }, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& start : c.links)
            body += "<A href=\"" + std::string(kSearch) + "&amp;start=" + start + "\">Page</A> ";
        std::string pageURL = std::string(kSearch) + (*c.current ? std::string("&start=") + c.current : "");
        PluginRun run = RunDravel(Page(body), pageURL);
        EXPECT_EQ(c.next.empty() ? "" : std::string(kSearch) + "&start=" + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : std::string(kSearch) + "&start=" + c.prev, run.prevURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
        EXPECT_TRUE(run.items.empty());
    }
}

TEST(Dravel, PagingLinksNeedTextTheSearchAndTheSamePath)
{
    const struct {
        const char* name;
        std::string anchor;
        bool taken;
    } cases[] = {
        { "plain", "<A href=\"http://search.dravel.example/search?query=red+car&amp;start=30\">Next</A>", true },
        { "one-character text", "<A href=\"http://search.dravel.example/search?query=red+car&amp;start=30\">3</A>",
          false },
        { "image only",
          "<A href=\"http://search.dravel.example/search?query=red+car&amp;start=30\"><IMG src=n.gif></A>", false },
        { "longer path", "<A href=\"http://search.dravel.example/search/more?query=red+car&amp;start=30\">Next</A>",
          false },
        { "path in other case", "<A href=\"http://search.dravel.example/Search?query=red+car&amp;start=30\">Next</A>",
          false },
        { "other query", "<A href=\"http://search.dravel.example/search?query=red+bus&amp;start=30\">Next</A>",
          false },
        { "query in other case",
          "<A href=\"http://search.dravel.example/search?query=Red+car&amp;start=30\">Next</A>", false },
        { "no query", "<A href=\"http://search.dravel.example/search?start=30\">Next</A>", false },
        { "no href", "<A name=next>Next</A>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunDravel(Page(c.anchor));
        EXPECT_EQ(c.taken, run.hasNext);
    }
}

// Without an engine record nothing is collected. Without a page or a page
// address the collection is still handed out: without a page it is empty,
// without an address the results are read but no page link is judged.
TEST(Dravel, CollectNeedsTheEngineRecordButNotThePageOrItsAddress)
{
    const std::string html = Page(Table(Row(1) + Row(2)) + "<A href=\"" + std::string(kSearch) + "&amp;start=30\">Next</A>");
    PluginRun withoutEngine;
    ASSERT_TRUE(RunPlugin("Dravel", nullptr, html, kPageURL, &withoutEngine));
    EXPECT_EQ(0, withoutEngine.result);
    EXPECT_FALSE(withoutEngine.outWritten);

    PluginRun withoutPage;
    PluginRun withoutAddress;
    ASSERT_TRUE(RunWithoutPageAndAddress("Dravel", Settings(), html, kPageURL, &withoutPage, &withoutAddress));
    EXPECT_EQ(1, withoutPage.result);
    EXPECT_TRUE(withoutPage.outWritten);
    EXPECT_FALSE(withoutPage.outNull);
    EXPECT_TRUE(withoutPage.items.empty());

    EXPECT_EQ(1, withoutAddress.result);
    EXPECT_EQ(2u, withoutAddress.items.size());
    EXPECT_FALSE(withoutAddress.hasNext);
    EXPECT_FALSE(withoutAddress.hasPrev);
}
