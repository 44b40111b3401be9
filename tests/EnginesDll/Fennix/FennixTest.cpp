// The Fennix plug-in, loaded from Fennix.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

// Base search address for the paging tests; every paging link and page address there is this
// string with parameters such as &first=11 appended.
const char kSearch[] = "http://search.fennix.example/results/default.asp?query=red+car";
// Default page address for RunFennix; its first=11 is the offset that the choice of previous and
// next pages is measured from.
const char kPageURL[] = "http://search.fennix.example/results/default.asp?query=red+car&first=11";
// Click prefix whose target= value the plug-in reads as a result's address, so appending Target(n)
// fixes both link and address.
const char kClick[] = "http://search.fennix.example/click?target=";

// Settings handed to the plug-in on every run; only a name is set.
const PluginSettings kSettings = { { "name", "Fennix" } };

std::string Target(int n)
{
    return "http://r" + std::to_string(n) + ".example/";
}

// One result paragraph: the bold number, the title anchor, a description
// and the shown address in a SPAN, ended by the comment.
std::string Result(int n)
{
    std::string number = std::to_string(n);
    return "<P><B>" + number + ".</B> <A href=\"" + kClick + Target(n) + "\">Title " + number + "</A><BR>About " +
           number + ". <SPAN>r" + number + ".example</SPAN><!-- /IS --></P>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Fennix", body);
}

PluginRun RunFennix(const std::string& html, const std::string& pageURL = kPageURL)
{
    // Uses kPageURL unless a test passes its own page address, as the paging tests do.
    return RunCollecting("Fennix", kSettings, html, pageURL);
}

PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    // The fields are link, shown address, title, description and number. The description joins the
    // texts after the anchor: "About 2. " after the <BR> and "r2.example" from the SPAN. So the
    // <BR> adds nothing and the anchor's title is left out.
    return { kClick + Target(n), "r" + number + ".example", "Title " + number,
             "About " + number + ". r" + number + ".example", number + "." };
}

void ExpectNumbered(const PluginRun& run, int first, int count)
{
    // Expects the items from first to first+count-1 in order. With count 0 the call becomes
    // Range(1, 0), which the end-comment rows use where no item may appear.
    ExpectItems(ItemsFor(Range(first, first + count - 1), NumberedItem), run);
}

}  // namespace

TEST(Fennix, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunFennix(HtmlFixture("EnginesDll/Fennix/fixtures/results.html"));
    const std::vector<PluginItem> expected = {
        // The link ends before the "&amp" after the target; the SPAN's text
        // replaces the address from the href.
        { "http://search.fennix.example/click?id=11&amp;target=http://www.redcar.example/", "www.redcar.example/",
          "Club", "Club of red car owners since 1990. www.redcar.example/", "11." },
        // The target's own "u=" holds the address. The sponsored paragraph
        // after it has no number and its end comment counts nothing.
        { "http://search.fennix.example/click?target=http://redir.example/go?id=4&u=http://shop.example/red-cars",
          "http://shop.example/red-cars", "Red cars for sale", "Used red cars from 500 euros.", "12." },
        // No "target=": the address is the first SPAN's text; later SPANs are description only.
        { "http://www.paint.example/", "www.paint.example", "Red car paint",
          " - Paint and lacquer. www.paint.example Cached", "13." },
        { "http://search.fennix.example/click?target=http://www.museum.example/cars",
          "http://www.museum.example/cars", "Car museum", "Old red cars. ", "14." },
        // The result runs on into the next paragraph.
        { "http://search.fennix.example/click?target=http://www.toys.example/", "www.toys.example/", "Toy red car",
          "Models for children. www.toys.example/", "15." },
        // A second anchor replaces link, address and title; result 17 never ends.
        { "http://search.fennix.example/click?target=http://www.history.example/more",
          "http://www.history.example/more", " site", "How it came to be. ", "16." },
    };
    ExpectItems(expected, run);
    // The page address is kPageURL with first=11, so next and previous are expected at first=21
    // and first=1, ten on either side.
    EXPECT_EQ(std::string(kSearch) + "&first=21&FORM=NEXT", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&first=1", run.prevURL);
}

TEST(Fennix, ABoldNumberWithAPointOpensAResult)
{
    // The rows pin down the rule: the paragraph must open with a <B>, in either case, whose text
    // starts with a digit and holds a point. The number is that text up to the first &nbsp;, so
    // "12.&nbsp;Foo&nbsp;" gives "12.".
    const struct {
        const char* name;
        std::string number;  // the paragraph's opening, up to the anchor
        std::string numTitle;  // "" when no item is made
    } cases[] = {
        { "number and point", "<B>7.</B> ", "7." },
        { "cut at the first &nbsp;", "<B>12.&nbsp;Foo&nbsp;</B>", "12." },
        { "point later on", "<B>3 of 5.</B>", "3 of 5." },
        { "no point", "<B>12</B> ", "" },
        { "no leading digit", "<B>No. 12</B> ", "" },
        { "not bold", "12. ", "" },
        { "bold closed before", "<B>x</B>12. ", "" },
        { "bold in lower case", "<b>4.</b> ", "4." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the opening before the anchor varies; the anchor, description and SPAN stay fixed,
        // so any change in outcome comes from the bold number alone.
        std::string html = Page("<P>" + c.number + "<A href=\"" + kClick + Target(1) +
                                "\">Title</A> About. <SPAN>r1.example</SPAN><!-- /IS --></P>");
        PluginRun run = RunFennix(html);
        // An empty expected number means the paragraph must not open a result, so the run may
        // produce no item at all.
        if (c.numTitle.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.numTitle, run.items[0].numTitle);
        EXPECT_EQ(kClick + Target(1), run.items[0].link);
        EXPECT_EQ("r1.example", run.items[0].url);
        EXPECT_EQ("Title", run.items[0].headerTitle);
        // The leading blank is the one that follows </A>; unlike Result, this markup has no <BR>
        // before the description.
        EXPECT_EQ(" About. r1.example", run.items[0].description);
    }
}

TEST(Fennix, LinkAndAddressFromTheAnchor)
{
    // Link and address both come out percent-decoded, with + read as a space. The link is cut at
    // the first &amp after the target, with or without its ;, but a plain & or a decoded %26
    // stays.
    const struct {
        const char* name;
        std::string anchor;  // the title anchor's start tag
        std::string link;
        std::string url;
    } cases[] = {
        { "target", "<A href=\"http://f.example/c?target=http%3A%2F%2Fa.example%2Fx%3Fb%3D1+2\">",
          "http://f.example/c?target=http://a.example/x?b=1 2", "http://a.example/x?b=1 2" },
        { "cut at &amp after the target", "<A href=\"http://f.example/c?id=1&amp;target=http://a.example/&amp;pos=2\">",
          "http://f.example/c?id=1&amp;target=http://a.example/", "http://a.example/" },
        { "cut at &amp without its ;", "<A href=\"http://f.example/c?target=http://a.example/&ampx=1\">",
          "http://f.example/c?target=http://a.example/", "http://a.example/" },
        { "a plain & is kept", "<A href=\"http://f.example/c?target=http://a.example/?x=1&y=2%26z\">",
          "http://f.example/c?target=http://a.example/?x=1&y=2&z", "http://a.example/?x=1&y=2&z" },
        { "u= inside the target", "<A href=\"http://f.example/c?target=http://t.example/go?u=http%3A%2F%2Fb.example%2F\">",
          "http://f.example/c?target=http://t.example/go?u=http://b.example/", "http://b.example/" },
        { "u= before the target is not looked at", "<A href=\"http://f.example/c?u=1&target=http://b.example/\">",
          "http://f.example/c?u=1&target=http://b.example/", "http://b.example/" },
        { "no target", "<A href=\"http://c.example/a%20b\">", "http://c.example/a%20b", "" },
        { "HREF in capitals", "<a HREF=\"http://f.example/c?target=http://d.example/\">",
          "http://f.example/c?target=http://d.example/", "http://d.example/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No SPAN follows, so the address can only come from the anchor; with no target= it stays
        // empty.
        PluginRun run = RunFennix(Page("<P><B>1.</B> " + c.anchor + "Title</A> About.<!-- /IS --></P>"));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.link, run.items[0].link);
        EXPECT_EQ(c.url, run.items[0].url);
        EXPECT_EQ("Title", run.items[0].headerTitle);
        EXPECT_EQ(" About.", run.items[0].description);
        EXPECT_EQ("1.", run.items[0].numTitle);
    }
}

// An anchor without an href first gives the result no link: texts after it
// are not collected, but the result still ends at its comment.
TEST(Fennix, AnAnchorWithoutHrefFirstGivesNoLink)
{
    // The first markup does have an href, but only after another attribute, and it is treated the
    // same as having none; <A href> has the attribute with no value.
    for (const char* anchor : { "<A class=t href=\"http://c.example/\">", "<A href>", "<A>" }) {
        SCOPED_TRACE(anchor);
        PluginRun run = RunFennix(Page(std::string("<P><B>1.</B> ") + anchor +
                                       "Title</A> About. <SPAN>c.example</SPAN><!-- /IS --></P>"));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ("", run.items[0].link);
        EXPECT_EQ("", run.items[0].url);
        EXPECT_EQ("", run.items[0].headerTitle);
        EXPECT_EQ("", run.items[0].description);
        // The number is still read, because it comes before the anchor.
        EXPECT_EQ("1.", run.items[0].numTitle);
    }
}

TEST(Fennix, DescriptionAndShownAddress)
{
    // Without a SPAN the address stays the one taken from target=. The rows show how a SPAN or the
    // phrase "See results from" changes the description and the address; that phrase drops text up
    // to the next tag.
    const struct {
        const char* name;
        std::string after;  // what follows the title anchor
        std::string description;
        std::string url;
    } cases[] = {
        { "cut at See results from", " About it. See results from Alpha<BR>More.", " About it. More.",
          "http://r1.example/" },
        { "first SPAN is the address", " About. <SPAN>r1.example/x</SPAN>", " About. r1.example/x", "r1.example/x" },
        { "only the first SPAN", " <SPAN>one</SPAN> <SPAN>two</SPAN>", " one two", "one" },
        { "the first SPAN's last text wins", " <SPAN>r1.<B>example</B></SPAN>", " r1.example", "example" },
        { "SPAN text cut as well", " <SPAN>a.example See results from B</SPAN>", " a.example ", "a.example " },
        { "entities stay as written", " A&amp;B&nbsp;C", " A&amp;B&nbsp;C", "http://r1.example/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunFennix(Page("<P><B>1.</B> <A href=\"" + std::string(kClick) + Target(1) + "\">Title</A>" +
                                       c.after + "<!-- /IS --></P>"));
        ASSERT_EQ(1u, run.items.size());
        EXPECT_EQ(c.description, run.items[0].description);
        EXPECT_EQ(c.url, run.items[0].url);
    }
}

TEST(Fennix, OnlyTheEndCommentEndsAnOpenResult)
{
    // The end comment is matched on its exact text apart from letter case; extra or missing blanks
    // or words make it some other comment. A result that is never closed yields no item.
    const struct {
        const char* name;
        std::string comments;  // after result 1's description
        int items;
    } cases[] = {
        { "end comment", "<!-- /IS -->", 1 },
        { "end comment in lower case", "<!-- /is -->", 1 },
        { "other comment", "<!-- IS -->", 0 },
        { "end comment without blanks", "<!--/IS-->", 0 },
        { "end comment with text after", "<!-- /IS x -->", 0 },
        // A second end comment finds no open result and counts nothing.
        { "two end comments", "<!-- /IS --><!-- /IS -->", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string result = Result(1);
        // "<!-- /IS -->" is 12 characters long, so this swaps the single end comment of Result(1)
        // for the row's comments.
        result.replace(result.find("<!-- /IS -->"), 12, c.comments);
        ExpectNumbered(RunFennix(Page(result)), 1, c.items);
    }
}

TEST(Fennix, AnchorsOutsideAResultAreNotResults)
{
    // Result 1 shares its paragraph with a Top anchor before the bold number and a Bottom anchor
    // after the end comment. Neither may become an item, and Result(2) in the next paragraph must
    // still be read.
    PluginRun run = RunFennix(Page("<P><A href=\"" + std::string(kClick) + Target(9) + "\">Top</A> <B>1.</B> <A href=\"" +
                                   kClick + Target(1) + "\">Title 1</A><BR>About 1. <SPAN>r1.example</SPAN><!-- /IS --> " +
                                   "<A href=\"" + kClick + Target(8) + "\">Bottom</A> text</P>" + Result(2)));
    ExpectNumbered(run, 1, 2);
}

TEST(Fennix, ReadsEveryParagraph)
{
    // Results nested in a table cell or a DIV are read like those at top level, in document order.
    std::string body = "<TABLE><TBODY><TR><TD>" + Result(1) + "</TD></TR></TBODY></TABLE><DIV>" + Result(2) + "</DIV>";
    for (int n = 3; n <= 30; ++n)
        body += Result(n);
    ExpectNumbered(RunFennix(Page(body)), 1, 30);
}

TEST(Fennix, KeepsAtMostOneHundredResults)
{
    std::string body;
    for (int n = 1; n <= 120; ++n)
        body += Result(n);
    // 120 results are on the page, but only the first 100, in page order, are expected.
    PluginRun run = RunFennix(Page(body));
    ExpectNumbered(run, 1, 100);
}

TEST(Fennix, ChoosesNextAndPreviousPages)
{
    // A link more than 6 past the page's offset is a next candidate, and the nearest one wins. A
    // link below the offset is a previous candidate, again nearest first, so from 21 the 11 beats
    // 1 and 0. A tie keeps the earlier link.
    const struct {
        const char* name;
        const char* current;  // the page's "first"; "" for none
        std::vector<std::string> links;  // what follows kSearch in each href
        std::string next;
        std::string prev;
    } cases[] = {
        { "nearest next", "1", { "&first=21", "&first=11" }, "&first=11", "" },
        { "5 is not more than 6 ahead", "1", { "&first=5" }, "", "" },
        { "7 is not more than 6 ahead", "1", { "&first=7", "&first=8" }, "&first=8", "" },
        { "0 from 11 is previous", "11", { "&first=0" }, "", "&first=0" },
        { "a nearer previous replaces 0", "21", { "&first=0", "&first=11", "&first=1" }, "", "&first=11" },
        { "no offset on the link", "11", { "&x=1" }, "", "&x=1" },
        { "no offset on the page", "", { "&first=7", "&first=11" }, "&first=7", "" },
        { "equal offsets keep the first", "1", { "&first=11&a=1", "&first=11&a=2" }, "&first=11&a=1", "" },
        { "between previous and next", "11", { "&first=14", "&first=17" }, "", "" },
        { "the same offset is neither", "11", { "&first=11" }, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        // Every anchor has the text "Page", so only its href decides; the links stay in row order,
        // which the tie row depends on.
        for (const std::string& link : c.links)
            body += "<A href=\"" + std::string(kSearch) + link + "\">Page</A> ";
        // *c.current is false only for the empty string, which leaves the page address without
        // first=.
        std::string pageURL = std::string(kSearch) + (*c.current ? std::string("&first=") + c.current : "");
        PluginRun run = RunFennix(Page(body), pageURL);
        // Expected values are full addresses, and hasNext and hasPrev must agree with whether an
        // address was chosen. The rows also show that from 11 a link without first counts as
        // previous, and that a page without first takes 7 as next over 11.
        EXPECT_EQ(c.next.empty() ? "" : kSearch + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : kSearch + c.prev, run.prevURL);
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
    }
}

TEST(Fennix, PagingLinksNeedTextTheSearchAndTheFolder)
{
    const char* const host = "http://search.fennix.example";
    // A next link is taken only when its text is longer than one character and its query terms
    // equal the page's. Page terms come from query, else MT; the compare is case-sensitive, but
    // %20 and + count alike. The link must be in the same folder with a matching script name;
    // default.asp on the link also matches Default.asp or adv.asp pages.
    const struct {
        const char* name;
        std::string page;
        std::string anchor;
        bool taken;
    } cases[] = {
        { "same page", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\">Next</A>", true },
        { "one-character text", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\">2</A>", false },
        { "image only", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\"><IMG src=n.gif></A>", false },
        { "no href", "/results/default.asp?query=red+car&first=1", "<A name=next>Next</A>", false },
        { "other terms", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=red+bus&amp;first=21\">Next</A>", false },
        { "terms in other case", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=Red+car&amp;first=21\">Next</A>", false },
        { "terms written otherwise", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=red%20car&amp;first=21\">Next</A>", true },
        { "page terms in MT", "/results/default.asp?MT=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\">Next</A>", true },
        { "page query before MT", "/results/default.asp?query=red+bus&MT=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\">Next</A>", false },
        { "link terms in MT", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?MT=red+car&amp;first=21\">Next</A>", false },
        { "from the advanced search", "/results/adv.asp?MT=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\">Next</A>", true },
        { "from Default.asp", "/results/Default.asp?query=red+car&first=1", "<A href=\"/results/default.asp?query=red+car&amp;first=21\">Next</A>", true },
        { "to Default.asp", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/Default.asp?query=red+car&amp;first=21\">Next</A>", false },
        { "to adv.asp", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/adv.asp?query=red+car&amp;first=21\">Next</A>", false },
        { "other folder", "/results/default.asp?query=red+car&first=1", "<A href=\"/images/default.asp?query=red+car&amp;first=21\">Next</A>", false },
        { "longer link path", "/results/default.asp?query=red+car&first=1", "<A href=\"/results/default.asp/2?query=red+car&amp;first=21\">Next</A>", true },
        { "other script names alike", "/results/find?query=red+car&first=1", "<A href=\"/results/find?query=red+car&amp;first=21\">Next</A>", true },
        { "other script names differ", "/results/find?query=red+car&first=1", "<A href=\"/results/seek?query=red+car&amp;first=21\">Next</A>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page addresses join this host, while the hrefs are written relative, with &amp; as
        // in HTML.
        PluginRun run = RunFennix(Page(c.anchor), host + c.page);
        // Every href points at first=21, twenty past the page's first=1, so a taken link always
        // becomes the next page.
        EXPECT_EQ(c.taken, run.hasNext);
    }
}

TEST(Fennix, APageWithoutAddressHasNoPagingLinks)
{
    // Drives the plug-in's collecting call directly so that the run gets no page address.
    HtmlDocument page(HtmlFixture("EnginesDll/Fennix/fixtures/results.html"));
    PluginLibrary library("Fennix");
    ASSERT_TRUE(library.Ok());
    CEngineData engine;
    FillEngine(engine, kSettings);
    IHTMLElementCollection* all = nullptr;
    ASSERT_EQ(S_OK, page.Document()->get_all(&all));
    PluginRun run;
    // With no page address, the fixture's paging links yield nothing, though its six results are
    // still read and the call returns 1.
    CollectInto(library, all, &engine, nullptr, &run);
    // The collection is released before the final check that every element of the page has been
    // released, or that check would fail.
    all->Release();
    EXPECT_EQ(1, library.Release()());
    EXPECT_EQ(1, run.result);
    EXPECT_EQ(6u, run.items.size());
    EXPECT_FALSE(run.hasNext);
    EXPECT_FALSE(run.hasPrev);
    EXPECT_TRUE(page.AllReleased());
}
