// The Pelton plug-in, loaded from Pelton.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.pelton.example/pelton/query?p=red+car&b=10";
const char kQuery[] = "http://search.pelton.example/pelton/query?p=red+car&b=";

// q names the terms argument "p" and prv names the offset argument "b". The nxt value is the
// next-page rule: "Next" by default, while "qkw" in any letter case keeps the first qualifying
// link instead of the nearest.
PluginSettings Settings(const std::string& nextRule = "Next")
{
    return { { "name", "Pelton" }, { "q", "p" }, { "prv", "b" }, { "nxt", nextRule }, { "ele", "TD" } };
}

// One result as the engine writes it: the number FONT with the title
// anchor, then the description FONT ending with the address.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return "<FONT size=-1>" + number + ".&nbsp;<A href=\"http://r" + number + ".example/\">Title " + number +
           "</A></FONT><BR><FONT size=-1>About " + number + ". <BR>http://r" + number + ".example/</FONT>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Pelton", body);
}

// Results first to last, each in a cell of its own, perCell results a cell.
std::string CellsPage(int first, int last, int perCell)
{
    // With perCell 2, results 1 to 12 fill six cells, and the fifth cell holds results 9 and 10.
    std::string body = "<TABLE><TBODY>";
    for (int n = first; n <= last;) {
        body += "<TR><TD>";
        for (int k = 0; k < perCell && n <= last; ++k)
            body += Result(n++);
        body += "</TD></TR>";
    }
    return Page(body + "</TBODY></TABLE>");
}

PluginRun RunPelton(const std::string& html, const std::string& pageURL = kPageURL,
              const PluginSettings& settings = Settings())
{
    // Tests override the page address to vary the current "b" offset, and the settings to vary the
    // next rule.
    return RunCollecting("Pelton", settings, html, pageURL);
}

PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    // Link and url are both the site address.
    return { site, site, "Title " + number, "About " + number + ". " + site, number + "." };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

}  // namespace

TEST(Pelton, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunPelton(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"));
    const std::vector<PluginItem> expected = {
        { "http://www.redcar.example/models list.html", "http://www.redcar.example/models list.html",
          "Red Car Models", "Every red car model of the year, with pictures. http://www.redcar.example/models list.html",
          "11." },
        // The href is unescaped, "&amp;" included; the title is the anchor's last text run.
        { "http://shop.example/find?item=red car&colour=#c00", "http://shop.example/find", " car",
          "Red cars and parts at fair prices. http://shop.example/find", "12." },
        // Result 13 has no link (its anchor's first attribute is not href) and is
        // overwritten by result 14; a "&nbsp;" text is left out.
        { "http://www.club.example/", "http://www.club.example/", "Red Car Owners Club",
          "Meetings, rallies and a forum.http://www.club.example/", "14." },
    };
    ExpectItems(expected, run);
    // The page is at b=10, so the next page is offset 20 and the previous one offset 0.
    EXPECT_EQ(std::string(kQuery) + "20", run.nextURL);
    EXPECT_EQ(std::string(kQuery) + "0", run.prevURL);
}

TEST(Pelton, NextRuleQkwKeepsTheFirstQualifyingLink)
{
    const std::string fixture = HtmlFixture("EnginesDll/Pelton/fixtures/results.html");
    for (const char* rule : { "qkw", "QKW", "Qkw" }) {
        SCOPED_TRACE(rule);
        PluginRun run = RunPelton(fixture, kPageURL, Settings(rule));
        // The nearest next link would be 20, as in the fixture test; the qkw rule keeps the first
        // qualifying link, which is 30.
        EXPECT_EQ(std::string(kQuery) + "30", run.nextURL);
        EXPECT_EQ(std::string(kQuery) + "0", run.prevURL);
    }
}

TEST(Pelton, StopsOnceNineResultsAreComplete)
{
    const struct {
        const char* name;
        std::string html;
        int items;
    } cases[] = {
        // One result a cell: the ninth cell completes the ninth result.
        { "one a cell", CellsPage(1, 12, 1), 9 },
        // The cell that completes the ninth result is read whole.
        { "two a cell", CellsPage(1, 12, 2), 10 },
        { "fewer than nine", CellsPage(1, 4, 1), 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunPelton(c.html);
        ExpectNumbered(run, 1, c.items);
    }
}

TEST(Pelton, NestedCellsAreNotReadTwiceOnceStopped)
{
    std::string inner = "<TABLE><TBODY>";
    for (int n = 1; n <= 15; ++n)
        inner += "<TR><TD>" + Result(n) + "</TD></TR>";
    inner += "</TBODY></TABLE>";
    PluginRun run = RunPelton(Page("<TABLE><TBODY><TR><TD>" + inner + "</TD></TR></TBODY></TABLE>"));
    // All fifteen results in the inner table are expected once each, in order, with none repeated
    // through the outer cell.
    ExpectNumbered(run, 1, 15);
}

TEST(Pelton, KeepsAtMostOneHundredResults)
{
    std::string cell;
    for (int n = 1; n <= 120; ++n)
        cell += Result(n);
    PluginRun run = RunPelton(Page("<TABLE><TBODY><TR><TD>" + cell + "</TD></TR></TBODY></TABLE>"));
    ExpectNumbered(run, 1, 100);
    // The hundredth description is checked in full, so that item is still kept whole at the limit.
    EXPECT_EQ("About 100. http://r100.example/", run.items[99].description);
}

// The number text needs leading digits and a point, and numTitle keeps them up to the point:
// "12.&nbsp;Foo" gives "12.". The anchor's first attribute must be an href with a value, in either
// case.
TEST(Pelton, NumberTextAndTitleAnchor)
{
    const struct {
        const char* name;
        std::string number;  // the number FONT's first text
        std::string anchor;  // the title anchor's start tag
        std::string numTitle;  // "" when no item is made
    } cases[] = {
        { "number and words", "12.&nbsp;Foo", "<A href=\"http://r.example/\">", "12." },
        { "bare number", "7.", "<A href=\"http://r.example/\">", "7." },
        { "no point", "12&nbsp;", "<A href=\"http://r.example/\">", "" },
        { "no leading digit", "No. 12", "<A href=\"http://r.example/\">", "" },
        { "anchor without attributes", "3.", "<A>", "" },
        { "href without value", "3.", "<A href>", "" },
        { "href not first", "3.", "<A class=t href=\"http://r.example/\">", "" },
        { "href in capitals", "3.", "<a HREF=\"http://r.example/\">", "3." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cell = "<FONT>" + c.number + c.anchor + "Title</A></FONT><BR><FONT>Text<BR>http://r.example/</FONT>";
        PluginRun run = RunPelton(Page("<TABLE><TBODY><TR><TD>" + cell + "</TD></TR></TBODY></TABLE>"));
        if (c.numTitle.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.numTitle, run.items[0].numTitle);
        EXPECT_EQ("http://r.example/", run.items[0].link);
        EXPECT_EQ("Title", run.items[0].headerTitle);
        // The BR between "Text" and the address adds no space.
        EXPECT_EQ("Texthttp://r.example/", run.items[0].description);
    }
}

// A next offset must exceed the current offset by more than 6: from 10, 15 and 16 are refused,
// while 16.5 is taken and beats 30 as the nearer one. A previous offset is the nearest one below,
// in either link order.
TEST(Pelton, ChoosesNextAndPreviousPages)
{
    const struct {
        const char* name;
        const char* current;
        std::vector<std::string> links;  // values of b, or whole addresses
        std::string next;
        std::string prev;
    } cases[] = {
        { "15 is within 6 of 10", "10", { "20", "15" }, "20", "" },
        { "nearer next wins", "10", { "30", "20" }, "20", "" },
        { "16 is not beyond 10 + 6", "10", { "16", "30" }, "30", "" },
        { "fractional offsets", "10", { "30", "16.5" }, "16.5", "" },
        { "0 then 20 from 40", "40", { "0", "20" }, "", "20" },
        { "20 then 0 from 40", "40", { "20", "0" }, "", "20" },
        { "no offset on the page", "", { "10", "20" }, "10", "" },
        { "same offset", "10", { "10" }, "", "" },
        // The first previous link is kept as one above its offset.
        { "6 is not above 5 + 1", "40", { "5", "6" }, "", "5" },
        { "7 is above 5 + 1", "40", { "5", "7" }, "", "7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& b : c.links)
            body += "<A href=\"" + std::string(kQuery) + b + "\">page</A> ";
        // Without a current offset the page counts as offset 0, so 10 is taken as the nearest of
        // 10 and 20.
        std::string pageURL = *c.current ? std::string(kQuery) + c.current : "http://search.pelton.example/pelton/query?p=red+car";
        PluginRun run = RunPelton(Page(body), pageURL);
        EXPECT_EQ(c.next.empty() ? "" : std::string(kQuery) + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : std::string(kQuery) + c.prev, run.prevURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
    }
}

// A link must share the site after the first point and carry the same terms value, compared
// case-sensitively. A host with no point, such as localhost, is refused.
TEST(Pelton, PagingLinksMustStayOnTheSiteAndSearch)
{
    const struct {
        const char* name;
        std::string href;
        bool taken;
    } cases[] = {
        { "same address", "http://search.pelton.example/pelton/query?p=red+car&b=30", true },
        { "other host of the site", "http://www.pelton.example/pelton/next?p=red+car&b=30", true },
        { "other site", "http://search.other.example/pelton/query?p=red+car&b=30", false },
        { "host without a point", "http://localhost/pelton/query?p=red+car&b=30", false },
        { "other terms", "http://search.pelton.example/pelton/query?p=red+bus&b=30", false },
        { "terms in other case", "http://search.pelton.example/pelton/query?p=Red+car&b=30", false },
        { "no terms", "http://search.pelton.example/pelton/query?b=30", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunPelton(Page("<A href=\"" + c.href + "\">Next</A>"));
        EXPECT_EQ(c.taken ? c.href : "", run.nextURL);
    }
}

TEST(Pelton, PagingSitesAgreeOverTenCharactersFromTheFirstPoint)
{
    const struct {
        const char* name;
        std::string page;
        std::string href;
        bool taken;
    } cases[] = {
        { "differs after ten characters", kPageURL,
          "http://www.pelton.exotic.example/pelton/query?p=red+car&b=30", true },
        { "differs within ten characters", kPageURL, "http://www.pelton.test/pelton/query?p=red+car&b=30", false },
        { "other folder of the site", kPageURL, "http://search.pelton.example/other/query?p=red+car&b=30", true },
        // A site shorter than ten characters must be the same exactly.
        { "short site", "http://p.test/pelton/query?p=red+car&b=10", "http://q.test/pelton/next?p=red+car&b=30",
          true },
        { "short site, other folder", "http://p.test/pelton/query?p=red+car&b=10",
          "http://p.test/other/query?p=red+car&b=30", false },
        { "short site, longer link site", "http://p.test/pelton/query?p=red+car&b=10",
          "http://p.tests/pelton/query?p=red+car&b=30", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunPelton(Page("<A href=\"" + c.href + "\">Next</A>"), c.page);
        EXPECT_EQ(c.taken ? c.href : "", run.nextURL);
    }
}

// The title anchor counts only in the number's FONT or one FONT inside it,
// and its text is the title only in the number's FONT itself.
TEST(Pelton, TitleAnchorWithinTheNumbersFont)
{
    const struct {
        const char* name;
        std::string open;   // between the number text and the anchor
        std::string close;  // after the anchor
        bool item;
        std::string title;
    } cases[] = {
        { "in the number's FONT", "", "</FONT>", true, "Title" },
        { "one FONT deeper", "<FONT>", "</FONT></FONT>", true, "" },
        { "two FONTs deeper", "<FONT><FONT>", "</FONT></FONT></FONT>", false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string cell = "<FONT>3." + c.open + "<A href=\"http://r.example/\">Title</A>" + c.close +
                           "<BR><FONT>Text<BR>http://r.example/</FONT>";
        PluginRun run = RunPelton(Page("<TABLE><TBODY><TR><TD>" + cell + "</TD></TR></TBODY></TABLE>"));
        if (!c.item) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ("3.", run.items[0].numTitle);
        EXPECT_EQ("http://r.example/", run.items[0].link);
        EXPECT_EQ("http://r.example/", run.items[0].url);
        EXPECT_EQ(c.title, run.items[0].headerTitle);
        EXPECT_EQ("Texthttp://r.example/", run.items[0].description);
    }
}

// The offset argument's name is 99 'o's in both addresses, so a match shows whether the long
// setting was cut to exactly that length.
TEST(Pelton, EngineSettingsAreCopiedWithinTheirBuffers)
{
    const std::string html = Page("<A href=\"http://search.pelton.example/pelton/query?p=red&" +
                                  std::string(99, 'o') + "=40\">Next</A>");
    const std::string pageURL = "http://search.pelton.example/pelton/query?p=red&" + std::string(99, 'o') + "=20";
    // An offset name of 150 characters keeps its first 99: it then names
    // the argument of the page and of the link.
    PluginRun longName = RunPelton(html, pageURL, { { "q", "p" }, { "prv", std::string(150, 'o') } });
    EXPECT_TRUE(longName.hasNext);
    // Settings that are not set read as empty texts: no argument matches.
    PluginRun unset = RunPelton(html, pageURL, { { "name", "Pelton" } });
    EXPECT_FALSE(unset.hasNext);
    EXPECT_FALSE(unset.hasPrev);
}
