// The canonical paging evaluator and the choice of the nearest pages.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "html/HtmlDocument.h"
#include "ObjectsList.h"
#include "PageWalker.h"
#include "PagingLink.h"
#include "ParseCollection.h"

namespace {

// Every page and link in this file builds on this path. A link to another path, or to the same
// path in other case, is not taken as a paging link, as the "other path" case shows.
const char kPath[] = "http://www.search.example/find";

// An empty href makes Judge write an anchor with only a name attribute, so one list can mix linked
// and unlinked anchors.
struct Anchor {
    std::string text;
    std::string href;  // "" for an anchor without href
};

// For example, Link("q=red&start=20") gives kPath followed by "?q=red&start=20".
std::string Link(const std::string& query)
{
    return std::string(kPath) + "?" + query;
}

// Holds the next and previous URLs the list ends up with. A null pointer becomes "(none)" so that
// EXPECT_EQ compares plain strings.
struct Outcome {
    std::string next;  // "(none)" when not set
    std::string prev;
};

// Judges every anchor of a page made of the given anchors, in order.
Outcome Judge(const std::string& pageURL, const std::vector<Anchor>& anchors, int needsText = 1,
              int (*pathTest)(const char*, const char*) = nullptr)
{
    // Each anchor is followed by a blank, so neighbouring anchor texts never run together.
    std::string html = "<HTML><BODY>";
    for (const Anchor& a : anchors) {
        html += a.href.empty() ? "<A name=x>" : "<A href=\"" + a.href + "\">";
        html += a.text + "</A> ";
    }
    html += "</BODY></HTML>";
    HtmlDocument page(html, pageURL);
    CParseCollection collection("Paging", eSearch);
    // One state serves every anchor of the page, so each later anchor is weighed against the
    // nearest offsets found so far.
    CPagingState state = { 0, 0 };
    // The offset is read from "start" and the terms from "q". In the cases below, with needsText
    // set, anchors with the text "x" or no text are refused. Without pathTest, links must keep the
    // page's path.
    const CPagingRule rule = { "start", "q", needsText, pathTest };
    // Walks from the first A to the last element and skips the other tags, so every anchor is
    // offered in page order.
    for (int i = page.Find("A"); i >= 0 && i < page.ElementCount(); ++i) {
        if (page.Tags()[i] == "A")
            EvaluatePagingLink(page.Element(i), pageURL.c_str(), rule, state, collection.GetMembers());
    }
    // Every element handed to EvaluatePagingLink must have been released.
    EXPECT_TRUE(page.AllReleased());
    CObjectsList& list = collection.GetMembers();
    return { list.GetNextURL() ? list.GetNextURL() : "(none)", list.GetPrevURL() ? list.GetPrevURL() : "(none)" };
}

// With kPath, the first 20 characters end inside the host name, so any link on that host passes,
// whatever its folder.
int SameFolder(const char* pagePath, const char* linkPath)
{
    return strncmp(pagePath, linkPath, 20) == 0;
}

}  // namespace

// Offers stay the nearest whatever their order. A link without an offset counts as 0, a page
// without one counts as 0, and an equal offset is ignored. Links with other terms or without terms
// are never taken.
TEST(PagingLink, NearestHigherIsNextAndNearestLowerIsPrevious)
{
    const struct {
        const char* name;
        const char* page;
        std::vector<Anchor> anchors;
        std::string next;
        std::string prev;
    } cases[] = {
        { "20, 40, 30 from 10", "q=red&start=10",
          { { "two", Link("q=red&start=20") }, { "four", Link("q=red&start=40") }, { "three", Link("q=red&start=30") } },
          Link("q=red&start=20"), "(none)" },
        { "0 then 10 from 20", "q=red&start=20",
          { { "one", Link("q=red&start=0") }, { "two", Link("q=red&start=10") } }, "(none)", Link("q=red&start=10") },
        { "10 then 0 from 20", "q=red&start=20",
          { { "two", Link("q=red&start=10") }, { "one", Link("q=red&start=0") } }, "(none)", Link("q=red&start=10") },
        { "no offset is 0", "q=red&start=20",
          { { "first", Link("q=red") } }, "(none)", Link("q=red") },
        { "same offset ignored", "q=red&start=20", { { "here", Link("q=red&start=20") } }, "(none)", "(none)" },
        { "page without offset", "q=red",
          { { "next", Link("q=red&start=10") }, { "next", Link("q=red&start=20") } }, Link("q=red&start=10"), "(none)" },
        { "other terms", "q=red&start=10",
          { { "blue", Link("q=blue&start=20") }, { "red", Link("q=Red&start=0") } }, "(none)", "(none)" },
        { "link without terms", "q=red&start=10", { { "bare", Link("start=20") } }, "(none)", "(none)" },
        { "other path", "q=red&start=10",
          { { "elsewhere", "http://www.search.example/other?q=red&start=20" },
            { "upper", "http://www.search.example/FIND?q=red&start=0" } },
          "(none)", "(none)" },
        { "short or missing text, no href", "q=red&start=10",
          { { "x", Link("q=red&start=20") }, { "", Link("q=red&start=30") }, { "no href", "" } }, "(none)", "(none)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome = Judge(Link(c.page), c.anchors);
        EXPECT_EQ(c.next, outcome.next);
        EXPECT_EQ(c.prev, outcome.prev);
    }
}

TEST(PagingLink, TextAndPathTestsFollowTheRule)
{
    std::vector<Anchor> anchors = { { "x", Link("q=red&start=20") },
                                    { "more", "http://www.search.example/more?q=red&start=30" } };
    // With needsText 0, the anchor text "x" no longer stops the link at 20.
    Outcome withoutText = Judge(Link("q=red&start=10"), anchors, 0);
    EXPECT_EQ(Link("q=red&start=20"), withoutText.next);
    // From 25, the link at 20 has the text "x" and is refused, so prev stays unset. The /more link
    // at 30 passes SameFolder and becomes next.
    Outcome ownPath = Judge(Link("q=red&start=25"), anchors, 1, SameFolder);
    EXPECT_EQ("http://www.search.example/more?q=red&start=30", ownPath.next);
    EXPECT_EQ("(none)", ownPath.prev);
}

// From 10: 40, then 20 (nearer), then 30 (not nearer) leave 20 as next. 5 then 0 leave 5 as
// previous. 10 equals the current offset and changes nothing.
TEST(PagingLink, StateKeepsTheNearestOffsets)
{
    CObjectsList list;
    CPagingState state = { 0, 0 };
    state.Offer(10, 40, "n40", list);
    state.Offer(10, 20, "n20", list);
    state.Offer(10, 30, "n30", list);
    state.Offer(10, 5, "p5", list);
    state.Offer(10, 0, "p0", list);
    state.Offer(10, 10, "same", list);
    EXPECT_STREQ("n20", list.GetNextURL());
    EXPECT_STREQ("p5", list.GetPrevURL());
    EXPECT_EQ(20, state.bestNext);
    EXPECT_EQ(5, state.bestPrev);
}
