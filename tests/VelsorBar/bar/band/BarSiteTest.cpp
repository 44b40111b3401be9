// The bar in its site: the window, the hosted control, the event connection,
// showing and hiding, and the teardown, seen through the browser doubles.
#include "BandFixture.h"

#include <exdisp.h>

#include <functional>

#include "Settings.h"
#include "com/BarClassFactory.h"
#include "system/TestFiles.h"

namespace {

using Calls = std::vector<std::string>;

class BarSite : public BandFixture {
protected:
    std::string StartPage() const { return install.File("Data\\index.html"); }
};

TEST_F(BarSite, SetSiteMakesTheWindowHostsTheControlAndConnects)
{
    ASSERT_EQ(S_OK, Site());

    HWND window = BarWindow();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(host.ParentWindow(), GetParent(window));
    EXPECT_EQ("VelsorBarInternetExplorerClass 240x398", WindowShape(window));
    EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER),
              GetWindowLongA(window, GWL_STYLE) & (WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_VISIBLE | WS_POPUP));
    EXPECT_EQ(window, settings->GetBarWindow());

    HostedBrowser* hosted = host.Hosted();
    ASSERT_NE(nullptr, hosted);
    EXPECT_EQ(1u, host.Controls().Made().size());
    EXPECT_EQ((Calls { "SetClientSite", "DoVerb -5 0,0,240,398", "GetWindowContext 0,0,240,398 0,0,240,398",
                       "SetObjectRects 0,0,240,398 0,0,240,398", "Navigate " + StartPage(),
                       "put_RegisterAsDropTarget 0" }),
              hosted->Calls());
    EXPECT_EQ(window, GetParent(hosted->Window()));

    EXPECT_EQ(1, host.Main().Events().Advises());
    EXPECT_EQ(1, host.Main().Events().Connected());
    EXPECT_EQ((Calls { "GetWindow", "QueryService" }), host.SiteDouble().Calls());

    // A site of NULL changes nothing: the teardown belongs to the window.
    EXPECT_EQ(S_OK, Site(nullptr));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(1, host.Main().Events().Connected());
}

TEST_F(BarSite, ShowingNavigatesOncePerChangeFromHidden)
{
    ASSERT_EQ(S_OK, Site());
    HostedBrowser* hosted = host.Hosted();
    ASSERT_NE(nullptr, hosted);
    hosted->ClearCalls();
    const struct {
        BOOL show;
        size_t navigations;  // the control's navigations so far
        bool visible;
    } steps[] = {
        { TRUE, 1, true }, { TRUE, 1, true }, { FALSE, 1, false }, { FALSE, 1, false }, { TRUE, 2, true },
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        EXPECT_EQ(S_OK, band->ShowDW(s.show));
        EXPECT_EQ(s.navigations, hosted->Navigations().size());
        EXPECT_EQ(s.visible, (GetWindowLongA(BarWindow(), GWL_STYLE) & WS_VISIBLE) != 0);
    }
    EXPECT_EQ(StartPage(), hosted->Navigations().back());
}

TEST_F(BarSite, CloseTearsDownOnceAndGivesEveryReferenceBack)
{
    ASSERT_EQ(S_OK, Site());
    ASSERT_EQ(S_OK, band->ShowDW(TRUE));
    HWND window = BarWindow();
    HostedBrowser* hosted = host.Hosted();
    ASSERT_NE(nullptr, hosted);
    // A page of that name is not the bar's: another bar's mail, or the
    // user's own file.
    const std::string mailPage = install.File("mail.html");
    ASSERT_TRUE(WriteFileBytes(mailPage, "<HTML></HTML>"));
    hosted->ClearCalls();

    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, BarWindow());
    EXPECT_EQ(nullptr, settings->GetBarWindow());
    EXPECT_EQ(1, host.Main().Events().Unadvises());
    EXPECT_EQ(0, host.Main().Events().BadUnadvises());
    EXPECT_EQ(0, host.Main().Events().Connected());
    EXPECT_EQ((Calls { "Close 1", "SetClientSite NULL" }), hosted->Calls());
    EXPECT_EQ(nullptr, hosted->ClientSite());
    EXPECT_TRUE(FileExists(mailPage));
    // The object still referenced keeps the module.
    EXPECT_TRUE(CountIs(countAtStart + 1));

    EXPECT_EQ(0u, band.Detach()->Release());
    EXPECT_TRUE(CountBackToStart());
    EXPECT_EQ(S_OK, CanUnloadServer());
    EXPECT_TRUE(host.AllReleased());
}

// Release never frees a bar whose window still stands; the window's end does.
// A bar whose SetSite failed after its window was made holds no control and
// no event connection that would keep it: the browser lets it go without
// CloseDW, and its window, which stands until the browser's frame goes,
// still reaches it.
TEST_F(BarSite, ReleasedBarLivesUntilItsWindowIsDestroyed)
{
    const struct {
        const char* name;
        bool controlFails;
        HRESULT sited;
    } cases[] = {
        { "sited", false, S_OK },
        { "SetSite failed after the window was made", true, E_FAIL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar();
        if (c.controlFails)
            host.Controls().Inject(HostedFault::CreateFails);
        ASSERT_EQ(c.sited, Site());
        HWND window = BarWindow();
        ASSERT_TRUE(IsWindow(window));
        band.Reset();
        ASSERT_TRUE(CountIs(countAtStart + 1)) << "the bar went with its window standing";
        EXPECT_EQ(S_FALSE, CanUnloadServer());
        MoveWindow(window, 0, 0, 200, 300, TRUE);

        DestroyWindow(window);
        EXPECT_TRUE(CountBackToStart());
        EXPECT_TRUE(host.AllReleased());
    }
}

// A bar whose window is gone still counts while anything holds a reference
// to it: the module may not be unloaded under that pointer.
TEST_F(BarSite, BarStillReferencedAfterItsWindowWentKeepsTheModule)
{
    const struct {
        const char* name;
        bool sited;
        std::function<void()> windowGoes;
    } cases[] = {
        { "closed by the browser", true, [this] { EXPECT_EQ(S_OK, band->CloseDW(0)); } },
        { "window destroyed", true, [this] { DestroyWindow(BarWindow()); } },
        { "never sited", false, [] {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar();
        if (c.sited)
            ASSERT_EQ(S_OK, Site());
        c.windowGoes();
        EXPECT_EQ(nullptr, BarWindow());
        ComPtr<IDispatch> kept = As<IDispatch>(IID_IDispatch);
        band.Reset();
        EXPECT_TRUE(CountIs(countAtStart + 1));
        EXPECT_EQ(S_FALSE, CanUnloadServer());

        EXPECT_EQ(0u, kept.Detach()->Release());
        EXPECT_TRUE(CountBackToStart());
        EXPECT_EQ(S_OK, CanUnloadServer());
        EXPECT_TRUE(host.AllReleased());
    }
}

// A message box owned by a window that is gone is not shown at all, so the
// settings never keep naming a bar window destroyed without CloseDW; one
// that names another window keeps it.
TEST_F(BarSite, DestroyedWindowIsNoLongerTheOwnerOfMessageBoxes)
{
    const struct {
        const char* name;
        bool another;  // the settings name another window than the bar's
    } cases[] = { { "the bar's window", false }, { "another window", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar();
        ASSERT_EQ(S_OK, Site());
        HWND window = BarWindow();
        ASSERT_EQ(window, settings->GetBarWindow());
        if (c.another)
            settings->SetBarWindow(host.ParentWindow());
        DestroyWindow(window);
        EXPECT_EQ(c.another ? host.ParentWindow() : nullptr, settings->GetBarWindow());
        CloseAndRelease();
    }
}

// Of two bars in a process, each in a browser window of its own, the last
// one made owns the message boxes. Whichever closes first, the boxes of the
// one that remains are owned by its browser window: "No Data To Save." of
// Save in an empty view, the missing mail module of Tell a Friend and the
// missing Homepage file read again by Refresh. Only when no bar remains is
// no window named.
TEST_F(BarSite, ClosingOneOfTwoBarsLeavesTheOtherTheOwnerOfMessageBoxes)
{
    const std::string homepage = install.File("db\\homepage.vlx");
    const std::vector<std::string> boxes = { "No Data To Save.", "Missing mail module on your computer.",
                                             "File name does not exist.   -  " + homepage };
    const struct {
        const char* name;
        bool closeTheOwner;
    } cases[] = { { "the other bar closes", false }, { "the owner closes", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection("db\\homepage.vlx", InstallLayout::Default().homepage);
        MakeBar();
        ASSERT_EQ(S_OK, Site());
        ComPtr<IDeskBand> first = std::move(band);
        HWND firstWindow = nullptr;
        ASSERT_EQ(S_OK, first->GetWindow(&firstWindow));
        ComPtr<IOleWindow> secondSite;
        ASSERT_EQ(S_OK, secondSite.QueryFrom(host.MakeSite(SiteOptions()), IID_IOleWindow));
        HWND secondBrowser = nullptr;
        ASSERT_EQ(S_OK, secondSite->GetWindow(&secondBrowser));
        MakeBar();
        ASSERT_EQ(S_OK, Site(secondSite.Get()));
        ASSERT_EQ(BarWindow(), settings->GetBarWindow());

        IDeskBand* closing = c.closeTheOwner ? band.Get() : first.Get();
        const HWND remaining = c.closeTheOwner ? firstWindow : BarWindow();
        const HWND remainingBrowser = c.closeTheOwner ? host.ParentWindow() : secondBrowser;
        EXPECT_EQ(S_OK, closing->CloseDW(0));
        EXPECT_EQ(remaining, settings->GetBarWindow());

        ASSERT_TRUE(DeleteFileA(homepage.c_str()));
        catcher.Clear();
        for (int command : { 6, 3, 1 })
            SendMessageA(remaining, WM_COMMAND, command, 0);
        std::vector<std::string> texts;
        for (const CaughtBox& box : catcher.Boxes()) {
            texts.push_back(box.text);
            EXPECT_EQ(remainingBrowser, box.owner) << box.text;
        }
        EXPECT_EQ(boxes, texts);

        EXPECT_EQ(S_OK, first->CloseDW(0));
        EXPECT_EQ(0u, first.Detach()->Release());
        CloseAndRelease();
        EXPECT_EQ(nullptr, settings->GetBarWindow());
    }
}

// Only a bar takes the boxes over: a window of the bar's class that no bar
// holds (made by other code of the process) is passed over.
TEST_F(BarSite, AWindowOfTheBarsClassWithoutABarTakesNoBoxes)
{
    ASSERT_EQ(S_OK, Site());
    HWND stray = CreateWindowExA(0, "VelsorBarInternetExplorerClass", nullptr, WS_CHILD, 0, 0, 10, 10,
                                 host.ParentWindow(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, stray);
    CloseAndRelease();
    EXPECT_EQ(nullptr, settings->GetBarWindow());
    DestroyWindow(stray);
}

// A bar that never got a window is torn down by its last Release, once.
TEST_F(BarSite, BarWithoutWindowIsTornDownByItsLastRelease)
{
    const std::string mailPage = install.File("mail.html");
    ASSERT_TRUE(WriteFileBytes(mailPage, "<HTML></HTML>"));
    EXPECT_EQ(0u, band.Detach()->Release());
    EXPECT_TRUE(CountBackToStart());
    EXPECT_EQ(S_OK, CanUnloadServer());
    EXPECT_TRUE(FileExists(mailPage));
}

TEST_F(BarSite, ResizingTheWindowResizesTheControl)
{
    ASSERT_EQ(S_OK, Site());
    HostedBrowser* hosted = host.Hosted();
    ASSERT_NE(nullptr, hosted);
    hosted->ClearCalls();
    MoveWindow(BarWindow(), 0, 0, 202, 302, TRUE);
    EXPECT_EQ((Calls { "SetObjectRects 0,0,200,300 0,0,200,300" }), hosted->Calls());
    EXPECT_EQ("Static 200x300", WindowShape(hosted->Window()));
}

TEST_F(BarSite, FocusChangesReachTheSite)
{
    ASSERT_EQ(S_OK, Site());
    SendMessageA(BarWindow(), WM_SETFOCUS, 0, 0);
    SendMessageA(BarWindow(), WM_KILLFOCUS, 0, 0);
    ComPtr<IOleControlSite> controlSite = As<IOleControlSite>(IID_IOleControlSite);
    EXPECT_EQ(S_OK, controlSite->OnFocus(TRUE));
    EXPECT_EQ((Calls { "GetWindow", "QueryService", "OnFocusChangeIS 1", "OnFocusChangeIS 0", "OnFocusChangeIS 1" }),
              host.SiteDouble().Calls());
    ComPtr<IUnknown> identity = As<IUnknown>(IID_IUnknown);
    ComPtr<IInputObject> input = As<IInputObject>(IID_IInputObject);
    EXPECT_EQ((std::vector<IUnknown*> { identity.Get(), identity.Get(), input.Get() }), host.SiteDouble().FocusObjects());
}

TEST_F(BarSite, InstallationProblemGivesNoWindow)
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProductKey);
    LoadSettings();
    ASSERT_EQ(1, settings->GetInstallProblem());
    CloseAndRelease();
    catcher.Clear();

    MakeBar();
    EXPECT_EQ(E_FAIL, Site());
    EXPECT_EQ(nullptr, BarWindow());
    EXPECT_EQ(nullptr, GetWindow(host.ParentWindow(), GW_CHILD));
    EXPECT_TRUE(host.Controls().Made().empty());
    EXPECT_TRUE(host.SiteDouble().Calls().empty());
    EXPECT_EQ(0u, band.Detach()->Release());
    EXPECT_TRUE(CountBackToStart());
    EXPECT_TRUE(host.AllReleased());
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(BarSite, SiteWithoutAWindowGivesNoWindow)
{
    SiteOptions options;
    options.oleWindow = false;
    EXPECT_EQ(E_FAIL, Site(host.MakeSite(options)));
    EXPECT_EQ(nullptr, BarWindow());
    EXPECT_TRUE(host.Controls().Made().empty());
    EXPECT_EQ(0u, band.Detach()->Release());
    EXPECT_TRUE(CountBackToStart());
    EXPECT_TRUE(host.AllReleased());
}

// Without a main browser the bar still runs; it only hears no events. A
// site whose query for it fails hands over nothing, whatever it wrote.
TEST_F(BarSite, NoMainBrowser)
{
    const struct {
        const char* name;
        bool serviceProvider;
        bool failsWriting;
    } cases[] = {
        { "no service provider", false, false },
        { "the query fails and writes the browser", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar();
        host.Main().ClearRecords();
        SiteOptions options;
        options.serviceProvider = c.serviceProvider;
        options.serviceFailsWritingBrowser = c.failsWriting;
        EXPECT_EQ(S_OK, Site(host.MakeSite(options)));
        EXPECT_EQ(0, host.Main().Events().Advises());
        EXPECT_EQ(S_OK, band->ShowDW(TRUE));
        ASSERT_NE(nullptr, host.Hosted());
        EXPECT_EQ(2u, host.Hosted()->Navigations().size());
        EXPECT_EQ(S_OK, band->ShowDW(FALSE));
        CloseAndRelease();
        EXPECT_TRUE(host.Main().Navigations().empty());
        EXPECT_TRUE(host.AllReleased());
    }
}

struct HostingFault {
    const char* name;
    HostedFault fault;
    bool made;
    HRESULT keys;  // what TranslateAcceleratorIO answers afterwards
};

class HostedControlFailure : public BandFixture, public ::testing::WithParamInterface<HostingFault> {};

// When the control cannot be hosted the bar keeps its window (the browser
// closes the band), and nothing calls through what was never obtained.
TEST_P(HostedControlFailure, KeepsTheWindowAndCallsNothingMissing)
{
    const HostingFault& c = GetParam();
    host.Controls().Inject(c.fault);
    EXPECT_EQ(E_FAIL, Site());
    EXPECT_EQ(c.made, !host.Controls().Made().empty());
    EXPECT_TRUE(IsWindow(BarWindow()));

    EXPECT_EQ(S_OK, band->ShowDW(TRUE));
    EXPECT_EQ(S_OK, band->ShowDW(FALSE));
    ComPtr<IInputObject> input = As<IInputObject>(IID_IInputObject);
    MSG key = KeyMessage(WM_KEYDOWN, 'A');
    EXPECT_EQ(c.keys, input->TranslateAcceleratorIO(&key));
    input.Reset();

    CloseAndRelease();
    EXPECT_TRUE(CountBackToStart());
    EXPECT_TRUE(host.AllReleased());
    for (HostedBrowser* control : host.Controls().Made())
        EXPECT_EQ(nullptr, control->ClientSite());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostedControlFailure,
    ::testing::Values(HostingFault { "NotCreatable", HostedFault::CreateFails, false, E_FAIL },
                      HostingFault { "ClientSiteRefused", HostedFault::SetClientSiteFails, true, E_FAIL },
                      HostingFault { "NotActivatable", HostedFault::DoVerbFails, true, E_FAIL },
                      HostingFault { "NoWebBrowser2", HostedFault::NoWebBrowser, true, E_FAIL },
                      HostingFault { "NoInPlaceObject", HostedFault::NoInPlaceObject, true, S_FALSE }),
    [](const ::testing::TestParamInfo<HostingFault>& info) { return std::string(info.param.name); });

// Sited again without its window destroyed in between: the first control is
// closed and let go, and the events are advised once, not twice.
TEST_F(BarSite, SecondSiteReplacesTheControlAndTheConnection)
{
    ASSERT_EQ(S_OK, Site());
    HWND window = BarWindow();
    HostedBrowser* first = host.Hosted();
    ASSERT_NE(nullptr, first);
    const DWORD firstCookie = host.Main().Events().Cookies().at(0);
    first->ClearCalls();

    ASSERT_EQ(S_OK, Site(host.MakeSite(SiteOptions())));
    EXPECT_EQ(window, BarWindow());
    ASSERT_EQ(2u, host.Controls().Made().size());
    EXPECT_EQ((Calls { "Close 1", "SetClientSite NULL" }), first->Calls());
    EXPECT_EQ(nullptr, first->ClientSite());
    EXPECT_EQ(2, host.Main().Events().Advises());
    EXPECT_EQ(1, host.Main().Events().Unadvises());
    EXPECT_EQ(0, host.Main().Events().BadUnadvises());
    EXPECT_EQ(1, host.Main().Events().Connected());
    EXPECT_NE(firstCookie, host.Main().Events().Cookies().at(1));

    CloseAndRelease();
    EXPECT_EQ(0, host.Main().Events().BadUnadvises());
    EXPECT_TRUE(host.AllReleased());
}

// The browser may hand a closed bar a site again. Its teardown has run and
// does not run twice, so nothing may be made that only a teardown lets go:
// no window, no control, no event connection.
TEST_F(BarSite, ClosedBarIsNotSitedAgain)
{
    ASSERT_EQ(S_OK, Site());
    ASSERT_EQ(S_OK, band->CloseDW(0));
    ASSERT_EQ(1u, host.Controls().Made().size());
    const size_t siteCalls = host.SiteDouble().Calls().size();

    EXPECT_EQ(E_FAIL, Site());
    EXPECT_EQ(nullptr, BarWindow());
    EXPECT_EQ(nullptr, GetWindow(host.ParentWindow(), GW_CHILD));
    EXPECT_EQ(1u, host.Controls().Made().size());
    EXPECT_EQ(1, host.Main().Events().Advises());
    EXPECT_EQ(0, host.Main().Events().Connected());
    EXPECT_EQ(siteCalls, host.SiteDouble().Calls().size());

    EXPECT_EQ(0u, band.Detach()->Release());
    EXPECT_TRUE(CountBackToStart());
    EXPECT_TRUE(host.AllReleased());
}

TEST_F(BarSite, MutexIsOpenedWhenAnotherBarMadeIt)
{
    HANDLE held = CreateMutexA(nullptr, FALSE, "vlxK4471-barlock908172vlx");
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(held, 0));
    ComPtr<IDeskBand> second;
    ASSERT_EQ(S_OK, CExplorerBar::Create(IID_IDeskBand, second.OutVoid()));
    HANDLE opened = static_cast<CExplorerBar*>(second.Get())->GetBarMutex();
    ASSERT_NE(nullptr, opened);
    EXPECT_NE(nullptr, Object()->GetBarMutex());

    // Held by this thread, so another thread cannot take it through the bar's handle.
    struct Probe {
        static DWORD WINAPI Wait(LPVOID handle) { return WaitForSingleObject(handle, 0); }
    };
    HANDLE thread = CreateThread(nullptr, 0, Probe::Wait, opened, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
    DWORD waited = 0;
    GetExitCodeThread(thread, &waited);
    CloseHandle(thread);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), waited);
    ReleaseMutex(held);
    CloseHandle(held);
    EXPECT_EQ(0u, second.Detach()->Release());
}

}  // namespace
