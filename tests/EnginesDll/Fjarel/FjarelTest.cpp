// The Fjarel plug-in, loaded from Fjarel.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "ObjectURL.h"
#include "ParseCollection.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.fjarel.example/cgi/search?q=bird+houses&first=11";
const char kSearch[] = "http://search.fjarel.example/cgi/search?q=bird+houses";

const PluginSettings kSettings = { { "name", "Fjarel" }, { "nxt", "Next" }, { "prv", "Prev" } };

std::string Page(const std::string& body)
{
    return PluginPage("Fjarel", body);
}

std::string Table(const std::string& rows)
{
    return "<TABLE><TBODY>" + rows + "</TBODY></TABLE>";
}

// Result n: the number cell, then the title link and a description line.
std::string Row(int n)
{
    std::string number = std::to_string(n);
    return "<TR><TD>" + number + ".</TD><TD><A href=\"http://r" + number + ".example/\">Title " + number +
           "</A><BR>About " + number + ".</TD></TR>";
}

PluginItem Expected(int n)
{
    std::string number = std::to_string(n);
    return { "http://r" + number + ".example/", "", "Title " + number, "About " + number + ".", number + "." };
}

PluginRun RunFjarel(const std::string& html, const PluginSettings& settings = kSettings)
{
    return RunCollecting("Fjarel", settings, html, kPageURL);
}

// Runs the plug-in over a page prepared by the caller (overrides, faults).
PluginRun RunPrepared(HtmlDocument& page, const PluginSettings& settings = kSettings)
{
    PluginRun run;
    EXPECT_TRUE(RunPluginOnPage("Fjarel", &settings, page, kPageURL, &run));
    return run;
}

}  // namespace

TEST(Fjarel, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunFjarel(HtmlFixture("EnginesDll/Fjarel/fixtures/results.html"));
    ExpectItems(
        {
            { "http://www.birdhouse.example/", "", "Bird House Plans",
              "Free plans for wooden bird houses.\r\nwww.birdhouse.example/", "11." },
            // The row text ends before "More results".
            { "http://www.nest.example/boxes", "", "Nest boxes", "Boxes for small birds. ", "12." },
            // The sponsored row has no number. Here the first link is the
            // thumbnail's: no title, so the description starts after the
            // row's first line.
            { "http://www.feeders.example/", "", "", "Seeds and feeders for every season.", "13." },
            // No line break after the title: the rest of the line.
            { "http://www.owls.example/", "", "Owl boxes", " - large boxes for barn owls", "14." },
            // "15" has no point; row 16's first anchor has no address.
            { "http://www.wrens.example/", "", "Wren houses", "Small houses for wrens.", "16." },
            // A numbered footer row with a link reads as a result too.
            { "http://www.fjarel.example/about.html", "", "About Fjarel", "", "1." },
        },
        run, ItemURL::SameAsLink);
    EXPECT_EQ(std::string(kSearch) + "&first=21", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&first=1", run.prevURL);
}

// Rows are made into items directly: no limit of 100.
TEST(Fjarel, ReadsEveryNumberedRowOfALongPage)
{
    std::string rows;
    std::vector<PluginItem> expected;
    for (int n = 1; n <= 120; ++n) {
        rows += Row(n);
        expected.push_back(Expected(n));
    }
    ExpectItems(expected, RunFjarel(Page(Table(rows))), ItemURL::SameAsLink);
}

TEST(Fjarel, RowTextMustBeginWithAResultNumber)
{
    const struct {
        const char* text;    // the row's inner text
        const char* number;  // NULL when the row is not read
    } cases[] = {
        { "1. Title\r\nAbout", "1." },
        { "12. Title\r\nAbout", "12." },
        { "1.2.3 Title\r\nAbout", "1.2.3" },
        { ".. Title\r\nAbout", ".." },
        { "3.Title\r\nAbout", nullptr },
        { "12 Title\r\nAbout", nullptr },
        { " 1. Title\r\nAbout", nullptr },
        { "A1. Title\r\nAbout", nullptr },
        { "1.\tTitle\r\nAbout", nullptr },
        { "1.\xA0Title\r\nAbout", nullptr },
        { "1", nullptr },
        { nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        HtmlDocument page(Page(Table("<TR><TD><A href=\"http://r.example/\">Title</A></TD></TR>")), kPageURL);
        page.OverrideInnerText(page.Find("TR", 0), c.text);
        PluginRun run = RunPrepared(page);
        if (!c.number) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { "http://r.example/", "", "Title", "About", c.number } }, run, ItemURL::SameAsLink);
    }
}

// A text of digits and points alone is a number, but then the title is not
// in the text: the whole text is the description and no number is shown.
// A row that holds a result row is layout around results, though its text
// begins with a result number; a result row that holds rows without a
// number is a result as on a page without them.
TEST(Fjarel, RowsHoldingResultRowsAreLayout)
{
    const std::string noResults = Table("<TR><TD>More from this site</TD></TR>");
    const struct {
        const char* name;
        std::string body;
        std::vector<PluginItem> items;
    } cases[] = {
        { "results in a layout row", Table("<TR><TD>" + Table(Row(1) + Row(2)) + "</TD></TR>"),
          { Expected(1), Expected(2) } },
        { "results two layout rows deep", Table("<TR><TD>" + Table("<TR><TD>" + Table(Row(1)) + "</TD></TR>") +
                                                "</TD></TR>" + Row(2)),
          { Expected(1), Expected(2) } },
        { "a result holding rows without numbers",
          Table("<TR><TD>1.</TD><TD><A href=\"http://r1.example/\">Title 1</A><BR>About 1." + noResults +
                "</TD></TR>" + Row(2)),
          { { "http://r1.example/", "", "Title 1", "About 1.\r\nMore from this site", "1." }, Expected(2) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.items, RunFjarel(Page(c.body)), ItemURL::SameAsLink);
    }
}

TEST(Fjarel, RowTextOfANumberAlone)
{
    for (const char* text : { "3.", "12" }) {
        SCOPED_TRACE(text);
        HtmlDocument page(Page(Table("<TR><TD><A href=\"http://r.example/\">Title</A></TD></TR>")), kPageURL);
        page.OverrideInnerText(page.Find("TR", 0), text);
        ExpectItems({ { "http://r.example/", "", "Title", text, "" } }, RunPrepared(page), ItemURL::SameAsLink);
    }
}

TEST(Fjarel, DescriptionFollowsTheTitle)
{
    const struct {
        const char* name;
        std::string cell;  // the second cell of a row numbered "7."
        PluginItem item;
    } cases[] = {
        { "line after the title", "<A href=\"http://r.example/\">Title</A> x<BR>About<BR>More",
          { "http://r.example/", "", "Title", "About\r\nMore", "7." } },
        { "rest of the line", "<A href=\"http://r.example/\">Title</A> and more",
          { "http://r.example/", "", "Title", " and more", "7." } },
        { "title at the end", "<A href=\"http://r.example/\">Title</A>",
          { "http://r.example/", "", "Title", "", "7." } },
        { "cut at More results", "<A href=\"http://r.example/\">Title</A><BR>About More results from r.example<BR>x",
          { "http://r.example/", "", "Title", "About ", "7." } },
        // The marker is matched whole and case-sensitively.
        { "no cut at other texts", "<A href=\"http://r.example/\">Title</A><BR>More resultant more results",
          { "http://r.example/", "", "Title", "More resultant more results", "7." } },
        // The title is looked for in the whole row text: its first
        // occurrence counts, also one before the link.
        { "title also before the link", "Red<BR><A href=\"http://r.example/\">Red</A> cars",
          { "http://r.example/", "", "Red", "Red cars", "7." } },
        { "title only after More results", "More results<A href=\"http://r.example/\">Title</A><BR>About",
          { "http://r.example/", "", "Title", "7. ", "" } },
        { "later links are not looked at",
          "<A href=\"http://r.example/\">Title</A><BR>About <A href=\"http://s.example/\">Site</A>",
          { "http://r.example/", "", "Title", "About Site", "7." } },
        { "anchor without address passed over", "<A name=top>Top</A> <A href=\"http://r.example/\">Title</A><BR>About",
          { "http://r.example/", "", "Title", "About", "7." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems({ c.item }, RunFjarel(Page(Table("<TR><TD>7.</TD><TD>" + c.cell + "</TD></TR>"))),
                    ItemURL::SameAsLink);
    }
}

TEST(Fjarel, RowsWithoutALinkMakeNoItem)
{
    const struct {
        const char* name;
        std::string cell;
    } cases[] = {
        { "no anchor", "Title<BR>About" },
        { "anchors without address", "<A name=a>Title</A><BR><A name=b>About</A>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunFjarel(Page(Table("<TR><TD>7.</TD><TD>" + c.cell + "</TD></TR>" + Row(8))));
        ExpectItems({ Expected(8) }, run, ItemURL::SameAsLink);
    }
}

TEST(Fjarel, FirstLinkWithAnEmptyAddressMakesNoItem)
{
    HtmlDocument page(Page(Table("<TR><TD>7.</TD><TD><A href=\"http://r.example/\">Title</A> "
                                 "<A href=\"http://s.example/\">Site</A></TD></TR>" + Row(8))),
                      kPageURL);
    VARIANT empty;
    empty.vt = VT_BSTR;
    empty.bstrVal = SysAllocString(L"");
    page.OverrideAttribute(page.Find("A", 0), "href", empty);
    VariantClear(&empty);
    ExpectItems({ Expected(8) }, RunPrepared(page), ItemURL::SameAsLink);
}

TEST(Fjarel, ItemRuleMustNameTheRowTag)
{
    const struct {
        const char* name;
        PluginSettings settings;
        bool read;
    } cases[] = {
        { "no rule", kSettings, true },
        { "TR", { { "ele", "TR" } }, true },
        { "tr", { { "ele", "tr" } }, true },
        { "Tr", { { "ele", "Tr" } }, true },
        { "empty rule", { { "ele", "" } }, true },
        { "TD", { { "ele", "TD" } }, false },
        { "TR and more", { { "ele", "TRX" } }, false },
        { "long rule", { { "ele", "TR" + std::string(250, ' ') } }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunFjarel(Page(Table(Row(1) + Row(2))), c.settings);
        if (c.read)
            ExpectItems({ Expected(1), Expected(2) }, run, ItemURL::SameAsLink);
        else
            EXPECT_TRUE(run.items.empty());
    }
}

TEST(Fjarel, PagingByTheImagesOfTheLinks)
{
    const struct {
        const char* name;
        std::vector<std::string> contents;  // link i goes to "&first=<i>"
        int next;                           // index of the next-page link, -1 for none
        int prev;
    } cases[] = {
        { "both images", { "<IMG src=\"img/prev10.gif\">", "<IMG src=\"img/nextten.gif\">" }, 1, 0 },
        { "last link wins", { "<IMG src=nextten.gif>", "<IMG src=prev10.gif>", "<IMG src=nextten.gif>",
                              "<IMG src=prev10.gif>" }, 2, 3 },
        { "one link with both", { "<IMG src=prev10.gif><IMG src=nextten.gif>" }, 0, -1 },
        { "name in text", { "see nextten.gif", "prev10.gif" }, 0, 1 },
        { "labels play no part", { "Next", "Prev", "Next 10" }, -1, -1 },
        { "names are case-sensitive", { "<IMG src=NextTen.gif>", "<IMG src=Prev10.GIF>" }, -1, -1 },
        { "other images", { "<IMG src=next10.gif>", "<IMG src=prevten.gif>" }, -1, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (size_t i = 0; i < c.contents.size(); ++i)
            body += "<A href=\"" + std::string(kSearch) + "&amp;first=" + std::to_string(i) + "\">" + c.contents[i] +
                    "</A> ";
        // Labels are not needed: an engine without them pages all the same.
        for (const PluginSettings& settings : { kSettings, PluginSettings{ { "name", "Fjarel" } } }) {
            PluginRun run = RunFjarel(Page(body), settings);
            EXPECT_EQ(c.next >= 0 ? std::string(kSearch) + "&first=" + std::to_string(c.next) : "", run.nextURL);
            EXPECT_EQ(c.prev >= 0 ? std::string(kSearch) + "&first=" + std::to_string(c.prev) : "", run.prevURL);
            EXPECT_EQ(c.next >= 0, run.hasNext);
            EXPECT_EQ(c.prev >= 0, run.hasPrev);
        }
    }
}

TEST(Fjarel, PagingLinkWithoutAddressSetsNothing)
{
    PluginRun run = RunFjarel(Page("<A name=n><IMG src=nextten.gif></A><A name=p><IMG src=prev10.gif></A>"));
    EXPECT_FALSE(run.hasNext);
    EXPECT_FALSE(run.hasPrev);
}

// What cannot be read is passed over; an item that is no element ends the
// walk or the row's search for its link.
TEST(Fjarel, UnreadableElements)
{
    const std::string html = Page(Table(Row(1) + Row(2) + Row(3)) + "<A href=\"http://p.example/n\"><IMG src=nextten.gif></A>");
    const struct {
        const char* name;
        const char* tag;
        int nth;
        HtmlFault fault;
        std::vector<int> items;
        bool next;
    } cases[] = {
        { "row text", "TR", 1, HtmlFault::InnerTextFails, { 1, 3 }, true },
        { "row tag name", "TR", 1, HtmlFault::TagNameFails, { 1, 3 }, true },
        { "row elements", "TR", 1, HtmlFault::AllFails, { 1, 3 }, true },
        { "row elements not a collection", "TR", 1, HtmlFault::AllQueryFails, { 1, 3 }, true },
        { "row is not an element", "TR", 1, HtmlFault::QueryFails, { 1 }, false },
        { "row cannot be had", "TR", 1, HtmlFault::ItemNull, { 1 }, false },
        // A cell without tag name ends the row's search for its link; the
        // walk of the page passes over it.
        { "cell tag name", "TD", 2, HtmlFault::TagNameFails, { 1, 3 }, true },
        // A cell that cannot be had ends both.
        { "cell cannot be had", "TD", 2, HtmlFault::ItemFails, { 1 }, false },
        { "link address", "A", 1, HtmlFault::GetAttributeFails, { 1, 3 }, true },
        { "paging link text", "A", 3, HtmlFault::InnerTextFails, { 1, 2, 3 }, false },
        { "paging link HTML", "A", 3, HtmlFault::InnerHtmlFails, { 1, 2, 3 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlDocument page(html, kPageURL);
        page.Inject(page.Find(c.tag, c.nth), c.fault);
        PluginRun run = RunPrepared(page);
        std::vector<PluginItem> expected;
        for (int n : c.items)
            expected.push_back(Expected(n));
        ExpectItems(expected, run, ItemURL::SameAsLink);
        EXPECT_EQ(c.next, run.hasNext);
    }
}

// The number of the row being read is carried from the walk to the row's
// reading, and is a blank once the row has been read.
TEST(Fjarel, TheResultNumberIsABlankOnceARowIsRead)
{
    HtmlDocument page(Page(Table(Row(4))), kPageURL);
    {
        PluginOnPage plugin("Fjarel", page);
        ASSERT_TRUE(plugin.Ready());
        IHTMLElementCollection* all = plugin.All();
        CEngineData engine;
        FillEngine(engine, kSettings);
        CParseCollection* collection = nullptr;
        ASSERT_EQ(1, plugin.Library().Collect()(all, &engine, 5, &collection, kPageURL));
        ASSERT_NE(nullptr, collection);
        ASSERT_EQ(1, collection->GetCount());

        VARIANT index;
        index.vt = VT_I4;
        index.lVal = page.Find("TR", 0);
        VARIANT none;
        VariantInit(&none);
        IDispatch* item = nullptr;
        ASSERT_EQ(S_OK, all->item(index, none, &item));
        IHTMLElement* row = nullptr;
        ASSERT_EQ(S_OK, item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&row)));
        item->Release();
        collection->ParseElem(row);
        row->Release();

        ASSERT_EQ(2, collection->GetCount());
        CObjectsList& list = collection->GetMembers();
        CObjectURL* first = static_cast<CObjectURL*>(list.GetAt(list.GetMember(0)));
        CObjectURL* again = static_cast<CObjectURL*>(list.GetAt(list.GetMember(1)));
        ASSERT_TRUE(first && again);
        EXPECT_STREQ("4.", first->GetNumTitleStr());
        EXPECT_STREQ(" ", again->GetNumTitleStr());
        EXPECT_STREQ("Title 4", again->GetHeaderTitleStr());
        EXPECT_EQ(1, plugin.Library().Release()());
    }
    EXPECT_TRUE(page.AllReleased());
}

TEST(Fjarel, NoEngineOrNoPage)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Fjarel", nullptr, HtmlFixture("EnginesDll/Fjarel/fixtures/results.html"), kPageURL, &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);

    PluginLibrary library("Fjarel");
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, kSettings);
    PluginRun empty;
    CollectInto(library, nullptr, &engine, kPageURL, &empty);
    EXPECT_EQ(1, empty.result);
    EXPECT_TRUE(empty.outWritten);
    EXPECT_FALSE(empty.outNull);
    EXPECT_TRUE(empty.items.empty());
}
