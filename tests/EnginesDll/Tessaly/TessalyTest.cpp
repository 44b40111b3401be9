// The Tessaly plug-in, loaded from Tessaly.dll and run over directory pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "ParseCollection.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://dir.tessaly.example/search?q=red+car&page=2";
const char kSearch[] = "http://dir.tessaly.example/search?q=red+car&page=";

PluginSettings Settings()
{
    return { { "name", "Tessaly" }, { "q", "q" }, { "ele", "OL" }, { "nxt", "Next" }, { "prv", "Previous" } };
}

// One item as the directory writes it: the anchor, the description and an
// annotation in italics, ended by a P.
std::string Item(int n)
{
    std::string number = std::to_string(n);
    return "<LI><A href=\"http://r" + number + ".example/\">Title " + number + "</A> About " + number +
           ". <I>Category " + number + "</I><P>";
}

PluginItem Expected(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    return { site, site, "Title " + number, " About " + number + ". ", "" };
}

std::string Page(const std::string& body)
{
    return PluginPage("Tessaly", body);
}

std::string ListPage(const std::string& items)
{
    return Page("<OL>" + items + "</OL>");
}

PluginRun RunTessaly(const std::string& html, const PluginSettings& settings = Settings())
{
    return RunCollecting("Tessaly", settings, html, kPageURL);
}

// An item whose link and address are the href site.
PluginItem Site(const std::string& site, const std::string& title, const std::string& description)
{
    return { site, site, title, description, "" };
}

}  // namespace

TEST(Tessaly, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunTessaly(HtmlFixture("EnginesDll/Tessaly/fixtures/results.html"));
    ExpectItems(
        {
            // The annotation in italics is not part of the description.
            Site("http://www.redcar.example/", "Red Car Club", " - Club of red car owners since 1990. "),
            // The href is unescaped, "&amp;" included; the title joins the
            // anchor's text runs; "&nbsp; " alone is no text, "&nbsp;" is.
            Site("http://shop.example/find?item=red car&colour=red ish", "Red cars for sale",
                 "&nbsp;Used cars from 500 euros, checked weekly."),
            // Two items without a P between them make one: the second's
            // link and title, both descriptions.
            Site("http://www.paintshop.example/", "Paint shop", " - Paint for red cars.\n - Lacquer and brushes."),
            // The anchor after the annotation gives no link.
            Site("http://www.museum.example/cars", "Car museum", " - Old red cars on show. "),
            // The sponsored item has no href; a closing LI ends nothing.
            Site("http://www.racing.example/", "Red racing cars", " - Fast and red."),
        },
        run);
    EXPECT_EQ(std::string(kSearch) + "3", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "1", run.prevURL);
}

// Directory pages are collected under the name of Holvane pages.
TEST(Tessaly, HandsOutASearchCollectionNamedHolvane)
{
    HandedOutCollection collection;
    ASSERT_TRUE(ReadHandedOutCollection("Tessaly", Settings(), ListPage(Item(1)), kPageURL, &collection));
    EXPECT_EQ("Holvane", collection.engineName);
    EXPECT_EQ(eSearch, collection.type);
    EXPECT_EQ(1, collection.count);
}

TEST(Tessaly, WithoutAnEngineRecordNothingIsCollected)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Tessaly", nullptr, ListPage(Item(1)), kPageURL, &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);
}

TEST(Tessaly, PagesWithoutResults)
{
    const struct {
        const char* name;
        std::string html;
    } cases[] = {
        { "no list", Page("<UL>" + Item(1) + "</UL><TABLE><TBODY><TR><TD>" + Item(2) + "</TD></TR></TBODY></TABLE>") },
        { "anchors without href", ListPage("<LI><A name=a>Title</A> About.<P><LI><A href>Title</A> About.<P>") },
        { "items separated by LI only",
          ListPage("<LI><A href=\"http://r1.example/\">One</A> About.</LI><LI><A href=\"http://r2.example/\">Two</A> "
                   "About.</LI>") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunTessaly(c.html);
        EXPECT_TRUE(run.items.empty());
        EXPECT_FALSE(run.hasNext);
        EXPECT_FALSE(run.hasPrev);
    }
}

TEST(Tessaly, ItemEnds)
{
    const PluginItem a = Site("http://a.example/", "A", " Text");
    const struct {
        const char* name;
        std::string items;
        std::vector<PluginItem> expected;
    } cases[] = {
        { "opening P", "<LI><A href=\"http://a.example/\">A</A> Text<P>Later" + Item(2), { a, Expected(2) } },
        { "closing P", "<LI><A href=\"http://a.example/\">A</A> Text</P>Later" + Item(2), { a, Expected(2) } },
        // A P without a link does not keep later anchors out.
        { "P before the anchor", "<LI><P><A href=\"http://a.example/\">A</A> Text<P>" + Item(2), { a, Expected(2) } },
        { "two P complete one item", "<LI><A href=\"http://a.example/\">A</A> Text<P><P></P>" + Item(2),
          { a, Expected(2) } },
        // The next LI empties the title but keeps the description.
        { "LI without P", "<LI><A href=\"http://a.example/\">A</A> Text</LI>" + Item(2),
          { Site("http://r2.example/", "Title 2", " Text About 2. ") } },
        // A second anchor after the first replaces the link and adds to the title.
        { "second anchor", "<LI><A href=\"http://a.example/\">A</A> Text <A href=\"http://b.example/\">B</A> more<P>",
          { Site("http://b.example/", "AB", " Text  more") } },
        // Each href counts: inside an anchor of two the text is no title.
        { "two hrefs in one anchor", "<LI><A href=\"http://b.example/\" HREF=\"http://a.example/\">A</A> Text<P>",
          { Site("http://a.example/", "", " Text") } },
        { "anchor inside the anchor", "<LI><A href=\"http://a.example/\">A<A href=\"http://b.example/\">B</A></A> Text<P>",
          { Site("http://a.example/", "AB", " Text") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.expected, RunTessaly(ListPage(c.items)));
    }
}

TEST(Tessaly, TitleAndDescriptionTexts)
{
    const struct {
        const char* name;
        std::string anchor;   // the anchor's content
        std::string content;  // after the anchor, before the P
        std::string title;
        std::string description;
    } cases[] = {
        { "title in runs", "<B>Red</B> car <EM>club</EM>", " Text", "Red car club", " Text" },
        // Italics within the anchor are part of the title but end the description.
        { "italics in the title", "Red car <I>club</I>", " Text", "Red car club", "" },
        { "&nbsp; and a blank alone is skipped", "A", "<BR>&nbsp; <BR>One<BR>&NBSP; ", "A", "One" },
        { "&nbsp; alone is kept", "A", "<BR>&nbsp;<BR>One", "A", "&nbsp;One" },
        { "&nbsp; and two blanks", "A", "<BR>&nbsp;  <BR>One", "A", "&nbsp;  One" },
        { "EM and FONT are plain text", "A", " One <EM>two</EM> <FONT>three</FONT>", "A", " One two three" },
        { "text after italics", "A", " One <I>note</I> two", "A", " One " },
        { "anchor after italics", "A", " One <I>note</I><A href=\"http://b.example/\">B</A> two", "A", " One " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunTessaly(ListPage("<LI><A href=\"http://a.example/\">" + c.anchor + "</A>" + c.content + "<P>"));
        ExpectItems({ Site("http://a.example/", c.title, c.description) }, run);
    }
}

// Italics before the item's anchor keep the anchor out until the next LI;
// the end of an item clears them as well.
TEST(Tessaly, ItalicsLastUntilTheNextItem)
{
    const struct {
        const char* name;
        std::string items;
        std::vector<PluginItem> expected;
    } cases[] = {
        { "italics before the anchor", "<LI><I>New</I> <A href=\"http://a.example/\">A</A> Text<P>" + Item(2),
          { Expected(2) } },
        { "next LI", "<LI><I>New</I> <A href=\"http://a.example/\">A</A> Text<LI><A href=\"http://b.example/\">B</A> "
          "Text<P>", { Site("http://b.example/", "B", " Text") } },
        { "item end", "<LI><A href=\"http://a.example/\">A</A> Text <I>x</I><P><A href=\"http://b.example/\">B</A> "
          "Text<P>", { Site("http://a.example/", "A", " Text "), Site("http://b.example/", "B", " Text") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.expected, RunTessaly(ListPage(c.items)));
    }
}

TEST(Tessaly, AnchorHrefs)
{
    const struct {
        const char* name;
        std::string tag;
        std::string link;  // "" when no item is made
    } cases[] = {
        { "href in capitals", "<a HREF=\"http://a.example/\">", "http://a.example/" },
        { "href as the tenth attribute",
          "<A a1=1 a2=2 a3=3 a4=4 a5=5 a6=6 a7=7 a8=8 a9=9 href=\"http://a.example/\">", "http://a.example/" },
        { "href as the eleventh attribute",
          "<A a1=1 a2=2 a3=3 a4=4 a5=5 a6=6 a7=7 a8=8 a9=9 a10=10 href=\"http://a.example/\">", "" },
        { "href without value", "<A href>", "" },
        { "escapes", "<A href=\"http://a.example/x%3Fy+z&amp;w=1%\">", "http://a.example/x?y z&w=1%" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunTessaly(ListPage("<LI>" + c.tag + "A</A> Text<P>"));
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ Site(c.link, "A", " Text") }, run);
    }
}

// A nested list is read inside the item that holds it and not again by
// itself.
TEST(Tessaly, NestedListsAreReadOnce)
{
    PluginRun run = RunTessaly(ListPage("<LI><A href=\"http://a.example/\">A</A> Text<OL>" + Item(2) + "</OL>" + Item(3)));
    ExpectItems({ Site("http://r2.example/", "Title 2", " Text About 2. "), Expected(3) }, run);
}

TEST(Tessaly, KeepsAtMostOneHundredResults)
{
    std::string items;
    for (int n = 1; n <= 120; ++n)
        items += Item(n);
    std::vector<PluginItem> expected;
    for (int n = 1; n <= 100; ++n)
        expected.push_back(Expected(n));
    ExpectItems(expected, RunTessaly(ListPage(items)));
}

TEST(Tessaly, PagesByTheEnginesLabels)
{
    const std::string longLabel(120, 'N');
    const std::string anchors = "<A href=\"" + std::string(kSearch) + "1\">Previous</A> <A href=\"" + kSearch +
                                "3\">Next</A> <A href=\"" + kSearch + "4\">" + longLabel.substr(0, 99) +
                                "x</A> <A href=\"" + kSearch + "5\">P</A>";
    const struct {
        const char* name;
        PluginSettings settings;
        std::string next;  // page of the next page; "" for none
        std::string prev;
    } cases[] = {
        { "both labels", { { "nxt", "Next" }, { "prv", "Previous" } }, "3", "1" },
        { "labels in other case", { { "nxt", "NEXT" }, { "prv", "previous" } }, "", "" },
        // A label of 120 characters keeps its first 99.
        { "long label", { { "nxt", longLabel }, { "prv", "Prev" } }, "4", "1" },
        // The next-page label is tried first.
        { "one label for both", { { "nxt", "Ne" }, { "prv", "Ne" } }, "3", "" },
        { "no labels", { { "name", "Tessaly" } }, "", "" },
        // An empty label would match every anchor: it counts as none.
        { "empty labels", { { "nxt", "" }, { "prv", "" } }, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunTessaly(Page(anchors), c.settings);
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
    }
}
