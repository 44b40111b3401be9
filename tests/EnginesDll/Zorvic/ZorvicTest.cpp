// The Zorvic plug-in, loaded from Zorvic.dll and run over result pages.
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "ParseCollection.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

// The default page is offset b=21 of the search. The tests expect the next page to be chosen
// without regard to that offset.
const char kPageURL[] = "http://search.zorvic.example/search?p=red+car&b=21";
// Ends in "b=", so expected paging URLs append only the offset, as in kSearch + "41".
const char kSearch[] = "http://search.zorvic.example/search?p=red+car&b=";

// The "ele" rule names the tag of the result elements. The default "LI" matches the rows RowsPage
// writes.
PluginSettings Settings(const std::string& itemRule = "LI")
{
    return { { "name", "Zorvic" }, { "ele", itemRule } };
}

std::string Page(const std::string& body)
{
    return PluginPage("Zorvic", body);
}

// One result as the engine writes it: the number, the title link and a
// description.
std::string Row(int n)
{
    std::string number = std::to_string(n);
    return "<LI><B>" + number + ".</B> <A href=\"http://r" + number + ".example/\">Title " + number + "</A> - About " +
           number + ".</LI>";
}

PluginItem Item(int n)
{
    std::string number = std::to_string(n);
    std::string link = "http://r" + number + ".example/";
    // The description is the row's whole text, number included, while the title is the link text
    // only. For example, Item(3) expects description "3. Title 3 - About 3." and title "Title 3".
    return { link, link, "Title " + number, number + ". Title " + number + " - About " + number + ".", "" };
}

std::string NextLink(int b, const std::string& text = "Next 20")
{
    // The default text "Next 20" is long enough for a paging link, which needs at least two
    // characters.
    return "<A href=\"" + std::string(kSearch) + std::to_string(b) + "\">" + text + "</A>";
}

// Rows first to last in a list, then a link to the next page (offset 41).
std::string RowsPage(int first, int last)
{
    // Offset 41 is the page's only paging link, so every run over this page expects kSearch + "41"
    // as the next page.
    std::string body = "<OL>";
    for (int n = first; n <= last; ++n)
        body += Row(n);
    return Page(body + "</OL><P>" + NextLink(41) + "</P>");
}

PluginRun RunZorvic(const std::string& html, const PluginSettings& settings = Settings(),
                    const std::string& pageURL = kPageURL)
{
    // Every run must still hand out a collection, also when nothing is read.
    PluginRun run = RunCollecting("Zorvic", settings, html, pageURL);
    EXPECT_FALSE(run.outNull);
    return run;
}

// Collect over a page prepared by the caller (faults, overrides); every
// reference taken on the page must be given back.
PluginRun RunOnPage(HtmlDocument& page, const PluginSettings& settings = Settings())
{
    // Runs over a page the caller has built. LiveObjects of 0 checks that each reference taken on
    // the page was given back, and 1 is what Collect answers when it is given an engine.
    PluginRun run;
    EXPECT_TRUE(RunPluginOnPage("Zorvic", &settings, page, kPageURL, &run));
    EXPECT_EQ(0, page.LiveObjects());
    EXPECT_EQ(1, run.result);
    return run;
}

PluginItem WithTitle(PluginItem item, const std::string& title)
{
    item.headerTitle = title;
    return item;
}

PluginItem WithDescription(PluginItem item, const std::string& description)
{
    item.description = description;
    return item;
}

}  // namespace

TEST(Zorvic, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunZorvic(HtmlFixture("EnginesDll/Zorvic/fixtures/results.html"));
    ExpectItems(
        {
            // The category match is a list item too.
            { "http://dir.zorvic.example/Recreation/Autos/Red/", "http://dir.zorvic.example/Recreation/Autos/Red/",
              "Recreation > Autos > Red", "Recreation > Autos > Red", "" },
            // Through the click counter: the address is what follows the '*'.
            { "http://rd.zorvic.example/click/ID=2041/*http://www.redcar.example/", "http://www.redcar.example/",
              "Red Car Club",
              "Red Car Club - Club of red car owners since 1990, with meetings and rallies.\r\n"
              "http://www.redcar.example/\r\n",
              "" },
            { "http://www.paint.example/red.html", "http://www.paint.example/red.html", "Red Paint Shop",
              "Red Paint Shop - Paint & lacquer for red cars.\r\nhttp://www.paint.example/red.html", "" },
            // A later link of the result changes nothing.
            { "http://rd.zorvic.example/click/ID=2043/*http://shop.example/cars?colour=red&used=1",
              "http://shop.example/cars?colour=red&used=1", "Red cars for sale",
              "Red cars for sale - Used red cars from 500 euros. Related\r\n", "" },
            // The sponsored item has no link; the museum's first link is an image.
            { "http://www.museum.example/", "http://www.museum.example/", "", "Car museum - Old red cars on show.",
              "" },
            // A named anchor is no link.
            { "http://www.toys.example/red-car", "http://www.toys.example/red-car", "Toy red car",
              "Toy red car - Models for children.\r\n", "" },
        },
        run);
    // The largest offset among the counted links; the first of two equal ones.
    EXPECT_EQ(std::string(kSearch) + "41", run.nextURL);
    // Every run in these tests expects no previous page.
    EXPECT_FALSE(run.hasPrev);
}

// A page of the regional search host whose engine names table cells as
// results: cells without a link are passed over, and a result cell that
// holds a table gives its result once, though both cells are read.
TEST(Zorvic, ReadsEveryResultOfTheRegionalFixture)
{
    // Reads the regional host's page with "TD" as the rule. The expected next page keeps that host
    // and path, with b=21.
    PluginRun run = RunZorvic(HtmlFixture("EnginesDll/Zorvic/fixtures/regional.html"), Settings("TD"),
                              "http://eu.zorvic-search.test/bin/query?p=red+car&b=11");
    // The garage result is expected once, although both the cell around its table and the cell in
    // that table are read.
    const PluginItem garage = { "http://www.garage.example/", "http://www.garage.example/", "Garage Red",
                                "Garage Red - Repairs for red cars.", "" };
    ExpectItems(
        {
            { "http://eu.zorvic-search.test/rd/3/*http://www.redcar.example/de/", "http://www.redcar.example/de/",
              "Red Car Club Germany", "Red Car Club Germany\r\nMeetings in Berlin and Munich.\r\n", "" },
            garage,
            // Written relative to the page; on a search path, but no paging link.
            { "http://eu.zorvic-search.test/bin/site?id=77", "http://eu.zorvic-search.test/bin/site?id=77",
              "Red Car Forum", "Red Car Forum - Questions and answers.", "" },
        },
        run);
    EXPECT_EQ("http://eu.zorvic-search.test/bin/query?p=red+car&b=21", run.nextURL);
    EXPECT_FALSE(run.hasPrev);
}

TEST(Zorvic, TheFirstLinkGivesAddressAndTitle)
{
    const struct {
        const char* name;
        std::string html;  // the result element's content
        bool item;
        std::string link;
        std::string url;
        std::string title;
    } cases[] = {
        { "plain", "<A href=\"http://a.example/x\">T</A>", true, "http://a.example/x", "http://a.example/x", "T" },
        { "click counter", "<A href=\"http://rd.example/c/*http://a.example/x\">T</A>", true,
          "http://rd.example/c/*http://a.example/x", "http://a.example/x", "T" },
        { "counter mark twice", "<A href=\"http://rd.example/*http://a.example/*http://b.example/\">T</A>", true,
          "http://rd.example/*http://a.example/*http://b.example/", "http://a.example/*http://b.example/", "T" },
        { "'*' without http", "<A href=\"http://rd.example/c/*ftp://a.example/\">T</A>", true,
          "http://rd.example/c/*ftp://a.example/", "http://rd.example/c/*ftp://a.example/", "T" },
        { "counter mark cut short", "<A href=\"http://rd.example/c/*htt.example/\">T</A>", true,
          "http://rd.example/c/*htt.example/", "http://rd.example/c/*htt.example/", "T" },
        { "counter mark in capitals", "<A href=\"http://rd.example/c/*HTTP://a.example/\">T</A>", true,
          "http://rd.example/c/*HTTP://a.example/", "http://rd.example/c/*HTTP://a.example/", "T" },
        { "link deeper in the element", "<FONT><B><A href=\"http://a.example/\">Deep <I>title</I></A></B></FONT>",
          true, "http://a.example/", "http://a.example/", "Deep title" },
        { "second link ignored", "<A href=\"http://a.example/\">One</A> <A href=\"http://b.example/\">Two</A>", true,
          "http://a.example/", "http://a.example/", "One" },
        { "named anchor first", "<A name=top>Top</A><A href=\"http://b.example/\">Two</A>", true,
          "http://b.example/", "http://b.example/", "Two" },
        { "image link", "<A href=\"http://a.example/\"><IMG src=\"http://a.example/i.gif\"></A> words", true,
          "http://a.example/", "http://a.example/", "" },
        { "no anchor", "<B>Sponsored</B> text only", false, "", "", "" },
        { "no child element", "text only", false, "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is the content of a single LI in a UL, so at most one item is expected.
        PluginRun run = RunZorvic(Page("<UL><LI>" + c.html + "</LI></UL>"));
        if (!c.item) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.link, run.items[0].link);
        EXPECT_EQ(c.url, run.items[0].url);
        EXPECT_EQ(c.title, run.items[0].headerTitle);
        // numTitle stays empty in every case.
        EXPECT_EQ("", run.items[0].numTitle);
    }
}

TEST(Zorvic, TheDescriptionIsTheElementTextUpToMoreSitesAbout)
{
    // The description is the element's text with entities decoded, cut before the first "More
    // sites about". The marker is matched only whole and in this case. With the marker first, the
    // item is still read, with an empty description.
    const struct {
        const char* name;
        std::string html;
        std::string description;
    } cases[] = {
        { "whole text", "<A href=\"http://a.example/\">Title</A> - about it.", "Title - about it." },
        { "cut", "<A href=\"http://a.example/\">Title</A> - about it. More sites about: <A href=\"/c\">Cars</A>",
          "Title - about it. " },
        { "cut at the first", "<A href=\"http://a.example/\">T</A> x More sites about y More sites about z",
          "T x " },
        { "marker in other case", "<A href=\"http://a.example/\">T</A> more sites about cars",
          "T more sites about cars" },
        { "marker cut short", "<A href=\"http://a.example/\">T</A> More sites abound", "T More sites abound" },
        { "marker first", "More sites about <A href=\"http://a.example/\">T</A>", "" },
        { "entities decoded", "<A href=\"http://a.example/\">T</A> &lt;b&gt; &amp; more", "T <b> & more" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZorvic(Page("<UL><LI>" + c.html + "</LI></UL>"));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.description, run.items[0].description);
        EXPECT_EQ("", run.items[0].numTitle);
    }
}

// Results are the elements named by the engine's item rule, in any case.
// Paging does not depend on the rule.
TEST(Zorvic, ResultElementsAreNamedByTheItemRule)
{
    // The same page of three rows is read under each rule.
    const std::string html = RowsPage(1, 3);
    // The rule matches tags in any case. With "OL" the single result is the whole list: its first
    // link gives link and title, and its text joins the rows with "\r\n". A rule that names no tag
    // present, an empty rule, or no rule at all gives no result.
    const struct {
        const char* name;
        PluginSettings settings;
        std::vector<PluginItem> items;
    } cases[] = {
        { "LI", Settings("LI"), { Item(1), Item(2), Item(3) } },
        { "li", Settings("li"), { Item(1), Item(2), Item(3) } },
        { "Li", Settings("Li"), { Item(1), Item(2), Item(3) } },
        { "the list", Settings("OL"),
          { WithDescription(Item(1), "1. Title 1 - About 1.\r\n2. Title 2 - About 2.\r\n3. Title 3 - About 3.") } },
        { "no such element", Settings("DL"), {} },
        { "empty rule", Settings(""), {} },
        { "rule not set", { { "name", "Zorvic" } }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZorvic(html, c.settings);
        ExpectItems(c.items, run);
        // Paging is read from the whole page, whatever the rule.
        EXPECT_EQ(std::string(kSearch) + "41", run.nextURL);
    }
}

// Collect keeps at most 99 characters of the rule: a longer one names no
// element.
TEST(Zorvic, AnItemRuleLongerThanItsBufferReadsNoResult)
{
    const std::string tag99(99, 'X');
    const std::string tag100(100, 'X');
    // A 99-character rule still finds its tag. A 100-character rule finds neither the
    // 100-character tag nor the 99-character one, so it is not merely cut to fit.
    const struct {
        const char* name;
        std::string tag;
        std::string rule;
        size_t items;
    } cases[] = {
        { "99 characters", tag99, tag99, 1 },
        { "100 characters", tag100, tag100, 0 },
        { "cut rule against a 99-character tag", tag99, tag100, 0 },
        { "300 characters", std::string(300, 'X'), std::string(300, 'X'), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The element holds one link, so one item is expected whenever the rule matches it.
        PluginRun run =
            RunZorvic(Page("<" + c.tag + "><A href=\"http://a.example/\">T</A></" + c.tag + ">"), Settings(c.rule));
        EXPECT_EQ(c.items, run.items.size());
    }
}

TEST(Zorvic, WithTheRuleAAnchorsAreResultsAndPagingLinks)
{
    // The outer anchor holds a link of its own, so it gives an item; it is
    // also judged as a paging link, as is the plain one after it.
    PluginRun run = RunZorvic(Page("<A href=\"" + std::string(kSearch) + "41\">Next <A href=\"http://a.example/\">page</A></A> " +
                                   NextLink(61, "More")),
                              Settings("A"));
    ExpectItems({ { "http://a.example/", "http://a.example/", "page", "Next page", "" } }, run);
    // Both anchors are judged as paging links. 61 is the larger offset, so the outer anchor's 41
    // is not chosen.
    EXPECT_EQ(std::string(kSearch) + "61", run.nextURL);
}

TEST(Zorvic, EveryResultIsKeptWithoutALimitOfOneHundred)
{
    std::vector<PluginItem> expected;
    for (int n = 1; n <= 120; ++n)
        expected.push_back(Item(n));
    // All 120 results are expected back, where the Zeb plug-in keeps at most 100.
    ExpectItems(expected, RunZorvic(RowsPage(1, 120)));
}

// No stop rule: a result inside a result is read again on its own.
TEST(Zorvic, NestedResultElementsAreEachRead)
{
    PluginRun run = RunZorvic(Page("<UL><LI><A href=\"http://a.example/\">Outer</A> text<UL>" + Row(2) +
                                   "</UL></LI></UL>"));
    // The outer item's description runs on into the nested row's text after "\r\n", and the nested
    // row is also read again as Item(2).
    ExpectItems({ { "http://a.example/", "http://a.example/", "Outer", "Outer text\r\n2. Title 2 - About 2.", "" },
                  Item(2) },
                run);
}

TEST(Zorvic, TheNextPageIsTheLinkWithTheLargestOffset)
{
    // The offset "b" must be a number above 0; zero, negative, non-numeric and empty offsets give
    // no next page. A link needs a "p" argument, which may be empty or have no value. Arguments
    // may come in any order, an escaped offset is still taken, and of equal offsets the first link
    // wins.
    const struct {
        const char* name;
        std::vector<std::string> links;  // what follows "?" in each href
        std::string next;                // "" for none
        std::string pageURL;
    } cases[] = {
        { "largest of several", { "p=red+car&b=21", "p=red+car&b=41", "p=red+car&b=11" }, "p=red+car&b=41", kPageURL },
        { "first of equal offsets", { "p=red+car&b=41&n=1", "p=red+car&b=41&n=2" }, "p=red+car&b=41&n=1", kPageURL },
        { "increasing", { "p=red+car&b=1", "p=red+car&b=2", "p=red+car&b=3" }, "p=red+car&b=3", kPageURL },
        { "offset 0", { "p=red+car&b=0" }, "", kPageURL },
        { "negative offset", { "p=red+car&b=-20" }, "", kPageURL },
        { "offset not a number", { "p=red+car&b=next" }, "", kPageURL },
        { "empty offset", { "p=red+car&b=" }, "", kPageURL },
        { "offset without p", { "b=61", "q=red+car&b=81", "p=red+car&b=41" }, "p=red+car&b=41", kPageURL },
        { "empty p counts", { "p=&b=30" }, "p=&b=30", kPageURL },
        { "p without a value counts", { "p&b=30" }, "p&b=30", kPageURL },
        { "escaped offset", { "p=red+car&b=%34%31" }, "p=red+car&b=%34%31", kPageURL },
        { "arguments in any order", { "b=30&p=red+car" }, "b=30&p=red+car", kPageURL },
        // Neither the page's offset nor its search plays a part.
        { "below the page's offset", { "p=blue&b=11" }, "p=blue&b=11", std::string(kSearch) + "100" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& link : c.links)
            body += "<A href=\"http://search.zorvic.example/search?" + link + "\">Page</A> ";
        PluginRun run = RunZorvic(Page(body), Settings(), c.pageURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(c.next.empty() ? "" : "http://search.zorvic.example/search?" + c.next, run.nextURL);
        EXPECT_FALSE(run.hasPrev);
        // Links alone give no result, since the LI rule finds no element on these pages.
        EXPECT_TRUE(run.items.empty());
    }
}

TEST(Zorvic, PagingLinksMustBeOnASearchPath)
{
    // Which paths count depends on the host. On the main domain a host part is needed before it,
    // and the path must start with "/search" in this case. search.zorvic.test takes "/query" and
    // "/bin/", eu.zorvic-search.test only "/bin/", and find.zorvic.test "/bin" (even as "/binary")
    // and "/query". A domain that merely ends like the main one does not count.
    const struct {
        const char* name;
        std::string address;  // the href before "?p=red+car&b=41"
        bool taken;
    } cases[] = {
        { "main domain, search host", "http://search.zorvic.example/search", true },
        { "main domain, other host", "http://www.zorvic.example/search/more", true },
        { "second host, query", "http://search.zorvic.test/query", true },
        { "second host, bin", "http://search.zorvic.test/bin/find", true },
        { "regional host, bin", "http://eu.zorvic-search.test/bin/find", true },
        { "third host, bin", "http://find.zorvic.test/bin", true },
        { "third host, longer bin", "http://find.zorvic.test/binary", true },
        { "third host, query", "http://find.zorvic.test/query", true },
        // The main domain counts only with a host part before it.
        { "main domain alone", "http://zorvic.example/search", false },
        { "path in capitals", "http://search.zorvic.example/Search", false },
        { "second host, bin without slash", "http://search.zorvic.test/bin", false },
        { "second host, other path", "http://search.zorvic.test/queries", false },
        { "regional host, bin without slash", "http://eu.zorvic-search.test/bin", false },
        { "third host, other path", "http://find.zorvic.test/quick", false },
        { "regional host, query", "http://eu.zorvic-search.test/query", false },
        { "third host, search", "http://find.zorvic.test/search", false },
        { "other domain", "http://search.elsewhere.example/search", false },
        { "other domain ending alike", "http://search.notzorvic.example/search", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are the same in each case, so only the address decides.
        std::string href = c.address + "?p=red+car&b=41";
        PluginRun run = RunZorvic(Page("<A href=\"" + href + "\">Next 20</A>"));
        EXPECT_EQ(c.taken ? href : "", run.nextURL);
    }
}

TEST(Zorvic, PagingLinksNeedTwoCharactersOfText)
{
    // The text needs two characters besides blanks, so "  2  " is refused just like "2". An image
    // without text, and an anchor without an href, are refused too.
    const struct {
        const char* name;
        std::string anchor;
        bool taken;
    } cases[] = {
        { "words", NextLink(41, "Next 20"), true },
        { "two characters", NextLink(41, "20"), true },
        { "one character", NextLink(41, "2"), false },
        { "one character among blanks", NextLink(41, "  2  "), false },
        { "image only", NextLink(41, "<IMG src=\"http://www.zorvic.example/next.gif\">"), false },
        { "no href", "<A name=next>Next 20</A>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZorvic(Page(c.anchor));
        EXPECT_EQ(c.taken, run.hasNext);
    }
}

// A link relative to the page is read as the browser resolves it.
TEST(Zorvic, RelativePagingLinksAreResolved)
{
    // "&amp;" reads as "&". Resolved against kPageURL's /search path, the href becomes kSearch +
    // "41".
    PluginRun run = RunZorvic(Page("<A href=\"?p=red+car&amp;b=41\">Next 20</A>"));
    EXPECT_EQ(std::string(kSearch) + "41", run.nextURL);
}

// Reads that fail, injected through the document double: the walk ends at an
// item that cannot be had; an element whose tag name cannot be read is
// passed over by the walk but ends the search for a result's link.
TEST(Zorvic, FailedReadsOfThePage)
{
    // Each row gives one item when nothing fails. without2 is the outcome when the second row's
    // result is lost but the walk goes on to the third row and the next link.
    const std::vector<PluginItem> all = { Item(1), Item(2), Item(3) };
    const std::vector<PluginItem> without2 = { Item(1), Item(3) };
    const std::string next = std::string(kSearch) + "41";
    // An href read as a number: the second item is then expected with link and URL "123".
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 123;
    // The browser resolves an href written without a value to the page
    // itself; an empty one can only be injected.
    VARIANT empty;
    VariantInit(&empty);
    empty.vt = VT_BSTR;
    empty.bstrVal = SysAllocString(L"");
    // Used for the "link href not convertible" and "next link href not convertible" cases.
    VARIANT invalid;
    VariantInit(&invalid);
    invalid.vt = 0x7ff;
    // Find("LI", 1) and Find("A", 1) pick the second row and its link, since Item(2) is the one
    // affected. Find("A", 3) is the next-page link after the three row links. A failed item read
    // ends the walk, so nothing after it is read, the next link included. Other faults lose only
    // the second result, its title, its description, or the next page.
    const struct {
        const char* name;
        std::function<void(HtmlDocument&)> prepare;
        std::vector<PluginItem> items;
        std::string next;
    } cases[] = {
        { "result item fails", [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::ItemFails); },
          { Item(1) }, "" },
        { "result item null", [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::ItemNull); },
          { Item(1) }, "" },
        { "result not an element", [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::QueryFails); },
          { Item(1) }, "" },
        { "result tag name", [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::TagNameFails); },
          without2, next },
        { "result children", [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::AllFails); },
          without2, next },
        { "result children not a collection",
          [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::AllQueryFails); }, without2, next },
        { "result text fails", [](HtmlDocument& p) { p.Inject(p.Find("LI", 1), HtmlFault::InnerTextFails); },
          { Item(1), WithDescription(Item(2), ""), Item(3) }, next },
        { "result without text", [](HtmlDocument& p) { p.OverrideInnerText(p.Find("LI", 1), nullptr); },
          { Item(1), WithDescription(Item(2), ""), Item(3) }, next },
        // Before the link: the search for it ends there.
        { "number tag name", [](HtmlDocument& p) { p.Inject(p.Find("B", 1), HtmlFault::TagNameFails); },
          without2, next },
        // The walk also meets the number on its own, and ends there.
        { "number item fails", [](HtmlDocument& p) { p.Inject(p.Find("B", 1), HtmlFault::ItemFails); },
          { Item(1) }, "" },
        { "link tag name", [](HtmlDocument& p) { p.Inject(p.Find("A", 1), HtmlFault::TagNameFails); },
          without2, next },
        { "link href fails", [](HtmlDocument& p) { p.Inject(p.Find("A", 1), HtmlFault::GetAttributeFails); },
          without2, next },
        { "link href a number",
          [&](HtmlDocument& p) { p.OverrideAttribute(p.Find("A", 1), "href", number); },
          { Item(1), { "123", "123", "Title 2", "2. Title 2 - About 2.", "" }, Item(3) }, next },
        { "link href not convertible",
          [&](HtmlDocument& p) { p.OverrideAttribute(p.Find("A", 1), "href", invalid); }, without2, next },
        { "link href empty", [&](HtmlDocument& p) { p.OverrideAttribute(p.Find("A", 1), "href", empty); },
          without2, next },
        { "link href null",
          [](HtmlDocument& p) {
              VARIANT null;
              VariantInit(&null);
              null.vt = VT_NULL;
              p.OverrideAttribute(p.Find("A", 1), "href", null);
          },
          without2, next },
        { "link text fails", [](HtmlDocument& p) { p.Inject(p.Find("A", 1), HtmlFault::InnerTextFails); },
          { Item(1), WithTitle(Item(2), ""), Item(3) }, next },
        { "next link text", [](HtmlDocument& p) { p.Inject(p.Find("A", 3), HtmlFault::InnerTextFails); }, all, "" },
        { "next link href", [](HtmlDocument& p) { p.Inject(p.Find("A", 3), HtmlFault::GetAttributeFails); }, all,
          "" },
        { "next link href not convertible",
          [&](HtmlDocument& p) { p.OverrideAttribute(p.Find("A", 3), "href", invalid); }, all, "" },
        { "next link href empty", [&](HtmlDocument& p) { p.OverrideAttribute(p.Find("A", 3), "href", empty); },
          all, "" },
        { "next link tag name", [](HtmlDocument& p) { p.Inject(p.Find("A", 3), HtmlFault::TagNameFails); }, all,
          "" },
        { "next link item fails", [](HtmlDocument& p) { p.Inject(p.Find("A", 3), HtmlFault::ItemFails); }, all,
          "" },
        { "no length", [](HtmlDocument& p) { p.Inject(HtmlDocumentFault::LengthFails); }, {}, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new page, so the faults of one case do not reach the next.
        HtmlDocument page(RowsPage(1, 3), kPageURL);
        c.prepare(page);
        PluginRun run = RunOnPage(page);
        ExpectItems(c.items, run);
        EXPECT_EQ(c.next, run.nextURL);
        EXPECT_FALSE(run.hasPrev);
    }
    // Frees the string allocated for the empty href; number and invalid hold nothing to free.
    VariantClear(&empty);
}

TEST(Zorvic, NullEngineAnswersZeroAndKeepsTheEarlierCollection)
{
    HtmlDocument page(RowsPage(1, 2), kPageURL);
    {
        // The braces end the plug-in's run on the page before the check that all page references
        // were given back.
        PluginOnPage plugin("Zorvic", page);
        ASSERT_TRUE(plugin.Ready());
        const PluginLibrary& library = plugin.Library();
        IHTMLElementCollection* all = plugin.All();
        CEngineData engine;
        FillEngine(engine, Settings());
        CParseCollection* first = nullptr;
        // A first Collect with the engine gives a collection of the two rows, kept as first.
        ASSERT_EQ(1, library.Collect()(all, &engine, 5, &first, kPageURL));
        ASSERT_NE(nullptr, first);

        size_t before = HeapBytesInUse();
        // The poison value shows whether the failing call writes to its out argument.
        CParseCollection* out = kPoisonCollection;
        // Without an engine, Collect answers 0, leaves out as it was, and allocates nothing on the
        // heap.
        EXPECT_EQ(0, library.Collect()(all, nullptr, 5, &out, kPageURL));
        EXPECT_EQ(kPoisonCollection, out);
        EXPECT_EQ(before, HeapBytesInUse());
        // The earlier collection is still the module's, whole.
        EXPECT_EQ(2, first->GetCount());
        EXPECT_STREQ((std::string(kSearch) + "41").c_str(), first->GetMembers().GetNextURL());
        // Release answers 1 on both calls here.
        EXPECT_EQ(1, library.Release()());
        EXPECT_EQ(1, library.Release()());
    }
    EXPECT_TRUE(page.AllReleased());
}

TEST(Zorvic, NoPageStillHandsOutAnEmptyCollection)
{
    PluginLibrary library("Zorvic");
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, Settings());
    PluginRun run;
    // With no page, a collection is still handed out, empty and without a next page.
    CollectInto(library, nullptr, &engine, kPageURL, &run);
    EXPECT_EQ(1, run.result);
    EXPECT_TRUE(run.outWritten);
    EXPECT_FALSE(run.outNull);
    EXPECT_TRUE(run.items.empty());
    EXPECT_FALSE(run.hasNext);
    EXPECT_EQ(1, library.Release()());
}

TEST(Zorvic, ALaterCollectReplacesTheEarlierCollection)
{
    PluginLibrary library("Zorvic");
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, Settings());
    PluginRun run;
    // Heap use before any collection, compared again after Release.
    size_t empty = HeapBytesInUse();
    CollectInto(library, nullptr, &engine, kPageURL, &run);
    ASSERT_EQ(1, run.result);
    size_t withOne = HeapBytesInUse();
    EXPECT_GT(withOne, empty);
    // Ten more calls leave heap use where one collection left it, so each call frees the
    // collection before it. Release then brings heap use back to where it started.
    for (int i = 0; i < 10; ++i)
        CollectInto(library, nullptr, &engine, kPageURL, &run);
    EXPECT_EQ(withOne, HeapBytesInUse());
    EXPECT_EQ(1, library.Release()());
    EXPECT_EQ(empty, HeapBytesInUse());
}

// The walk entry of a handed-out collection: it needs both a page and an
// item tag, and reads results only while it collects for the engine.
TEST(Zorvic, TheWalkNeedsAPageAndAnItemTag)
{
    HtmlDocument page(RowsPage(1, 2), kPageURL);
    {
        PluginOnPage plugin("Zorvic", page);
        ASSERT_TRUE(plugin.Ready());
        const PluginLibrary& library = plugin.Library();
        IHTMLElementCollection* all = plugin.All();
        CEngineData engine;
        FillEngine(engine, Settings());
        CParseCollection* collection = nullptr;
        // Collect without a page, only to obtain a collection whose walk entry can be called
        // directly.
        ASSERT_EQ(1, library.Collect()(nullptr, &engine, 5, &collection, kPageURL));
        ASSERT_NE(nullptr, collection);
        // A null page or a null tag makes ParseCollection answer 0 and read nothing, so the count
        // stays 0.
        EXPECT_EQ(0, collection->ParseCollection(nullptr, "LI"));
        EXPECT_EQ(0, collection->ParseCollection(all, nullptr));
        EXPECT_EQ(0, collection->GetCount());
        // Outside Collect there is no engine rule: the page's links are
        // judged, its list items are not read.
        EXPECT_EQ(1, collection->ParseCollection(all, "LI"));
        EXPECT_EQ(0, collection->GetCount());
        EXPECT_STREQ((std::string(kSearch) + "41").c_str(), collection->GetMembers().GetNextURL());
        EXPECT_EQ(1, library.Release()());
    }
    EXPECT_TRUE(page.AllReleased());
}
