// The link collector: which hrefs of a selection become entries, with which
// link and target, and how the others are counted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "html/HtmlDocument.h"
#include "html/HtmlSelection.h"
#include "LinkCollector.h"
#include "system/MsgBoxCatcher.h"
#include "ParseCollection.h"
#include "StandInSettings.h"
#include "system/TestFiles.h"

namespace {

// (link, target) pairs in the order the collector holds them.
typedef std::vector<std::pair<std::string, std::string>> Entries;

// Reads every entry through the index accessors, so a comparison also covers entry order.
Entries EntriesOf(const CLinkCollector& links)
{
    Entries entries;
    for (int i = 0; i < links.GetCount(); ++i)
        entries.emplace_back(links.GetLink(i), links.GetTarget(i));
    return entries;
}

// Wraps href in double quotes, so apostrophes inside it stay part of the value.
std::string Anchor(const std::string& href)
{
    return "<a href=\"" + href + "\">x</a>";
}

// With this page address the collector treats engine.example as the page's own host.
const char kPage[] = "http://engine.example";

// relative and otherScheme count the hrefs that gave no entry, as read from GetRelativeCount and
// GetOtherSchemeCount.
struct LinkCase {
    const char* name;
    std::string html;
    const char* base;
    Entries entries;  // (link, target) in order
    int relative;
    int otherScheme;
};

}  // namespace

TEST(LinkCollector, DecidesLinksAndTargetsOfHrefs)
{
    const std::string other = "http://site.example/p";
    // The cases expect absolute http and ftp links to become entries, while relative ones,
    // protocol-relative and empty hrefs included, are only counted. Mail, script and one-slash
    // schemes count as other schemes unless a script holds a quoted address. A buried address in
    // the query becomes the unescaped target unless its host matches the page's host in any letter
    // case; unquoted it ends at ';' or the next '&'. A relative href with a buried address gives
    // that address as both link and target.
    const LinkCase cases[] = {
        { "another site and a relative link",
          Anchor(other) + Anchor("page.html"), kPage, { { other, other } }, 1, 0 },
        { "only relative links: a file name and a path",
          Anchor("page.html") + Anchor("/dir/x.html"), kPage, {}, 2, 0 },
        { "mail and script links",
          Anchor("mailto:someone@site.example") + Anchor("javascript:void(0)"), kPage, {}, 0, 2 },
        { "the page's own host written absolutely",
          Anchor("http://engine.example/about.html"), kPage,
          { { "http://engine.example/about.html", "http://engine.example/about.html" } }, 0, 0 },
        { "escaped redirect through the page's host",
          Anchor("http://engine.example/r?u=http%3A%2F%2Fsite.example%2Fp&x=1"), kPage,
          { { "http://engine.example/r?u=http%3A%2F%2Fsite.example%2Fp&x=1", "http://site.example/p" } }, 0, 0 },
        { "relative redirect: '+' is a blank, the next argument ends it",
          Anchor("/redir?url=http://site.example/p+q&y=2"), kPage,
          { { "http://site.example/p q", "http://site.example/p q" } }, 0, 0 },
        { "redirect on another host: the last buried address wins",
          Anchor("http://jump.example/go?to=http://site.example/a;b"), kPage,
          { { "http://jump.example/go?to=http://site.example/a;b", "http://site.example/a" } }, 0, 0 },
        { "redirect back to the page's own host is not unwrapped",
          Anchor("http://engine.example/r?u=http://ENGINE.example/q"), kPage,
          { { "http://engine.example/r?u=http://ENGINE.example/q", "http://engine.example/r?u=http://ENGINE.example/q" } }, 0, 0 },
        { "address in apostrophes inside a script keeps its '&'",
          Anchor("javascript:go('http://site.example/a?b=1&c=2')"), kPage,
          { { "http://site.example/a?b=1&c=2", "http://site.example/a?b=1&c=2" } }, 0, 0 },
        { "address in double quotes keeps its ';', an escape cut short stays",
          "<a href='go(\"http://site.example/a;x%4\"1)'>x</a>", kPage,
          { { "http://site.example/a;x%4", "http://site.example/a;x%4" } }, 0, 0 },
        { "file-transfer link",
          Anchor("ftp://files.example/pub/"), kPage, { { "ftp://files.example/pub/", "ftp://files.example/pub/" } }, 0, 0 },
        { "the same link twice gives one entry",
          Anchor(other) + Anchor(other), kPage, { { other, other } }, 0, 0 },
        { "duplicates are decided by the link, not by the target",
          Anchor(other) + Anchor("/r?u=" + other + "&z") + Anchor("http://jump.example/go?u=" + other), kPage,
          { { other, other }, { "http://jump.example/go?u=" + other, other } }, 0, 0 },
        { "capital A and HREF, the last href of a tag wins",
          "<A HREF=http://one.example/ href='http://two.example/'>x</A>", kPage,
          { { "http://two.example/", "http://two.example/" } }, 0, 0 },
        { "href outside an anchor, on an end tag, without value, or abandoned",
          "<link href=\"http://css.example/s.css\"><abbr href=http://b.example/>"
          "</a href=http://c.example/><a href>x</a><a href='http://d.example/' <b>", kPage, {}, 0, 0 },
        { "anchor without href, then one with an empty href",
          "<a name=top>x</a><a href=''>y</a>", kPage, {}, 1, 0 },
        { "no page host: the buried address is taken even from the same host",
          Anchor("http://engine.example/r?u=http://engine.example/q"), nullptr,
          { { "http://engine.example/r?u=http://engine.example/q", "http://engine.example/q" } }, 0, 0 },
        { "a page address of the scheme alone names no host",
          Anchor("http://engine.example/r?u=http://site.example/q"), "http://",
          { { "http://engine.example/r?u=http://site.example/q", "http://site.example/q" } }, 0, 0 },
        { "the page's host ends at its port",
          Anchor("http://user.example/r?u=http://user.example/q"), "http://user.example:8080/x",
          { { "http://user.example/r?u=http://user.example/q", "http://user.example/r?u=http://user.example/q" } }, 0, 0 },
        { "an upper-case scheme is not a redirect source but still a site",
          Anchor("HTTP://SITE.example/"), kPage, { { "HTTP://SITE.example/", "HTTP://SITE.example/" } }, 0, 0 },
        { "a scheme followed by one slash is another scheme",
          Anchor("news:/group") + Anchor("file:/c/x"), kPage, {}, 0, 2 },
        { "a protocol-relative address has no scheme",
          Anchor("//cdn.example/x"), kPage, {}, 1, 0 },
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 reads the whole NUL-terminated text; ReadsOnlyTheGivenLength shows a shorter length
        // cutting it.
        CLinkCollector links(c.html.c_str(), -1, c.base);
        EXPECT_EQ(c.entries, EntriesOf(links));
        EXPECT_EQ(c.relative, links.GetRelativeCount());
        EXPECT_EQ(c.otherScheme, links.GetOtherSchemeCount());
    }
}

TEST(LinkCollector, GrowsByTenAndKeepsSelectionOrder)
{
    struct Case {
        int links;
        int capacity;
    };
    // Capacity grows in steps of ten from a first ten: 0 and 10 links need 10 slots, 11 need 20,
    // 25 need 30.
    for (const Case& c : { Case{ 0, 10 }, Case{ 10, 10 }, Case{ 11, 20 }, Case{ 25, 30 } }) {
        SCOPED_TRACE(std::to_string(c.links) + " links");
        std::string html;
        Entries expected;
        for (int i = 0; i < c.links; ++i) {
            const std::string href = "http://site" + std::to_string(i) + ".example/";
            // Each href appears twice but is expected once, so duplicates must not take capacity.
            html += Anchor(href) + Anchor(href);
            expected.emplace_back(href, href);
        }
        CLinkCollector links(html.c_str(), -1, kPage);
        EXPECT_EQ(expected, EntriesOf(links));
        EXPECT_EQ(c.capacity, links.GetCapacity());
    }
}

TEST(LinkCollector, AnswersNullOutsideItsEntries)
{
    // A single entry, so index 1 is the first index past the end.
    CLinkCollector links(Anchor("http://site.example/").c_str(), -1, kPage);
    ASSERT_EQ(1, links.GetCount());
    for (int i : { -1, 1, 1000 }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nullptr, links.GetLink(i));
        EXPECT_EQ(nullptr, links.GetTarget(i));
    }
}

TEST(LinkCollector, ReadsOnlyTheGivenLength)
{
    const std::string html = Anchor("http://one.example/") + Anchor("http://two.example/");
    // Both anchors have the same length, so half the text ends exactly after the first anchor and
    // the second is never read.
    CLinkCollector links(html.c_str(), static_cast<int>(html.size() / 2), kPage);
    EXPECT_EQ((Entries{ { "http://one.example/", "http://one.example/" } }), EntriesOf(links));
}

// ParseSelectedCollection over the document double.
namespace {

// Its host, engine.example, is the own site for the selection tests.
const char kPageUrl[] = "http://engine.example/dir/page.html";
// Compared with the box text byte for byte, line break included.
const char kNoLinks[] = "No links selected.";
const char kOwnSiteOnly[] =
    "The link(s) you have selected are all link(s) to the Web Site you are currently viewing. \n"
    "Please select links to other Web Sites and then click visualize.";

// The five strings of one collection member as ItemsOf reads them back.
struct Item {
    std::string link, numTitle, headerTitle, url, description;
    bool operator==(const Item& o) const
    {
        return link == o.link && numTitle == o.numTitle && headerTitle == o.headerTitle && url == o.url &&
               description == o.description;
    }
};

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{" << item.link << " | " << item.numTitle << " | " << item.headerTitle << " | " << item.url
               << " | " << item.description << "}";
}

// GetMember(i) yields the position GetAt needs; the static_cast takes every member to be a
// CObjectURL.
std::vector<Item> ItemsOf(CParseCollection& collection)
{
    std::vector<Item> items;
    CObjectsList& list = collection.GetMembers();
    for (int i = 0; i < list.GetCount(); ++i) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(list.GetMember(i)));
        CString description = item->GetDescription();
        items.push_back({ item->GetLinkStr(), item->GetNumTitleStr(), item->GetHeaderTitleStr(), item->GetURLStr(),
                          description.GetBuffer(0) });
    }
    return items;
}

// A site item as a selection makes it: link, then the target as title and page address.
Item SiteItem(const std::string& link, const std::string& target)
{
    // numTitle and description stay empty for items built from a selection.
    return { link, "", target, target, "" };
}

// For a link that is its own target.
Item SiteItem(const std::string& address)
{
    return SiteItem(address, address);
}

// A collection that already shows one item, so that a change shows.
struct LinksCollection {
    // Seeded with one item so each test can see whether the members were replaced, cleared or
    // kept.
    CParseCollection collection{ "VisualLinks", eVisualLinks };
    LinksCollection()
    {
        // The constructor's argument order differs from Item's; this member reads back as
        // kOldItem.
        collection.GetMembers().AddTail(new CObjectURL(CString("http://old.example/"), CString("Old"),
                                                       CString("http://old.example/"), CString("kept"), CString("1.")));
    }
};

// Notices are owned by the bar window of the settings.
class SelectedCollection : public StandInSettings {};

// The seeded item as ItemsOf reports it.
const Item kOldItem = { "http://old.example/", "1.", "Old", "http://old.example/", "kept" };

// ASSERT_EQ returns from this helper only; owner defaults to null, as in every test but the one
// that sets a bar window.
void ExpectOneNotice(const MsgBoxCatcher& catcher, const char* text, HWND owner = nullptr)
{
    ASSERT_EQ(1u, catcher.Count());
    const CaughtBox& box = catcher.Boxes()[0];
    EXPECT_EQ(owner, box.owner);
    EXPECT_EQ(text, box.text);
    EXPECT_EQ("Notice", box.caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), box.icon);
    EXPECT_EQ("OK", box.buttons);
}

}  // namespace

TEST_F(SelectedCollection, NullDocumentGivesZeroWithoutMessage)
{
    LinksCollection links;
    // A null document returns 0 before any notice and leaves the seeded item.
    EXPECT_EQ(0, links.collection.ParseSelectedCollection(nullptr));
    EXPECT_EQ(0u, catcher.Count());
    EXPECT_EQ(std::vector<Item>{ kOldItem }, ItemsOf(links.collection));
}

TEST_F(SelectedCollection, TextSelectionReplacesItemsWithItsSites)
{
    HtmlDocument page("<p>page</p>", kPageUrl);
    HtmlSelection selection(page);
    // Holds a site, a relative link, a capital-letter redirect whose "&amp;" ends the buried
    // address, and the first site again.
    selection.SelectText("<p>See <a href=\"http://site.example/p\">this</a>, <a href=\"other.html\">that</a>, "
                         "<A HREF=\"/r?u=http://two.example/q+r&amp;x=1\">two</A> and "
                         "<a href=\"http://site.example/p\">again</a></p>");
    LinksCollection links;

    // 1 with no box means the members were replaced by the selection's sites.
    EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

    EXPECT_EQ(0u, catcher.Count());
    // The duplicate and the relative link give nothing; the relative redirect's buried address,
    // '+' read as a blank, is both link and target.
    EXPECT_EQ((std::vector<Item>{ SiteItem("http://site.example/p"), SiteItem("http://two.example/q r") }),
              ItemsOf(links.collection));
    EXPECT_TRUE(page.AllReleased());
}

// Only "None" sends the search to the frames: a selection whose type comes
// back empty is still read through its range.
TEST_F(SelectedCollection, SelectionWithoutTypeIsReadThroughItsRange)
{
    HtmlDocument page("<p>page</p>", kPageUrl);
    HtmlSelection selection(page);
    selection.SelectText(Anchor("http://site.example/p"));
    selection.Inject(HtmlSelectionFault::TypeMissing);
    LinksCollection links;

    EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

    EXPECT_EQ(0u, catcher.Count());
    EXPECT_EQ(std::vector<Item>{ SiteItem("http://site.example/p") }, ItemsOf(links.collection));
    EXPECT_TRUE(page.AllReleased());
}

// A selection of a result page as the browser hands it out: capital tags,
// "&amp;" in addresses, redirects through the engine, a script link.
TEST_F(SelectedCollection, ResultPageSelection)
{
    std::string html;
    // Reads the stored result-page selection from the fixtures directory.
    ASSERT_TRUE(ReadFileBytes(SourcePath("VelsorBar/classlib/fixtures/selection/results.html"), &html));
    HtmlDocument page("<p>results</p>", "http://www.engine.example/search?q=bikes");
    HtmlSelection selection(page);
    selection.SelectText(html);
    LinksCollection links;

    EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

    EXPECT_EQ(0u, catcher.Count());
    // Absolute redirects keep their href as link, "&amp;" included, and take the unescaped buried
    // address as target. The first and last lead to the same site but stay two items, since
    // duplicates are decided by the link. The cache link on the engine's host has no buried
    // address and is its own target.
    EXPECT_EQ((std::vector<Item>{
                  SiteItem("http://www.engine.example/r?u=http%3A%2F%2Fwww.bicycles.example%2F&amp;k=1",
                           "http://www.bicycles.example/"),
                  SiteItem("http://www.engine.example/cache?q=bikes"),
                  SiteItem("http://www.engine.example/r?u=http%3A%2F%2Fshop.example%2Fwheels%3Fsize%3D26&amp;k=2",
                           "http://shop.example/wheels?size=26"),
                  SiteItem("http://repairs.example/help;jsessionid=1"),
                  SiteItem("ftp://files.example/pub/manual.pdf"),
                  SiteItem("http://www.engine.example/r?u=http%3A%2F%2Fwww.bicycles.example%2F&amp;k=3",
                           "http://www.bicycles.example/") }),
              ItemsOf(links.collection));
    EXPECT_TRUE(page.AllReleased());
}

TEST_F(SelectedCollection, SelectionsWithoutSitesShowTheirNotice)
{
    struct Case {
        const char* name;
        std::string html;
        const char* notice;
    };
    // Any relative link gives the own-site notice; a selection with no relative link and no site,
    // or no text at all, gives the no-links notice.
    const Case cases[] = {
        { "only relative links", Anchor("page.html") + Anchor("/dir/x.html"), kOwnSiteOnly },
        { "relative beside mail links", Anchor("page.html") + Anchor("mailto:me@site.example"), kOwnSiteOnly },
        { "only mail and script links", Anchor("mailto:me@site.example") + Anchor("javascript:void(0)"), kNoLinks },
        { "no anchor at all", "<b>plain text</b>", kNoLinks },
        { "an empty text", "", kNoLinks },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catcher.Clear();
        HtmlDocument page("<p>page</p>", kPageUrl);
        HtmlSelection selection(page);
        selection.SelectText(c.html);
        LinksCollection links;
    
        // 0 with a notice means the text was read but held no site.
        EXPECT_EQ(0, links.collection.ParseSelectedCollection(page.Document()));

        ExpectOneNotice(catcher, c.notice);
        EXPECT_EQ(0, links.collection.GetCount()) << "the items go once the text was read";
        EXPECT_TRUE(page.AllReleased());
    }
}

TEST_F(SelectedCollection, FailuresBeforeTheTextShowNoLinksAndKeepTheItems)
{
    struct Case {
        const char* name;
        void (*arrange)(HtmlDocument&, HtmlSelection&);
    };
    // Each arrangement fails before any HTML text is read, so the notice is the no-links one and
    // the seeded item stays.
    const Case cases[] = {
        { "no selection object", [](HtmlDocument&, HtmlSelection&) {} },
        { "a control selection", [](HtmlDocument&, HtmlSelection& s) { s.SelectControl(); } },
        { "the type cannot be read",
          [](HtmlDocument&, HtmlSelection& s) { s.SelectText(Anchor("http://site.example/")); s.Inject(HtmlSelectionFault::TypeFails); } },
        { "no range",
          [](HtmlDocument&, HtmlSelection& s) { s.SelectText(Anchor("http://site.example/")); s.Inject(HtmlSelectionFault::CreateRangeFails); } },
        { "the text fails",
          [](HtmlDocument&, HtmlSelection& s) { s.SelectText(Anchor("http://site.example/")); s.Inject(HtmlSelectionFault::HtmlTextFails); } },
        { "the text is missing",
          [](HtmlDocument&, HtmlSelection& s) { s.SelectText(Anchor("http://site.example/")); s.Inject(HtmlSelectionFault::HtmlTextMissing); } },
        { "the page address cannot be read",
          [](HtmlDocument& p, HtmlSelection& s) { s.SelectText(Anchor("http://site.example/")); p.Inject(HtmlDocumentFault::UrlFails); } },
        { "nothing selected and no frames collection", [](HtmlDocument&, HtmlSelection& s) { s.SelectNone(); } },
        { "nothing selected and no container",
          [](HtmlDocument&, HtmlSelection& s) { s.SelectNone(); s.EnableFrames(false); } },
        { "nothing selected and the embeddings cannot be listed",
          [](HtmlDocument&, HtmlSelection& s) { s.SelectNone(); s.EnableFrames(); s.Inject(HtmlSelectionFault::EnumObjectsFails); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catcher.Clear();
        HtmlDocument page("<p>page</p>", kPageUrl);
        HtmlSelection selection(page);
        c.arrange(page, selection);
        LinksCollection links;
    
        EXPECT_EQ(0, links.collection.ParseSelectedCollection(page.Document()));

        ExpectOneNotice(catcher, kNoLinks);
        // Unlike a read text without sites, an early failure leaves the members as they were.
        EXPECT_EQ(std::vector<Item>{ kOldItem }, ItemsOf(links.collection));
        EXPECT_TRUE(page.AllReleased());
    }
}

TEST_F(SelectedCollection, NothingSelectedWithoutFramesGivesOneAndChangesNothing)
{
    HtmlDocument page("<p>page</p>", kPageUrl);
    HtmlSelection selection(page);
    selection.SelectNone();
    // Frames are enabled but none is added.
    selection.EnableFrames();
    LinksCollection links;

    // An empty frame list returns 1 silently and leaves the members unchanged.
    EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

    EXPECT_EQ(0u, catcher.Count());
    EXPECT_EQ(std::vector<Item>{ kOldItem }, ItemsOf(links.collection));
    EXPECT_TRUE(page.AllReleased());
}

TEST_F(SelectedCollection, FramesHoldingASelectionFillTheCollection)
{
    HtmlDocument quiet("<p>menu</p>", "http://engine.example/menu.html");
    HtmlSelection quietSelection(quiet);
    // A frame with nothing selected and no frames of its own adds nothing.
    quietSelection.SelectNone();
    quietSelection.EnableFrames();
    HtmlDocument content("<p>content</p>", "http://content.example/c/page.html");
    HtmlSelection contentSelection(content);
    // The frame's own host decides which buried addresses are unwrapped.
    contentSelection.SelectText(Anchor("http://content.example/r?u=http://content.example/self") +
                                Anchor("http://content.example/r?u=http://site.example/away"));
    HtmlDocument page("<frameset></frameset>", kPageUrl);
    HtmlSelection selection(page);
    selection.SelectNone();
    // The embedding and the empty frame come before the real frames and give neither items nor a
    // notice.
    selection.AddEmbedding();
    selection.AddEmptyFrame();
    selection.AddFrame(quiet);
    selection.AddFrame(content);
    LinksCollection links;

    EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

    EXPECT_EQ(0u, catcher.Count());
    // The first keeps its href as target since its buried address shares the content frame's host;
    // the second is unwrapped.
    EXPECT_EQ((std::vector<Item>{
                  SiteItem("http://content.example/r?u=http://content.example/self"),
                  SiteItem("http://content.example/r?u=http://site.example/away", "http://site.example/away") }),
              ItemsOf(links.collection));
    EXPECT_TRUE(page.AllReleased());
    EXPECT_TRUE(quiet.AllReleased());
    EXPECT_TRUE(content.AllReleased());
}

TEST_F(SelectedCollection, AFrameShowsItsOwnNoticeAndThePageStillGivesOne)
{
    HtmlDocument image("<img src=x.png>", "http://engine.example/img.html");
    HtmlSelection imageSelection(image);
    // A control selection makes this frame show the no-links notice.
    imageSelection.SelectControl();
    HtmlDocument page("<frameset></frameset>", kPageUrl);
    HtmlSelection selection(page);
    selection.SelectNone();
    selection.AddFrame(image);
    LinksCollection links;

    // The frame's notice does not change the page's result, and the seeded item stays.
    EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

    ExpectOneNotice(catcher, kNoLinks);
    EXPECT_EQ(std::vector<Item>{ kOldItem }, ItemsOf(links.collection));
    EXPECT_TRUE(page.AllReleased());
    EXPECT_TRUE(image.AllReleased());
}

TEST_F(SelectedCollection, NoticesAreOwnedByTheBarWindow)
{
    // A real window, so the notice's owner can be compared with its handle.
    HWND bar = CreateWindowA("STATIC", "bar", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, bar);
    // settings comes from the fixture.
    settings->SetBarWindow(bar);
    HtmlDocument page("<p>page</p>", kPageUrl);
    HtmlSelection selection(page);
    selection.SelectText(Anchor("page.html"));
    LinksCollection links;

    EXPECT_EQ(0, links.collection.ParseSelectedCollection(page.Document()));

    ExpectOneNotice(catcher, kOwnSiteOnly, bar);
    EXPECT_TRUE(page.AllReleased());
    // Cleared before the window is destroyed, so the settings never hold a dead handle.
    settings->SetBarWindow(nullptr);
    DestroyWindow(bar);
}

// The page's address, cut to its site, names the host whose buried
// addresses are not unwrapped; short or missing addresses are read safely.
TEST_F(SelectedCollection, ThePageAddressGivesTheHost)
{
    // The buried address points at engine.example, so whether it becomes the target depends on the
    // host taken from the page address.
    const std::string href = "http://jump.example/r?u=http://engine.example/q";
    struct Case {
        const char* name;
        const char* url;
        const char* target;
    };
    // engine.example as host, with or without a path or a port, keeps the href as target; another
    // host, even with "engine.example" in its path, unwraps it; a short, scheme-only or empty
    // address gives no host, so the address is unwrapped too.
    const Case cases[] = {
        { "a page under a path", kPageUrl, "http://jump.example/r?u=http://engine.example/q" },
        { "a site address without a path", "http://engine.example", "http://jump.example/r?u=http://engine.example/q" },
        { "a site address with a port", "http://engine.example:81/x", "http://jump.example/r?u=http://engine.example/q" },
        { "another site", "http://other.example/engine.example/", "http://engine.example/q" },
        { "a short address", "about:", "http://engine.example/q" },
        { "exactly the scheme", "http://", "http://engine.example/q" },
        { "no address", "", "http://engine.example/q" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catcher.Clear();
        HtmlDocument page("<p>page</p>", c.url);
        HtmlSelection selection(page);
        selection.SelectText(Anchor(href));
        LinksCollection links;
    
        // Every case returns 1 without a box, the short addresses included.
        EXPECT_EQ(1, links.collection.ParseSelectedCollection(page.Document()));

        EXPECT_EQ(0u, catcher.Count());
        EXPECT_EQ(std::vector<Item>{ SiteItem(href, c.target) }, ItemsOf(links.collection));
        EXPECT_TRUE(page.AllReleased());
    }
}
