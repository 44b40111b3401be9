// The Zeb plug-in, loaded from Zeb.dll and run over result pages.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "plugin/PluginLoader.h"
#include "plugin/PluginTestHelpers.h"

namespace {

// The page the plug-in reads by default is page 3 of the search. Paging links are judged against
// it, so the fixture expects page 5 as the next page and page 2 as the previous one.
const char kPageURL[] = "http://search.zeb.example/results/web?query=red+car&page=3";
// This is the same search without its page argument. Expected paging URLs are this plus "&page=N",
// and paging links must share its site and its "query=red+car".
const char kSearch[] = "http://search.zeb.example/results/web?query=red+car";

// The engine settings handed to the plug-in are its name and an "ele" item rule.
// AnyElementRuleLetsTheListsBeRead shows the lists are read whatever this rule says.
const PluginSettings kSettings = { { "name", "Zeb" }, { "ele", "ul" } };

// Builds the onmouseover text whose quoted address the plug-in takes as an item's link. The
// closing "'" ends the address; without it the quote stays in the link, as the "status without its
// end" case expects.
std::string StatusHandler(const std::string& address)
{
    return "self.status='" + address + "';return true";
}

std::string Redirect(const std::string& escapedTarget)
{
    return "http://search.zeb.example/r?pos=1&amp;url=" + escapedTarget;
}

// One result item: the anchor with its redirect, then the description.
std::string Item(int n)
{
    std::string number = std::to_string(n);
    return "<LI class=result><A href=\"" + Redirect("http%3A%2F%2Fr" + number + ".example%2F") + "\">Title " +
           number + "</A> About " + number + ".</LI>";
}

std::string Page(const std::string& body)
{
    return PluginPage("Zeb", body);
}

std::string List(const std::string& items)
{
    return "<UL class=results>" + items + "</UL>";
}

std::string Items(int first, int last)
{
    // Both ends are included, so Items(1, 120) writes 120 items.
    std::string items;
    for (int n = first; n <= last; ++n)
        items += Item(n);
    return items;
}

std::string Paging(const std::string& links)
{
    return "<DIV id=backnext>" + links + "</DIV>";
}

std::string PageLink(const std::string& page, const std::string& text = "Page")
{
    // The trailing blank keeps joined links apart. "&amp;" reads back as "&", so the href equals
    // kSearch + "&page=" + page. The default text "Page" is longer than the single character a
    // paging link may not have.
    return "<A href=\"" + std::string(kSearch) + "&amp;page=" + page + "\">" + text + "</A> ";
}

PluginRun RunZeb(const std::string& html, const std::string& pageURL = kPageURL,
                 const PluginSettings& settings = kSettings)
{
    // Every run must still hand out a collection, also when the page gives no result.
    PluginRun run = RunCollecting("Zeb", settings, html, pageURL);
    EXPECT_FALSE(run.outNull);
    return run;
}

PluginItem NumberedItem(int n)
{
    std::string number = std::to_string(n);
    std::string site = "http://r" + number + ".example/";
    return { site, site, "Title " + number, " About " + number + ".", "" };
}

void ExpectNumbered(const PluginRun& run, const std::vector<int>& numbers)
{
    ExpectItems(ItemsFor(numbers, NumberedItem), run);
}

// A result as these tests check it: only its link, title and description, with no URL of its own.
struct Expected {
    std::string link;
    std::string headerTitle;
    std::string description;
};

// This overload takes the run first, unlike the helper's ExpectItems(items, run). It leaves each
// item's URL empty and passes ItemURL::SameAsLink to the helper.
void ExpectItems(const PluginRun& run, const std::vector<Expected>& expected)
{
    std::vector<PluginItem> items;
    for (const Expected& item : expected)
        items.push_back({ item.link, "", item.headerTitle, item.description, "" });
    ExpectItems(items, run, ItemURL::SameAsLink);
}

}  // namespace

TEST(Zeb, ReadsEveryResultOfTheFixture)
{
    PluginRun run = RunZeb(HtmlFixture("EnginesDll/Zeb/fixtures/results.html"));
    ExpectItems(run, {
        // The status text wins over the "url=" argument.
        { "http://www.redcar.example/", "Red Car Club", "Club of red car owners since 1990." },
        // The "url=" argument, unescaped; the earlier item's status text is
        // not taken over.
        { "http://shop.example/find?item=red&colour=red", "Red cars for sale", " - Used red cars from 500&nbsp;euros." },
        // The sponsored "otherItem" is passed over; a status text that is no
        // address is not used. The item ends at the next item: its text runs
        // to there.
        { "http://www.paint.example/", "Red car paint", " Paint and lacquer.\n" },
        // The forum item has no link of its own and leaves no entry; the
        // item without a class is no result.
        { "http://www.museum.example/cars", "Car museum", " Old red cars on show." },
        // The second list continues the first. Its last item is not closed
        // and is not transferred; the list after the footer table is not read.
        { "http://www.racing.example/", "Red racing cars", " Fast and red." },
    });
    // Only links inside the paging DIV count, up to the DIV nested in it.
    EXPECT_EQ(std::string(kSearch) + "&page=5", run.nextURL);
    EXPECT_EQ(std::string(kSearch) + "&page=2", run.prevURL);
}

TEST(Zeb, KeepsAtMostOneHundredResults)
{
    // The page holds 120 results, but only the first 100 are expected back.
    ExpectNumbered(RunZeb(Page(List(Items(1, 120)))), Range(1, 100));
}

TEST(Zeb, ListsAreReadUntilATableFollowsOne)
{
    // A table that follows a list ends the reading of lists, so a list after it is not read. A
    // table before the first list, or one around a list, does not end it. A list without result
    // items, or with no items at all, still counts as the list the table follows.
    const std::string table = "<TABLE><TBODY><TR><TD>x</TD></TR></TBODY></TABLE>";
    // In the last case item 1 is still open at </UL>. Its description " About 1." comes from the
    // item of the next list, so an open item carries over from one list into the next.
    const struct {
        const char* name;
        std::string body;
        std::vector<int> items;
    } cases[] = {
        { "two lists", List(Item(1)) + "<DIV>x</DIV>" + List(Item(2)), { 1, 2 } },
        { "table between the lists", List(Item(1)) + table + List(Item(2)), { 1 } },
        { "table before the lists", table + List(Item(1)) + List(Item(2)), { 1, 2 } },
        { "a table around the first list", "<TABLE><TBODY><TR><TD>" + List(Item(1)) + "</TD></TR></TBODY></TABLE>" +
              List(Item(2)) + table + List(Item(3)), { 1, 2 } },
        { "a list without results counts", "<UL><LI>x</LI></UL>" + table + List(Item(1)), { } },
        { "an empty list counts", "<UL></UL>" + table + List(Item(1)), { } },
        { "an item continues into the next list", "<UL><LI class=result><A href=\"" +
              Redirect("http%3A%2F%2Fr1.example%2F") + "\">Title 1</A></UL>" + List("<LI> About 1.</LI>"), { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNumbered(RunZeb(Page(c.body)), c.items);
    }
}

TEST(Zeb, AnyElementRuleLetsTheListsBeRead)
{
    const std::string html = Page(List(Items(1, 2)));
    // Settings without an "ele" rule, with "TD", and with a 150-character rule all read the same
    // two results.
    const PluginSettings settings[] = {
        { { "name", "Zeb" } },
        { { "name", "Zeb" }, { "ele", "TD" } },
        { { "name", "Zeb" }, { "ele", std::string(150, 'x') } },
    };
    for (const auto& s : settings) {
        // The rule is cut to ten characters in the trace so the 150-character one stays short. The
        // first settings have only the name, hence the size check.
        SCOPED_TRACE(s.size() > 1 ? s[1].value.substr(0, 10) : "no rule");
        ExpectNumbered(RunZeb(html, kPageURL, s), { 1, 2 });
    }
}

TEST(Zeb, TakesTheLinkFromTheStatusTextOrTheUrlArgument)
{
    const std::string url = "href=\"" + Redirect("http%3A%2F%2Fb.example%2F") + "\"";
    const struct {
        const char* name;
        std::string attributes;  // of the item's anchor
        std::string link;        // "" when the item is no result
    } cases[] = {
        { "status text", "onmouseover=\"" + StatusHandler("http://a.example/x") + "\"", "http://a.example/x" },
        { "status without its end", "onmouseover=\"self.status='http://a.example/x'\"", "http://a.example/x'" },
        { "status text wins", url + " onmouseover=\"" + StatusHandler("http://a.example/") + "\"",
          "http://a.example/" },
        { "handler in capitals", "ONMOUSEOVER=\"" + StatusHandler("http://a.example/") + "\"", "http://a.example/" },
        { "status not an address", "onmouseover=\"" + StatusHandler("a.example/page") + "\" " + url,
          "http://b.example/" },
        { "status shorter than 7", "onmouseover=\"" + StatusHandler("http") + "\" " + url, "http://b.example/" },
        { "status of 7 characters", "onmouseover=\"" + StatusHandler("http://") + "\" " + url, "http://" },
        { "url argument", url, "http://b.example/" },
        { "url argument with its own arguments",
          "href=\"" + Redirect("http%3A%2F%2Fb.example%2Fp%3Fx%3D1%26y%3D2") + "\"", "http://b.example/p?x=1&y=2" },
        { "an entity in the target stays", "href=\"http://search.zeb.example/r?url=http://b.example/?x=1&amp;y=2\"",
          "http://b.example/?x=1&amp;y=2" },
        { "only the part from url= is unescaped", "href=\"http://search.zeb.example/r?a=%41+b&amp;url=b.example%2Fc\"",
          "b.example/c" },
        { "URL in capitals", "href=\"http://search.zeb.example/r?URL=http://b.example/\"", "" },
        { "url argument shorter than 7", "href=\"http://search.zeb.example/r?url=b.ex\"", "" },
        { "url argument of 7 characters", "href=\"http://search.zeb.example/r?url=b.ex/ab\"", "b.ex/ab" },
        { "plain href", "href=\"http://b.example/\"", "" },
        { "handler fourth", "id=a1 class=t target=_top onmouseover=\"" + StatusHandler("http://a.example/") + "\"",
          "http://a.example/" },
        { "handler fifth", "id=a1 class=t target=_top title=x onmouseover=\"" + StatusHandler("http://a.example/") +
              "\"", "" },
        { "href fifth", "id=a1 class=t target=_top title=x " + url, "" },
        { "attributes without values", "onmouseover href", "" },
        { "no attributes", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZeb(Page(List("<LI class=result><A " + c.attributes + ">Title</A> Text</LI>")));
        // An empty expected link means the item gives no result at all, not one with an empty
        // link.
        if (c.link.empty()) {
            EXPECT_TRUE(run.items.empty());
            continue;
        }
        ExpectItems(run, { { c.link, "Title", " Text" } });
    }
}

// A status text or "url=" argument read for one item is not the link of a
// later item: an item without a link of its own is no result.
TEST(Zeb, AnItemDoesNotTakeTheLinkOfTheOneBefore)
{
    const std::string first = "<LI class=result><A onmouseover=\"" + StatusHandler("http://a.example/") +
                              "\" href=\"" + Redirect("http%3A%2F%2Fa.example%2F") + "\">A</A></LI>";
    const struct {
        const char* name;
        std::string second;
        std::vector<Expected> items;
    } cases[] = {
        { "own url argument", "<LI class=result><A href=\"" + Redirect("http%3A%2F%2Fb.example%2F") + "\">B</A></LI>",
          { { "http://a.example/", "A", "" }, { "http://b.example/", "B", "" } } },
        { "no link", "<LI class=result><A href=\"http://b.example/\">B</A></LI>", { { "http://a.example/", "A", "" } } },
        { "no anchor attributes", "<LI class=result><A>B</A></LI>", { { "http://a.example/", "A", "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(RunZeb(Page(List(first + c.second))), c.items);
    }
}

TEST(Zeb, ListItemsStartAndEndResults)
{
    // The anchor and text without the LI, so each case chooses how the item opens and closes.
    const std::string anchor = "<A href=\"" + Redirect("http%3A%2F%2Fr1.example%2F") + "\">Title 1</A> About 1.";
    // An item ends at </LI> or at the next result item; one still open when the list ends gives
    // nothing. The class must stand among the LI's first four attributes and may hold other words
    // beside "result". "otherItem" is passed over in any case.
    const struct {
        const char* name;
        std::string items;
        std::vector<int> numbers;
    } cases[] = {
        { "closed by its end tag", "<LI class=result>" + anchor + "</LI>", { 1 } },
        { "closed by the next item", "<LI class=result>" + anchor + Item(2), { 1, 2 } },
        { "not closed", "<LI class=result>" + anchor, { } },
        { "class in other words", "<LI class=\"result first\">" + anchor + "</LI>", { 1 } },
        { "class fourth", "<LI id=i1 title=x value=1 class=result>" + anchor + "</LI>", { 1 } },
        { "class fifth", "<LI id=i1 title=x value=1 lang=en class=result>" + anchor + "</LI>", { } },
        { "no class", "<LI>" + anchor + "</LI>", { } },
        { "class without a value", "<LI class>" + anchor + "</LI>", { } },
        { "otherItem", "<LI class=otherItem>" + anchor + "</LI>", { } },
        { "otherItem in other case", "<LI class=OTHERitem>" + anchor + "</LI>", { } },
        { "lower-case tags", "<li class=result><a href=\"" + Redirect("http%3A%2F%2Fr1.example%2F") +
              "\">Title 1</a> About 1.</li>", { 1 } },
        // An item without a link leaves no entry: the next item fills it.
        { "item without a link", "<LI class=result><A href=\"http://x.example/\">X</A> Y</LI>" + Item(1), { 1 } },
        { "item without a link, not closed", "<LI class=result><A href=\"http://x.example/\">X</A> Y" + Item(1),
          { 1 } },
        // An otherItem neither ends a result nor starts one; a closing item
        // ends the current result.
        { "otherItem after an open item", "<LI class=result>" + anchor + "<LI class=otherItem></LI>" + Item(2),
          { 1, 2 } },
        { "item without a class after an open item", "<LI class=result>" + anchor + "<LI></LI>" + Item(2),
          { 1, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNumbered(RunZeb(Page(List(c.items))), c.numbers);
    }
}

TEST(Zeb, TitleAndDescriptionTexts)
{
    // An item's start, up to its title. Each case adds the title, the closing </A> and the rest of
    // the item.
    const std::string open = "<LI class=result><A href=\"" + Redirect("http%3A%2F%2Fa.example%2F") + "\">";
    // Texts are joined from their parts without added blanks, and entities stay as written:
    // "One<BR>Two" gives "OneTwo". A second anchor's text goes to the title, so "T</A> and <A
    // href=#>U</A> more" gives title "TU" and description " and  more", keeping the two blanks
    // that stood around that anchor.
    const struct {
        const char* name;
        std::string item;
        std::string title;
        std::string description;
    } cases[] = {
        { "title in parts", open + "Big <B>Red</B> Dog</A></LI>", "Big Red Dog", "" },
        { "texts as written", open + "&nbsp;Red&amp;Car </A> &nbsp;more </LI>", "&nbsp;Red&amp;Car ",
          " &nbsp;more " },
        { "description in parts", open + "T</A> One<BR>Two <B>Three</B></LI>", "T", " OneTwo Three" },
        { "second anchor's text joins the title", open + "T</A> and <A href=#>U</A> more</LI>", "TU", " and  more" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectItems(RunZeb(Page(List(c.item))), { { "http://a.example/", c.title, c.description } });
    }
}

TEST(Zeb, ChoosesNextAndPreviousPages)
{
    // The next page is the nearest page number above the current one, and the previous page the
    // nearest below. From page 5 with links to 2, 4 and 3, the previous page is 4 and there is no
    // next. A link to the current page is neither, and without a page argument a link to page 1 is
    // not taken.
    const struct {
        const char* name;
        const char* current;             // the page's "page"; "" for none
        std::vector<std::string> links;  // values of "page"
        std::string next;
        std::string prev;
    } cases[] = {
        { "3 and 2 from 1", "1", { "3", "2" }, "2", "" },
        { "page 1 is never the next page", "", { "1", "2" }, "2", "" },
        { "only page 1", "", { "1" }, "", "" },
        { "nearest previous", "5", { "2", "4", "3" }, "", "4" },
        { "previous and next", "3", { "1", "5", "2", "4" }, "4", "2" },
        { "same page", "3", { "3" }, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string links;
        for (const std::string& page : c.links)
            links += PageLink(page);
        // The page argument is added only when the case names one; an empty current leaves the URL
        // without it.
        std::string pageURL = std::string(kSearch) + (*c.current ? std::string("&page=") + c.current : "");
        PluginRun run = RunZeb(Page(Paging(links)), pageURL);
        EXPECT_EQ(c.next.empty() ? "" : std::string(kSearch) + "&page=" + c.next, run.nextURL);
        EXPECT_EQ(c.prev.empty() ? "" : std::string(kSearch) + "&page=" + c.prev, run.prevURL);
        // The flags must agree with the URLs: each is set exactly when its URL is expected.
        EXPECT_EQ(!c.next.empty(), run.hasNext);
        EXPECT_EQ(!c.prev.empty(), run.hasPrev);
    }
}

TEST(Zeb, PagingLinksStandInTheBackNextDiv)
{
    // A link to page 4, which from the default page 3 is the next page.
    const std::string link = PageLink("4", "Next");
    // The DIV's id must contain "backnext" in that case; a class of that name does not count.
    // Links are taken from the start of that DIV, including inside a table in it. Taking goes on
    // even after the DIV closes, until another DIV starts, whether nested inside it or after it.
    const struct {
        const char* name;
        std::string body;
        bool taken;
    } cases[] = {
        { "inside", Paging(link), true },
        { "id containing backnext", "<DIV class=p id=top_backnext_2>" + link + "</DIV>", true },
        { "id in other case", "<DIV id=BackNext>" + link + "</DIV>", false },
        { "class backnext", "<DIV class=backnext>" + link + "</DIV>", false },
        { "outside", link + Paging(""), false },
        { "after a nested DIV", "<DIV id=backnext>Pages <DIV>x</DIV>" + link + "</DIV>", false },
        { "after the DIV", Paging("") + link, true },
        { "after the next DIV", Paging("") + "<DIV>x</DIV>" + link, false },
        { "in a nested table", Paging("<TABLE><TBODY><TR><TD>" + link + "</TD></TR></TBODY></TABLE>"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZeb(Page(c.body));
        EXPECT_EQ(c.taken ? std::string(kSearch) + "&page=4" : "", run.nextURL);
    }
}

TEST(Zeb, PagingLinksNeedTextTheSearchAndTheSite)
{
    const struct {
        const char* name;
        std::string href;
        std::string text;
        bool taken;
    } cases[] = {
        { "plain", "http://search.zeb.example/results/web?query=red+car&amp;page=4", "Next", true },
        { "one-character text", "http://search.zeb.example/results/web?query=red+car&amp;page=4", "4", false },
        { "other path after 21 characters", "http://search.zeb.example/other?query=red+car&amp;page=4", "Next",
          true },
        { "site in capitals", "http://SEARCH.ZEB.EXAMPLE/results/web?query=red+car&amp;page=4", "Next", true },
        { "other site within 21 characters", "http://search.zeb.test/results/web?query=red+car&amp;page=4", "Next",
          false },
        { "other query", "http://search.zeb.example/results/web?query=red+bus&amp;page=4", "Next", false },
        { "query in other case", "http://search.zeb.example/results/web?query=Red+car&amp;page=4", "Next", false },
        { "no query", "http://search.zeb.example/results/web?page=4", "Next", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZeb(Page(Paging("<A href=\"" + c.href + "\">" + c.text + "</A>")));
        EXPECT_EQ(c.taken, run.hasNext);
    }
}

TEST(Zeb, ShortPathsAreComparedWhole)
{
    const struct {
        const char* name;
        std::string page;
        std::string href;
        bool taken;
    } cases[] = {
        { "same short path", "http://z.test/s?query=a&page=2", "http://z.test/s?query=a&amp;page=3", true },
        { "short path in other case", "http://z.test/s?query=a&page=2", "http://Z.TEST/S?query=a&amp;page=3", true },
        { "longer link path", "http://z.test/s?query=a&page=2", "http://z.test/ss?query=a&amp;page=3", false },
        // "http://z.test/results" has 21 characters.
        { "differs from the 22nd character", "http://z.test/results/web?query=a&page=2",
          "http://z.test/resultsX?query=a&amp;page=3", true },
        { "differs at the 21st character", "http://z.test/results/web?query=a&page=2",
          "http://z.test/resultX/web?query=a&amp;page=3", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run = RunZeb(Page(Paging("<A href=\"" + c.href + "\">Next</A>")), c.page);
        EXPECT_EQ(c.taken, run.hasNext);
    }
}
