// The Nivra plug-in, loaded from Nivra.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

// The address the plug-in is told it ran on. The tests expect each next URL to be this address cut
// before its first "&start", followed by the form's fields. Here that cut leaves kBase, so a form
// with start 20 gives kBase + "&start=20".
const char kPageURL[] = "http://search.nivra.example/search?q=red+car&start=10&fs=web";
// Every next URL built from kPageURL begins with this prefix, because the cut at "&start" removes
// "&start=10&fs=web".
const char kBase[] = "http://search.nivra.example/search?q=red+car";
// Result anchors must point through this redirect. A plain target and an "adclick?rawto=" href
// both yield nothing. The item's link is the href as decoded, and its url is taken from what
// follows "rawto=".
const char kRedirect[] = "http://search.nivra.example/redir?rawto=";

// The only setting given to the plug-in. RunWithFaults copies it into the engine data with
// FillEngine, as RunNivra's path is expected to.
const PluginSettings kSettings = { { "name", "Nivra" } };

// The table that names the search engines; results count only after it.
const char kEngineTable[] = "<TABLE><TBODY><TR><TD>Search engine: Alpha</TD></TR></TBODY></TABLE>";

std::string Target(int n)
{
    return "http://r" + std::to_string(n) + ".example/";
}

// One result cell: the title anchor in the first FONT, the description in
// the second, and the BR after it that completes the result.
std::string Cell(int n)
{
    std::string number = std::to_string(n);
    // The layout meets the completion rule: two FONTs need two plus one BRs since the cell began.
    // The cell has one BR after the first FONT and two after the second, so the third BR completes
    // the result.
    return "<TD><FONT size=-1><A href=\"" + std::string(kRedirect) + Target(n) + "\">Title " + number +
           "</A></FONT><BR><FONT size=-1>About " + number + ".</FONT><BR><BR></TD>";
}

// A table with a single row. That row is the first row after its TABLE, so the plug-in reads it; a
// second row would be skipped.
std::string Table(const std::string& cells)
{
    return "<TABLE><TBODY><TR>" + cells + "</TR></TBODY></TABLE>";
}

// Passing engines=false leaves out the engine table. The "no search engines on the page" case
// shows that no result is then collected.
std::string Page(const std::string& body, bool engines = true)
{
    // The engine table goes before the body, because results count only after it.
    return PluginPage("Nivra", std::string(engines ? kEngineTable : "") + body);
}

// Results first to last, one table each.
std::string Tables(int first, int last)
{
    // For example, Tables(1, 3) gives three one-row tables holding results 1, 2 and 3, in that
    // order.
    std::string body;
    for (int n = first; n <= last; ++n)
        body += Table(Cell(n));
    return body;
}

// By default the run uses kPageURL, so next URLs are expected to start with kBase.
PluginRun RunNivra(const std::string& html, const std::string& pageURL = kPageURL)
{
    return RunCollecting("Nivra", kSettings, html, pageURL);
}

// The item a Cell(n) yields. link is the whole redirect href, url is the target after "rawto=",
// then come the title and the description, and numTitle stays empty.
PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    return { kRedirect + Target(n), Target(n), "Title " + number, "About " + number + ".", "" };
}

// The order of numbers is the expected order of items, and an empty vector expects no items at
// all.
void ExpectNumbered(const PluginRun& run, const std::vector<int>& numbers)
{
    ExpectItems(ItemsFor(numbers, NumberedItem), run);
}

// Collect over a page whose elements may fail, as the bar would call it.
PluginRun RunWithFaults(HtmlDocument& page, const char* pageURL)
{
    // Repeats the collecting call by hand so the caller keeps the HtmlDocument. The caller can
    // then inject faults beforehand, check AllReleased afterwards and pass a null page address.
    PluginRun run;
    PluginLibrary library("Nivra");
    // EXPECT rather than ASSERT: gtest's fatal assertions can only be used in functions returning
    // void, and this one returns a run.
    EXPECT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, kSettings);
    IHTMLElementCollection* all = nullptr;
    // The collection from get_all carries a reference that this function must give back once the
    // plug-in has finished with it.
    EXPECT_EQ(S_OK, page.Document()->get_all(&all));
    CollectInto(library, all, &engine, pageURL, &run);
    // Released only after CollectInto returns, so that AllReleased in the callers sees every
    // reference dropped.
    all->Release();
    EXPECT_EQ(1, library.Release()());
    return run;
}

}  // namespace

// The fixture mixes eight readable results with cells that must yield nothing: a sponsored cell,
// and an anchor whose href is not its first attribute. It also holds several forms, of which only
// one sets the next page.
TEST(Nivra, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunNivra(HtmlFixture("EnginesDll/Nivra/fixtures/results.html"));
    const PluginItem expected[] = {
        // The target of "clickurl=" is decoded twice; the title is the anchor's last text run.
        { "http://search.nivra.example/click?id=11&clickurl=http://www.redcar.example/club?a=1&b=2",
          "http://www.redcar.example/club?a=1&b=2", "Club", "Club of red car owners.", "" },
        // A "url=" inside the "clickurl=" target is the address; description runs are joined.
        { "http://search.nivra.example/click?clickurl=http://track.example/go?id=5&url=http://shop.example/red-cars",
          "http://shop.example/red-cars", "Red cars for sale", "Used red cars from 500 euros.", "" },
        // The sponsored cell before it yields nothing.
        { "http://search.nivra.example/redir?rawto=http://engine.example/r?ts=|http://www.paint.example/",
          "http://www.paint.example/", "Red car paint", "Paint and lacquer.", "" },
        // The cell before it has an anchor whose href is not its first attribute.
        { "http://search.nivra.example/redir?rawto=http://engine.example/r?x=1&u=http://www.museum.example/cars&y=2",
          "http://www.museum.example/cars&y=2", "museum", "Old red cars.", "" },
        { "http://search.nivra.example/redir?rawto=http://198.51.100.7/adredir.cgi?url=http://www.insure.example/",
          "http://www.adnetwork.example/", "Insurance", "Cover for red cars.", "" },
        // One FONT: no description.
        { "http://search.nivra.example/redir?rawto=http://engine.example/r?lnk=http://www.toys.example/&url=http://www.other.example/",
          "http://www.toys.example/&url=http://www.other.example/", "Toy red car", "", "" },
        { "http://search.nivra.example/redir?rawto=http://engine.example/r?id=4&url=http://www.history.example/redcar",
          "http://www.history.example/redcar", "The red car story", "How it came to be.", "" },
        { "http://search.nivra.example/redir?rawto=http://www.rent.example/", "http://www.rent.example/",
          "Rent a red car", "Daily rates.", "" },
    };
    // Checked fatally so the loop below never indexes past the items collected.
    ASSERT_EQ(8u, run.items.size());
    for (size_t i = 0; i < 8; ++i) {
        // Labels any failure with the item index, since all eight items share one set of checks.
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].link, run.items[i].link);
        EXPECT_EQ(expected[i].url, run.items[i].url);
        EXPECT_EQ(expected[i].headerTitle, run.items[i].headerTitle);
        EXPECT_EQ(expected[i].description, run.items[i].description);
        EXPECT_EQ(expected[i].numTitle, run.items[i].numTitle);
    }
    // The form with start 20; the search form and the form with start 0
    // set nothing, and the form without an action is not read.
    EXPECT_EQ(std::string(kBase) + "&q=red car&start=20&lang=", run.nextURL);
    // No previous page is reported even though kPageURL has start=10.
    EXPECT_FALSE(run.hasPrev);
}

// Same fixture as the test above, but with "fs=aud" in the page address. The run returns 0 and
// writes no output at all, rather than an empty list.
TEST(Nivra, AudioSearchPagesAreNotCollected)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Nivra", kSettings, HtmlFixture("EnginesDll/Nivra/fixtures/results.html"),
                          "http://search.nivra.example/search?q=red+car&fs=aud", &run));
    // result is 0 here, while the faulted runs below still return 1.
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);
}

// With a null page address there is no base to cut, so the next URL is the form's fields alone.
TEST(Nivra, APageWithoutAddressIsStillRead)
{
    HtmlDocument page(HtmlFixture("EnginesDll/Nivra/fixtures/results.html"));
    PluginRun run = RunWithFaults(page, nullptr);
    EXPECT_EQ(1, run.result);
    EXPECT_EQ(8u, run.items.size());
    // The same fields as in the first test, "&q=red car&start=20&lang=", with nothing in front of
    // them.
    EXPECT_EQ("&q=red car&start=20&lang=", run.nextURL);
    // Every element interface the plug-in obtained from the page must have been released, even
    // when it had no address to work with.
    EXPECT_TRUE(page.AllReleased());
}

TEST(Nivra, OnlyTheFirstAnchorOfTheFirstFontWithHrefFirstIsAResult)
{
    // The redirect href that would make a valid result; the cases vary only what surrounds it.
    const std::string href = std::string(kRedirect) + Target(1);
    const struct {
        const char* name;
        std::string before;  // in the cell before the anchor's FONT
        std::string anchor;
        bool engines;
        bool result;
    } cases[] = {
        { "href first", "", "<A href=\"" + href + "\">", true, true },
        { "href in capitals", "", "<a HREF=\"" + href + "\">", true, true },
        { "href not first", "", "<A class=r href=\"" + href + "\">", true, false },
        { "href without value", "", "<A href>", true, false },
        { "no attributes", "", "<A>", true, false },
        { "another anchor open", "", "<A name=top><A href=\"" + href + "\">", true, false },
        { "an earlier anchor closed", "", "<A name=top></A><A href=\"" + href + "\">", true, true },
        { "in the second FONT", "<FONT size=-2>New</FONT>", "<A href=\"" + href + "\">", true, false },
        { "no search engines on the page", "", "<A href=\"" + href + "\">", false, false },
        { "no redirect", "", "<A href=\"" + Target(1) + "\">", true, false },
        { "sponsored", "", "<A href=\"http://search.nivra.example/adclick?rawto=" + Target(1) + "\">", true, false },
        { "sponsored click", "",
          "<A href=\"http://search.nivra.example/adclick?id=1&amp;clickurl=" + Target(1) + "\">", true, false },
    };
    // The cases show the rules. The attribute name is matched in any case, but only when href is
    // the first attribute and has a value. No other anchor may still be open. The anchor must sit
    // in the cell's first FONT.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // before sits in the same TD ahead of the anchor's FONT. In "in the second FONT" it adds a
        // FONT, so the anchor's FONT is no longer the first.
        std::string cell = "<TD>" + c.before + "<FONT size=-1>" + c.anchor +
                           "Title 1</A></FONT><BR><FONT size=-1>About 1.</FONT><BR><BR></TD>";
        PluginRun run = RunNivra(Page(Table(cell), c.engines));
        // A passing case yields exactly item 1 from NumberedItem, so its link, url, title and
        // description must all match too.
        ExpectNumbered(run, c.result ? std::vector<int>{ 1 } : std::vector<int>{});
    }
}

// Chooses the target address from the redirect's parameters, and checks that the link is the href
// with entities and %-escapes decoded.
TEST(Nivra, TargetsOfTheServicesRedirects)
{
    const struct {
        const char* name;
        std::string href;  // as written in the page
        std::string link;
        std::string url;
    } cases[] = {
        { "click, escaped twice", "http://s.nivra.example/click?clickurl=http%253A%252F%252Fa.example%252Fx%253Fb%253D1",
          "http://s.nivra.example/click?clickurl=http://a.example/x?b=1", "http://a.example/x?b=1" },
        { "click with url", "http://s.nivra.example/click?clickurl=http%3A%2F%2Ft.example%2Fgo%3Furl%3Dhttp%3A%2F%2Fb.example%2F",
          "http://s.nivra.example/click?clickurl=http://t.example/go?url=http://b.example/", "http://b.example/" },
        { "ts=| first", "http://s.nivra.example/r?rawto=http://e.example/r?u=http://x.example/&amp;ts=|http://c.example/",
          "http://s.nivra.example/r?rawto=http://e.example/r?u=http://x.example/&ts=|http://c.example/",
          "http://c.example/" },
        { "u=h before lnk=", "http://s.nivra.example/r?rawto=http://e.example/r?lnk=http://x.example/&amp;u=https://d.example/",
          "http://s.nivra.example/r?rawto=http://e.example/r?lnk=http://x.example/&u=https://d.example/",
          "https://d.example/" },
        { "lnk= before url=", "http://s.nivra.example/r?rawto=http://e.example/r?url=http://x.example/&amp;lnk=http://f.example/",
          "http://s.nivra.example/r?rawto=http://e.example/r?url=http://x.example/&lnk=http://f.example/",
          "http://f.example/" },
        { "url=, nothing cut at &", "http://s.nivra.example/r?rawto=http%3A%2F%2Fe.example%2Fr%3Furl%3Dhttp%3A%2F%2Fg.example%2Fa%26b%3D2+c",
          "http://s.nivra.example/r?rawto=http://e.example/r?url=http://g.example/a&b=2 c", "http://g.example/a&b=2 c" },
        { "plain", "http://s.nivra.example/r?rawto=http://h.example/page",
          "http://s.nivra.example/r?rawto=http://h.example/page", "http://h.example/page" },
        { "ad network, first server", "http://s.nivra.example/r?rawto=http://198.51.100.7/adredir.cgi?url=http://i.example/",
          "http://s.nivra.example/r?rawto=http://198.51.100.7/adredir.cgi?url=http://i.example/",
          "http://www.adnetwork.example/" },
        { "ad network, second server", "http://s.nivra.example/r?rawto=http://203.0.113.20/adredir.cgi?ts=|http://i.example/",
          "http://s.nivra.example/r?rawto=http://203.0.113.20/adredir.cgi?ts=|http://i.example/",
          "http://www.adnetwork.example/" },
        { "server without the script", "http://s.nivra.example/r?rawto=http://198.51.100.7/go.cgi?url=http://j.example/",
          "http://s.nivra.example/r?rawto=http://198.51.100.7/go.cgi?url=http://j.example/", "http://j.example/" },
        { "script on another server", "http://s.nivra.example/r?rawto=http://ads.example/adredir.cgi?url=http://k.example/",
          "http://s.nivra.example/r?rawto=http://ads.example/adredir.cgi?url=http://k.example/", "http://k.example/" },
    };
    // Order of choice inside a "rawto=" target: "ts=|" first, then "u=h", then "lnk=", then
    // "url=", else the whole target. The chosen value runs to the end and is not cut at "&". A
    // "clickurl=" target is decoded twice; a "url=" inside it is then the address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell has two FONTs and three BRs, so the result is always completed and only the
        // href varies.
        std::string cell = "<TD><FONT size=-1><A href=\"" + c.href +
                           "\">Title</A></FONT><BR><FONT size=-1>About.</FONT><BR><BR></TD>";
        PluginRun run = RunNivra(Page(Table(cell)));
        // Fatal so items[0] below is never read from an empty run.
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.link, run.items[0].link);
        EXPECT_EQ(c.url, run.items[0].url);
        EXPECT_EQ("Title", run.items[0].headerTitle);
        EXPECT_EQ("About.", run.items[0].description);
    }
}

// The header title is the last text run while exactly one anchor is open;
// a closing anchor closes them all.
TEST(Nivra, TheHeaderTitleIsTheLastTextRunOfTheAnchor)
{
    const std::string open = "<TD><FONT><A href=\"" + std::string(kRedirect) + Target(1) + "\">";
    const std::string rest = "</FONT><BR><FONT>About 1.</FONT><BR><BR></TD>";
    const struct {
        const char* name;
        std::string inside;  // after the opening anchor
        std::string title;
    } cases[] = {
        { "text runs", "Red <B>car</B></A>", "car" },
        { "a nested anchor's text is not the title", "Red <A name=n>car</A> club</A>", "Red " },
    };
    // In "a nested anchor's text is not the title", "car" is under two open anchors and does not
    // count. The first </A> closes both, so " club" falls outside and the title stays "Red ".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunNivra(Page(Table(open + c.inside + rest)));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(Target(1), run.items[0].url);
        EXPECT_EQ(c.title, run.items[0].headerTitle);
        EXPECT_EQ("About 1.", run.items[0].description);
    }
}

// The BR that follows the last FONT completes the result: the FONT count
// plus one BRs since the cell began.
TEST(Nivra, AResultEndsAtTheBreakAfterItsLastFont)
{
    const std::string anchor = "<A href=\"" + std::string(kRedirect) + Target(1) + "\">Title 1</A>";
    const struct {
        const char* name;
        std::string cell;
        bool result;
        std::string description;
    } cases[] = {
        { "one FONT, second BR", "<FONT>" + anchor + "<BR>About 1.</FONT><BR>", true, "" },
        { "one FONT, one BR", "<FONT>" + anchor + "<BR>About 1.</FONT>", false, "" },
        { "two FONTs, third BR", "<FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><BR><BR>", true, "About 1." },
        { "two FONTs, two BRs", "<FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><BR>", false, "" },
        { "three FONTs, fourth BR", "<FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><BR><FONT>Search engine: A</FONT><BR><BR>",
          true, "About 1." },
        { "three FONTs, three BRs", "<FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><BR><FONT>x</FONT><BR>", false, "" },
        { "four FONTs count as three", "<FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><FONT>x</FONT><FONT>y</FONT><BR><BR><BR>",
          true, "About 1." },
        { "a BR before the anchor counts", "<BR><FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><BR>", true, "" },
        // The count must be met exactly: BRs beyond it complete nothing.
        { "two BRs before the anchor", "<BR><BR><FONT>" + anchor + "</FONT><BR><FONT>About 1.</FONT><BR><BR>", false,
          "" },
        { "text after the second FONT closed", "<FONT>" + anchor + "</FONT><BR><FONT>About</FONT> 1.<BR><BR>", true,
          "About 1." },
        { "BR closing tags count", "<FONT>" + anchor + "</FONT></BR><FONT>About 1.</FONT></BR><BR>", true, "About 1." },
    };
    // The FONT count stops at three, so four FONTs still need four BRs. A closing </BR> counts as
    // a BR. Text after the second FONT closes is joined into the description, while a third FONT's
    // text is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunNivra(Page(Table("<TD>" + c.cell + "</TD>")));
        // A result left incomplete must leave no item, not a partial one.
        if (!c.result) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(kRedirect + Target(1), run.items[0].link);
        EXPECT_EQ(Target(1), run.items[0].url);
        EXPECT_EQ("Title 1", run.items[0].headerTitle);
        EXPECT_EQ(c.description, run.items[0].description);
    }
}

// A cell ends an unfinished result: the next anchor fills the same entry,
// and its description is added to what was collected before.
TEST(Nivra, ACellBoundaryDiscardsAnUnfinishedResult)
{
    // Two FONTs but only two BRs, so this result is still incomplete when its TD ends.
    std::string first = "<TD><FONT><A href=\"" + std::string(kRedirect) + Target(1) +
                        "\">Title 1</A></FONT><BR><FONT>About 1.</FONT><BR></TD>";
    // Cell 2's anchor overwrites the incomplete entry's link, url and title. Its description is
    // appended to "About 1.", giving "About 1.About 2.", and Cell 3 then starts a fresh entry.
    PluginRun run = RunNivra(Page(Table(first + Cell(2) + Cell(3))));
    ASSERT_EQ(2u, run.items.size());
    EXPECT_EQ(kRedirect + Target(2), run.items[0].link);
    EXPECT_EQ(Target(2), run.items[0].url);
    EXPECT_EQ("Title 2", run.items[0].headerTitle);
    EXPECT_EQ("About 1.About 2.", run.items[0].description);
    EXPECT_EQ(kRedirect + Target(3), run.items[1].link);
    EXPECT_EQ("About 3.", run.items[1].description);
}

TEST(Nivra, ReadsOnlyTheFirstRowAfterEachTable)
{
    // Result 2 sits in the second row of its table and is not read; the next table's first row,
    // holding result 3, is.
    std::string twoRows = "<TABLE><TBODY><TR>" + Cell(1) + "</TR><TR>" + Cell(2) + "</TR></TBODY></TABLE>";
    ExpectNumbered(RunNivra(Page(twoRows + Table(Cell(3)))), { 1, 3 });
    // A row of a table nested in a row already read was read with it; it
    // counts as the first row after its table, so the row after it is not.
    std::string nested = "<TABLE><TBODY><TR><TD>" + Table(Cell(1)) + "</TD></TR><TR>" + Cell(2) +
                         "</TR></TBODY></TABLE>";
    // Only result 1: the outer table's second row follows the inner table's row, which counted as
    // the first.
    ExpectNumbered(RunNivra(Page(nested)), { 1 });
}

// The row limit is checked between rows, so a row in progress is always finished.
TEST(Nivra, StopsReadingRowsOnceMoreThanTenResultsAreComplete)
{
    const struct {
        const char* name;
        std::string html;
        std::vector<int> numbers;
    } cases[] = {
        { "one result a table", Page(Tables(1, 15)), Range(1, 11) },
        { "ten results", Page(Tables(1, 10)), Range(1, 10) },
        // The row that completes the eleventh result is read to its end.
        { "three results in the eleventh row", Page(Tables(1, 10) + Table(Cell(11) + Cell(12) + Cell(13)) +
                                                    Table(Cell(14))),
          Range(1, 13) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNumbered(RunNivra(c.html), c.numbers);
    }
}

// All 120 results are in one row, so the row limit never stops reading. Only the cap on stored
// items applies, and results 101 to 120 are dropped.
TEST(Nivra, KeepsAtMostOneHundredResults)
{
    std::string cells;
    for (int n = 1; n <= 120; ++n)
        cells += Cell(n);
    ExpectNumbered(RunNivra(Page(Table(cells))), Range(1, 100));
}

// The next page needs an action on the form and a numeric start above 0. When there is one, every
// named field of that form is appended as "&name=value", in order.
TEST(Nivra, TheNextPageIsBuiltFromAFormsFields)
{
    const struct {
        const char* name;
        std::string forms;
        std::string pageURL;
        std::string next;  // "" for none
    } cases[] = {
        { "start above 0", "<FORM action=/s><INPUT type=hidden value=\"red car\" name=q><INPUT type=hidden value=20 name=start></FORM>",
          kPageURL, std::string(kBase) + "&q=red car&start=20" },
        { "no start", "<FORM action=/s><INPUT type=hidden value=\"red car\" name=q></FORM>", kPageURL, "" },
        { "start 0", "<FORM action=/s><INPUT value=0 name=start></FORM>", kPageURL, "" },
        { "start not a number", "<FORM action=/s><INPUT value=next name=start></FORM>", kPageURL, "" },
        { "START in capitals", "<FORM action=/s><INPUT value=20 name=START></FORM>", kPageURL, std::string(kBase) + "&START=20" },
        { "the last start wins", "<FORM action=/s><INPUT value=20 name=start><INPUT value=0 name=start></FORM>", kPageURL, "" },
        { "the last start wins again", "<FORM action=/s><INPUT value=0 name=start><INPUT value=30 name=start></FORM>",
          kPageURL, std::string(kBase) + "&start=0&start=30" },
        { "fields without value or name",
          "<FORM action=/s><INPUT name=lang><INPUT name=t value><INPUT type=submit value=Next><INPUT value=20 name=start></FORM>",
          kPageURL, std::string(kBase) + "&lang=&t=&start=20" },
        { "values as given", "<FORM action=/s><INPUT value=\"a&amp;b+c%20d\" name=x><INPUT value=20 name=start></FORM>",
          kPageURL, std::string(kBase) + "&x=a&b+c%20d&start=20" },
        { "fields within a table", "<FORM action=/s><TABLE><TBODY><TR><TD><INPUT value=20 name=start></TD></TR></TBODY></TABLE></FORM>",
          kPageURL, std::string(kBase) + "&start=20" },
        { "no action", "<FORM name=f><INPUT value=20 name=start></FORM>", kPageURL, "" },
        { "a later form replaces", "<FORM action=/s><INPUT value=20 name=start></FORM><FORM action=/s><INPUT value=40 name=start></FORM>",
          kPageURL, std::string(kBase) + "&start=40" },
        { "a later form without start keeps", "<FORM action=/s><INPUT value=20 name=start></FORM><FORM action=/s><INPUT value=1 name=q></FORM>",
          kPageURL, std::string(kBase) + "&start=20" },
        { "page without start", "<FORM action=/s><INPUT value=20 name=start></FORM>", kBase, std::string(kBase) + "&start=20" },
        { "page cut at the first start", "<FORM action=/s><INPUT value=20 name=start></FORM>",
          std::string(kBase) + "&start=10&x=1&start=5", std::string(kBase) + "&start=20" },
    };
    // Other cases: an INPUT without a name is left out, and one without a value gives "name=".
    // Values have entities decoded but are not escaped. The last start in a form decides, a later
    // qualifying form replaces an earlier one, and a form without a valid start changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunNivra(Page(c.forms), c.pageURL);
        // hasNext is expected exactly when a next URL is built.
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(c.next, run.nextURL);
        EXPECT_FALSE(run.hasPrev);
    }
}

TEST(Nivra, UnreadableElementsAreLeftOut)
{
    // Without faults this page yields result 1 only, since result 2 is in a second row. The next
    // URL is then kBase + "&q=q&start=20&x=".
    const std::string html = Page("<TABLE><TBODY><TR>" + Cell(1) + "</TR><TR>" + Cell(2) + "</TR></TBODY></TABLE>" +
                                  "<FORM action=/s><INPUT value=q name=q><INPUT value=20 name=start><INPUT name=x></FORM>");
    const std::string fields = std::string(kBase) + "&q=q&start=20&x=";
    // Page puts the engine table first, so TABLE 1 and TR 1 name the results table and its first
    // row. FORM 0 and INPUT 0 to 2 count from the page's only form.
    const struct {
        const char* name;
        const char* tag;
        int nth;
        HtmlFault fault;
        std::vector<int> numbers;
        std::string next;
    } cases[] = {
        { "results table without text", "TABLE", 1, HtmlFault::InnerTextFails, {}, fields },
        // The flag stays for the next row.
        { "first row without text", "TR", 1, HtmlFault::InnerTextFails, { 2 }, fields },
        { "first row without HTML", "TR", 1, HtmlFault::InnerHtmlFails, {}, fields },
        { "form without text", "FORM", 0, HtmlFault::InnerTextFails, { 1 }, "" },
        { "form without its fields", "FORM", 0, HtmlFault::AllFails, { 1 }, "" },
        { "form without an action", "FORM", 0, HtmlFault::GetAttributeFails, { 1 }, "" },
        // The fields are read up to the first whose tag name cannot be read.
        { "first field unreadable", "INPUT", 0, HtmlFault::TagNameFails, { 1 }, "" },
        { "last field unreadable", "INPUT", 2, HtmlFault::TagNameFails, { 1 }, std::string(kBase) + "&q=q&start=20" },
        { "a field that cannot be had", "INPUT", 2, HtmlFault::ItemFails, { 1 }, std::string(kBase) + "&q=q&start=20" },
        { "a field without its name", "INPUT", 0, HtmlFault::GetAttributeFails, { 1 }, std::string(kBase) + "&start=20&x=" },
    };
    // From the cases: a row whose text fails keeps the first-row flag, letting row 2 be read. A
    // row whose HTML fails loses both rows. Any form fault loses the next page. A failed field
    // stops the fields there, unless only its name fails, in which case just that field is
    // dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for each case, so a fault injected in one case never reaches the next.
        HtmlDocument page(html, kPageURL);
        int index = page.Find(c.tag, c.nth);
        ASSERT_GE(index, 0);
        page.Inject(index, c.fault);
        PluginRun run = RunWithFaults(page, kPageURL);
        // Faults lose data but never make the run fail.
        EXPECT_EQ(1, run.result);
        ExpectNumbered(run, c.numbers);
        EXPECT_EQ(c.next, run.nextURL);
        // References must be released on every path, including those that stop early on a failed
        // call.
        EXPECT_TRUE(page.AllReleased());
    }
}
