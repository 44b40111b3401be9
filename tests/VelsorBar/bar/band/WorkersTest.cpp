// The bar and its update checks: the first check of a sited bar, the
// completions of automatic and manual checks and of a patch download, the
// new-version prompt and the pending patch; and the bar's mail routes and
// About box.
#include "ExternalFixture.h"

#include <time.h>

#include "net/UpdatesMutexTurn.h"
#include "threads/CommandWindow.h"
#include "ui/UiDriver.h"

namespace {

const DWORD kPatienceMs = 10000;

class Workers : public ExternalFixture {
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        Arrange("Version", "2.08");
        Arrange("Patch", "1000");
        Arrange("LastVersion", "2.08");
        Arrange("LastPatch", "1001");
    }

    void Arrange(const char* name, const char* value)
    {
        RegistrySandbox::DeleteValue(HKEY_LOCAL_MACHINE, kProductKey, name);
        if (value)
            ASSERT_TRUE(SetProduct(name, value));
    }

    // Runs a check (the page's CheckForUpdates, or the manual command 31)
    // whose reply is scripted (after "Velsor_id: 0" unless it says another
    // id), until the bar has handled its completion.
    void Check(const std::string& reply, bool manual)
    {
        server.Script(ScriptedReply::Body(reply.compare(0, 9, "Velsor_id") == 0 ? reply : "Velsor_id: 0\n" + reply));
        const size_t requests = server.Requests().size();
        CommandRecorder completions(BarWindow());
        if (manual)
            SendMessageA(BarWindow(), WM_COMMAND, 31, 0);
        else
            ASSERT_EQ("", Run(L"external.CheckForUpdates();"));
        ASSERT_TRUE(server.WaitForRequests(requests + 1, kPatienceMs));
        const WPARAM done = manual ? 277 : 255;
        ASSERT_TRUE(PumpUntil(kPatienceMs, [&] {
            for (WPARAM command : completions.Commands())
                if (command == done)
                    return true;
            return false;
        }));
    }
};

TEST_F(Workers, SitedBarChecksForUpdates)
{
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0u, requests[0].requestLine.find("GET /srv/c?i=C7&t=0&")) << requests[0].requestLine;
    EXPECT_EQ(0u, catcher.Count());
}

// A new version announced by an automatic check is offered with the next
// count of items; Yes opens the new-version page of the maker's site.
TEST_F(Workers, NewVersionOfferedWithTheItemCount)
{
    ShowPeltonResults();
    ASSERT_EQ("3", Eval(L"external.GetCount()"));
    Check("Vvid: 2.09@1002", false);
    EXPECT_EQ(0u, catcher.Count());
    // Once for the page's request, once for the check's completion.
    EXPECT_EQ(2u, BodyRefreshes());

    catcher.QueueButtons({ IDYES });
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    ASSERT_EQ(1u, catcher.Count());
    EXPECT_EQ("A new version of Velsor is now available. \nWould you like to update?", catcher.Boxes()[0].text);
    EXPECT_EQ("New Velsor Version", catcher.Boxes()[0].caption);
    EXPECT_EQ("Yes|No", catcher.Boxes()[0].buttons);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), catcher.Boxes()[0].icon);
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ("http://velsor.example/newversion/", host.Main().Navigations()[0].url);

    // Offered once.
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_EQ(1u, catcher.Count());
}

TEST_F(Workers, NewVersionRefusedOrNothingToCount)
{
    ASSERT_EQ("0", Eval(L"external.GetCount()"));
    Check("Vvid: 2.09@1002", false);
    // No items: not offered yet.
    EXPECT_EQ("0", Eval(L"external.GetCount()"));
    EXPECT_EQ(0u, catcher.Count());
    ShowPeltonResults();
    catcher.QueueButtons({ IDNO });
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_EQ(1u, catcher.Count());
    EXPECT_TRUE(host.Main().Navigations().empty());
}

// A pending patch starts its download with the next page completed: the
// engines-update prompt, refused here, starts nothing.
TEST_F(Workers, PendingPatchStartsWithTheNextPage)
{
    UpdatesMutexTurn turn;
    ASSERT_TRUE(turn.Ok());
    Arrange("LastVersion", "2.09");
    Arrange("Update", std::to_string(static_cast<long>(time(nullptr))).c_str());
    Check("Vvid: 2.09@1002", false);
    const size_t requests = server.Requests().size();
    UiDriver ui;
    ui.Dialog("Velsor Engines update").Press(IDCANCEL);
    host.Main().FireDocumentComplete("http://www.page.example/");
    EXPECT_EQ(0u, ui.Pending());
    EXPECT_EQ(requests, server.Requests().size());

    // Once only: the driver fails a prompt nobody scripted.
    host.Main().FireDocumentComplete("http://www.page.example/b");
}

TEST_F(Workers, ManualCheckResults)
{
    const struct {
        const char* name;
        const char* reply;
        size_t refreshes;
        const char* shown;  // the message box, if any
    } cases[] = {
        { "newer version: prompted, refused", "Vvid: 2.09@1002", 1,
          "A new version of Velsor is now available. \nWould you like to update?" },
        { "latest in use: said, no refresh", "Vvid: 2.08@1000", 0, "You are currently using the latest Velsor version." },
        { "client refused: refreshed only", "Velsor_id: 1\nVvid: 2.09@1002", 1, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange("LastVersion", "2.08");
        host.Page().ClearNavigations();
        catcher.Clear();
        catcher.QueueButtons({ IDNO });
        Check(c.reply, true);
        EXPECT_EQ(c.refreshes, BodyRefreshes());
        ASSERT_EQ(c.shown ? 1u : 0u, catcher.Count());
        if (c.shown)
            EXPECT_EQ(c.shown, catcher.Boxes()[0].text);
        EXPECT_TRUE(host.Main().Navigations().empty());
    }
}

// A patch completion without a patch job: nothing to run, the body is
// refreshed.
TEST_F(Workers, PatchCompletionWithoutAJob)
{
    SendMessageA(BarWindow(), WM_COMMAND, 266, 1);
    EXPECT_EQ(1u, BodyRefreshes());
    EXPECT_EQ(0u, catcher.Count());
}

// Completions are handled whatever the browsers: the job is let go and the
// next check can start.
TEST_F(Workers, CompletionsWithoutAMainBrowser)
{
    page->Close();
    external.Reset();
    CloseAndRelease();
    MakeBar();
    SiteOptions options;
    options.serviceProvider = false;
    ASSERT_EQ(S_OK, Site(host.MakeSite(options)));
    host.Page().ClearNavigations();

    // A patch completion without a patch job: the body is refreshed.
    SendMessageA(BarWindow(), WM_COMMAND, 266, 1);
    EXPECT_EQ(1u, BodyRefreshes());

    // The first check was handled, so a manual one starts.
    const size_t requests = server.Requests().size();
    ComPtr<IDispatch> dispatch = As<IDispatch>(IID_IDispatch);
    band->ShowDW(TRUE);
    CommandRecorder completions(BarWindow());
    ScriptHost script(dispatch.Get());
    ASSERT_EQ(S_OK, script.Run(L"external.CheckForUpdates();"));
    EXPECT_TRUE(server.WaitForRequests(requests + 1, kPatienceMs));
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return !completions.Commands().empty(); }));
    script.Close();
}

// The item and page mails: without a mail client the user is told, also
// while the bar is hidden for the page.
TEST_F(Workers, MailWithoutAMailClient)
{
    ShowPeltonResults();
    const struct {
        const char* name;
        const wchar_t* script;
        int command;
        bool hidden;
    } cases[] = {
        { "SendPage", L"external.SendPage();", 0, false },
        { "SendPage while hidden", L"external.SendPage();", 0, true },
        { "SendItem", L"external.SendItem(1);", 0, false },
        { "Tell a Friend", nullptr, 3, false },
        { "Send item to a friend", nullptr, 30, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catcher.Clear();
        band->ShowDW(!c.hidden);
        if (c.script)
            EXPECT_EQ("", Run(c.script));
        else
            SendMessageA(BarWindow(), WM_COMMAND, c.command, 0);
        ASSERT_EQ(1u, catcher.Count());
        EXPECT_EQ("Missing mail module on your computer.", catcher.Boxes()[0].text);
        EXPECT_EQ("Notice", catcher.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), catcher.Boxes()[0].icon);
        band->ShowDW(TRUE);
    }
}

// After the About box the location is checked: a page the bar has not seen
// is collected when it is a result page; the body is refreshed.
TEST_F(Workers, AboutBoxThenTheLocationCheck)
{
    results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
    host.Main().SetDocument(results->Document());
    const struct {
        const char* name;
        const char* location;
        const char* count;
        size_t refreshes;
    } steps[] = {
        { "same page", "about:blank", "0", 1 },
        { "same page in capitals", "ABOUT:BLANK", "0", 1 },
        { "a result page", kPeltonPage, "3", 1 },
        { "another page, search view", "http://www.page.example/", "3", 0 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        host.Main().SetLocation(s.location);
        host.Page().ClearNavigations();
        UiDriver ui;
        ui.Dialog("About Velsor").Press(IDOK);
        SendMessageA(BarWindow(), WM_COMMAND, 25, 0);
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ(s.count, Eval(L"external.GetCount()"));
        EXPECT_EQ(s.refreshes, BodyRefreshes());
    }
}

}  // namespace
