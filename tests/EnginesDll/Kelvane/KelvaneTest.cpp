// The Kelvane plug-in, loaded from Kelvane.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kSite[] = "http://search.kelvane.example";
// Paging expectations are this search plus "&skip=N"; ChoosesNextAndPreviousPages also builds each
// page's own address from it.
const char kSearch[] = "http://search.kelvane.example/search?key=red+car";
// The page's own offset is 20, so the fixture's links at 30 and 10 are the nearest above and below
// it and become next and previous.
const char kPageURL[] = "http://search.kelvane.example/search?key=red+car&skip=20";

// The "ele" value changes nothing that is read: NeedsAnEngineRecordButNoElemSetting gets the same
// item with no "ele" and with one of 150 characters.
const PluginSettings kSettings = { { "name", "Kelvane" }, { "ele", "Table" } };

// One numbered list: one result.
std::string Ol(int n)
{
    std::string number = std::to_string(n);
    // The href is a redirect whose target follows "ts=|". The LI is never closed, so the closing
    // OL ends the one result. The text after the anchor, leading space included, is its
    // description.
    return "<OL><LI><A href=\"/go?ts=|http://r" + number + ".example/\">Title " + number + "</A> About " + number +
           "</OL>";
}

std::string Table(const std::string& html)
{
    // Results are read only while the plug-in walks tables, and a table also closes an open item,
    // so most pages wrap their lists in this one-cell table.
    return "<TABLE><TBODY><TR><TD>" + html + "</TD></TR></TBODY></TABLE>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Kelvane", body);
}

PluginRun RunKelvane(const std::string& html, const std::string& pageURL = kPageURL,
                     const PluginSettings& settings = kSettings)
{
    PluginRun run = RunCollecting("Kelvane", settings, html, pageURL);
    // Each run also checks that the plug-in hands back a collection, even when it holds no item.
    EXPECT_FALSE(run.outNull);
    return run;
}

// The item Ol(n) makes.
PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    // The link is the site plus the href as written, the address is the text after "ts=|", the
    // description keeps its leading space, and the number stays empty.
    return { std::string(kSite) + "/go?ts=|http://r" + number + ".example/", "http://r" + number + ".example/",
             "Title " + number, " About " + number, "" };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    // The upper bound is first + count - 1, so first 1 and count 100 expect the items of Ol(1)
    // through Ol(100) in order.
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

std::string Link(const std::string& href)
{
    return kSite + href;
}

}  // namespace

TEST(Kelvane, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunKelvane(HtmlFixture("EnginesDll/Kelvane/fixtures/results.html"));
    // Items follow page order. Hrefs keep "&amp;" as written, both in the link and in the
    // extracted address.
    ExpectItems({
        // A second anchor is part of the description; "See also:" ends it.
        { Link("/go?ts=|pos=21&amp;ct=web|http://www.redcar.example/"), "http://www.redcar.example/", "Red Car Club",
          " Owners of red cars. Events and meetings.", "" },
        { Link("/go?ts=|http://shop.example/cars?colour=red&amp;p=1"), "http://shop.example/cars?colour=red&amp;p=1",
          "Red cars for sale", " Used cars.\n", "" },
        // No "|http" after the click type: no address.
        { Link("/go?ts=|pos=24&amp;ct=web|ftp://files.example/red"), "", "Red car pictures", " Photos.\n", "" },
        // Ended by the first paragraph of the provider section.
        { Link("/go?ts=|pos=25&amp;ct=web|http://www.paint.example/"), "http://www.paint.example/", "Paint",
          " Lacquer for cars.", "" },
        { Link("/ref=1///www.garage.example/red"), "http://www.garage.example/red", "Red car garage",
          " Repairs for red cars.\n", "" },
        { Link("/www.wash.example/"), "www.wash.example/", "Car wash", " Washing by hand.\n", "" },
        { Link("/go?ts=|pos=3&amp;ct=qu|http://www.tyres.example/"), "http://www.tyres.example/", "Tyres",
          " Tyres for every car.\n", "" },
    }, run);
    // Both paging links come from the fixture and are chosen against the page's offset of 20.
    EXPECT_EQ(std::string(kSearch) + "&skip=30", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&skip=10", run.prevURL);
}

TEST(Kelvane, NeedsAnEngineRecordButNoElemSetting)
{
    PluginRun none;
    // Without an engine record the plug-in returns 0 and writes nothing out.
    ASSERT_TRUE(RunPlugin("Kelvane", nullptr, Page(Table(Ol(1))), kPageURL, &none));
    EXPECT_EQ(0, none.result);
    EXPECT_FALSE(none.outWritten);

    // A record with only a name is enough to read the one result.
    ExpectNumbered(RunKelvane(Page(Table(Ol(1))), kPageURL, { { "name", "Kelvane" } }), 1, 1);
    ExpectNumbered(RunKelvane(Page(Table(Ol(1))), kPageURL, { { "name", "Kelvane" }, { "ele", std::string(150, 'T') } }),
                   1, 1);
}

TEST(Kelvane, ListsMakeResults)
{
    const std::string a = "<A href=\"/go?ts=|http://a.example/\">";
    const std::string b = "<A href=\"/go?ts=|http://b.example/\">";
    const std::string c = "<A href=\"/go?ts=|http://c.example/\">";
    const PluginItem itemA = { Link("/go?ts=|http://a.example/"), "http://a.example/", "A", " one", "" };
    // A closing OL still completes an item that found no link, so an all-empty item is expected in
    // its place.
    const PluginItem empty = { "", "", "", "", "" };
    const struct {
        const char* name;
        std::string html;
        // Each case lists the items in page order; an empty list means nothing is made.
        std::vector<PluginItem> items;
    } cases[] = {
        { "a numbered list is one result", "<OL><LI>" + a + "A</A> one<LI>two " + b + "B</A> three</OL>",
          { { itemA.link, itemA.url, "A", " onetwo B three", "" } } },
        { "a later anchor ends the title", "<OL><LI>" + a + "Ti" + b + "tle</A> rest</OL>",
          { { itemA.link, itemA.url, "Ti", "tle rest", "" } } },
        { "all text runs of the anchor", "<OL><LI>" + a + "A<B>B</B>C</A></OL>",
          { { itemA.link, itemA.url, "ABC", "", "" } } },
        { "closing OL without a link", "<OL><LI>no link</OL>", { empty } },
        { "each further LI of a bulleted list advances",
          "<UL><LI>" + a + "A</A> one<LI>no link<LI>" + c + "C</A> three<LI></UL>",
          { itemA, empty, { Link("/go?ts=|http://c.example/"), "http://c.example/", "C", " three", "" } } },
        { "the last item of a bulleted list stays open", "<UL><LI>" + a + "A</A> one<LI>" + b + "B</A> two</UL>",
          { itemA } },
        { "See also: ends the description", "<UL><LI>" + a + "A</A> one<BR>x See also: y<A href=/r>more</A> z<LI></UL>",
          { itemA } },
        { "an item of a bulleted list after a numbered one",
          "<OL><LI>" + a + "A</A> one</OL><UL><LI>" + b + "B</A> two</UL>", { itemA, empty } },
        { "a table closes the item", "<OL><LI>" + a + "A</A> one</OL><TABLE><TBODY><TR><TD>x</TD></TR></TBODY></TABLE>"
          "<UL><LI>" + b + "B</A> two<LI></UL>",
          { itemA, { Link("/go?ts=|http://b.example/"), "http://b.example/", "B", " two", "" } } },
        { "anchors outside an item", a + "A</A> one<LI>" + b + "B</A><UL></UL>", {} },
        { "the end of a bulleted list opens an item", "<UL></UL>" + a + "A</A> one<OL></OL>", { itemA } },
        { "a paragraph outside the provider section ends nothing", "<UL><LI>" + a + "A</A> one<P>two<LI></UL>",
          { { itemA.link, itemA.url, "A", " onetwo", "" } } },
    };
    // Every case is wrapped in a page table so that it is walked at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.items, RunKelvane(Page(Table(c.html))));
    }
}

TEST(Kelvane, TakesTheTargetOutOfTheRedirectAddress)
{
    const struct {
        const char* name;
        const char* href;
        const char* target;
    } cases[] = {
        { "after ts=|", "/go?ts=|http://t.example/a%20b?c=1&amp;d=2", "http://t.example/a%20b?c=1&amp;d=2" },
        { "after the click type", "/go?ts=|a=1&amp;ct=x|http://t.example/?q=1", "http://t.example/?q=1" },
        { "first |http after the click type", "/go?ts=|a=|http://u.example/&amp;ct=x|https://t.example/|http://v.example/",
          "https://t.example/|http://v.example/" },
        { "no |http after the click type", "/go?ts=|a=1&amp;ct=x|ftp://t.example/", "" },
        { "click type before ts=|", "/go?ct=x&amp;ts=|http://t.example/", "http://t.example/" },
        { "ts=| at the first character", "ts=|http://t.example/", "" },
        { "no ts=|", "/go?u=http://t.example/", "" },
        { "ref=1/// outside the provider section", "/ref=1///t.example/", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor text "T" is the title and " D" the description; only the address changes from
        // case to case.
        PluginRun run = RunKelvane(Page(Table(std::string("<OL><LI><A href=\"") + c.href + "\">T</A> D</OL>")));
        // The link is always the site plus the raw href, even where no target can be taken out of
        // it.
        ExpectItems({ { kSite + std::string(c.href), c.target, "T", " D", "" } }, run);
    }
}

// In the provider section a FONT opens the item and an opening P ends it.
TEST(Kelvane, ReadsTheProviderSection)
{
    const struct {
        const char* name;
        const char* anchor;
        const char* target;  // NULL: the anchor is passed over
    } cases[] = {
        { "ref=1///", "<A href=\"/ref=1///t.example/x\">", "http://t.example/x" },
        { "ts=|", "<A href=\"/go?ts=|http://t.example/\">", "http://t.example/" },
        { "plain", "<A href=\"/t.example/\">", "t.example/" },
        { "two characters", "<A href=\"/x\">", "x" },
        { "one character", "<A href=\"/\">", nullptr },
        { "href without a value", "<A href>", nullptr },
        { "no href", "<A name=t>", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bold heading text opens the provider section, the FONT opens the item, and the
        // trailing opening P completes it.
        std::string html = std::string("<B>Web Sites from Quillon</B><P><FONT size=-1>") + c.anchor +
                           "T</A></FONT> D<P>";
        PluginRun run = RunKelvane(Page(Table(html)));
        // A missing target means the anchor is passed over entirely, not that an item with an
        // empty address is made.
        if (!c.target) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        std::string href = c.anchor;
        // This cuts off the 9 characters of `<A href="` and the 2 of `">`, so `<A href="/x">`
        // gives "/x". Only cases that have a target reach it, and all of them quote their href.
        href = href.substr(9, href.size() - 11);
        ExpectItems({ { kSite + href, c.target, "T", " D", "" } }, run);
    }
}

// The section lasts to the next CENTER; an opening P ends an item only there.
TEST(Kelvane, TheProviderSectionEndsAtCenter)
{
    // The FONT makes this an item only inside the provider section. Each case differs in what
    // surrounds it.
    const std::string item = "<FONT><A href=\"/t.example/\">T</A></FONT> D";
    const PluginItem expected = { Link("/t.example/"), "t.example/", "T", " D", "" };
    const struct {
        const char* name;
        std::string html;
        // The number of items expected, 0 or 1.
        size_t items;
    } cases[] = {
        { "inside", "Web Sites from Quillon" + item + "<P>", 1 },
        { "closing P", "Web Sites from Quillon" + item + "</P>", 0 },
        { "before the heading", item + "<P>Web Sites from Quillon<P>", 0 },
        { "after CENTER", "Web Sites from Quillon<CENTER>x</CENTER>" + item + "<P>", 0 },
        { "CENTER ends the item's openness",
          "Web Sites from Quillon<CENTER></CENTER><A href=\"/t.example/\">T</A><P>", 0 },
        { "CENTER closes an open item",
          "Web Sites from Quillon<FONT></FONT><CENTER></CENTER><UL><A href=\"/t.example/\">T</A><LI></UL>", 0 },
        { "a table closes the item",
          "Web Sites from Quillon" + item + "<TABLE><TBODY><TR><TD></TD></TR></TBODY></TABLE><P>", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunKelvane(Page(Table(c.html)));
        // Asserting the count first keeps ExpectItems from running against a run that has the
        // wrong number of items.
        ASSERT_EQ(c.items, run.items.size());
        if (c.items)
            ExpectItems({ expected }, run);
    }
}

// Tables are read until more than five results are complete; a table
// inside a read table was read with it and is not read again.
TEST(Kelvane, StopsReadingTablesAfterFiveResults)
{
    std::string lists;
    for (int n = 1; n <= 6; ++n)
        lists += Ol(n);
    // This is the text before Ol(5) starts, that is Ol(1) through Ol(4). The next line likewise
    // takes Ol(1) through Ol(5).
    const std::string four = lists.substr(0, lists.find(Ol(5)));
    const std::string five = lists.substr(0, lists.find(Ol(6)));
    const struct {
        const char* name;
        std::string html;
        // The numbers of the Ol each item must come from, in order. 7 never appears, because
        // reading stops once six results are complete.
        std::vector<int> numbers;  // the Ol of each item
    } cases[] = {
        { "six, then a table", Page(Table(lists) + Table(Ol(7))), { 1, 2, 3, 4, 5, 6 } },
        { "five, then tables", Page(Table(five) + Table(Ol(6)) + Table(Ol(7))), { 1, 2, 3, 4, 5, 6 } },
        { "three tables of two", Page(Table(Ol(1) + Ol(2)) + Table(Ol(3) + Ol(4)) + Table(Ol(5) + Ol(6)) + Table(Ol(7))),
          { 1, 2, 3, 4, 5, 6 } },
        { "five and a nested table", Page(Table(five + Table(Ol(6)))), { 1, 2, 3, 4, 5, 6 } },
        { "four and a nested table", Page(Table(four + Table(Ol(5)))), { 1, 2, 3, 4, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the title and the extracted address are compared, which is enough to tell which Ol
        // each item came from.
        PluginRun run = RunKelvane(c.html);
        ASSERT_EQ(c.numbers.size(), run.items.size());
        for (size_t i = 0; i < c.numbers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ("Title " + std::to_string(c.numbers[i]), run.items[i].headerTitle);
            EXPECT_EQ("http://r" + std::to_string(c.numbers[i]) + ".example/", run.items[i].url);
        }
    }
}

TEST(Kelvane, KeepsAtMostOneHundredResults)
{
    std::string lists;
    for (int n = 1; n <= 120; ++n)
        lists += Ol(n);
    // Ol(101) to Ol(120) are dropped, and the first 100 are kept in page order.
    ExpectNumbered(RunKelvane(Page(Table(lists))), 1, 100);
}

TEST(Kelvane, ChoosesNextAndPreviousPages)
{
    const struct {
        const char* name;
        // An empty value gives a page address with no skip at all.
        const char* current;             // the page's "skip"; "" for none
        std::vector<std::string> links;  // what follows kSearch in each href
        std::string next;
        std::string prev;
    } cases[] = {
        { "nearest either side", "20", { "&skip=40", "&skip=10", "&skip=30", "&skip=20" }, "&skip=30", "&skip=10" },
        { "order does not matter", "20", { "&skip=10", "&skip=30", "&skip=40", "&skip=0" }, "&skip=30", "&skip=10" },
        { "no skip is offset 0", "10", { "", "&x=1" }, "", "&x=1" },
        { "a later link below replaces offset 0", "10", { "&skip=0", "&skip=5", "&skip=3" }, "", "&skip=5" },
        { "other search terms", "20", { "x&skip=30", "&skip=40" }, "&skip=40", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& link : c.links)
            body += "<A href=\"" + std::string(kSearch) + link + "\">Page</A> ";
        // The page's own offset is the reference: links above it compete for next, links below it
        // for previous, and the nearest one on each side wins.
        std::string pageURL = std::string(kSearch) + (*c.current ? std::string("&skip=") + c.current : "");
        PluginRun run = RunKelvane(Page(body), pageURL);
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
        // Paging anchors lie outside any list, so they make no results.
        EXPECT_TRUE(run.items.empty());
    }
}

TEST(Kelvane, PagingLinksNeedTextTheSearchAndThePagesPath)
{
    const struct {
        const char* name;
        std::string anchor;
        // Whether the anchor is taken as the next page; with the page at offset 20, skip=30 is
        // above it.
        bool taken;
    } cases[] = {
        { "same path", "<A href=\"/search?key=red+car&amp;skip=30\">Next</A>", true },
        { "other path", "<A href=\"/search/more?key=red+car&amp;skip=30\">Next</A>", false },
        { "path in other case", "<A href=\"/Search?key=red+car&amp;skip=30\">Next</A>", false },
        { "other host", "<A href=\"http://www.kelvane.example/search?key=red+car&amp;skip=30\">Next</A>", false },
        { "one-character text", "<A href=\"/search?key=red+car&amp;skip=30\">3</A>", false },
        { "image only", "<A href=\"/search?key=red+car&amp;skip=30\"><IMG src=n.gif></A>", false },
        { "no search terms", "<A href=\"/search?skip=30\">Next</A>", false },
        { "no href", "<A name=next>Next</A>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor alone on the page, without a table, is enough for paging to be read.
        PluginRun run = RunKelvane(Page(c.anchor));
        EXPECT_EQ(c.taken, run.hasNext);
    }
}
