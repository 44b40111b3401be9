// The Quarn plug-in, loaded from Quarn.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.quarn.example/search?q=red+car&page=2";
const char kSearch[] = "http://search.quarn.example/search?q=red+car";
const char kRedirect[] = "http://search.quarn.example/r?u=";

const PluginSettings kSettings = { { "name", "Quarn" }, { "q", "q" } };

// One result as the engine writes it: the title anchor in its SPAN, the
// description and the address line.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return "<SPAN class=resultTxt><A href=\"" + std::string(kRedirect) + "http%3A%2F%2Fr" + number +
           ".example%2F\">Title " + number + "</A></SPAN><BR>About result " + number +
           ".<BR><SPAN class=baseURI>r" + number + ".example</SPAN><BR>";
}

std::string Results(int first, int last)
{
    std::string html;
    for (int n = first; n <= last; ++n)
        html += Result(n);
    return html;
}

std::string Page(const std::string& body)
{
    return PluginPage("Quarn", body);
}

PluginRun RunQuarn(const std::string& html, const std::string& pageURL = kPageURL)
{
    PluginRun run = RunCollecting("Quarn", kSettings, html, pageURL);
    EXPECT_FALSE(run.outNull);
    return run;
}

void ExpectResult(const PluginItem& item, int n)
{
    std::string number = std::to_string(n);
    EXPECT_EQ(std::string(kRedirect) + "http://r" + number + ".example/", item.link);
    EXPECT_EQ("http://r" + number + ".example/", item.url);
    EXPECT_EQ("Title " + number, item.headerTitle);
    EXPECT_EQ("About result " + number + ".\nr" + number + ".example", item.description);
    EXPECT_EQ("", item.numTitle);
}

}  // namespace

TEST(Quarn, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunQuarn(HtmlFixture("EnginesDll/Quarn/fixtures/results.html"));
    const char* const redirect = "http://search.quarn.example/r?rank=";
    const std::vector<PluginItem> expected = {
        // Texts after the address line (" - ", "Cached") are not added.
        { std::string(redirect) + "11&u=http://www.redcar.example/", "http://www.redcar.example/", "Red Car Club",
          "Club of red car owners since 1990.\nwww.redcar.example/", "" },
        // The link is unescaped once; the address after "u=" once more, and
        // the later "q=" argument within it is the address.
        { std::string(redirect) + "12&u=http://go.shop.example/jump?id=5&q=http%3A%2F%2Fshop.example%2Fred%20cars",
          "http://shop.example/red cars", "Buy a red car", "Used red cars\nshop.example/red cars", "" },
        // The thumbnail's direct link is replaced by the redirect; a result
        // count that ran into the description is cut off.
        { std::string(redirect) + "13&u=http://www.paint.example/shop", "http://www.paint.example/shop",
          "Red car paint", "Paint and lacquer for red cars.\nwww.paint.example/shop", "" },
        // An address line that begins with "&nbsp;" is cut to nothing.
        { std::string(redirect) + "14&u=http://www.museum.example/cars", "http://www.museum.example/cars",
          "Car museum", "Old red cars on show.\n", "" },
        { std::string(redirect) + "15&u=http://www.racing.example/", "http://www.racing.example/", "Red racing cars",
          "Fast and red.\nwww.racing.example/", "" },
        // The result being read when the page ends is kept.
        { std::string(redirect) + "16&u=http://www.toys.example/red-car", "http://www.toys.example/red-car",
          "Toy red car", "Models for children.\nwww.toys.example/red-car", "" },
    };
    ExpectItems(expected, run);
    EXPECT_EQ(std::string(kSearch) + "&page=3", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&page=1", run.prevURL);
}

// DIVs are read while at most two results are counted; the count is 0
// until the second result begins.
TEST(Quarn, DivisionsAreReadUntilMoreThanTwoResultsAreCounted)
{
    const struct {
        const char* name;
        std::string body;
        std::vector<int> results;
    } cases[] = {
        { "ten in one division", "<DIV>" + Results(1, 5) + "<DIV class=x>" + Results(6, 10) + "</DIV></DIV>",
          { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        // After the outer division the count is 2, but the inner one was
        // read with it and is not read again.
        { "two in a nested division", "<DIV><DIV>" + Results(1, 2) + "</DIV></DIV>", { 1, 2 } },
        { "one a division", "<DIV>" + Result(1) + "</DIV><DIV>" + Result(2) + "</DIV><DIV>" + Result(3) +
          "</DIV><DIV>" + Result(4) + "</DIV>", { 1, 2, 3 } },
        { "a single result", "<DIV>" + Result(1) + "</DIV>", {} },
        { "results outside divisions", "<P>" + Results(1, 3) + "</P>", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunQuarn(Page(c.body));
        ASSERT_EQ(c.results.size(), run.items.size());
        for (size_t i = 0; i < c.results.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectResult(run.items[i], c.results[i]);
        }
    }
}

TEST(Quarn, KeepsAtMostOneHundredResults)
{
    PluginRun run = RunQuarn(Page("<DIV>" + Results(1, 120) + "</DIV>"));
    ASSERT_EQ(100u, run.items.size());
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        ExpectResult(run.items[i], i + 1);
    }
}

// The first result's anchors, then a second result so that the first is
// counted.
TEST(Quarn, LinkAndAddressFromTheRedirect)
{
    const struct {
        const char* name;
        std::string anchors;  // inside the result's SPAN
        std::string link;
        std::string url;
        std::string title;  // empty when the result got no link
    } cases[] = {
        { "address after u=", "<A href=\"http://q.example/r?id=1&amp;u=http%3A%2F%2Fa.example%2Fx%2520y\">T</A>",
          "http://q.example/r?id=1&u=http://a.example/x%20y", "http://a.example/x y", "T" },
        { "address after a later q=",
          "<A href=\"http://q.example/r?u=http%3A%2F%2Fgo.example%2F%3Fq%3Dhttp%253A%252F%252Fa.example%252F\">T</A>",
          "http://q.example/r?u=http://go.example/?q=http%3A%2F%2Fa.example%2F", "http://a.example/", "T" },
        { "q= before u= is not the address", "<A href=\"http://q.example/r?q=red+car&amp;u=http%3A%2F%2Fa.example%2F\">T</A>",
          "http://q.example/r?q=red car&u=http://a.example/", "http://a.example/", "T" },
        { "href not the first attribute", "<A class=t id=r1 href=\"http://q.example/r?u=a.example\">T</A>",
          "http://q.example/r?u=a.example", "a.example", "T" },
        { "href in capitals", "<a HREF=\"http://q.example/r?u=a.example\">T</a>", "http://q.example/r?u=a.example",
          "a.example", "T" },
        // Without u= the link is kept but the result has none yet.
        { "no u=", "<A href=\"http://a.example/\">T</A>", "http://a.example/", "", "" },
        { "a later redirect replaces it", "<A href=\"http://a.example/\">T</A> <A href=\"http://q.example/r?u=b\">U</A>",
          "http://q.example/r?u=b", "b", "U" },
        { "a later redirect does not replace one", "<A href=\"http://q.example/r?u=a\">T</A> <A href=\"http://q.example/r?u=b\">U</A>",
          "http://q.example/r?u=a", "a", "T" },
        { "two hrefs: the first redirect counts", "<A href=\"http://q.example/r?u=a\" href=\"http://q.example/r?u=b\">T</A>",
          "http://q.example/r?u=a", "a", "T" },
        // The redirect anchor is the second one open: its text is no title.
        { "redirect inside an open anchor", "<A name=r1><A href=\"http://q.example/r?u=b\">U</A>",
          "http://q.example/r?u=b", "b", "" },
        { "href without value", "<A href>T</A>", "", "", "" },
        { "no href", "<A name=r1>T</A>", "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunQuarn(Page("<DIV><SPAN class=resultTxt>" + c.anchors + "</SPAN>" + Result(2) + "</DIV>"));
        ASSERT_EQ(2u, run.items.size());
        EXPECT_EQ(c.link, run.items[0].link);
        EXPECT_EQ(c.url, run.items[0].url);
        EXPECT_EQ(c.title, run.items[0].headerTitle);
        ExpectResult(run.items[1], 2);
    }
}

TEST(Quarn, DescriptionTexts)
{
    const struct {
        const char* name;
        std::string html;  // after the title anchor's SPAN
        std::string description;
    } cases[] = {
        { "two characters are not added", "<BR>ab<BR>abc", "abc" },
        { "texts joined until the address line", "<BR>First part. <BR>Second part.", "First part. Second part." },
        { "cut at a blank entity", "<BR>Used&nbsp;cars", "Used" },
        { "blank entity first still makes the address line",
          "<BR>Text.<SPAN class=baseURI>&nbsp;r.example</SPAN> more text", "Text.\n" },
        { "one text after the address line", "<BR>Text.<SPAN class=baseURI>r.example</SPAN><BR>more text", "Text.\nr.example" },
        { "short texts do not take the address line", "<BR>Text.<SPAN class=baseURI>ab</SPAN>r.example", "Text.\nr.example" },
        // An address line without text does not reach into the next result.
        { "empty address line", "<BR>Text.<SPAN class=baseURI></SPAN>", "Text." },
        { "address-line class in other case", "<BR>Text.<span class=BASEURI>r.example</span>", "Text.\nr.example" },
        { "address-line class not first", "<BR>Text.<SPAN id=u class=baseURI>r.example</SPAN>", "Text.r.example" },
        { "result count cut off", "<BR>Fine cars. Top 10 of about 300", "Fine cars. " },
        { "result count over two texts", "<BR>Top cars<BR>of about 300", "" },
        { "Top alone stays", "<BR>Top cars for sale", "Top cars for sale" },
        { "resources", "<BR>Text.<DIV class=resources>Related searches</DIV>more text", "Text." },
        { "resources class in capitals", "<BR>Text.<DIV class=RESOURCES>Related</DIV>", "Text." },
        { "other division", "<BR>Text.<DIV class=x>More.</DIV>", "Text.More." },
        { "text of a second anchor", "<BR>Text. <A href=\"http://c.example/\">Cached</A>", "Text. Cached" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first = "<SPAN class=resultTxt><A href=\"http://q.example/r?u=a\">Title</A></SPAN>" + c.html;
        PluginRun run = RunQuarn(Page("<DIV>" + first + Result(2) + "</DIV>"));
        ASSERT_EQ(2u, run.items.size());
        EXPECT_EQ("Title", run.items[0].headerTitle);
        EXPECT_EQ(c.description, run.items[0].description);
        ExpectResult(run.items[1], 2);
    }
}

TEST(Quarn, ChoosesNextAndPreviousPages)
{
    const struct {
        const char* name;
        std::string pageURL;
        std::vector<std::string> links;  // whole addresses
        std::string next;
        std::string prev;
    } cases[] = {
        { "nearest next", kPageURL,
          { std::string(kSearch) + "&page=5", std::string(kSearch) + "&page=3", std::string(kSearch) + "&page=4" },
          std::string(kSearch) + "&page=3", "" },
        { "nearest previous", std::string(kSearch) + "&page=5",
          { std::string(kSearch) + "&page=0", std::string(kSearch) + "&page=3", std::string(kSearch) + "&page=1" },
          "", std::string(kSearch) + "&page=3" },
        { "no page on the page", kSearch, { std::string(kSearch) + "&page=2" }, std::string(kSearch) + "&page=2", "" },
        { "same page", kPageURL, { std::string(kSearch) + "&page=2" }, "", "" },
        { "link without a page", kPageURL, { std::string(kSearch) + "&start=3" }, "", "" },
        // Neither the search terms nor the path are compared.
        { "other search", kPageURL, { "http://other.example/find?q=blue&page=3" }, "http://other.example/find?q=blue&page=3",
          "" },
        { "documentation", kPageURL, { "http://search.quarn.example/docs/paging.html?page=3" }, "", "" },
        { "documentation searched", kPageURL,
          { "http://search.quarn.example/search?q=site:www.quarn.example/docs/&page=3" },
          "http://search.quarn.example/search?q=site:www.quarn.example/docs/&page=3", "" },
        { "documentation in other case", kPageURL, { "http://search.quarn.example/DOCS/paging.html?page=3" },
          "http://search.quarn.example/DOCS/paging.html?page=3", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (const std::string& link : c.links)
            body += "<A href=\"" + link + "\">Page</A> ";
        PluginRun run = RunQuarn(Page(body), c.pageURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
        EXPECT_EQ(c.next, run.nextURL);
        EXPECT_EQ(c.prev, run.prevURL);
        EXPECT_TRUE(run.items.empty());
    }
}

TEST(Quarn, PagingLinksNeedATextOfTwoCharacters)
{
    const struct {
        const char* name;
        std::string text;
        bool taken;
    } cases[] = {
        { "word", "Next", true },
        { "two digits", "10", true },
        { "one digit", "3", false },
        { "image only", "<IMG alt=Next src=n.gif>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunQuarn(Page("<A href=\"" + std::string(kSearch) + "&amp;page=3\">" + c.text + "</A>"));
        EXPECT_EQ(c.taken, run.hasNext);
    }
}

// Without an engine record nothing is collected. Without a page or a page
// address the collection is still handed out: without a page it is empty,
// without an address the results are read but no page link is judged.
TEST(Quarn, CollectNeedsTheEngineRecordButNotThePageOrItsAddress)
{
    const std::string html = Page("<DIV>" + Results(1, 3) + "</DIV><A href=\"" + std::string(kSearch) + "&amp;page=3\">Next</A>");
    PluginRun withoutEngine;
    ASSERT_TRUE(RunPlugin("Quarn", nullptr, html, kPageURL, &withoutEngine));
    EXPECT_EQ(0, withoutEngine.result);
    EXPECT_FALSE(withoutEngine.outWritten);

    PluginRun withoutPage;
    PluginRun withoutAddress;
    ASSERT_TRUE(RunWithoutPageAndAddress("Quarn", kSettings, html, kPageURL, &withoutPage, &withoutAddress));
    EXPECT_EQ(1, withoutPage.result);
    EXPECT_TRUE(withoutPage.outWritten);
    EXPECT_FALSE(withoutPage.outNull);
    EXPECT_TRUE(withoutPage.items.empty());

    EXPECT_EQ(1, withoutAddress.result);
    EXPECT_EQ(3u, withoutAddress.items.size());
    EXPECT_FALSE(withoutAddress.hasNext);
    EXPECT_FALSE(withoutAddress.hasPrev);
}
