// The Tamsel plug-in, loaded from Tamsel.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.tamsel.example/search?q=red+car&start=11";
const char kSearch[] = "http://search.tamsel.example/search?q=red+car";
// Text that switches reading on; ResultsAreReadOnlyAfterAMarkerText expects it to count only with
// this exact case and only as page text, not inside a comment or an attribute.
const char kMarker[] = "Sponsored Matches";

// Engine settings for most runs: the name, the element rule "BODY", and the next and previous page
// labels that PagingLinksByTheirLabels matches against anchor texts.
const PluginSettings kSettings = { { "name", "Tamsel" }, { "ele", "BODY" }, { "nxt", "Next" }, { "prv", "Previous" } };

// A result anchor whose handler shows the address in the status bar.
std::string StatusAnchor(const std::string& address)
{
    return "<A onmouseover=\"window.status='" + address + "';return true\" href=\"http://click.tamsel.example/r\">";
}

// One result as the engine writes it: the anchor, a bold description and
// the address line, each ended by a BR.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return StatusAnchor("http://r" + number + ".example/") + "Title " + number + "</A><BR><B>About</B> " + number +
           ".<BR><SPAN class=rgy>r" + number + ".example</SPAN><BR>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Tamsel", body);
}

// The marker, then the results first to last.
std::string ResultsPage(int first, int last)
{
    // The marker goes before the results so that each result is read.
    std::string body = std::string(kMarker) + "<DIV class=results>";
    // The bounds are inclusive, so ResultsPage(1, 120) writes 120 results.
    for (int n = first; n <= last; ++n)
        body += Result(n) + "\n";
    return Page(body + "</DIV>");
}

PluginRun RunTamsel(const std::string& html, const PluginSettings& settings = kSettings)
{
    // Every run is given kPageURL as the page address. The fixture test's paging addresses are
    // kSearch with start=21 and start=1, taken from the page's anchors.
    PluginRun run = RunCollecting("Tamsel", settings, html, kPageURL);
    // Checked on every run through this helper, including runs that expect no items.
    EXPECT_FALSE(run.outNull);
    return run;
}

PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    // Mirrors Result: the link and url are the same status address. The bold text and the text
    // after it are joined, then a newline and the SPAN's text follow.
    return { site, site, "Title " + number, "About " + number + ".\nr" + number + ".example", "" };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    // The range is inclusive, so ExpectNumbered(run, 2, 2) expects items 2 and 3. A count of 0
    // gives a range ending before its start, which the marker test uses to expect no items.
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

}  // namespace

TEST(Tamsel, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunTamsel(HtmlFixture("EnginesDll/Tamsel/fixtures/results.html"));
    const std::vector<PluginItem> expected = {
        { "http://www.redcar.example/", "", "Red Car Club", "Club of red car owners since 1990.\nwww.redcar.example", "" },
        // The status address is taken as written in the handler; the
        // description ends at the bullet, and the address line after it is
        // not added.
        { "http://shop.example/red-cars?from=tamsel&amp;page=1", "", "Buy a red car", "Used red cars from 500 euros ",
          "" },
        // The DIV cut the insurance result short: the museum's anchor took its
        // place and its texts were added to what was there.
        { "http://www.museum.example/cars", "", "Red car insuranceCar museum",
          "Insure today.Old red cars on show.\nwww.museum.example/cars", "" },
        // The handler in the fourth attribute still counts; the anchor after
        // it has no status address of its own.
        { "http://www.racing.example/", "", "Red racing cars", "Fast and red.\nwww.racing.example", "" },
    };
    // The expected entries leave url empty and ask ExpectItems to compare it with the link
    // instead.
    ExpectItems(expected, run, ItemURL::SameAsLink);
    // Paging links come from the fixture's anchors labelled with kSettings' "Next" and "Previous".
    EXPECT_EQ(std::string(kSearch) + "&start=21", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&start=1", run.prevURL);
}

TEST(Tamsel, ThreeResultsEachEndedByThreeBreaks)
{
    ExpectNumbered(RunTamsel(ResultsPage(1, 3)), 1, 3);
}

TEST(Tamsel, KeepsAtMostOneHundredResults)
{
    // 120 results are written and only the first 100 are expected.
    ExpectNumbered(RunTamsel(ResultsPage(1, 120)), 1, 100);
}

TEST(Tamsel, TheLinkIsTheStatusAddressOfTheAnchorsHandler)
{
    const struct {
        const char* name;
        std::string anchor;  // the result anchor's start tag
        std::string link;    // "" when the anchor is no result link
    } cases[] = {
        { "plain", StatusAnchor("http://r.example/page"), "http://r.example/page" },
        { "secure address", StatusAnchor("https://r.example/"), "https://r.example/" },
        { "address of seven characters", StatusAnchor("http://"), "http://" },
        { "address too short", StatusAnchor("http"), "" },
        { "not an address", StatusAnchor("ftp://r.example/"), "" },
        { "no end mark", "<A onmouseover=\"window.status='http://r.example/'\">", "http://r.example/'" },
        { "earlier statement of the handler", "<A onmouseover=\"s='x';window.status='http://r.example/';return true\">",
          "http://r.example/" },
        { "name in capitals", "<A ONMOUSEOVER=\"window.status='http://r.example/';\">", "http://r.example/" },
        { "handler fourth", "<A class=r id=a target=_top onMouseOver=\"status='http://r.example/';\">",
          "http://r.example/" },
        { "handler fifth", "<A class=r id=a target=_top title=t onMouseOver=\"status='http://r.example/';\">", "" },
        { "handler without value", "<A onmouseover href=\"http://r.example/\">", "" },
        { "status text in another attribute", "<A title=\"status='http://r.example/';\">", "" },
        { "no handler", "<A href=\"http://r.example/\">", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor's end, the bold text and two more BRs give the three BRs that end this single
        // result.
        std::string result = c.anchor + "Title</A><BR><B>Text</B><BR><BR>";
        PluginRun run = RunTamsel(Page(std::string(kMarker) + "<DIV>" + result + "</DIV>"));
        // An empty expected link means no item may be produced at all.
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.link, run.items[0].link);
        EXPECT_EQ(c.link, run.items[0].url);
        EXPECT_EQ("Title", run.items[0].headerTitle);
        EXPECT_EQ("Text", run.items[0].description);
    }
}

// A status address serves one anchor: a second anchor of the result
// replaces the link only with a status address of its own.
TEST(Tamsel, ASecondAnchorNeedsItsOwnStatusAddress)
{
    const struct {
        const char* name;
        std::string second;
        std::string link;
        std::string title;
    } cases[] = {
        { "without handler", "<A href=\"http://other.example/\">", "http://r.example/", "Title" },
        { "with handler", StatusAnchor("http://other.example/"), "http://other.example/", "TitleMore" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With "with handler", the second anchor's status address replaces the link and its text
        // is appended to the title, giving "TitleMore".
        std::string result = StatusAnchor("http://r.example/") + "Title</A> " + c.second + "More</A><BR><BR><BR>";
        PluginRun run = RunTamsel(Page(std::string(kMarker) + "<DIV>" + result + "</DIV>"));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.link, run.items[0].link);
        EXPECT_EQ(c.title, run.items[0].headerTitle);
        // The three BRs follow the second anchor directly, so no description text is read.
        EXPECT_EQ("", run.items[0].description);
    }
}

TEST(Tamsel, DescriptionTexts)
{
    // The bullet bytes end the description where they stand. The address line is recognised only
    // with class=rgy in lower case as the SPAN's first attribute. It then starts on a new line;
    // any other SPAN's text is appended directly.
    const struct {
        const char* name;
        std::string html;  // after the result anchor's start tag, up to the result's end
        std::string title;
        std::string description;
    } cases[] = {
        { "bold text and what follows", "Title</A><BR>Plain <B>Bold</B> after<BR><BR>", "Title", "Bold after" },
        { "bold in the title", "Title <B>x</B> y</A> after<BR><BR><BR>", "Title x y", "" },
        { "bullet", "Title</A><BR><B>Before</B> \xE2\x80\xA2 Cached<BR><B>More</B><BR>", "Title", "Before " },
        { "bullet in the first text", "Title</A><BR><B>A\xE2\x80\xA2" "B</B> C<BR><BR>", "Title", "A" },
        { "address line", "Title</A><BR><B>Text</B><BR><SPAN class=rgy>r.example</SPAN><BR>", "Title",
          "Text\nr.example" },
        { "address line without bold", "Title</A><BR><SPAN class=rgy>r.example</SPAN> more<BR><BR>", "Title",
          "\nr.example" },
        { "address line after the bullet", "Title</A><BR><B>A</B> \xE2\x80\xA2<BR><SPAN class=rgy>r.example</SPAN><BR>",
          "Title", "A " },
        { "other span class", "Title</A><BR><B>Text</B><SPAN class=url>r.example</SPAN><BR><BR>", "Title",
          "Textr.example" },
        { "address-line class in other case", "Title</A><BR><B>Text</B><SPAN class=RGY>r.example</SPAN><BR><BR>",
          "Title", "Textr.example" },
        { "class not the first attribute", "Title</A><BR><B>Text</B><SPAN id=u class=rgy>r.example</SPAN><BR><BR>",
          "Title", "Textr.example" },
        { "title texts joined", "Big <I>Red</I> Dog</A><BR><BR><BR>", "Big Red Dog", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result = StatusAnchor("http://r.example/") + c.html;
        PluginRun run = RunTamsel(Page(std::string(kMarker) + "<DIV>" + result + "</DIV>"));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ("http://r.example/", run.items[0].link);
        EXPECT_EQ(c.title, run.items[0].headerTitle);
        EXPECT_EQ(c.description, run.items[0].description);
    }
}

TEST(Tamsel, OnlyTheThirdBreakAfterALinkEndsAResult)
{
    // Two fixed result links; each case places BRs and DIVs around them to show when the third BR
    // after a link ends a result.
    const std::string a1 = StatusAnchor("http://r1.example/") + "One</A>";
    const std::string a2 = StatusAnchor("http://r2.example/") + "Two</A>";
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> links;
        std::vector<std::string> titles;
    } cases[] = {
        { "breaks before the link", "<BR><BR>" + a1 + "<BR><BR><BR>", { "http://r1.example/" }, { "One" } },
        { "breaks after the result", a1 + "<BR><BR><BR><BR><BR>" + a2 + "<BR><BR><BR>",
          { "http://r1.example/", "http://r2.example/" }, { "One", "Two" } },
        // The second anchor takes over the result and the count goes on.
        { "second link after two breaks", a1 + "<BR><BR>" + a2 + "<BR><BR><BR>", { "http://r2.example/" },
          { "OneTwo" } },
        { "a division starts the count again", a1 + "<BR><BR><DIV></DIV>" + a2 + "<BR><BR>", {}, {} },
        { "a closing division does not", "<DIV>" + a1 + "<BR><BR></DIV><BR>", { "http://r1.example/" }, { "One" } },
        { "a division loses the link", a1 + "<BR><DIV></DIV><BR><BR><BR>", {}, {} },
        { "two breaks only", a1 + "<BR><BR>", {}, {} },
    };
    // Each case lists links and titles in page order; an empty list means no result may be
    // produced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunTamsel(Page(std::string(kMarker) + c.body));
        // Asserted first so that the index loop below stays within run.items.
        ASSERT_EQ(c.links.size(), run.items.size());
        for (size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(c.links[i], run.items[i].link);
            EXPECT_EQ(c.titles[i], run.items[i].headerTitle);
        }
    }
}

// The third BR can end a result while its anchor is still open: the texts
// left inside that anchor are neither title nor description. The pending
// line break of the SPAN still opens the next description.
TEST(Tamsel, TextLeftInsideAnAnchorIsNoDescription)
{
    // The three BRs end the first result while its anchor is still open. The SPAN and bold text
    // that follow are dropped, but the SPAN's line break stays pending for the next result.
    const std::string body = std::string(kMarker) + StatusAnchor("http://r1.example/") +
                             "One<BR><BR><BR><SPAN class=rgy>inside</SPAN> <B>bold</B></A>" +
                             StatusAnchor("http://r2.example/") + "Two</A><BR><B>About</B> two<BR><BR>";
    PluginRun run = RunTamsel(Page(body));
    ASSERT_EQ(2u, run.items.size());
    EXPECT_EQ("http://r1.example/", run.items[0].link);
    EXPECT_EQ("One", run.items[0].headerTitle);
    EXPECT_EQ("", run.items[0].description);
    EXPECT_EQ("http://r2.example/", run.items[1].link);
    EXPECT_EQ("Two", run.items[1].headerTitle);
    // The pending line break from the first result's SPAN leads the second description.
    EXPECT_EQ("\nAbout two", run.items[1].description);
}

TEST(Tamsel, ResultsAreReadOnlyAfterAMarkerText)
{
    // "Ombrel found" with "results" in one text run also counts as a marker, in either order.
    // Split by a B tag, it does not.
    const struct {
        const char* name;
        std::string before;  // written before the results
        bool read;
    } cases[] = {
        { "sponsored matches", "<P>Sponsored Matches</P>", true },
        { "count of results", "<P>Ombrel found 1,200 results</P>", true },
        { "words in the other order", "<P>results: Ombrel found 1,200</P>", true },
        { "count split by a tag", "<P>Ombrel found <B>1,200</B> results</P>", false },
        { "other case", "<P>sponsored matches</P>", false },
        { "no marker", "<P>Web results</P>", false },
        { "marker in a comment", "<!-- Sponsored Matches -->", false },
        { "marker in an attribute", "<IMG alt=\"Sponsored Matches\" src=m.gif>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each page has two numbered results after the case's leading text.
        std::string body = c.before + "<DIV>" + Result(1) + Result(2) + "</DIV>";
        PluginRun run = RunTamsel(Page(body));
        // Either both results are read or none.
        ExpectNumbered(run, 1, c.read ? 2 : 0);
    }
}

// Bold text of the page's head is no description, and a result before the
// marker is not read.
TEST(Tamsel, NothingBeforeTheMarkerIsTaken)
{
    // Result 1 and the bold head text come before the marker, so only results 2 and 3 are
    // expected.
    std::string body = "<P>Results for <B>red car</B> in 0.1 seconds</P>" + Result(1) + "<P>" + kMarker + "</P>" +
                       Result(2) + Result(3);
    ExpectNumbered(RunTamsel(Page(body)), 2, 2);
}

TEST(Tamsel, PagingLinksByTheirLabels)
{
    // A 120-character label for the last pager anchor, used with the truncated 150-character next
    // label.
    const std::string longText(120, 'N');
    // The hrefs are written with "&amp;" while the expected paging addresses use "&". The texts
    // "Next", "next" and "N" test case and length: with the "Next" label, only start=21 is
    // expected.
    const std::string pager = "<A href=\"" + std::string(kSearch) + "&amp;start=1\">Previous page</A> <A href=\"" +
                              kSearch + "&amp;start=21\">Next</A> <A href=\"" + kSearch +
                              "&amp;start=31\">next</A> <A href=\"" + kSearch + "&amp;start=41\">N</A> <A href=\"" +
                              kSearch + "&amp;start=51\">" + longText + "</A>";
    const std::string html = Page(std::string(kMarker) + "<DIV>" + Result(1) + Result(2) + "</DIV>" + pager);
    const struct {
        const char* name;
        PluginSettings settings;
        std::string next;
        std::string prev;
    } cases[] = {
        { "both labels", kSettings, "&start=21", "&start=1" },
        // An empty label would match every anchor with a text.
        { "labels not set", { { "ele", "BODY" } }, "", "" },
        { "empty labels", { { "ele", "BODY" }, { "nxt", "" }, { "prv", "" } }, "", "" },
        { "next label only", { { "ele", "BODY" }, { "nxt", "Next" } }, "&start=21", "" },
        // The element rule only has to be there; unset it reads as empty.
        { "element rule not set", { { "nxt", "Next" }, { "prv", "Previous" } }, "&start=21", "&start=1" },
        // A label keeps its first 99 characters.
        { "label of 150 characters", { { "ele", "BODY" }, { "nxt", std::string(150, 'N') }, { "prv", "Previous" } },
          "&start=51", "&start=1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunTamsel(html, c.settings);
        ExpectNumbered(run, 1, 2);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
        // Each expected address is kSearch plus the case's suffix; an empty suffix means no link
        // and hasNext or hasPrev false.
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
    }
}

TEST(Tamsel, CollectNeedsTheEngineRecordButNotThePage)
{
    PluginRun withoutEngine;
    // With no engine record the call still returns, but the result is 0 and no output is written.
    ASSERT_TRUE(RunPlugin("Tamsel", nullptr, ResultsPage(1, 3), kPageURL, &withoutEngine));
    EXPECT_EQ(0, withoutEngine.result);
    EXPECT_FALSE(withoutEngine.outWritten);

    PluginLibrary library("Tamsel");
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    // The engine record is filled from kSettings so that only the page is missing in this second
    // run.
    FillEngine(engine, kSettings);
    PluginRun withoutPage;
    // A null page with an engine record gives result 1 and written, non-null output with no items.
    CollectInto(library, nullptr, &engine, kPageURL, &withoutPage);
    EXPECT_EQ(1, withoutPage.result);
    EXPECT_TRUE(withoutPage.outWritten);
    EXPECT_FALSE(withoutPage.outNull);
    EXPECT_TRUE(withoutPage.items.empty());
    // The library's release entry is called once everything is done and is expected to return 1.
    EXPECT_EQ(1, library.Release()());
}
