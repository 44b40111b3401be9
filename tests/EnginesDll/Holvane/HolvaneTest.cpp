// The Holvane plug-in, loaded from Holvane.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "ParseCollection.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.holvane.example/search?q=red+car&start=10";
const char kSearch[] = "http://search.holvane.example/search?q=red+car&start=";

PluginSettings Settings()
{
    return { { "name", "Holvane" }, { "q", "q" }, { "ele", "OL" }, { "nxt", "Next" }, { "prv", "Previous" } };
}

// One item as the engine writes it: the title anchor, the description and
// the address without its scheme in an EM.
std::string Item(int n)
{
    std::string number = std::to_string(n);
    return "<LI><A href=\"http://r" + number + ".example/\">Title " + number + "</A><BR>About " + number +
           ".<BR><EM>r" + number + ".example/</EM></LI>";
}

PluginItem Expected(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    return { site, site, "Title " + number, "About " + number + ".", "" };
}

std::string Page(const std::string& body)
{
    return PluginPage("Holvane", body);
}

std::string ListPage(const std::string& items)
{
    return Page("<OL>" + items + "</OL>");
}

PluginRun RunHolvane(const std::string& html, const PluginSettings& settings = Settings())
{
    return RunCollecting("Holvane", settings, html, kPageURL);
}

}  // namespace

TEST(Holvane, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunHolvane(HtmlFixture("EnginesDll/Holvane/fixtures/results.html"));
    ExpectItems(
        {
            { "http://www.redcar.example/", "http://www.redcar.example/", "Red Car Club",
              "Club of red car owners since 1990.", "" },
            // The href is unescaped, "&amp;" included; the title is the
            // anchor's last text run; "&nbsp;" alone is no text.
            { "http://shop.example/find?item=red car&colour=red ish", "http://shop.example/find", " cars for sale",
              " - Used cars&nbsp;from 500 euros.&nbsp;", "" },
            // The sponsored item has no href and is no result. An address
            // inside a FONT is not read.
            { "http://www.paint.example/", "", "Red car paint", "Paint and lacquer for red cars.", "" },
            // A second anchor after the first replaces link and title; the P
            // ends the item before its address.
            { "http://www.museum.example/map", "", "Map", "Old red cars on show.", "" },
            // Text after the address replaces it.
            { "http://www.racing.example/", "http:// (cached)", "Red racing cars", "Fast and red.", "" },
        },
        run);
    // Only the next-page label counts, case-sensitively at the anchor text's start.
    EXPECT_EQ(std::string(kSearch) + "20", run.nextURL);
    EXPECT_FALSE(run.hasPrev);
}

TEST(Holvane, HandsOutASearchCollectionNamedHolvane)
{
    HandedOutCollection collection;
    ASSERT_TRUE(ReadHandedOutCollection("Holvane", Settings(), ListPage(Item(1)), kPageURL, &collection));
    EXPECT_EQ("Holvane", collection.engineName);
    EXPECT_EQ(eSearch, collection.type);
    EXPECT_EQ(1, collection.count);
}

TEST(Holvane, WithoutAnEngineRecordNothingIsCollected)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Holvane", nullptr, ListPage(Item(1)), kPageURL, &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);
}

TEST(Holvane, PagesWithoutResults)
{
    const struct {
        const char* name;
        std::string html;
    } cases[] = {
        { "no list", Page("<UL>" + Item(1) + "</UL><TABLE><TBODY><TR><TD>" + Item(2) + "</TD></TR></TBODY></TABLE>") },
        { "anchors without href", ListPage("<LI><A name=a>Title</A> About.<EM>r.example/</EM></LI>") },
        { "items that never end", ListPage("<LI><A href=\"http://r1.example/\">Title</A> About.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunHolvane(c.html);
        EXPECT_TRUE(run.items.empty());
        EXPECT_FALSE(run.hasNext);
    }
}

TEST(Holvane, ReadsEveryListOfThePage)
{
    PluginRun run = RunHolvane(Page("<OL>" + Item(1) + Item(2) + "</OL><P>More results</P><ol>" + Item(3) + "</ol>"));
    ExpectItems({ Expected(1), Expected(2), Expected(3) }, run);
}

// A closing LI or a P, opening or closing, ends an item that has its link;
// an item without a link blocks further anchors until the next LI.
TEST(Holvane, ItemEnds)
{
    const PluginItem first = { "http://a.example/", "http://a.example/", "A", "Text", "" };
    const struct {
        const char* name;
        std::string items;
        std::vector<PluginItem> expected;
    } cases[] = {
        { "closing LI", "<LI><A href=\"http://a.example/\">A</A>Text<EM>a.example/</EM></LI>" + Item(2),
          { first, Expected(2) } },
        { "opening P", "<LI><A href=\"http://a.example/\">A</A>Text<EM>a.example/</EM><P>Later" + Item(2),
          { first, Expected(2) } },
        { "closing P", "<LI><A href=\"http://a.example/\">A</A>Text<EM>a.example/</EM></P>Later" + Item(2),
          { first, Expected(2) } },
        { "P before the anchor", "<LI><P><A href=\"http://a.example/\">A</A>Text</P></LI>" + Item(2),
          { Expected(2) } },
        // A P completes the item early; an anchor after it starts the next entry.
        { "P inside the item", "<LI><A href=\"http://a.example/\">A</A>Text<P>More <A href=\"http://b.example/\">B</A> "
          "Text B<EM>b.example/</EM></LI>",
          { { "http://a.example/", "", "A", "Text", "" }, { "http://b.example/", "http://b.example/", "B", " Text B", "" } } },
        // The next LI starts over at the same entry; nothing of the
        // unfinished item stays in it.
        { "no end before the next LI", "<LI><A href=\"http://a.example/\">A</A>Text<EM>a.example/</EM>" + Item(2),
          { Expected(2) } },
        { "no end before an item without address",
          "<LI><A href=\"http://a.example/\">A</A>Text<EM>a.example/</EM><LI><A href=\"http://b.example/\"><IMG "
          "src=b.gif></A></LI>",
          { { "http://b.example/", "", "", "", "" } } },
        { "item without a link", "<LI><A name=x>X</A> Text <P><A href=\"http://a.example/\">A</A>Text</LI>" + Item(2),
          { Expected(2) } },
        { "address before the anchor", "<LI><EM>a.example/</EM><A href=\"http://a.example/\">A</A>Text</LI>" + Item(2),
          { Expected(2) } },
        // A FONT lasts until its item ends or the next item starts.
        { "FONT in an item without a link", "<LI><A name=x>X</A><FONT>Ad</FONT></LI>" + Item(2), { Expected(2) } },
        { "FONT before a P inside the item",
          "<LI><A href=\"http://a.example/\">A</A><FONT>Text</FONT><P><A href=\"http://b.example/\">B</A> Text B"
          "<EM>b.example/</EM></LI>",
          { { "http://a.example/", "", "A", "Text", "" }, { "http://b.example/", "http://b.example/", "B", " Text B", "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.expected, RunHolvane(ListPage(c.items)));
    }
}

TEST(Holvane, TitleAnchor)
{
    const struct {
        const char* name;
        std::string anchors;
        std::string link;  // "" when no item is made
        std::string title;
    } cases[] = {
        { "href in capitals", "<a HREF=\"http://a.example/\">A</a>", "http://a.example/", "A" },
        { "href among other attributes", "<A class=t id=x target=_top title=t2 href=\"http://a.example/\">A</A>",
          "http://a.example/", "A" },
        { "href without value", "<A href>A</A>", "", "" },
        { "last text run", "<A href=\"http://a.example/\"><B>Big</B> A</A>", "http://a.example/", " A" },
        { "second anchor inside the first", "<A href=\"http://a.example/\">A<A href=\"http://b.example/\">B</A></A>",
          "http://a.example/", "B" },
        // Each href counts: inside an anchor of two the text is no title.
        { "two hrefs in one anchor", "<A href=\"http://b.example/\" HREF=\"http://a.example/\">A</A>", "http://a.example/", "" },
        { "second anchor after the first", "<A href=\"http://a.example/\">A</A><A href=\"http://b.example/\">B</A>",
          "http://b.example/", "B" },
        { "escapes", "<A href=\"http://a.example/x%3Fy+z&amp;w=1%\">A</A>", "http://a.example/x?y z&w=1%", "A" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunHolvane(ListPage("<LI>" + c.anchors + "Text<EM>a.example/</EM></LI>"));
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { c.link, "http://a.example/", c.title, "Text", "" } }, run);
    }
}

TEST(Holvane, DescriptionAndAddressTexts)
{
    const struct {
        const char* name;
        std::string content;  // after the title anchor
        std::string description;
        std::string url;
    } cases[] = {
        { "&nbsp; alone is skipped", "One<BR>&nbsp;<BR>Two<EM>a.example/</EM><BR>&NBSP;", "OneTwo", "http://a.example/" },
        { "&nbsp; within a text", "One&nbsp;<BR>&nbsp;Two<EM>a.example/</EM>", "One&nbsp;&nbsp;Two", "http://a.example/" },
        { "text after the address", "One<EM>a.example/</EM> - more", "One", "http:// - more" },
        { "address in a FONT", "<FONT>One<EM>a.example/</EM></FONT>", "One", "" },
        { "FONT before the address", "<FONT>One</FONT><EM>a.example/</EM>", "One", "" },
        { "FONT after the address", "One<EM>a.example/</EM><FONT>more</FONT>", "One", "http://a.example/" },
        { "address in parts", "One<EM>a.<B>example</B>/</EM>", "One", "http:///" },
        { "no address", "One", "One", "" },
        // Italics mean nothing here, unlike on directory pages.
        { "italics", "One <I>two</I> three<EM>a.example/</EM>", "One two three", "http://a.example/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunHolvane(ListPage("<LI><A href=\"http://a.example/\">A</A>" + c.content + "</LI>"));
        ExpectItems({ { "http://a.example/", c.url, "A", c.description, "" } }, run);
    }
}

// A nested list is read inside the item that holds it and not again by
// itself; its first item takes the place of the unfinished item around it.
TEST(Holvane, NestedListsAreReadOnce)
{
    PluginRun run = RunHolvane(ListPage("<LI><A href=\"http://a.example/\">A</A>Text<OL>" + Item(2) + "</OL></LI>" +
                                        Item(3)));
    ExpectItems({ Expected(2), Expected(3) }, run);
}

TEST(Holvane, KeepsAtMostOneHundredResults)
{
    std::string items;
    for (int n = 1; n <= 120; ++n)
        items += Item(n);
    PluginRun run = RunHolvane(ListPage(items));
    std::vector<PluginItem> expected;
    for (int n = 1; n <= 100; ++n)
        expected.push_back(Expected(n));
    ExpectItems(expected, run);
}

TEST(Holvane, NextPageByTheEnginesLabel)
{
    const std::string longLabel(120, 'N');
    const std::string anchors = "<A href=\"" + std::string(kSearch) + "0\">Previous</A> <A href=\"" + kSearch +
                                "20\">Next</A> <A href=\"" + kSearch + "30\">" + longLabel.substr(0, 99) +
                                "x</A> <A href=\"" + kSearch + "40\">N</A>";
    const struct {
        const char* name;
        PluginSettings settings;
        std::string next;  // offset of the next page; "" for none
    } cases[] = {
        { "label", { { "nxt", "Next" } }, "20" },
        { "label in other case", { { "nxt", "next" } }, "" },
        // A label of 120 characters keeps its first 99.
        { "long label", { { "nxt", longLabel } }, "30" },
        // An empty label would match every anchor: it counts as none.
        { "empty label", { { "nxt", "" } }, "" },
        { "no label", { { "prv", "Previous" } }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunHolvane(Page(anchors), c.settings);
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_FALSE(run.hasPrev);
    }
}
