// The Ombrel plug-in, loaded from Ombrel.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

const char kPageURL[] = "http://search.ombrel.example/search?q=garden+tools&first=11";
const char kSearch[] = "http://search.ombrel.example/search?q=garden+tools";

const PluginSettings kSettings = { { "name", "Ombrel" }, { "nxt", "Next" }, { "prv", "Previous" } };

std::string Page(const std::string& body)
{
    return PluginPage("Ombrel", body);
}

std::string Table(const std::string& rows)
{
    return "<TABLE><TBODY>" + rows + "</TBODY></TABLE>";
}

std::string Cell(const std::string& html)
{
    return "<TR><TD>" + html + "</TD></TR>";
}

// A result anchor: the status handler (when status is not empty), the
// click handler (when onclick is not empty) and the title.
std::string Anchor(const std::string& status, const std::string& onclick, const std::string& title)
{
    std::string tag = "<A";
    if (!status.empty())
        tag += " onmouseover=\"window.status='" + status + "';return true\"";
    if (!onclick.empty())
        tag += " onclick=\"" + onclick + "\"";
    return tag + " href=\"http://search.ombrel.example/go\">" + title + "</A>";
}

// Result n: its address, number, title and description in one cell.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return Cell(Anchor("http://r" + number + ".example/", "Co('" + number + "')", "Title " + number) +
                "<BR>About " + number + ".");
}

PluginRun RunOmbrel(const std::string& html, const PluginSettings& settings = kSettings)
{
    return RunCollecting("Ombrel", settings, html, kPageURL);
}

void ExpectItem(const PluginItem& expected, const PluginItem& item)
{
    EXPECT_EQ(expected.link, item.link);
    EXPECT_EQ(expected.link, item.url);
    EXPECT_EQ(expected.headerTitle, item.headerTitle);
    EXPECT_EQ(expected.description, item.description);
    EXPECT_EQ(expected.numTitle, item.numTitle);
}

}  // namespace

TEST(Ombrel, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunOmbrel(HtmlFixture("EnginesDll/Ombrel/fixtures/results.html"));
    ExpectItems(
        {
            // The title is every text of the anchor; entities stay as written.
            { "http://www.spades.example/", "", "Spades and forks",
              "Hand-forged spades for every garden. &nbsp;Free delivery.", "11." },
            // " &nbsp; " is left out; the bullet ends the description.
            { "http://www.rakes.example/centre", "", "Rake Centre", "Rakes and hoes at low prices. ", "12." },
            // The sponsored row opens no result. The thumbnail anchor's status
            // serves the title anchor after it.
            { "http://www.hoes.example/shop", "", "Hoe World", "Every hoe you need. ", "13." },
            { "http://www.mowers.example/", "", "Lawn mowers", "Electric and petrol mowers. ", "14." },
            // A "G"-numbered click starts the next result and gives no number.
            { "http://www.mowers.example/robots", "", "Robot mowers", "Mowers that work alone. ", "" },
            // The click handler as fourth attribute still counts; the row after
            // it has it fifth and is no result.
            { "http://www.shears.example/", "", "Shears", "Shears for hedges &amp; roses.", "16." },
        },
        run, ItemURL::SameAsLink);
    EXPECT_EQ(std::string(kSearch) + "&first=21", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&first=1", run.prevURL);
}

TEST(Ombrel, KeepsAtMostOneHundredResults)
{
    std::string rows;
    for (int n = 1; n <= 120; ++n)
        rows += Result(n);
    PluginRun run = RunOmbrel(Page(Table(rows)));
    ASSERT_EQ(100u, run.items.size());
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        std::string n = std::to_string(i + 1);
        ExpectItem({ "http://r" + n + ".example/", "", "Title " + n, "About " + n + ".", n + "." }, run.items[i]);
    }
}

TEST(Ombrel, NumberedClickOpensTheResult)
{
    const struct {
        const char* name;
        std::string anchor;  // start tag of the title anchor
        bool result;
        std::string numTitle;
    } cases[] = {
        { "plain", "<A onmouseover=\"window.status='http://r.example/';\" onclick=\"Co('7')\">", true, "7." },
        { "names in capitals", "<A ONMOUSEOVER=\"window.status='http://r.example/';\" ONCLICK=\"Co('7')\">", true,
          "7." },
        { "number and more", "<A onmouseover=\"window.status='http://r.example/';\" onclick=\"Co('7','x')\">",
          true, "7','x." },
        // Four characters are dropped from the front whatever stands there.
        { "call after a return", "<A onmouseover=\"window.status='http://r.example/';\" onclick=\"return Co('7')\">",
          true, "rn Co('7." },
        // The cut at the first "')" leaves only the point: nothing is read past it.
        { "close before the call", "<A onmouseover=\"window.status='http://r.example/';\" onclick=\"x')Co('7')\">",
          true, "" },
        { "marker in other case", "<A onmouseover=\"window.status='http://r.example/';\" onclick=\"co('7')\">",
          false, "" },
        { "no digit after the call", "<A onmouseover=\"window.status='http://r.example/';\" onclick=\"Co('x7')\">",
          false, "" },
        { "click without value", "<A onmouseover=\"window.status='http://r.example/';\" onclick>", false, "" },
        { "click as fifth attribute",
          "<A id=a class=b target=c onmouseover=\"window.status='http://r.example/';\" onclick=\"Co('7')\">", false,
          "" },
        { "status as fifth attribute",
          "<A id=a class=b target=c onclick=\"Co('7')\" onmouseover=\"window.status='http://r.example/';\">", false,
          "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunOmbrel(Page(Table(Cell(c.anchor + "Title</A>Text"))));
        if (!c.result) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { "http://r.example/", "", "Title", "Text", c.numTitle } }, run, ItemURL::SameAsLink);
    }
}

TEST(Ombrel, StatusTextGivesTheLink)
{
    const struct {
        const char* name;
        std::string handler;  // value of onmouseover
        std::string link;     // "" when the anchor takes no link
    } cases[] = {
        { "address", "window.status='http://r.example/a';return true", "http://r.example/a" },
        { "seven characters", "window.status='http://';return true", "http://" },
        { "six characters", "window.status='http:/';return true", "" },
        { "no end of the text", "window.status='http://r.example/a'", "http://r.example/a'" },
        { "cut at the first end after the address", "window.status='http://r.example/';x='1';", "http://r.example/" },
        { "no address", "window.status='ftp://r.example/';", "" },
        { "blank before the address", "window.status=' http://r.example/';", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string anchor = "<A onmouseover=\"" + c.handler + "\" onclick=\"Co('1')\">Title</A>";
        PluginRun run = RunOmbrel(Page(Table(Cell(anchor + "Text"))));
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems({ { c.link, "", "Title", "Text", "1." } }, run, ItemURL::SameAsLink);
    }
}

// A status text too short to be taken stays until a handler replaces it, so
// the open result takes no link from it; the text of an anchor that took no
// link belongs to the description.
TEST(Ombrel, ShortStatusServesNoLaterAnchor)
{
    std::string rows = Cell(Anchor("http:/", "Co('1')", "T1") + "D1") + Cell(Anchor("", "Co('2')", "T2") + "D2") +
                       Cell(Anchor("http://r3.example/", "Co('3')", "T3") + "D3");
    PluginRun run = RunOmbrel(Page(Table(rows)));
    ExpectItems({ { "http://r3.example/", "", "T3", "T1D1T2D2D3", "3." } }, run, ItemURL::SameAsLink);
}

TEST(Ombrel, StatusOfAnAnchorBeforeTheResultServesItsLink)
{
    std::string cell = Anchor("http://thumb.example/", "", "<IMG src=t.gif>") + Anchor("", "Co('4')", "Title") + "Text";
    PluginRun run = RunOmbrel(Page(Table(Cell(cell))));
    ExpectItems({ { "http://thumb.example/", "", "Title", "Text", "4." } }, run, ItemURL::SameAsLink);
}

TEST(Ombrel, DescriptionEndsAtItsFirstEndMark)
{
    const struct {
        const char* name;
        std::string after;  // what follows the title anchor in the cell
        std::string description;
    } cases[] = {
        { "bullet", "Good tools \xE2\x80\xA2 More", "Good tools " },
        { "product matches", "Good tools Product Matches 3", "Good tools " },
        { "extend your search", "Good tools Extend Your Search", "Good tools " },
        { "earliest of two marks", "A Extend Your Search B Product Matches", "A " },
        { "mark in other case", "Good tools product matches", "Good tools product matches" },
        // Later text of the same result stays out.
        { "text after the mark", "Good <B>tools</B> Product Matches<BR>more <I>and more</I>", "Good tools " },
        { "mark over two text runs", "Good Product <B>Matches</B> more", "Good " },
        { "blanked entity run", "Good<B> &nbsp; </B>tools", "Goodtools" },
        { "blanked entity run in capitals", "Good<B> &NBSP; </B>tools", "Goodtools" },
        { "entity without blanks", "Good<B>&nbsp;</B>tools", "Good&nbsp;tools" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunOmbrel(Page(Table(Cell(Anchor("http://r.example/", "Co('1')", "Title") + c.after))));
        ExpectItems({ { "http://r.example/", "", "Title", c.description, "1." } }, run, ItemURL::SameAsLink);
    }
}

// The mark of one result does not end the description of the next.
TEST(Ombrel, EachResultHasItsOwnDescription)
{
    std::string rows = Cell(Anchor("http://r1.example/", "Co('1')", "T1") + "One Product Matches x") +
                       Cell(Anchor("http://r2.example/", "Co('2')", "T2") + "Two");
    PluginRun run = RunOmbrel(Page(Table(rows)));
    ExpectItems({ { "http://r1.example/", "", "T1", "One ", "1." }, { "http://r2.example/", "", "T2", "Two", "2." } },
                run, ItemURL::SameAsLink);
}

TEST(Ombrel, GroupNumberedClickCompletesTheOpenResult)
{
    const struct {
        const char* name;
        std::string cell;
        std::vector<PluginItem> items;
    } cases[] = {
        { "group in one cell",
          Anchor("http://r1.example/", "Co('1')", "T1") + "D1" + Anchor("http://r2.example/", "Co('G2')", "T2") + "D2",
          { { "http://r1.example/", "", "T1", "D1", "1." }, { "http://r2.example/", "", "T2", "D2", "" } } },
        { "group marker further on", Anchor("http://r1.example/", "Co('1')", "T1") + "D1" +
                                         Anchor("http://r2.example/", "Co('x','G9')", "T2") + "D2",
          { { "http://r1.example/", "", "T1", "D1", "1." }, { "http://r2.example/", "", "T2", "D2", "" } } },
        // No result open: the group click only opens one.
        { "group first", Anchor("http://r1.example/", "Co('G1')", "T1") + "D1",
          { { "http://r1.example/", "", "T1", "D1", "" } } },
        // The result started by the group click keeps the earlier link flag:
        // the closing TD completes it although it got no link of its own.
        { "group without address",
          Anchor("http://r1.example/", "Co('1')", "T1") + "D1" + Anchor("", "Co('G2')", "T2") + "D2",
          { { "http://r1.example/", "", "T1", "D1", "1." }, { "", "", "", "T2D2", "" } } },
        { "G without digit", Anchor("http://r1.example/", "Co('1')", "T1") + "D1" + Anchor("", "Co('Gx')", "T2") + "D2",
          { { "http://r1.example/", "", "T1", "D1T2D2", "1." } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.items, RunOmbrel(Page(Table(Cell(c.cell)))), ItemURL::SameAsLink);
    }
}

TEST(Ombrel, ClosingCellCompletesOnlyALinkedResult)
{
    // A cell that holds no link yet: its closing TD changes nothing, and the
    // result goes on in the next cell.
    const std::string unlinked = "<TR><TD><A onclick=\"Co('1')\">x</A>Lead</TD><TD>" +
                                 Anchor("http://r1.example/", "", "T1") + "Rest</TD></TR>";
    const PluginItem item1 = { "http://r1.example/", "", "T1", "xLeadRest", "" };
    const PluginItem item2 = { "http://r2.example/", "", "Title 2", "About 2.", "2." };
    const struct {
        const char* name;
        std::string rows;
        std::vector<PluginItem> items;
    } cases[] = {
        { "no link in the first cell", unlinked + Result(2), { item1, item2 } },
        // The completed result's link flag does not complete the next one.
        { "after a completed result", Result(2) + unlinked, { item2, item1 } },
        { "an opening TD completes nothing",
          "<TR><TD>" + Anchor("http://r2.example/", "Co('2')", "Title 2") + "About<TD> 2.</TD></TR>", { item2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(c.items, RunOmbrel(Page(Table(c.rows))), ItemURL::SameAsLink);
    }
}

// Every table is read; one inside another is read with the table around it,
// not again by itself.
TEST(Ombrel, EveryTableIsReadNestedOnesWithTheirTable)
{
    std::string inner = Table(Result(1));
    PluginRun run = RunOmbrel(Page(Table(Cell(inner)) + Table(Result(2))));
    ExpectItems({ { "http://r1.example/", "", "Title 1", "About 1.", "1." },
                  { "http://r2.example/", "", "Title 2", "About 2.", "2." } },
                run, ItemURL::SameAsLink);
}

TEST(Ombrel, ResultsOutsideTablesAreNotRead)
{
    PluginRun run = RunOmbrel(Page("<DIV>" + Anchor("http://r1.example/", "Co('1')", "T1") + "D1</DIV>"));
    EXPECT_TRUE(run.items.empty());
}

TEST(Ombrel, PagingByLabelsAnywhereInTheLinkText)
{
    const struct {
        const char* name;
        PluginSettings settings;
        std::vector<std::string> texts;  // link texts in page order; link i goes to "&first=<i>"
        int next;                        // index of the next-page link, -1 for none
        int prev;
    } cases[] = {
        { "labels at the start", kSettings, { "Previous page", "Next page" }, 1, 0 },
        { "labels inside", kSettings, { "&lt;&lt; Previous", "Go to Next 10" }, 1, 0 },
        { "last link wins", kSettings, { "Next", "Previous", "Next 10", "Previous 10" }, 2, 3 },
        { "next label before previous", kSettings, { "Previous | Next" }, 0, -1 },
        { "labels are case-sensitive", kSettings, { "next page", "PREVIOUS" }, -1, -1 },
        { "one character", { { "nxt", "N" }, { "prv", "P" } }, { "N", "P" }, -1, -1 },
        { "two characters", { { "nxt", "N" }, { "prv", "P" } }, { "Nx", "Px" }, 0, 1 },
        { "line break before the label", kSettings, { "<BR>Next" }, 0, -1 },
        { "empty next label", { { "nxt", "" }, { "prv", "Previous" } }, { "Previous", "About", "1", "Help" }, 3, -1 },
        // A label that is not set is an empty text, like an empty one.
        { "no labels", { { "name", "Ombrel" } }, { "Previous", "Help", "2" }, 1, -1 },
        { "label of 99 characters", { { "nxt", std::string(99, 'n') } }, { std::string(99, 'n') }, 0, -1 },
        // Only the first 99 characters of a longer label are kept.
        { "label of 150 characters", { { "nxt", std::string(150, 'n') } }, { std::string(99, 'n') }, 0, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (size_t i = 0; i < c.texts.size(); ++i)
            body += "<A href=\"" + std::string(kSearch) + "&amp;first=" + std::to_string(i) + "\">" + c.texts[i] + "</A> ";
        PluginRun run = RunOmbrel(Page(body), c.settings);
        EXPECT_EQ(c.next >= 0 ? std::string(kSearch) + "&first=" + std::to_string(c.next) : "", run.nextURL);
        EXPECT_EQ(c.prev >= 0 ? std::string(kSearch) + "&first=" + std::to_string(c.prev) : "", run.prevURL);
        EXPECT_EQ(c.next >= 0, run.hasNext);
        EXPECT_EQ(c.prev >= 0, run.hasPrev);
    }
}

// A link text that begins with a carriage return is searched from its third
// character (after CR LF); a link without address is no page link.
TEST(Ombrel, PagingLinkTextAndAddress)
{
    const struct {
        const char* name;
        const char* text;  // inner text given to the anchor
        const char* href;  // NULL: no href attribute
        bool next;
    } cases[] = {
        { "CR LF before the label", "\r\nNext", "http://search.ombrel.example/p2", true },
        { "CR and the label's first letter", "\rNext", "http://search.ombrel.example/p2", false },
        { "CR alone before the label", "\r\n", "http://search.ombrel.example/p2", false },
        { "no text", nullptr, "http://search.ombrel.example/p2", false },
        { "no address", "Next", nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string anchor = c.href ? "<A href=\"" + std::string(c.href) + "\">Next</A>" : "<A name=n>Next</A>";
        HtmlDocument page(Page(anchor), kPageURL);
        page.OverrideInnerText(page.Find("A", 0), c.text);
        const PluginSettings settings = { { "nxt", "Next" } };
        PluginRun run;
        ASSERT_TRUE(RunPluginOnPage("Ombrel", &settings, page, kPageURL, &run));
        EXPECT_EQ(c.next, run.hasNext);
        EXPECT_EQ(c.next ? c.href : "", run.nextURL);
    }
}

TEST(Ombrel, NoEngineOrNoPage)
{
    PluginRun run;
    ASSERT_TRUE(RunPlugin("Ombrel", nullptr, HtmlFixture("EnginesDll/Ombrel/fixtures/results.html"), kPageURL, &run));
    EXPECT_EQ(0, run.result);
    EXPECT_FALSE(run.outWritten);

    // Without an element collection the page is still collected, empty.
    PluginLibrary library("Ombrel");
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, kSettings);
    PluginRun empty;
    CollectInto(library, nullptr, &engine, kPageURL, &empty);
    EXPECT_EQ(1, empty.result);
    EXPECT_TRUE(empty.outWritten);
    EXPECT_FALSE(empty.outNull);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_FALSE(empty.hasNext);
    EXPECT_FALSE(empty.hasPrev);
}
