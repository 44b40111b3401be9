// The Sundrake plug-in, loaded from Sundrake.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "ParseCollection.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://www.sundrake.example/search?q=red+car&page=2";
const char kSearch[] = "http://www.sundrake.example/search?q=red+car&page=";

PluginSettings Settings()
{
    return { { "name", "Sundrake" }, { "q", "q" }, { "ele", "FONT" }, { "nxt", "Next" }, { "prv", "Previous" } };
}

// One result as the engine writes it: the anchor, the description and the
// address in a FONT of its own.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return "<A href=\"http://r" + number + ".example/\">Title " + number + "</A><BR>About " + number +
           ". <FONT size=1>www.r" + number + ".example/</FONT><BR>";
}

PluginItem Expected(int n)
{
    std::string number = std::to_string(n);
    return { "http://r" + number + ".example/", "http://www.r" + number + ".example/", "Title " + number,
             "About " + number + ". www.r" + number + ".example/", "" };
}

std::string Page(const std::string& body)
{
    return PluginPage("Sundrake", body);
}

// The results section: one FONT with the heading and then content.
std::string SectionPage(const std::string& content)
{
    return Page("<FONT face=arial><B>Sundrake Results</B><BR>" + content + "</FONT>");
}

PluginRun RunSundrake(const std::string& html, const PluginSettings& settings = Settings())
{
    return RunCollecting("Sundrake", settings, html, kPageURL);
}

}  // namespace

TEST(Sundrake, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunSundrake(HtmlFixture("EnginesDll/Sundrake/fixtures/results.html"));
    ExpectItems(
        {
            // The address is cut before its '(' and gets the scheme it lacks;
            // the anchor above the heading is no result.
            { "http://www.redcar.example/", "http://www.redcar.example/ ", "Red Car Club",
              " - Club of red car owners since 1990. www.redcar.example/ (sponsored)", "" },
            // The href is unescaped, "&amp;" included; the title joins the
            // anchor's text runs; the "About Results" anchor adds nothing.
            { "http://shop.example/find?item=red car&colour=red ish", "http://shop.example/find ", "Red cars for sale",
              "Used cars from 500 euros.http://shop.example/find (found by Alpha, Beta)", "" },
            // An address within the description: the next closing FONT ends
            // the result.
            { "http://www.paint.example/", "http://www.paint.example/shop today", "Red car paint",
              "Paint and lacquer. Visit www.paint.example/shop todayRated 4 of 5", "" },
            // The result without an address is abandoned at the P and leaves
            // nothing behind.
            { "http://www.racing.example/", "http://www.racing.example/", "Red racing cars",
              "Fast and red. www.racing.example/", "" },
            // An anchor text with the address inside a FONT is the address.
            { "http://www.museum.example/cars", "http://www.museum.example/cars", "Car museum",
              "Old red cars on show. ", "" },
        },
        run);
    EXPECT_EQ(std::string(kSearch) + "3", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "1", run.prevURL);
}

TEST(Sundrake, HandsOutASearchCollectionNamedSundrake)
{
    HandedOutCollection collection;
    ASSERT_TRUE(ReadHandedOutCollection("Sundrake", Settings(), SectionPage(Result(1)), kPageURL, &collection));
    EXPECT_EQ("Sundrake", collection.engineName);
    EXPECT_EQ(eSearch, collection.type);
    EXPECT_EQ(1, collection.count);
}

TEST(Sundrake, WithoutAnEngineRecordNothingIsCollected)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Sundrake", nullptr, SectionPage(Result(1)), kPageURL, &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);
}

TEST(Sundrake, ResultsFollowAHeading)
{
    const struct {
        const char* name;
        std::string html;
        std::vector<PluginItem> expected;
    } cases[] = {
        { "results heading", SectionPage(Result(1)), { Expected(1) } },
        { "featured heading", Page("<FONT><B>Featured Search Results</B>" + Result(1) + "</FONT>"), { Expected(1) } },
        { "heading within a longer text", Page("<FONT>Top 10 Sundrake Results:" + Result(1) + "</FONT>"),
          { Expected(1) } },
        { "heading in a later FONT", Page("<FONT>" + Result(1) + "</FONT><FONT>Sundrake Results</FONT><FONT>" +
                                          Result(2) + "</FONT>"),
          { Expected(2) } },
        { "no heading", Page("<FONT>Results" + Result(1) + "</FONT>"), {} },
        { "heading in other case", Page("<FONT>SUNDRAKE RESULTS" + Result(1) + "</FONT>"), {} },
        { "heading outside a FONT", Page("<P>Sundrake Results</P><TABLE><TBODY><TR><TD>" + Result(1) +
                                         "</TD></TR></TBODY></TABLE>"),
          {} },
        { "anchor before the heading", Page("<FONT>" + Result(1) + "Sundrake Results<BR>" + Result(2) + "</FONT>"),
          { Expected(2) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.expected, RunSundrake(c.html));
    }
}

TEST(Sundrake, AddressForms)
{
    const struct {
        const char* name;
        std::string address;  // the text of the address FONT
        std::string url;      // "" when no address is found
    } cases[] = {
        { "with scheme", "http://a.example/x", "http://a.example/x" },
        { "after other words", "Site: http://a.example/x", "http://a.example/x" },
        { "without scheme", "see www.a.example/x", "http://www.a.example/x" },
        { "cut before a bracket", "http://a.example/x(3 engines)", "http://a.example/x" },
        { "scheme before www.", "www.a.example (mirror) http://b.example", "http://b.example" },
        { "secure scheme", "https://a.example/", "https://a.example/" },
        { "scheme in capitals", "HTTP://A.EXAMPLE/", "" },
        { "no address", "a.example", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunSundrake(SectionPage("<A href=\"http://a.example/\">A</A> <FONT size=1>" + c.address +
                                                "</FONT>"));
        if (c.url.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { "http://a.example/", c.url, "A", " " + c.address, "" } }, run);
    }
}

TEST(Sundrake, TitleAndDescriptionTexts)
{
    const struct {
        const char* name;
        std::string content;  // the result, up to its address FONT
        PluginItem expected;  // the URL is always http://www.a.example/
    } cases[] = {
        { "title in runs", "<A href=\"http://a.example/\"><B>Red</B> car</A> Text ",
          { "http://a.example/", "", "Red car", " Text ", "" } },
        // Outside a FONT of its own an anchor text with "http" is a title.
        { "address as title outside a FONT", "<A href=\"http://a.example/\">http://x.example/ site</A> Text ",
          { "http://a.example/", "", "http://x.example/ site", " Text ", "" } },
        { "About Results", "<A href=\"http://a.example/\">About Results</A><A href=\"http://b.example/\">B</A> Text ",
          { "http://b.example/", "", "B", " Text ", "" } },
        { "about results in other case", "<A href=\"http://a.example/\">about RESULTS</A> Text ",
          { "http://a.example/", "", "", " Text ", "" } },
        { "featured heading after the anchor",
          "<A href=\"http://a.example/\">A</A> <B>Featured Search Results</B> <A href=\"http://b.example/\">B</A> more ",
          { "http://b.example/", "", "B", "   more ", "" } },
        // A P abandons a result without its address; the next anchor fills
        // the same entry afresh.
        { "abandoned result", "<A href=\"http://a.example/\">A</A> Text A<P><A href=\"http://b.example/\">B</A> Text B ",
          { "http://b.example/", "", "B", " Text B ", "" } },
        { "closing P abandons nothing", "<A href=\"http://a.example/\">A</A> Text</P> more ",
          { "http://a.example/", "", "A", " Text more ", "" } },
        // A FONT that closes without an address ends its address test.
        { "FONT in the anchor", "<A href=\"http://a.example/\"><FONT>Note</FONT> http://x.example/</A> Text ",
          { "http://a.example/", "", "Note http://x.example/", " Text ", "" } },
        // Text after a P that abandoned the result is no description.
        { "text after the abandoning P", "<A href=\"http://a.example/\">A</A><P>Text <A href=\"http://b.example/\">B</A> ",
          { "http://b.example/", "", "B", " ", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunSundrake(SectionPage(c.content + "<FONT size=1>www.a.example/</FONT>"));
        PluginItem expected = c.expected;
        expected.url = "http://www.a.example/";
        expected.description += "www.a.example/";
        ExpectItems({ expected }, run);
    }
}

// Once the address is found the result waits for the closing FONT: anchors
// are not taken and a P abandons nothing.
TEST(Sundrake, AResultEndsAtTheClosingFontAfterItsAddress)
{
    const struct {
        const char* name;
        std::string content;
        std::vector<PluginItem> expected;
    } cases[] = {
        { "anchor after the address",
          "<A href=\"http://a.example/\">A</A> <FONT>www.a.example <A href=\"http://b.example/\">B</A></FONT>",
          { { "http://a.example/", "http://www.a.example ", "A", " www.a.example B", "" } } },
        { "P after the address", "<A href=\"http://a.example/\">A</A> <FONT>www.a.example<P>more</FONT>",
          { { "http://a.example/", "http://www.a.example", "A", " www.a.example", "" } } },
        // The address test only runs for description texts and texts in a FONT.
        { "address in the title", "<A href=\"http://a.example/\">www.a.example</A><FONT>x</FONT>", {} },
        { "no closing FONT", "<A href=\"http://a.example/\">A</A> www.a.example", {} },
        { "address in a FONT before the anchor", "<FONT>www.a.example</FONT><A href=\"http://a.example/\">A</A>",
          {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.expected, RunSundrake(SectionPage(c.content)));
    }
}

TEST(Sundrake, LinkFromTheFirstFourAttributes)
{
    const struct {
        const char* name;
        std::string tag;
        std::string link;  // "" when no result is made
    } cases[] = {
        { "href in capitals", "<a HREF=\"http://a.example/\">", "http://a.example/" },
        { "href fourth", "<A id=a class=b target=_top href=\"http://a.example/\">", "http://a.example/" },
        { "href fifth", "<A id=a class=b target=_top title=t href=\"http://a.example/\">", "" },
        { "href without value", "<A href>", "" },
        { "escapes", "<A href=\"http://a.example/x%3Fy+z&amp;w=1%\">", "http://a.example/x?y z&w=1%" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunSundrake(SectionPage(c.tag + "A</A> <FONT size=1>www.a.example/</FONT>"));
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { c.link, "http://www.a.example/", "A", " www.a.example/", "" } }, run);
    }
}

TEST(Sundrake, KeepsAtMostOneHundredResults)
{
    std::string results;
    for (int n = 1; n <= 120; ++n)
        results += Result(n);
    std::vector<PluginItem> expected;
    for (int n = 1; n <= 100; ++n)
        expected.push_back(Expected(n));
    ExpectItems(expected, RunSundrake(SectionPage(results)));
}

TEST(Sundrake, PagesByTheEnginesLabels)
{
    const std::string longLabel(120, 'N');
    const std::string anchors = "<A href=\"" + std::string(kSearch) + "1\">Previous</A> <A href=\"" + kSearch +
                                "3\">Next</A> <A href=\"" + kSearch + "4\"><BR>Next page</A> <A href=\"" + kSearch +
                                "5\">N</A> <A href=\"" + kSearch + "6\">" + longLabel + "</A> <A href=\"" + kSearch +
                                "7\">" + longLabel.substr(0, 99) + "x</A>";
    const struct {
        const char* name;
        PluginSettings settings;
        std::string next;  // page of the next page; "" for none
        std::string prev;
    } cases[] = {
        // A leading line break is passed over; the last match wins.
        { "both labels", { { "nxt", "Next" }, { "prv", "Previous" } }, "4", "1" },
        { "longer label", { { "nxt", "Next page" }, { "prv", "Prev" } }, "4", "1" },
        { "labels in other case", { { "nxt", "NEXT" }, { "prv", "previous" } }, "", "" },
        // The labels are read from the engine record as they stand, not cut
        // to 99 characters.
        { "long label", { { "nxt", longLabel }, { "prv", "Prev" } }, "6", "1" },
        { "one label for both", { { "nxt", "Ne" }, { "prv", "Ne" } }, "4", "" },
        { "no labels", { { "name", "Sundrake" } }, "", "" },
        // An empty label would match every anchor: it counts as none.
        { "empty labels", { { "nxt", "" }, { "prv", "" } }, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunSundrake(Page(anchors), c.settings);
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
    }
}
