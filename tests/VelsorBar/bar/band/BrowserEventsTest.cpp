// The main browser's events as the bar hears them: a navigation to an
// engine's result page, and the completion of a page.
#include "ExternalFixture.h"

#include <exdisp.h>

#include <functional>

#include "contract/BarIdentity.h"
#include "kit/UniqueHandle.h"
#include "ui/UiDriver.h"

namespace {

using BrowserEvents = ExternalFixture;

// Another thread holds the bar's mutex for a while; what the bar does under
// the mutex can only end after it let go.
class MutexHolder {
public:
    MutexHolder() : m_taken(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = CreateThread(nullptr, 0, Hold, this, 0, nullptr);
        WaitForSingleObject(m_taken, 5000);
    }
    ~MutexHolder()
    {
        WaitForSingleObject(m_thread, 5000);
        CloseHandle(m_thread);
        CloseHandle(m_taken);
    }
    bool Released() const { return m_released != 0; }

private:
    static DWORD WINAPI Hold(LPVOID self)
    {
        MutexHolder* holder = static_cast<MutexHolder*>(self);
        HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, "vlxK4471-barlock908172vlx");
        WaitForSingleObject(mutex, 5000);
        SetEvent(holder->m_taken);
        Sleep(300);
        InterlockedExchange(&holder->m_released, 1);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    }

    HANDLE m_taken;
    HANDLE m_thread;
    volatile LONG m_released = 0;
};

TEST_F(BrowserEvents, NavigationToAResultPageMakesASearchPending)
{
    const struct {
        const char* name;
        const wchar_t* mode;
        const char* url;
        bool shown;
        const char* pending;
    } cases[] = {
        { "engine page in the search view", L"Search", kPeltonPage, true, "1" },
        { "another page", L"Search", "http://www.page.example/", true, "0" },
        { "engine page in the Homepage", L"Homepage", kPeltonPage, true, "0" },
        { "engine page while hidden", L"Search", kPeltonPage, false, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ("", Run(std::wstring(L"external.SetMode('") + c.mode + L"');"));
        host.Main().FireDocumentComplete("http://www.page.example/");
        ASSERT_EQ("0", Eval(L"external.IsSearchPending()"));
        if (!c.shown)
            band->ShowDW(FALSE);
        EXPECT_EQ(S_OK, host.Main().FireBeforeNavigate2(c.url));
        EXPECT_FALSE(host.Main().Cancelled());
        band->ShowDW(TRUE);
        EXPECT_EQ(c.pending, Eval(L"external.IsSearchPending()"));
    }
}

TEST_F(BrowserEvents, CompletedResultPageBecomesTheSearchView)
{
    host.Main().FireBeforeNavigate2(kPeltonPage);
    ASSERT_EQ("1", Eval(L"external.IsSearchPending()"));
    ShowPeltonResults();
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_EQ("0", Eval(L"external.IsSearchPending()"));
    EXPECT_EQ(kPeltonPage, LastURL());
    EXPECT_TRUE(results->AllReleased());

    // Another page is seen, and ends the pending search, but collects nothing.
    host.Page().ClearNavigations();
    host.Main().FireBeforeNavigate2(kPeltonPage);
    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete("http://www.page.example/a"));
    EXPECT_EQ("0", Eval(L"external.IsSearchPending()"));
    EXPECT_EQ("http://www.page.example/a", LastURL());
    EXPECT_EQ(0u, BodyRefreshes());
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
}

// A frame completing while the page still loads: nothing happens, not even
// the end of the pending search.
TEST_F(BrowserEvents, CompletionWhileBusyDoesNothing)
{
    results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
    host.Main().SetDocument(results->Document());
    host.Main().FireBeforeNavigate2(kPeltonPage);
    host.Main().SetBusy(true);
    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
    EXPECT_EQ("1", Eval(L"external.IsSearchPending()"));
    EXPECT_EQ("0", Eval(L"external.GetCount()"));
    EXPECT_EQ(0u, BodyRefreshes());
    EXPECT_EQ("about:blank", LastURL());

    band->ShowDW(FALSE);
    host.Main().SetBusy(false);
    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
    band->ShowDW(TRUE);
    EXPECT_EQ("about:blank", LastURL());
    EXPECT_EQ("1", Eval(L"external.IsSearchPending()"));
}

// Only the frame named exactly "gbody" is the body.
TEST_F(BrowserEvents, TheBodyFrameIsGbodyExactly)
{
    const std::string body = install.File("Data\\body.html");
    const struct {
        const char* name;
        std::vector<std::string> frames;
        std::vector<size_t> refreshes;
    } cases[] = {
        { "top and body", { "gtop", "gbody" }, { 0, 1 } },
        { "capitals first", { "GBODY", "gbody" }, { 0, 1 } },
        { "capitals only", { "GBODY" }, { 0 } },
        { "no frames", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.Page().SetFrameNames(c.frames);
        ShowPeltonResults();
        host.Page().ClearNavigations();
        host.Main().FireDocumentComplete(kPeltonPage);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(c.refreshes[i], host.Page().FrameNavigations(static_cast<int>(i)).size()) << i;
            if (c.refreshes[i])
                EXPECT_EQ(body, host.Page().FrameNavigations(static_cast<int>(i))[0]);
        }
    }
}

// Once a patch was installed the bar reads the engines again before it
// looks for the engine of a page: with the page completed and with the
// location check of a command.
TEST_F(BrowserEvents, EnginesReadAgainAfterAPatch)
{
    ShowPeltonResults();
    const InstallLayout layout = InstallLayout::Default();
    const std::vector<PluginSettings> withoutPelton(layout.engines.begin() + 1, layout.engines.end());
    const struct {
        const char* name;
        bool patched;
        bool peltonListed;
        bool byCommand;  // the location check after the About box, else the page completed
        bool collected;
    } cases[] = {
        { "no patch: the engines read at start stay", false, false, false, true },
        { "patched, page completed", true, false, false, false },
        { "patched, location check", true, true, true, true },
        { "patched, Pelton gone again, location check", true, false, true, false },
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ("", Run(L"external.SetMode('Homepage');"));
        install.WriteEngines(c.peltonListed ? layout.engines : withoutPelton);
        if (c.patched)
            ASSERT_TRUE(SetProduct("Patch", "2000"));
        const std::string url = std::string(kPeltonQuery) + "row+" + std::to_string(++row);
        host.Main().SetLocation(url);
        if (c.byCommand) {
            UiDriver ui;
            ui.Dialog("About Velsor").Press(IDOK);
            SendMessageA(BarWindow(), WM_COMMAND, 25, 0);
            EXPECT_EQ(0u, ui.Pending());
        } else {
            EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(url));
        }
        EXPECT_EQ(c.collected ? "1" : "0", Eval(L"external.GetModeNumber('Search')"));
    }
}

TEST_F(BrowserEvents, CollectionWaitsForTheBarMutex)
{
    results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
    host.Main().SetDocument(results->Document());
    host.Main().SetLocation(kPeltonPage);
    {
        MutexHolder holder;
        EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
        EXPECT_TRUE(holder.Released());
    }
    EXPECT_EQ("3", Eval(L"external.GetCount()"));

    // The location check after a command (12, which adds nothing in the
    // search view) waits for the mutex too.
    {
        MutexHolder holder;
        SendMessageA(BarWindow(), WM_COMMAND, 12, 0);
        EXPECT_TRUE(holder.Released());
    }

    // Shown again, the bar collects the page the browser shows, under the
    // mutex too.
    EXPECT_EQ("", Run(L"external.SetMode('Homepage');"));
    band->ShowDW(FALSE);
    {
        MutexHolder holder;
        band->ShowDW(TRUE);
        EXPECT_TRUE(holder.Released());
    }
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_TRUE(results->AllReleased());
}

// Whether another thread gets the mutex within the time (and gives it back):
// a turn this thread never gave back keeps it from every other thread.
bool AnotherThreadTakes(HANDLE mutex, DWORD waitMs)
{
    struct Probe {
        HANDLE mutex;
        DWORD waitMs;
        static DWORD WINAPI Take(LPVOID self)
        {
            const Probe* probe = static_cast<const Probe*>(self);
            const DWORD waited = WaitForSingleObject(probe->mutex, probe->waitMs);
            if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
                ReleaseMutex(probe->mutex);
            return waited;
        }
    } probe = { mutex, waitMs };
    KernelHandle thread(CreateThread(nullptr, 0, Probe::Take, &probe, 0, nullptr));
    if (!thread || WaitForSingleObject(thread.Get(), waitMs + 5000) != WAIT_OBJECT_0)
        return false;
    DWORD waited = WAIT_FAILED;
    GetExitCodeThread(thread.Get(), &waited);
    return waited == WAIT_OBJECT_0;
}

// The browser closes the bar and lets it go while the bar reads the page
// under the bar mutex: the turn is still given back through the handle it
// was taken with, so that other bars (here another thread) get the mutex.
TEST_F(BrowserEvents, BarClosedDuringItsTurnOnTheBarMutexGivesTheTurnBack)
{
    const struct {
        const char* name;
        std::function<void(UiDriver&)> act;
    } cases[] = {
        { "a page completes", [this](UiDriver&) { EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage)); } },
        { "shown again",
          [this](UiDriver&) {
              IDeskBand* shown = band.Get();
              EXPECT_EQ(S_OK, shown->ShowDW(FALSE));
              EXPECT_EQ(S_OK, shown->ShowDW(TRUE));
          } },
        { "the location check after a command",
          [this](UiDriver& ui) {
              ui.Dialog("Organize Homepage Collection").Press(IDCANCEL);
              SendMessageA(BarWindow(), WM_COMMAND, 19, 0);
          } },
    };
    KernelHandle held(CreateMutexA(nullptr, FALSE, kBarMutexName));
    ASSERT_TRUE(held);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!band) {
            MakeBar();
            ASSERT_EQ(S_OK, Site());
            ASSERT_EQ(S_OK, band->ShowDW(TRUE));
        }
        results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
        host.Main().SetDocument(results->Document());
        host.Main().SetLocation(kPeltonPage);
        HWND window = BarWindow();
        bool closed = false;
        host.Main().OnNextDocument([&] {
            if (page)
                page->Close();
            external.Reset();
            EXPECT_EQ(S_OK, band->CloseDW(0));
            band.Reset();
            closed = !IsWindow(window);
        });
        UiDriver ui;
        c.act(ui);
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_TRUE(closed);
        EXPECT_TRUE(AnotherThreadTakes(held.Get(), 5000));
        EXPECT_TRUE(CountBackToStart());
        host.Main().SetDocument(nullptr);
        EXPECT_TRUE(results->AllReleased());
        page.reset();
    }
}

// After a patch, every page completed and every location check reads the
// engine file again under the bars' mutex. What is wrong with a faulty one
// is told once, after the turn: while the box is up another bar (here
// another thread) gets its turn, and neither a page this bar completes
// meanwhile nor the pages that follow tell it again.
TEST_F(BrowserEvents, FaultyEngineFileAfterAPatchIsToldOnceAfterTheTurn)
{
    const InstallLayout layout = InstallLayout::Default();
    PluginSettings tooLong = { { "name", "Long" } };
    for (int i = 0; i < 52; ++i)
        tooLong.push_back({ "k" + std::to_string(i), "v" });
    const struct {
        const char* name;
        std::vector<PluginSettings> engines;
        const char* endWith;  // after the last record
        std::string told;
    } faults[] = {
        { "a final empty line", layout.engines, "\n", "33- Problem - number of search engines more than allowd!" },
        { "a record too long", { layout.engines[0], tooLong }, "", "12 - Number of  arguments is too high" },
    };
    const struct {
        const char* name;
        bool byCommand;  // the location check after a command, else the page completed
    } triggers[] = { { "pages completed", false }, { "location checks", true } };
    KernelHandle mutex(CreateMutexA(nullptr, FALSE, kBarMutexName));
    ASSERT_TRUE(mutex);
    int row = 0;
    for (const auto& fault : faults) {
        for (const auto& trigger : triggers) {
            SCOPED_TRACE(std::string(fault.name) + ", " + trigger.name);
            std::vector<PluginSettings> engines = fault.engines;
            // Another size for each row: another file, to be told about anew.
            engines.push_back({ { "name", std::string(++row, 'x') } });
            PatchEngines(engines, layout.menuEngines);
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(install.File("engines.cfg"), &bytes));
            ASSERT_TRUE(WriteFileBytes(install.File("engines.cfg"), bytes + fault.endWith));
            catcher.Clear();
            bool otherBarsTurn = false;
            catcher.WhileNextBoxIsUp([&] {
                otherBarsTurn = AnotherThreadTakes(mutex.Get(), 2000);
                const std::string meanwhile = std::string(kPeltonQuery) + "meanwhile+" + std::to_string(row);
                host.Main().SetLocation(meanwhile);
                EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(meanwhile));
            });
            for (int page = 0; page < 3; ++page) {
                const std::string url =
                    std::string(kPeltonQuery) + "row+" + std::to_string(row) + "+" + std::to_string(page);
                host.Main().SetLocation(url);
                if (trigger.byCommand)
                    SendMessageA(BarWindow(), WM_COMMAND, 12, 0);
                else
                    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(url));
            }
            ASSERT_EQ(1u, catcher.Count());
            EXPECT_EQ(fault.told, catcher.Boxes()[0].text);
            EXPECT_TRUE(otherBarsTurn) << "the box came up while the bar held its turn";
        }
    }
}

}  // namespace
