// The shipped pages' own scripts run in Wine's JScript engine against a sited
// bar's window.external: what the body page writes for known views (the
// thumbnails with their names, addresses, titles and descriptions, the paging
// links, the heading of each mode), text of the user's escaped as HTML; and
// the main page's script loads without an error.
#include <gtest/gtest.h>

#include <ctype.h>

#include <string>
#include <vector>

#include "ShippedInstallation.h"
#include "host/ScriptHost.h"
#include "html/HtmlDocument.h"
#include "html/HtmlText.h"
#include "kit/ComText.h"
#include "page/PageScriptRun.h"
#include "ui/UiDriver.h"

namespace {

const char kPeltonPage[] = "http://search.pelton.example/pelton/query?p=red+car&b=10";

// Text as the page must write it into HTML: markup characters escaped, a
// character reference left as it is.
std::string Html(const std::string& text)
{
    std::string html;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const size_t name = i + 1 + (i + 1 < text.size() && text[i + 1] == '#' ? 1 : 0);
        size_t end = name;
        while (end < text.size() && (isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        const bool reference = c == '&' && end > name && end < text.size() && text[end] == ';';
        switch (c) {
        case '&': html += reference ? "&" : "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        default: html += c;
        }
    }
    return html;
}

class BodyPage : public ShippedInstallation {
protected:
    // A sited, shown bar over the installation as it is now.
    void OpenBar()
    {
        MakeBar();
        ASSERT_EQ(S_OK, Site());
        ASSERT_EQ(S_OK, band->ShowDW(TRUE));
        external = As<IDispatch>(IID_IDispatch);
        answers.reset(new ScriptHost(external.Get()));
        ASSERT_TRUE(answers->Ready());
    }
    void TearDown() override
    {
        if (answers) {
            answers->Close();
            EXPECT_TRUE(answers->AllReleased());
            answers.reset();
        }
        external.Reset();
        ShippedInstallation::TearDown();
        if (results) {
            EXPECT_TRUE(results->AllReleased());
        }
    }

    void ShowPeltonResults()
    {
        results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
        host.Main().SetDocument(results->Document());
        host.Main().SetLocation(kPeltonPage);
        ASSERT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
    }

    // What the bar answers the page, as text.
    std::string Answer(const std::wstring& expression)
    {
        Variant value;
        EXPECT_EQ(S_OK, answers->Evaluate(expression, value.Out())) << answers->LastError();
        if (FAILED(value.ChangeType(VT_BSTR)))
            return "";
        return HtmlAnsi(V_BSTR(value.Get()));
    }
    std::string ItemAnswer(const wchar_t* member, int item)
    {
        return Answer(std::wstring(L"external.") + member + L"(" + std::to_wstring(item) + L")");
    }

    // The body page's scripts run now; their errors fail the test.
    std::string BodyWritten()
    {
        PageScriptRun body(install.File("Data\\body.html"), external.Get());
        EXPECT_EQ("", body.Error());
        EXPECT_EQ(3, body.Blocks());
        EXPECT_TRUE(body.AllReleased());
        return body.Written();
    }

    // Each text is written, in this order.
    void ExpectInOrder(const std::string& written, const std::vector<std::string>& texts)
    {
        size_t at = 0;
        for (const std::string& text : texts) {
            const size_t found = written.find(text, at);
            EXPECT_NE(std::string::npos, found) << text << "\nin\n" << written;
            if (found != std::string::npos)
                at = found + text.size();
        }
    }

    // The item's thumbnail, title and description as the page must write
    // them, from what the bar answers for the item.
    std::vector<std::string> ItemHtml(int item)
    {
        const std::string number = std::to_string(item);
        return { "onclick=\"openItem(" + number + "); return false;\"",
                 "oncontextmenu=\"itemMenu(" + number + "); return false;\"",
                 "<img name=\"img_" + number + "\" src=\"" + Html(ItemAnswer(L"GetImage", item)) + "\"",
                 "<span class=\"title\">" + Html(ItemAnswer(L"GetTitle", item)) + "</span>",
                 "<div class=\"text\">" + Html(ItemAnswer(L"GetDescription", item)) + "</div>" };
    }

    ComPtr<IDispatch> external;
    std::unique_ptr<ScriptHost> answers;
    std::unique_ptr<HtmlDocument> results;
};

TEST_F(BodyPage, WritesTheSearchResultsWithTheirPagingLinks)
{
    OpenBar();
    ShowPeltonResults();
    ASSERT_EQ("3", Answer(L"external.GetCount()"));
    ASSERT_EQ("1", Answer(L"external.HasNextPage()"));
    const std::string written = BodyWritten();
    std::vector<std::string> expected = { "<div class=\"heading\">Results for &quot;red car&quot;</div>" };
    for (int item = 0; item < 3; ++item) {
        std::vector<std::string> html = ItemHtml(item);
        expected.insert(expected.end(), html.begin(), html.end());
    }
    expected.push_back("<a href=\"#\" onclick=\"openItem(-1); return false;\">Next &raquo;</a>");
    ExpectInOrder(written, expected);
    EXPECT_EQ(std::string::npos, written.find("img_3"));
    EXPECT_EQ(Answer(L"external.HasPrevPage()") == "1", written.find("openItem(-2)") != std::string::npos);
    // Thumbnails point at the service's image server, with the client's id.
    EXPECT_EQ(0u, ItemAnswer(L"GetImage", 0).find("http://192.0.2.10/cgi-bin/getimage?"));
}

TEST_F(BodyPage, WritesEachModesHeadingAndCollection)
{
    const struct {
        const wchar_t* mode;
        const char* heading;
        int items;
    } views[] = {
        { L"Homepage", "Homepage Collection", 4 },
        { L"Index", "Index: News", 3 },
        { L"VisualLinks", "Links of your selection", 0 },
        { L"Search", "Search", 0 },
    };
    OpenBar();
    for (const auto& view : views) {
        SCOPED_TRACE(HtmlAnsi(view.mode));
        EXPECT_EQ(S_OK, answers->Run(std::wstring(L"external.SetMode('") + view.mode + L"');"));
        const std::string written = BodyWritten();
        ExpectInOrder(written, { std::string("<div class=\"heading\">") + view.heading + "</div>" });
        for (int item = 0; item < view.items; ++item)
            ExpectInOrder(written, ItemHtml(item));
        EXPECT_EQ(std::string::npos, written.find("img_" + std::to_string(view.items)));
        EXPECT_EQ(view.items == 0, written.find("<p class=\"note\">") != std::string::npos);
        EXPECT_EQ(std::string::npos, written.find("class=\"paging\""));
    }
}

// Markup in a title or description is shown, not run (the bar's page can
// call the bar); character references of engine pages still show as the
// characters they name.
TEST_F(BodyPage, EscapesMarkupButKeepsCharacterReferences)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        { "Fish & <Chips>", "Fish &amp; &lt;Chips&gt;" },
        { "<script>external.SendPage()</script>", "&lt;script&gt;external.SendPage()&lt;/script&gt;" },
        { "Hedges &amp; roses &#8211; cut", "Hedges &amp; roses &#8211; cut" },
        { "AT&T; &; &#; &x", "AT&T; &amp;; &amp;#; &amp;x" },
        { "Served <b>now</b>", "Served &lt;b&gt;now&lt;/b&gt;" },
    };
    std::vector<::Site> sites;
    for (const auto& c : cases)
        sites.push_back({ "http://www.fish.example/", "http://www.fish.example/", c.text, c.text, "" });
    install.WriteCollection("db\\homepage.vlx", sites);
    OpenBar();
    ASSERT_EQ(S_OK, answers->Run(L"external.SetMode('Homepage');"));
    const std::string written = BodyWritten();
    std::vector<std::string> expected;
    for (int i = 0; i < static_cast<int>(sizeof cases / sizeof cases[0]); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(cases[i].written, Html(cases[i].text));
        // The bar gives the title cut to the width of a thumbnail.
        expected.push_back("<span class=\"title\">" + Html(ItemAnswer(L"GetTitle", i)) + "</span>");
        expected.push_back(std::string("<div class=\"text\">") + cases[i].written + "</div>");
    }
    ExpectInOrder(written, expected);
    EXPECT_EQ(std::string::npos, written.find("<script>"));
    EXPECT_EQ(std::string::npos, written.find("<b>"));
}

TEST_F(BodyPage, MainPageScriptLoadsWithoutAnError)
{
    OpenBar();
    PageScriptRun main(install.File("Data\\index.html"), external.Get());
    EXPECT_EQ("", main.Error());
    EXPECT_EQ(2, main.Blocks());
    EXPECT_EQ("", main.Written());
    EXPECT_TRUE(main.AllReleased());
}

// The window a right click leaves for the body page's handler, as script: the
// event's point, the frame of the bar page the page is shown in (NULL: the
// page on its own) and the bar page's width.
std::string ClickedWindow(POINT pointer, const POINT* frame, LONG barPageWidth)
{
    const std::string event =
        "{ clientX: " + std::to_string(pointer.x) + ", clientY: " + std::to_string(pointer.y) + " }";
    const std::string barPage = "{ body: { clientWidth: " + std::to_string(barPageWidth) + " } }";
    if (!frame)
        return "var window = { event: " + event + ", frameElement: null, document: " + barPage +
               " }; window.parent = window;";
    const std::string frameElement = "{ offsetLeft: " + std::to_string(frame->x) +
                                     ", offsetTop: " + std::to_string(frame->y) + ", offsetParent: null }";
    return "var window = { event: " + event + ", frameElement: " + frameElement + ", parent: { document: " + barPage +
           " } };";
}

// A right click on a thumbnail: the body page gives the bar the pointer in
// client coordinates of the bar page, the body frame's place in it added;
// right to left, x counts from the bar page's right edge, as the bar takes
// every menu point then. The menu opens where the bar puts that point.
TEST_F(BodyPage, ThumbnailMenuGetsThePointerInTheBarPage)
{
    const struct {
        const char* name;
        bool rightToLeft;
        bool framed;  // shown in the bar page's frame, not on its own
        POINT frame;  // the frame's place in the bar page
        POINT pointer;  // clientX, clientY of the event in the body page
    } cases[] = {
        { "in the body frame", false, true, { 0, 108 }, { 20, 30 } },
        { "frame placed elsewhere", false, true, { 7, 95 }, { 61, 12 } },
        { "body page on its own", false, false, { 0, 0 }, { 20, 30 } },
        { "right to left, in the body frame", true, true, { 0, 108 }, { 20, 30 } },
        { "right to left, frame placed elsewhere", true, true, { 7, 95 }, { 150, 41 } },
        { "right to left, on its own", true, false, { 0, 0 }, { 150, 41 } },
    };
    OpenBar();
    ShowPeltonResults();
    HWND bar = BarWindow();
    RECT client = {};
    GetClientRect(bar, &client);
    RECT outer = {};
    GetWindowRect(bar, &outer);
    POINT origin = { 0, 0 };
    ClientToScreen(bar, &origin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->m_nRightToLeft = c.rightToLeft;
        const std::string window = ClickedWindow(c.pointer, c.framed ? &c.frame : nullptr, client.right);
        UiDriver ui;
        POINT at = { -1, -1 };
        ui.Menu().Where(nullptr, &at).Dismiss();
        PageScriptRun body(install.File("Data\\body.html"), external.Get(), window, "itemMenu(2);");
        EXPECT_EQ("", body.Error());
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_TRUE(body.AllReleased());
        const POINT inBar = { c.frame.x + c.pointer.x, c.frame.y + c.pointer.y };
        // Right to left the bar moves the thumbnail menu 160 px on and counts
        // its point back from the bar window's width, 6 px in.
        const int mirrored = static_cast<int>(client.right) - inBar.x + 160;
        const int expectedX =
            c.rightToLeft ? origin.x - ((outer.right - outer.left) - mirrored) + 6 : origin.x + inBar.x;
        EXPECT_EQ(expectedX, at.x);
        EXPECT_EQ(origin.y + inBar.y, at.y);
    }
}

}  // namespace
