// The bar and its update checks: the first check of a sited bar, the
// completions of automatic and manual checks and of a patch download, the
// new-version prompt and the pending patch; and the bar's mail routes and
// About box.
#include "ExternalFixture.h"

#include <time.h>

#include "com/BarClassFactory.h"
#include "kit/UniqueHandle.h"
#include "net/UpdatesMutexTurn.h"
#include "process/ChildProcess.h"
#include "threads/CommandWindow.h"
#include "threads/ThreadWindow.h"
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

    // An automatic check that leaves patch 1002 pending: the new version it
    // names was announced today already.
    void PatchPending()
    {
        Arrange("LastVersion", "2.09");
        Arrange("Update", std::to_string(static_cast<long>(time(nullptr))).c_str());
        Check("Vvid: 2.09@1002", false);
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

// The first item count of the process never brings the new-version prompt,
// even with items and a new version announced. That count needs a process
// of its own: this program, running only this test, with the variable
// below set.
TEST_F(Workers, FirstCountOfTheProcessNeverPrompts)
{
    const char kInChild[] = "VELSOR_FIRST_COUNT_PROCESS";
    if (GetEnvironmentVariableA(kInChild, nullptr, 0) == 0) {
        char self[MAX_PATH] = "";
        ASSERT_NE(0u, GetModuleFileNameA(nullptr, self, sizeof self));
        ChildProcess child;
        ASSERT_TRUE(child.Start(self, "--gtest_filter=Workers.FirstCountOfTheProcessNeverPrompts", { { kInChild, "1" } }));
        ASSERT_TRUE(child.WaitForExit(120000));
        EXPECT_EQ(0u, child.ExitCode());
        return;
    }
    Check("Vvid: 2.09@1002", false);
    ShowPeltonResults();
    catcher.Clear();
    catcher.QueueButtons({ IDNO });
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_EQ(0u, catcher.Count());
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
    PatchPending();
    const size_t requests = server.Requests().size();
    UiDriver ui;
    ui.Dialog("Velsor Engines update").Press(IDCANCEL);
    host.Main().FireDocumentComplete("http://www.page.example/");
    EXPECT_EQ(0u, ui.Pending());
    EXPECT_EQ(requests, server.Requests().size());

    // Once only: the driver fails a prompt nobody scripted.
    host.Main().FireDocumentComplete("http://www.page.example/b");
}

// Another result page completes while the engines-update prompt of a
// page's completion is up: that page is the search shown and the last page
// seen; the page whose completion prompted was collected before, under its
// own address.
TEST_F(Workers, PageCompletedDuringTheEnginesUpdatePrompt)
{
    const std::string other = "http://search.pelton.example/pelton/query?p=blue+boat&b=10";
    UpdatesMutexTurn turn;
    ASSERT_TRUE(turn.Ok());
    PatchPending();
    results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
    host.Main().SetDocument(results->Document());
    host.Main().SetLocation(kPeltonPage);
    std::string titleInside;
    UiDriver ui;
    ui.Dialog("Velsor Engines update")
        .Do([&](HWND) {
            titleInside = Eval(L"external.GetSearchTitle()");
            host.Main().SetLocation(other);
            EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(other));
        })
        .Press(IDCANCEL);
    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
    EXPECT_EQ(0u, ui.Pending());
    EXPECT_EQ("\"red car\"", titleInside);
    EXPECT_EQ("\"blue boat\"", Eval(L"external.GetSearchTitle()"));
    EXPECT_EQ(other, LastURL());
    // The search before it, one step back, is that of the page that prompted.
    SendMessageA(BarWindow(), WM_COMMAND, 8, 0);
    EXPECT_EQ("\"red car\"", Eval(L"external.GetSearchTitle()"));
}

// The bar closed while the patch of its page's completion downloads: the
// progress dialog goes with the bar. The download's thread keeps the module
// (DllCanUnloadNow answers S_FALSE) until it has ended, and no window of
// the module is left once it answers S_OK.
TEST_F(Workers, BarClosedWhileThePatchDownloads)
{
    UpdatesMutexTurn turn;
    ASSERT_TRUE(turn.Ok());
    PatchPending();
    KernelHandle gate(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    server.Script(ScriptedReply::Body(std::string(6000, 'x')).HeldBy(gate.Get()));
    const size_t requests = server.Requests().size();
    // The prompt is answered; the progress dialog, which is no modal one,
    // stays.
    catcher.SetDialogHandler([](HWND shown) {
        char caption[64] = "";
        GetWindowTextA(shown, caption, sizeof caption);
        if (strcmp(caption, "Velsor Engines update") == 0)
            PostMessageA(shown, WM_COMMAND, IDOK, 0);
    });
    host.Main().FireDocumentComplete("http://www.page.example/");
    ASSERT_TRUE(server.WaitForRequests(requests + 1, kPatienceMs));
    HWND dialog = ThreadWindow("Updating Search Engines");
    ASSERT_TRUE(IsWindowVisible(dialog));

    page->Close();
    page.reset();
    external.Reset();
    CloseAndRelease();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(S_FALSE, CanUnloadServer());

    SetEvent(gate.Get());
    bool windowWithoutModule = false;
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] {
        const bool unloadable = CanUnloadServer() == S_OK;
        windowWithoutModule = windowWithoutModule || (unloadable && IsWindow(dialog));
        return unloadable;
    }));
    EXPECT_FALSE(windowWithoutModule);
    EXPECT_EQ(nullptr, ThreadWindow("Updating Search Engines"));
}

// A pending patch is forgotten when a later automatic check finds nothing
// to do, and when the new-version prompt comes: the next page completed
// then brings no engines-update prompt (the driver fails one nobody
// scripted).
TEST_F(Workers, PendingPatchForgotten)
{
    const struct {
        const char* name;
        const char* reply;
        bool manual;
    } cases[] = {
        { "a check with nothing to do", "", false },
        { "the new-version prompt", "Vvid: 2.09@1002", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdatesMutexTurn turn;
        ASSERT_TRUE(turn.Ok());
        PatchPending();
        Arrange("LastVersion", "2.08");
        catcher.Clear();
        catcher.QueueButtons({ IDNO });
        Check(c.reply, c.manual);
        EXPECT_EQ(c.manual ? 1u : 0u, catcher.Count());
        const size_t requests = server.Requests().size();
        UiDriver ui;
        EXPECT_EQ(S_OK, host.Main().FireDocumentComplete("http://www.page.example/" + std::to_string(c.manual)));
        EXPECT_EQ(requests, server.Requests().size());
    }
}

// A page completed once the check interval has passed starts an automatic
// check; before that it starts none.
TEST_F(Workers, PageCompletedStartsTheAutomaticCheck)
{
    const struct {
        const char* name;
        int interval;
        bool checks;
    } cases[] = {
        { "interval not passed", 3600, false },
        { "interval passed", -1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->m_nCheckInterval = c.interval;
        const size_t requests = server.Requests().size();
        CommandRecorder completions(BarWindow());
        EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(std::string("http://www.page.example/") + c.name));
        EXPECT_EQ(c.checks, server.WaitForRequests(requests + 1, c.checks ? kPatienceMs : 500));
        if (c.checks)
            EXPECT_TRUE(PumpUntil(kPatienceMs, [&] { return !completions.Commands().empty(); }));
    }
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
        const wchar_t* mode;  // NULL: the view stays
        const char* location;
        const char* count;
        size_t refreshes;
    } steps[] = {
        { "same page", nullptr, "about:blank", "0", 1 },
        { "same page in capitals", nullptr, "ABOUT:BLANK", "0", 1 },
        { "a result page", nullptr, kPeltonPage, "3", 1 },
        { "another page, search view", nullptr, "http://www.page.example/", "3", 0 },
        // Outside the search view the body is refreshed for another page.
        { "another page, Homepage view", L"Homepage", "http://www.page.example/b", "3", 1 },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.mode)
            ASSERT_EQ("", Run(std::wstring(L"external.SetMode('") + s.mode + L"');"));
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
