// The Brisco plug-in, loaded from Brisco.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kScript[] = "http://search.brisco.example/umbrella.asp";
const char kSearch[] = "http://search.brisco.example/umbrella.asp?qry=red+car";
const char kPageURL[] = "http://search.brisco.example/umbrella.asp?qry=red+car&base=20";

const PluginSettings kSettings = { { "name", "Brisco" } };

// One complete result: number, title anchor, two description lines after
// the first image, a second image and the fourth line break.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return number + ".<A href=\"http://search.brisco.example/go.asp?id=" + number + "&amp;url=http://r" + number +
           ".example/\">Title " + number + "</A><BR><IMG src=dot.gif>About " + number + "<BR>More " + number +
           "<BR><IMG src=bar.gif><BR>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Brisco", body);
}

std::string Row(const std::string& cells)
{
    return "<TR><TD>" + cells + "</TD></TR>";
}

std::string Table(const std::string& rows)
{
    return "<TABLE><TBODY>" + rows + "</TBODY></TABLE>";
}

std::string Span(const std::string& html)
{
    return "<SPAN class=r>" + html + "</SPAN>";
}

PluginRun RunBrisco(const std::string& html, const std::string& pageURL = kPageURL)
{
    PluginRun run = RunCollecting("Brisco", kSettings, html, pageURL);
    EXPECT_FALSE(run.outNull);
    return run;
}

// The item Result(n) makes.
PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    return { site, site, "Title " + number, "About " + number + "\nMore " + number, number + "." };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

}  // namespace

// The first result table that is walked to its end gives the list; the
// third result, in a later table, is parsed but not listed.
TEST(Brisco, ReadsTheResultRowsOfTheFirstResultTable)
{
    PluginRun run = RunBrisco(HtmlFixture("EnginesDll/Brisco/fixtures/results.html"));
    ExpectItems({
        { "http://www.redcar.example/", "", "Red Car Club", "Club of red car owners\nsince 1990.", "21." },
        // The last text inside the anchor is the title; the link is not cut at '&'.
        { "http://shop.example/cars?colour=red&amp;page=1", "", " cars for sale", "Used cars from 500 euros\nOpen daily",
          "22." },
    }, run, ItemURL::SameAsLink);
    EXPECT_EQ(std::string(kSearch) + "&base=30", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&base=10", run.prevURL);
}

// Top-level SPANs hold the results; once one was parsed, table rows are
// not, and the list is made at the end of the table's walk.
TEST(Brisco, ReadsResultSpansAndThenIgnoresTableRows)
{
    PluginRun run = RunBrisco(HtmlFixture("EnginesDll/Brisco/fixtures/spans.html"),
                              "http://search.brisco.example/umbrella.asp?qry=garden+tools");
    ExpectItems({
        { "http://www.spade.example/", "", "Spades and forks", "Hand tools for the garden.\nMade of steel.", "1." },
        { "http://mower.example/", "", "Lawn mowers", "Quiet mowers", "2." },
    }, run, ItemURL::SameAsLink);
    EXPECT_EQ("http://search.brisco.example/umbrella.asp?qry=garden+tools&base=10", run.nextURL);
    EXPECT_FALSE(run.hasPrev);
}

TEST(Brisco, NullEngineAnswersZero)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Brisco", nullptr, Page(Span(Result(1))), kPageURL, &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);
}

// The number prefixes of a table's rows (the text before each row's first
// '.') add up; past 5 characters the table's walk ends without making the
// list, and the page's walk makes it at its end.
TEST(Brisco, ATableEndsOnceItsRowPrefixesExceedFive)
{
    std::string nineRows;
    for (int n = 1; n <= 9; ++n)
        nineRows += Row(Result(n));
    const struct {
        const char* name;
        std::string html;
        int items;
    } cases[] = {
        { "rows 1 to 9", Page(Table(nineRows)), 5 },
        { "a nine-letter word before a '.'", Page(Table(Row(Result(1)) + Row("Sponsored. Cars") + Row(Result(2)))), 1 },
        { "a row that begins with '.'", Page(Table(Row(Result(1)) + Row(".Sponsored cars") + Row(Result(2)))), 2 },
        { "a row without '.'", Page(Table(Row(Result(1)) + Row("Sponsored cars") + Row(Result(2)))), 2 },
        // Past the limit, a prefix without a digit is still only passed over:
        // the table's walk runs to its end and lists its results.
        { "a wordy prefix past the limit", Page(Table(Row(Result(1)) + Row(Result(2)) + Row("Sponsored. Cars")) +
                                                Table(Row(Result(3)))), 2 },
        { "a nested table ends the walk", Page(Table(Row(Result(1)) + Row(Table(Row("x"))) + Row(Result(2)))), 1 },
        { "a list item ends the walk", Page(Table(Row(Result(1)) + Row("<UL><LI>x</LI></UL>") + Row(Result(2)))), 1 },
        { "no tables and no spans", Page("<P>" + Result(1) + "</P>"), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNumbered(RunBrisco(c.html), 1, c.items);
    }
}

// The rows of an ended table stay parsed: a later table that is walked to
// its end lists them along with its own.
TEST(Brisco, ALaterTableListsWhatAnEndedTableParsed)
{
    std::string rows;
    for (int n = 1; n <= 6; ++n)
        rows += Row(Result(n));
    ExpectNumbered(RunBrisco(Page(Table(rows) + Table(Row(Result(6)) + Row(Result(7))))), 1, 7);
}

// The description is the text after the first image; the second line
// break starts its second line, and text after the second image is not read.
TEST(Brisco, AResultIsCompleteAtItsFourthBreakWithTwoImages)
{
    const std::string head = "1.<A href=\"http://g.example/go?url=http://r1.example/\">Title 1</A>";
    const struct {
        const char* name;
        std::string rest;
        int complete;
        const char* description;
    } cases[] = {
        { "two images, four breaks", "<BR><IMG>About<BR>x<BR><IMG><BR>", 1, "About\nx" },
        { "three breaks", "<BR><IMG>About<BR>x<IMG><BR>", 0, "" },
        { "one image", "<BR><IMG>About<BR>x<BR><BR>", 0, "" },
        { "three images by the fourth break", "<BR><IMG>About<BR><IMG><BR><IMG><BR>", 0, "" },
        { "second image after the fourth break", "<BR><IMG>About<BR>x<BR><BR><IMG><BR>", 0, "" },
        { "a closing IMG tag is no image", "<BR><IMG>About<BR>x<BR></IMG><BR>", 0, "" },
        { "text after the second image", "<BR><IMG>About<BR>x<BR><IMG>Cached<BR>", 1, "About\nx" },
        { "text after the third break", "<BR><IMG>About<BR>x<BR>y<IMG><BR>", 1, "About\nxy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunBrisco(Page(Span(head + c.rest)));
        ASSERT_EQ(static_cast<size_t>(c.complete), run.items.size());
        if (c.complete) {
            EXPECT_EQ("http://r1.example/", run.items[0].link);
            EXPECT_EQ(c.description, run.items[0].description);
        }
    }
}

TEST(Brisco, TakesTheLinkAfterUrlInAnHref)
{
    const struct {
        const char* name;
        std::string anchor;
        std::string link;
        std::string title;
        std::string description;
    } cases[] = {
        { "rest of the value", "<A href=\"http://g.example/go?url=http://t.example/?a=1&amp;b=%41\">",
          "http://t.example/?a=1&amp;b=%41", "T", "D" },
        { "first url= of the value", "<A href=\"http://g.example/go?url=http://t.example/?url=2\">",
          "http://t.example/?url=2", "T", "D" },
        { "HREF in capitals", "<A class=t HREF=\"http://g.example/go?url=http://t.example/\">", "http://t.example/", "T",
          "D" },
        { "valueless href, then one with a value", "<A href title=x href=\"http://g.example/go?url=http://t.example/\">",
          "http://t.example/", "T", "D" },
        // Without a link no description is read.
        { "no url=", "<A href=\"http://t.example/\">", "", "T", "" },
        { "no href", "<A name=t>", "", "T", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunBrisco(Page(Span("7." + c.anchor + "T</A><BR><IMG>D<BR><BR><IMG><BR>")));
        ExpectItems({ { c.link, "", c.title, c.description, "7." } }, run, ItemURL::SameAsLink);
    }
}

// The number text starts a result; texts before it, and anchors outside a
// result, do not.
TEST(Brisco, AResultStartsAtItsNumberText)
{
    const struct {
        const char* name;
        std::string html;
        std::vector<PluginItem> items;
    } cases[] = {
        { "text without a digit first", "Note.<A href=\"g?url=http://t.example/\">T</A><BR><IMG>D<BR><BR><IMG><BR>", {} },
        { "digits without a '.'", "12<A href=\"g?url=http://t.example/\">T</A><BR><IMG>D<BR><BR><IMG><BR>", {} },
        { "anchor before the number",
          "<A href=\"g?url=http://a.example/\">A</A>3.<A href=\"g?url=http://t.example/\">T</A>"
          "<BR><IMG>D<BR><BR><IMG><BR>", { { "http://t.example/", "", "T", "D", "3." } } },
        { "empty anchor text", "3.<A href=\"g?url=http://t.example/\"></A><BR><IMG>D<BR><BR><IMG><BR>",
          { { "http://t.example/", "", "", "D", "3." } } },
        { "anchor text before the number",
          "<A href=\"g?url=http://a.example/\">Home</A>3.<A href=\"g?url=http://t.example/\"></A>"
          "<BR><IMG>D<BR><BR><IMG><BR>", { { "http://t.example/", "", "", "D", "3." } } },
        { "number inside an anchor", "<A href=\"p\">1. Intro</A><A href=\"g?url=http://t.example/\">T</A>"
          "<BR><IMG>D<BR><BR><IMG><BR>", {} },
        { "number-like text after the title",
          "3.<A href=\"g?url=http://t.example/\">T</A><B>4.5</B><BR><IMG>D<BR><BR><IMG><BR>",
          { { "http://t.example/", "", "T", "D", "3." } } },
        // Only the breaks of a result count towards its fourth.
        { "breaks before the number", "<BR><BR>3.<A href=\"g?url=http://t.example/\">T</A><BR><IMG>D<BR>x<BR><IMG><BR>",
          { { "http://t.example/", "", "T", "D\nx", "3." } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.items, RunBrisco(Page(Span(c.html))), ItemURL::SameAsLink);
    }
}

// An image ends the title even inside the anchor; between two results
// neither anchors nor breaks belong to one.
TEST(Brisco, TheResultStateDecidesWhereATextGoes)
{
    const std::string second = "2.<A href=\"g?url=http://b.example/\">B</A><BR><IMG>D2<BR><BR><IMG><BR>";
    const struct {
        const char* name;
        std::string html;
        std::vector<PluginItem> items;
    } cases[] = {
        { "an image inside the title anchor", "3.<A href=\"g?url=http://t.example/\">T<IMG>D</A><BR>x<BR><BR><IMG><BR>",
          { { "http://t.example/", "", "T", "Dx", "3." } } },
        { "an anchor and a break between results",
          "1.<A href=\"g?url=http://a.example/\">A</A><BR><IMG>D1<BR><BR><IMG><BR>"
          "<A href=\"g?url=http://s.example/\">Similar</A><BR>" + second,
          { { "http://a.example/", "", "A", "D1", "1." }, { "http://b.example/", "", "B", "D2", "2." } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.items, RunBrisco(Page(Span(c.html))), ItemURL::SameAsLink);
    }
}

TEST(Brisco, KeepsAtMostOneHundredResults)
{
    std::string body;
    for (int n = 1; n <= 120; ++n)
        body += Span(Result(n));
    ExpectNumbered(RunBrisco(Page(body)), 1, 100);
}

TEST(Brisco, ChoosesNextAndPreviousPages)
{
    const struct {
        const char* name;
        const char* current;             // the page's "base"; "" for none
        std::vector<std::string> links;  // what follows kSearch in each href
        std::string next;
        std::string prev;
    } cases[] = {
        { "nearest either side", "20", { "&base=10", "&base=40", "&base=30", "&base=20" }, "&base=30", "&base=10" },
        { "other search terms", "20", { "&base=30", "x&base=25" }, "&base=30", "" },
        { "no base is offset 0", "10", { "", "&first=1" }, "", "&first=1" },
        { "a later link below replaces offset 0", "10", { "", "&base=5", "&base=3" }, "", "&base=5" },
        { "first of equal offsets stays", "0", { "&base=10&x=1", "&base=10&x=2" }, "&base=10&x=1", "" },
        { "advanced search", "20", { "&base=30&advsrch=1", "&base=40" }, "&base=40", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& link : c.links)
            body += "<A href=\"" + std::string(kSearch) + link + "\">Page</A> ";
        std::string pageURL = std::string(kSearch) + (*c.current ? std::string("&base=") + c.current : "");
        PluginRun run = RunBrisco(Page(body), pageURL);
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
        EXPECT_TRUE(run.items.empty());
    }
}

// The link must lead to the results script itself; the page's own path
// does not matter.
TEST(Brisco, PagingLinksNeedTextTheSearchAndTheResultsScript)
{
    const struct {
        const char* name;
        std::string pageURL;
        std::string anchor;
        bool taken;
    } cases[] = {
        { "results script", kPageURL,
          "<A href=\"http://search.brisco.example/umbrella.asp?qry=red+car&amp;base=30\">Next</A>",
          true },
        { "relative href", kPageURL, "<A href=\"umbrella.asp?qry=red+car&amp;base=30\">Next</A>", true },
        { "page on another path", "http://www.brisco.example/find/results?qry=red+car&base=20",
          "<A href=\"http://search.brisco.example/umbrella.asp?qry=red+car&amp;base=30\">Next</A>", true },
        { "page on another path, link on the page's path", "http://www.brisco.example/find/results?qry=red+car&base=20",
          "<A href=\"http://www.brisco.example/find/results?qry=red+car&amp;base=30\">Next</A>", false },
        { "path in other case", kPageURL,
          "<A href=\"http://search.brisco.example/Umbrella.asp?qry=red+car&amp;base=30\">Next</A>",
          false },
        { "other host", kPageURL, "<A href=\"http://www.brisco.example/umbrella.asp?qry=red+car&amp;base=30\">Next</A>",
          false },
        { "one-character text", kPageURL, "<A href=\"umbrella.asp?qry=red+car&amp;base=30\">3</A>", false },
        { "image only", kPageURL, "<A href=\"umbrella.asp?qry=red+car&amp;base=30\"><IMG src=n.gif></A>", false },
        { "no search terms", kPageURL, "<A href=\"umbrella.asp?base=30\">Next</A>", false },
        { "other search terms", kPageURL, "<A href=\"umbrella.asp?qry=Red+car&amp;base=30\">Next</A>", false },
        { "advsrch anywhere", kPageURL, "<A href=\"umbrella.asp?qry=red+car&amp;base=30#advsrch\">Next</A>", false },
        { "no href", kPageURL, "<A name=next>Next</A>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunBrisco(Page(c.anchor), c.pageURL);
        EXPECT_EQ(c.taken, run.hasNext);
        EXPECT_EQ(c.taken ? std::string(kScript) + "?qry=red+car&base=30" : "", run.nextURL);
    }
}

// Elements that cannot be read: a table whose text or elements cannot be
// read is not walked, a SPAN whose HTML cannot be read does not stop rows
// from being read, and an item that is not an element ends the walk, after
// which the results parsed so far are still listed.
TEST(Brisco, UnreadableElements)
{
    std::string sixRows;
    for (int n = 1; n <= 6; ++n)
        sixRows += Row(Result(n));
    // The first table lists results 1 and 2; without it the second lists 3.
    const std::string twoTables = Page(Table(Row(Result(1)) + Row(Result(2))) + Table(Row(Result(3))));
    // A leading SPAN keeps every row from being read.
    const std::string spanFirst = Page(Span("<B>note</B>") + Table(Row(Result(1)) + Row(Result(2))));
    // The first table ends after five rows; the page's walk lists them.
    const std::string endedTable = Page(Table(sixRows) + "<P>x</P>" + Table(Row(Result(7))));
    const struct {
        const char* name;
        std::string html;
        const char* tag;
        HtmlFault fault;
        int first;
        int items;
    } cases[] = {
        { "first table's text", twoTables, "TABLE", HtmlFault::InnerTextFails, 3, 1 },
        { "first table's elements", twoTables, "TABLE", HtmlFault::AllFails, 3, 1 },
        { "first table's tag name", twoTables, "TABLE", HtmlFault::TagNameFails, 3, 1 },
        { "first row's text", twoTables, "TR", HtmlFault::InnerTextFails, 2, 1 },
        { "span's inner HTML", spanFirst, "SPAN", HtmlFault::InnerHtmlFails, 1, 2 },
        { "span's text", spanFirst, "SPAN", HtmlFault::InnerTextFails, 1, 2 },
        { "item after an ended table", endedTable, "P", HtmlFault::ItemFails, 1, 5 },
        { "element after an ended table", endedTable, "P", HtmlFault::QueryFails, 1, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument page(c.html, kPageURL);
        page.Inject(page.Find(c.tag, 0), c.fault);
        PluginRun run;
        EXPECT_TRUE(RunPluginOnPage("Brisco", &kSettings, page, kPageURL, &run));
        EXPECT_EQ(1, run.result);
        ExpectNumbered(run, c.first, c.items);
    }
}

// Without the faults the same pages give the other lists.
TEST(Brisco, UnreadableElementsReferencePages)
{
    ExpectNumbered(RunBrisco(Page(Span("<B>note</B>") + Table(Row(Result(1)) + Row(Result(2))))), 1, 0);
    ExpectNumbered(RunBrisco(Page(Table(Row(Result(1)) + Row(Result(2))) + Table(Row(Result(3))))), 1, 2);
}
