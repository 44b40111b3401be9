/*
 * Drives the installed bar through a scripted browser session. It finds the installation, starts a
 * loopback server that plays the service, and points both the settings and the process proxy at
 * it. It then creates the bar through COM and sites it in the host doubles. After that it works
 * the bar's page interface by evaluating script on window.external, printing each step to the
 * transcript and checking the answers. Menus and dialogs are scripted through ui before the call
 * that shows them. Every step after OpenBar relies on the band, external and page it sets.
 */
#include "ScriptedRun.h"

#include <stdlib.h>

#include <algorithm>

#include "contract/BarIdentity.h"
#include "host/CommandRecorder.h"
#include "html/HtmlText.h"
#include "kit/ComText.h"
#include "page/PageScriptRun.h"
#include "res/DialogIds.h"
#include "system/TestFiles.h"
#include "threads/CommandWindow.h"
#include "ui/DialogState.h"

namespace {

// The bar's class identifier.
const CLSID kBar = { 0xA83F2D61, 0x4C7B, 0x4E95, { 0x8D, 0x1C, 0x2B, 0x6E, 0x90, 0xF3, 0xA7, 0x14 } };

// The longest wait, in milliseconds, for server requests and message pumping.
const DWORD kPatienceMs = 10000;
// The bar window's command for an automatic update check's completion.
const WPARAM kAutomaticCheckDone = 255;
// Command identifiers chosen in the scripted menus.
const UINT kToolbarCommand = 24;
const UINT kCloseCommand = 17;
const UINT kOpenInNewWindowCommand = 2;
const UINT kAddItemToHomepageCommand = 11;
// Category commands are this base plus the category's position in index.txt: the third category is
// 702.
const UINT kFirstCategoryCommand = 700;
// ReadView asks the bar about each of these; the last one reported as current wins.
const wchar_t* const kModes[] = { L"Search", L"VisualLinks", L"Index", L"Homepage", L"Load" };

// Loopback is the only place this machine may send to; the proxy makes
// every request of the process show at the server, whatever host it names.
void SetProxy(const std::string& address)
{
    // Both spellings are set, through the Win32 call and the C runtime's _putenv, so readers of
    // either environment see the proxy.
    for (const char* name : { "http_proxy", "HTTP_PROXY" }) {
        SetEnvironmentVariableA(name, address.c_str());
        _putenv((std::string(name) + "=" + address).c_str());
    }
}

// Turns line breaks into spaces and trims outer spaces: "a\r\nb " becomes "a  b"; text of only
// spaces becomes "".
std::string OneLine(std::string text)
{
    for (char& c : text)
        c = c == '\r' || c == '\n' ? ' ' : c;
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

void ScriptedRun::TearDown()
{
    // Each part is guarded because a failed step may leave it unset, and after CloseBar all three
    // are already reset. The page closes before external is released, and the band closes last.
    if (page)
        page->Close();
    page.reset();
    external.Reset();
    if (band) {
        band->CloseDW(0);
        band.Reset();
    }
}

std::string ScriptedRun::Text(const std::wstring& expression)
{
    Variant value;
    // A failed evaluation is recorded without stopping the run.
    EXPECT_EQ(S_OK, page->Evaluate(expression, value.Out())) << HtmlAnsi(expression.c_str()) << ": "
                                                              << page->LastError();
    // An empty or unconvertible result reads as "".
    if (value.Type() == VT_EMPTY || FAILED(value.ChangeType(VT_BSTR)))
        return "";
    return HtmlAnsi(V_BSTR(value.Get()));
}

int ScriptedRun::Number(const std::wstring& expression)
{
    // atoi turns "" or non-numeric text into 0, so a failed query reads as false.
    return atoi(Text(expression).c_str());
}

void ScriptedRun::Run(const std::wstring& statements)
{
    EXPECT_EQ(S_OK, page->Run(statements)) << HtmlAnsi(statements.c_str()) << ": " << page->LastError();
}

std::string ScriptedRun::LastNavigation()
{
    const std::vector<Navigation>& navigations = host.Main().Navigations();
    // Callers clear the main browser's records first, so this is the navigation their own call
    // caused.
    return navigations.empty() ? "" : navigations.back().url;
}

std::string ScriptedRun::MenuLine(const std::vector<MenuItem>& items, HMENU menu)
{
    // Each shown menu handle is kept so that CloseBar can check it was destroyed.
    menus.push_back(menu);
    std::string line;
    for (const MenuItem& item : items) {
        if (!line.empty())
            line += " | ";
        // Separators (id 0) print as "-", checked items get "*", grayed ones are parenthesised: a
        // grayed Back, a separator and a checked Toolbar give "(Back) | - | *Toolbar".
        if (item.id == 0)
            line += "-";
        else
            line += (item.checked ? "*" : "") + (item.grayed ? "(" + item.text + ")" : item.text);
    }
    return line;
}

HWND ScriptedRun::BarWindow()
{
    HWND window = NULL;
    EXPECT_EQ(S_OK, band->GetWindow(&window));
    return window;
}

void ScriptedRun::FindInstallation()
{
    out.Section("The installed system");
    ASSERT_TRUE(installed.Found()) << "the product key names no installation: install dist/ first "
                                      "(cmake/install-velsor.sh)";
    out.Line("installation folder " + installed.Folder() + " (\"SysPath\" of the product key)");
    out.Line("program version " + InstalledSystem::ProductValue("Version") + ", first start \"Install\" = " +
             InstalledSystem::ProductValue("Install"));
    const std::vector<std::string> engines = installed.Lines("engines.lst");
    // The shipped engine list is expected to hold sixteen lines.
    EXPECT_EQ(16u, engines.size());
    std::string names;
    for (const std::string& engine : engines)
        names += (names.empty() ? "" : ", ") + engine;
    out.Line(std::to_string(engines.size()) + " engines in the menu: " + names);
    // Nothing may have loaded the library yet, so OpenBar's module check proves that
    // CoCreateInstance loaded it from the installation folder.
    EXPECT_EQ(nullptr, GetModuleHandleA("VelsorBar.dll")) << "the run must not load the library itself";
}

void ScriptedRun::StartService()
{
    out.Section("The service");
    ASSERT_TRUE(server.Ok());
    serverAddress = "http://" + std::string(server.Host()) + ":" + std::to_string(server.Port());
    const std::string host = server.Host() + std::string("@") + std::to_string(server.Port());
    // One scripted body answers every check; the image and redirect servers are given as
    // host@port.
    server.Script(ScriptedReply::Body("Velsor_id: 0\nVisrv: " + host + "\nVrsrv: " + host +
                                      "\nVvid: " + InstalledSystem::ProductValue("Version") + "@1000\n"));
    // The settings are redirected before the proxy is set and before the bar exists, so its first
    // check already goes to this server.
    ASSERT_TRUE(installed.PointServersAt(server.Host(), server.Port()));
    SetProxy(serverAddress);
    out.Line("a loopback server on " + serverAddress + " plays the service: \"Velsor.ini\" names it as \"sv\", "
             "\"pt\", \"sv-bak\" and \"pt-bak\", and it is the proxy of every request of this process");
    out.Line("it answers every check: Velsor_id 0, image and redirect servers " + host + ", version " +
             InstalledSystem::ProductValue("Version") + " patch 1000");
}

void ScriptedRun::OpenBar()
{
    out.Section("The bar opens in the browser");
    // The frame name is declared before the bar exists, so the bar finds the frame it reloads.
    host.Page().SetFrameNames({ "gbody" });
    ASSERT_EQ(S_OK, CoCreateInstance(kBar, NULL, CLSCTX_INPROC_SERVER, IID_IDeskBand, band.OutVoid()));
    char module[MAX_PATH] = "";
    GetModuleFileNameA(GetModuleHandleA("VelsorBar.dll"), module, sizeof module);
    EXPECT_EQ(0, _stricmp(installed.File("VelsorBar.dll").c_str(), module)) << module;
    out.Line("CoCreateInstance {A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}: the bar of " + std::string(module));

    ComPtr<IObjectWithSite> withSite;
    ASSERT_EQ(S_OK, withSite.QueryFrom(band.Get(), IID_IObjectWithSite));
    // Siting starts the automatic update check; the run waits for its request and then pumps
    // messages until the bar window receives the completion command, whose low word is 255.
    ASSERT_EQ(S_OK, withSite->SetSite(host.Site()));
    ASSERT_TRUE(server.WaitForRequests(1, kPatienceMs)) << "no update check";
    CommandRecorder completions(BarWindow());
    EXPECT_TRUE(PumpUntil(kPatienceMs, [&] {
        for (WPARAM command : completions.Commands()) {
            if (LOWORD(command) == kAutomaticCheckDone)
                return true;
        }
        return false;
    })) << "the first update check did not complete";
    // ShowDW must make the hosted control navigate first to the installed index.html.
    ASSERT_EQ(S_OK, band->ShowDW(TRUE));
    ASSERT_NE(nullptr, host.Hosted());
    const std::vector<std::string> shown = host.Hosted()->Navigations();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(0, _stricmp(installed.File("Data\\index.html").c_str(), shown[0].c_str())) << shown[0];
    out.Line("sited: its window in the browser's, a WebBrowser control in it showing " + shown[0]);
    out.Line("first update check: " + server.Requests()[0].requestLine);
    EXPECT_EQ(1, host.Main().Events().Connected());
    out.Line("connected to the main browser's events; shown");
    // The band's IDispatch is what the page sees as window.external; ScriptHost evaluates script
    // against it.
    ASSERT_EQ(S_OK, external.QueryFrom(band.Get(), IID_IDispatch));
    page.reset(new ScriptHost(external.Get()));
    ASSERT_TRUE(page->Ready());
    out.Line("its page reaches it as window.external: engine " + Text(L"external.GetEngineName()") +
             ", view letter " + Text(L"external.GetModeLetter()") + ", toolbar " +
             Text(L"external.GetToolbar()"));
}

View ScriptedRun::ReadView(bool inFull)
{
    View view;
    for (const wchar_t* mode : kModes) {
        // Each mode is probed, because the bar answers with a number per mode rather than a name.
        if (Number(std::wstring(L"external.GetModeNumber('") + mode + L"')"))
            view.mode = HtmlAnsi(mode);
    }
    const int count = Number(L"external.GetCount()");
    if (view.mode == "Search") {
        view.title = Number(L"external.HasSearchTitle()") ? Text(L"external.GetSearchTitle()") : "";
        std::string engine = Text(L"external.GetResultEngine()");
        if (engine.empty())
            engine = Text(L"external.GetEngineName()");
        out.Line("search results of " + engine + " for \"" + view.title + "\": " + std::to_string(count));
    } else if (view.mode == "Index") {
        view.title = Text(L"external.GetCategoryName()");
        out.Line("Index, category " + view.title + ": " + std::to_string(count) + " sites");
    } else {
        out.Line(view.mode + " view: " + std::to_string(count) + " items");
    }
    // Records are cleared so that each OpenItem below is matched with its own navigation.
    host.Main().ClearRecords();
    for (int i = 0; i < count; ++i) {
        const std::wstring item = std::to_wstring(i);
        const std::string title = OneLine(Text(L"external.GetTitle(" + item + L")"));
        const std::string image = Text(L"external.GetImage(" + item + L")");
        const std::string description = OneLine(Text(L"external.GetDescription(" + item + L")"));
        // Every item is opened, even when not printed in full, to learn where it leads.
        Run(L"external.OpenItem(" + item + L");");
        const std::string opens = LastNavigation();
        view.items.push_back(title);
        out.Line(std::to_string(i + 1) + ". " + title, 2);
        if (!inFull)
            continue;
        out.Line("thumbnail  " + image, 3);
        out.Line("opens      " + opens, 3);
        if (!description.empty())
            out.Line("\"" + description + "\"", 3);
        // In full, thumbnails must come from the server's /srv/i? path and targets go through its
        // /srv/r? path.
        EXPECT_TRUE(StartsWith(image, serverAddress + "/srv/i?")) << image;
        EXPECT_TRUE(StartsWith(opens, serverAddress + "/srv/r?")) << opens;
    }
    const struct {
        const wchar_t* has;
        int item;
        const char* what;
    } paging[] = { { L"external.HasPrevPage()", -2, "previous page " }, { L"external.HasNextPage()", -1, "next page " } };
    for (const auto& link : paging) {
        if (!inFull || !Number(link.has))
            continue;
        Run(L"external.OpenItem(" + std::to_wstring(link.item) + L");");
        out.Line(link.what + LastNavigation(), 2);
    }
    host.Main().ClearRecords();

    // Runs the shipped body page's script against external: it must finish without error, release
    // everything, and write one img per item.
    PageScriptRun body(installed.File("Data\\body.html"), external.Get());
    EXPECT_EQ("", body.Error());
    EXPECT_TRUE(body.AllReleased());
    EXPECT_EQ(static_cast<size_t>(count), Occurrences(body.Written(), "<img name=\"img_"));
    out.Line("the body page's script writes " + std::to_string(count) + " thumbnails" +
                 (Occurrences(body.Written(), "class=\"paging\"") ? " and its paging links" : ""),
             2);
    return view;
}

View ScriptedRun::Search(const std::string& engine, const std::string& address)
{
    out.Section("A search on " + engine);
    // The engine's result fixture becomes the main browser's document at the search address.
    resultPages.emplace_back(
        new HtmlDocument(HtmlFixture("EnginesDll/" + engine + "/fixtures/results.html"), address));
    host.Main().SetLocation(address);
    host.Main().SetDocument(resultPages.back()->Document());
    EXPECT_EQ(S_OK, host.Main().FireBeforeNavigate2(address));
    // BeforeNavigate2 marks a search as pending; DocumentComplete must clear it and reload frame 0
    // exactly once.
    EXPECT_EQ(1, Number(L"external.IsSearchPending()"));
    out.Line("the main browser goes to " + address + ": BeforeNavigate2, a search is pending");
    const size_t reloads = host.Page().FrameNavigations(0).size();
    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(address));
    EXPECT_EQ(0, Number(L"external.IsSearchPending()"));
    EXPECT_EQ(reloads + 1, host.Page().FrameNavigations(0).size());
    out.Line("DocumentComplete: the page is collected through " + engine + ".dll and the frame \"gbody\" "
             "reloaded with " + host.Page().FrameNavigations(0).back());
    const View view = ReadView();
    EXPECT_EQ("Search", view.mode);
    EXPECT_FALSE(view.items.empty());
    return view;
}

void ScriptedRun::ShowToolbar()
{
    std::vector<MenuItem> items;
    HMENU menu = NULL;
    POINT at = {};
    // Scripted before the call, because ShowButtonMenu shows the menu and waits for a choice; Read
    // captures its items and Where its handle.
    ui.Menu().Read(&items).Where(&menu, &at).Choose(kToolbarCommand);
    Run(L"external.ShowButtonMenu(3);");
    out.Line("View menu: " + MenuLine(items, menu));
    EXPECT_EQ(1, Number(L"external.GetToolbar()"));
    out.Line("Toolbar chosen: the page's toolbar shows");
}

View ScriptedRun::PressHistoryButton(int button)
{
    const std::wstring number = std::to_wstring(button);
    // Button 1 is Back, any other number is reported as Forward; the resulting view is read
    // briefly.
    EXPECT_EQ(1, Number(L"external.IsButtonEnabled(" + number + L")"));
    Run(L"external.PressButton(" + number + L");");
    out.Line(button == 1 ? "Back pressed" : "Forward pressed");
    return ReadView(false);
}

View ScriptedRun::ShowMode(const std::string& mode, bool inFull)
{
    out.Section("The " + mode + " view");
    Run(L"external.SetMode('" + HtmlWiden(mode) + L"');");
    const View view = ReadView(inFull);
    EXPECT_EQ(mode, view.mode);
    return view;
}

View ScriptedRun::ChooseCategory(const std::string& category)
{
    const std::vector<std::string> categories = installed.Lines("db\\index\\index.txt");
    UINT position = 0;
    // An unknown category leaves position at the list's size; the expectation fails but the run
    // goes on choosing command 700 plus that size.
    while (position < categories.size() && categories[position] != category)
        ++position;
    EXPECT_LT(position, categories.size()) << category;
    std::vector<MenuItem> items;
    HMENU menu = NULL;
    POINT at = {};
    ui.Menu().Read(&items).Where(&menu, &at).Choose(kFirstCategoryCommand + position);
    Run(L"external.ShowCategoryMenu();");
    out.Line("category menu: " + MenuLine(items, menu) + "; " + category + " chosen");
    const View view = ReadView();
    EXPECT_EQ(category, view.title);
    return view;
}

std::string ScriptedRun::ThumbnailMenu(int item, UINT command)
{
    std::vector<MenuItem> items;
    HMENU menu = NULL;
    POINT at = {};
    ui.Menu().Read(&items).Where(&menu, &at).Choose(command);
    // The click position inside the page is fixed; only the item index varies.
    Run(L"external.ShowItemMenu(20, 40, " + std::to_wstring(item) + L");");
    return "right click on thumbnail " + std::to_string(item + 1) + ": " + MenuLine(items, menu);
}

void ScriptedRun::OpenThumbnailInNewWindow(int item)
{
    out.Section("A thumbnail's menu: Open in New Window");
    // The item's normal target is learned first, then the records are cleared, so exactly one
    // navigation, the one from the menu, must follow.
    Run(L"external.OpenItem(" + std::to_wstring(item) + L");");
    const std::string target = LastNavigation();
    host.Main().ClearRecords();
    out.Line(ThumbnailMenu(item, kOpenInNewWindowCommand));
    ASSERT_EQ(1u, host.Main().Navigations().size());
    const Navigation& opened = host.Main().Navigations().back();
    EXPECT_EQ(target, opened.url);
    // The flags must arrive as a VT_I4 holding navOpenInNewWindow.
    EXPECT_EQ(VT_I4, opened.flagsType);
    EXPECT_EQ(navOpenInNewWindow, opened.flags);
    out.Line("Open in New Window chosen: the browser opens " + opened.url + " in a new window");
    host.Main().ClearRecords();
}

void ScriptedRun::AddThumbnailToHomepage(int item)
{
    out.Section("A thumbnail's menu: Add to Homepage Collection");
    // Kept so the homepage collection the dialog changes is restored when the run ends.
    installed.Keep("db\\homepage.vlx");
    std::string address, name;
    ui.Dialog("Add to Homepage Collection")
        .Do([&](HWND dialog) {
            address = ShownText(dialog, IDC_SITE_URL);
            name = ShownText(dialog, IDC_SITE_NAME);
        })
        .Press(IDOK);
    out.Line(ThumbnailMenu(item, kAddItemToHomepageCommand));
    // No pending script left means that the dialog did appear and was handled.
    EXPECT_EQ(0u, ui.Pending());
    out.Line("Add to Homepage Collection chosen: its dialog shows \"" + name + "\" at " + address + ", OK pressed");
    EXPECT_FALSE(address.empty());
}

View ScriptedRun::SaveAndOpenSearch(const std::string& name)
{
    out.Section("A search saved and opened again");
    const std::string file = "db\\save\\" + name + ".vlx";
    installed.Keep(file);
    // Deleted after keeping, so that its existence afterwards proves Save wrote it.
    DeleteFileA(installed.File(file).c_str());
    EXPECT_EQ(1, Number(L"external.IsButtonEnabled(5)"));
    ui.Dialog("Save").SetText(IDC_SAVED_NAME, name).Press(IDOK);
    Run(L"external.PressButton(5);");
    EXPECT_EQ(0u, ui.Pending());
    EXPECT_TRUE(FileExists(installed.File(file)));
    out.Line("Save pressed, \"" + name + "\" given in the dialog \"Save\": " + installed.File(file) + " written");

    std::vector<std::string> listed;
    // The Open dialog must list the saved name; choosing it loads the search, so the view's mode
    // becomes Load.
    ui.Dialog("Open")
        .Do([&](HWND dialog) { listed = ListRows(dialog, IDC_SAVED_LIST); })
        .SetText(IDC_SAVED_NAME, name)
        .Press(IDOK);
    Run(L"external.PressButton(4);");
    EXPECT_EQ(0u, ui.Pending());
    std::string rows;
    for (const std::string& row : listed)
        rows += (rows.empty() ? "" : ", ") + row;
    out.Line("Open pressed: the dialog \"Open\" lists " + rows + "; \"" + name + "\" opened");
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), name));
    const View view = ReadView();
    EXPECT_EQ("Load", view.mode);
    return view;
}

void ScriptedRun::CloseBar()
{
    out.Section("The bar closes");
    std::vector<MenuItem> items;
    HMENU menu = NULL;
    POINT at = {};
    // Close is chosen from the bar menu; the bar must then ask the browser, once, to hide it with
    // ShowBrowserBar and a VT_BOOL false.
    ui.Menu().Read(&items).Where(&menu, &at).Choose(kCloseCommand);
    Run(L"external.ShowButtonMenu(1);");
    out.Line("bar menu: " + MenuLine(items, menu) + "; Close chosen");
    ASSERT_EQ(1u, host.Main().BarRequests().size());
    const BarRequest& request = host.Main().BarRequests().back();
    EXPECT_EQ(0, _stricmp(HtmlAnsi(kBarClassIdText).c_str(), request.clsid.c_str())) << request.clsid;
    EXPECT_EQ(VT_BOOL, request.showType);
    EXPECT_FALSE(request.show);
    out.Line("the bar asks the browser to hide it: ShowBrowserBar(" + request.clsid + ", false)");

    // What the browser does then: the page goes, the band is closed, its
    // site taken back and the last reference let go.
    page->Close();
    // The browser's own order: the page goes, external is released, the band is closed and
    // unsited, and the last Release must return 0.
    EXPECT_TRUE(page->AllReleased());
    page.reset();
    external.Reset();
    EXPECT_EQ(S_OK, band->CloseDW(0));
    ComPtr<IObjectWithSite> withSite;
    ASSERT_EQ(S_OK, withSite.QueryFrom(band.Get(), IID_IObjectWithSite));
    EXPECT_EQ(S_OK, withSite->SetSite(NULL));
    withSite.Reset();
    EXPECT_EQ(0u, band.Detach()->Release());
    out.Line("the browser closes the band (CloseDW), takes its site back and releases it: no reference left");

    EXPECT_TRUE(host.AllReleased());
    int livePageObjects = 0;
    for (const std::unique_ptr<HtmlDocument>& resultPage : resultPages) {
        EXPECT_TRUE(resultPage->AllReleased());
        livePageObjects += resultPage->LiveObjects();
    }
    int liveMenus = 0;
    // IsMenu fails for a destroyed handle, so each menu still alive counts as one left behind.
    for (HMENU shown : menus)
        liveMenus += IsMenu(shown) ? 1 : 0;
    EXPECT_EQ(0, liveMenus);
    using CanUnloadNow = HRESULT(WINAPI*)();
    // DllCanUnloadNow is looked up in the installed module, and S_OK confirms that the library
    // holds no objects or locks.
    auto canUnloadNow = reinterpret_cast<CanUnloadNow>(
        GetProcAddress(GetModuleHandleA(installed.File("VelsorBar.dll").c_str()), "DllCanUnloadNow"));
    ASSERT_NE(nullptr, canUnloadNow);
    const HRESULT unload = canUnloadNow();
    EXPECT_EQ(S_OK, unload);
    out.Line("the browser doubles hold no reference; the " + std::to_string(resultPages.size()) +
             " result pages have " + std::to_string(livePageObjects) + " live objects; " +
             std::to_string(liveMenus) + " of the " + std::to_string(menus.size()) + " menus shown remain; "
             "DllCanUnloadNow: " + (unload == S_OK ? "S_OK" : "S_FALSE"));
}

void ScriptedRun::CheckTraffic()
{
    out.Section("The network");
    const std::vector<RecordedRequest> requests = server.Requests();
    EXPECT_FALSE(requests.empty());
    out.Line(std::to_string(requests.size()) + (requests.size() == 1 ? " request" : " requests") +
             ", each to the loopback server:");
    for (const RecordedRequest& request : requests) {
        // Requests reach the server through the proxy, so each request line carries the absolute
        // address and must begin with "GET " plus the server address and "/srv/".
        EXPECT_TRUE(StartsWith(request.requestLine, "GET " + serverAddress + "/srv/")) << request.requestLine;
        out.Line(request.requestLine, 2);
    }
    // Any message box the ui caught during the run counts as a failure.
    for (const CaughtBox& box : ui.Boxes())
        ADD_FAILURE() << "a message box was shown: " << box.text;
    out.Line(std::to_string(ui.Boxes().size()) + " message boxes shown");
}
