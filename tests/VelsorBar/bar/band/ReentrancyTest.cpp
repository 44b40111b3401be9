// Browser events that arrive while one of the bar's menus or dialogs is up:
// the menu loop and the dialog loop dispatch them, and a page completing
// there may switch the view. What the user chose still acts on what the
// user chose it for, and the body shows the view that is current.
#include "ExternalFixture.h"

#include <functional>

#include "res/DialogIds.h"
#include "system/TestFiles.h"
#include "ui/UiDriver.h"

namespace {

const char kHomepage[] = "db\\homepage.vlx";
const char kNews[] = "db\\index\\News.vlx";
const char kSaved[] = "db\\save\\red cars.vlx";
const char kCopy[] = "db\\save\\copy.vlx";
const char kOtherResults[] = "http://search.pelton.example/pelton/query?p=blue+boat&b=10";
const char kNoMailModule[] = "Missing mail module on your computer.";
const char kChoiceGone[] =
    "The list you chose this command on has changed since. Nothing was done: please choose the command again.";

std::vector<std::string> BoxTexts(const UiDriver& ui)
{
    std::vector<std::string> texts;
    for (const CaughtBox& box : ui.Boxes())
        texts.push_back(box.text);
    return texts;
}

class Reentrancy : public ExternalFixture {
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        ShowPeltonResults();
        host.Main().SetLocationName("The Page");
    }

    std::string ModeIs(const wchar_t* name) { return Eval(std::wstring(L"external.GetModeNumber('") + name + L"')"); }

    // A right click on a thumbnail of the bar page naming item "img_<item>".
    HRESULT RightClickThumbnail(int item)
    {
        thumbnail.reset(new HtmlDocument("<HTML><BODY><IMG src=\"http://img.example/t.jpg?r=http://www.one.example/\""
                                         " name=\"img_" +
                                         std::to_string(item) + "\"></BODY></HTML>"));
        POINT at = { 40, 50 };
        ComPtr<IDocHostUIHandler> handler = As<IDocHostUIHandler>(IID_IDocHostUIHandler);
        return handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, host.Site(),
                                        thumbnail->Element(thumbnail->Find("IMG")));
    }

    // The click-through address of item i of the view shown, as the page's
    // OpenItem opens it.
    std::string ItemLink(int i)
    {
        host.Main().ClearRecords();
        EXPECT_EQ("", Run(L"external.OpenItem(" + std::to_wstring(i) + L");"));
        std::string link = host.Main().Navigations().empty() ? "<none>" : host.Main().Navigations()[0].url;
        host.Main().ClearRecords();
        return link;
    }

    // The search results page completes in the main browser: the view
    // becomes the search view.
    void ResultPageCompletes() { EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage)); }

    std::unique_ptr<HtmlDocument> thumbnail;
};

// A Homepage thumbnail's menu is up when a result page completes: the
// command chosen still takes the Homepage item right-clicked.
TEST_F(Reentrancy, ItemCommandChosenAfterTheViewChanged)
{
    Mode(L"Homepage");
    const std::vector<::Site> homepage = install.ReadCollection(kHomepage);
    ASSERT_EQ(3u, homepage.size());
    const std::string link = ItemLink(1);
    ASSERT_NE("<none>", link);
    // The dialog of the command starts with the Homepage item's name.
    const auto presetWithTheItem = [&](HWND dialog) {
        char name[128] = "";
        GetDlgItemTextA(dialog, IDC_SITE_NAME, name, sizeof name);
        EXPECT_EQ(homepage[1].headerTitle, name);
    };
    const struct {
        const char* name;
        UINT command;
        std::function<void(UiDriver&)> script;
        std::function<void(const UiDriver&)> check;
    } cases[] = {
        { "Open", 5, nullptr,
          [&](const UiDriver&) {
              ASSERT_EQ(1u, host.Main().Navigations().size());
              EXPECT_EQ(link, host.Main().Navigations()[0].url);
          } },
        { "Open in New Window", 2, nullptr,
          [&](const UiDriver&) {
              ASSERT_EQ(1u, host.Main().Navigations().size());
              EXPECT_EQ(link, host.Main().Navigations()[0].url);
              EXPECT_EQ(navOpenInNewWindow, host.Main().Navigations()[0].flags);
          } },
        { "Add to Index", 13,
          [&](UiDriver& ui) {
              ui.Dialog("Add to Index")
                  .Do(presetWithTheItem)
                  .Press(IDCANCEL);
          },
          nullptr },
        { "Edit", 16,
          [&](UiDriver& ui) {
              ui.Dialog("Edit")
                  .Do(presetWithTheItem)
                  .SetText(IDC_SITE_NAME, "Edited")
                  .Press(IDOK);
          },
          [&](const UiDriver&) {
              const std::vector<::Site> after = install.ReadCollection(kHomepage);
              ASSERT_EQ(3u, after.size());
              EXPECT_EQ("Edited", after[1].headerTitle);
          } },
        // The mail takes the item from the Homepage too: without a mail
        // client it ends with this box.
        { "Send to a Friend", 30, nullptr,
          [](const UiDriver& ui) { EXPECT_EQ(std::vector<std::string>{ kNoMailModule }, BoxTexts(ui)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(L"Homepage");
        host.Main().ClearRecords();
        UiDriver ui;
        if (c.script)
            c.script(ui);
        bool ran = false;
        ui.Menu()
            .Do([&] {
                ran = true;
                ResultPageCompletes();
            })
            .Choose(c.command);
        EXPECT_EQ(S_OK, RightClickThumbnail(1));
        EXPECT_TRUE(ran);
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ("1", ModeIs(L"Search"));
        if (c.check)
            c.check(ui);
    }
}

// The Homepage item whose menu is up leaves the Homepage (another bar
// removed the first site, and the view is read again): the command then
// acts on nothing, neither on the item now at its place nor on the page the
// browser shows, and says so when it would have asked or stored.
TEST_F(Reentrancy, ItemGoneBeforeTheCommand)
{
    const struct {
        const char* name;
        UINT command;
        std::vector<std::string> boxes;
    } cases[] = {
        { "Edit", 16, { kChoiceGone } },       { "Remove", 15, { kChoiceGone } },
        { "Add to Index", 13, { kChoiceGone } }, { "Open", 5, {} },
        { "Send to a Friend", 30, {} },
    };
    std::vector<::Site> homepage = InstallLayout::Default().homepage;
    homepage.erase(homepage.begin());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(kHomepage, InstallLayout::Default().homepage);
        Mode(L"Homepage");
        Send(1);
        ASSERT_EQ("3", Eval(L"external.GetCount()"));
        // A location check would collect this page.
        host.Main().SetLocation(std::string(kOtherResults) + "&c=" + std::to_string(c.command));
        host.Main().ClearRecords();
        UiDriver ui;
        bool removed = false;
        ui.Menu()
            .Do([&] {
                removed = true;
                install.WriteCollection(kHomepage, homepage);
                Send(1);
            })
            .Choose(c.command);
        EXPECT_EQ("", Run(L"external.ShowItemMenu(20, 30, 1);"));
        EXPECT_TRUE(removed);
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ(c.boxes, BoxTexts(ui));
        EXPECT_EQ(SiteTitles(homepage), SiteTitles(install.ReadCollection(kHomepage)));
        EXPECT_EQ(2u, install.ReadCollection(kNews).size());
        EXPECT_TRUE(Navigated().empty());
        EXPECT_EQ("1", ModeIs(L"Homepage"));
    }
}

// Adding the page shown to the Homepage or the Index from another view:
// while the dialog is up the view stays the one shown, so a body reloaded
// then asks for its items; a result page completing then switches the view
// for good.
TEST_F(Reentrancy, AddingThePageLeavesTheViewShown)
{
    host.Main().SetLocation("http://www.page.example/a.html");
    const struct {
        const char* name;
        const wchar_t* mode;
        int command;
        const char* dialog;
        const char* file;
        bool pageCompletes;
        const wchar_t* modeAfter;
        const char* countAfter;
    } cases[] = {
        { "22 from the search view", L"Search", 22, "Add to Homepage Collection", kHomepage, false, L"Search", "3" },
        { "23 from the search view", L"Search", 23, "Add to Index", "db\\index\\News.vlx", false, L"Search", "3" },
        { "22 from the Index, a result page completes", L"Index", 22, "Add to Homepage Collection", kHomepage, true,
          L"Search", "3" },
        { "23 from the Homepage, a result page completes", L"Homepage", 23, "Add to Index", "db\\index\\News.vlx",
          true, L"Search", "3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        const size_t before = install.ReadCollection(c.file).size();
        const std::string count = Eval(L"external.GetCount()");
        host.Page().ClearNavigations();
        std::string modeInside, countInside;
        UiDriver ui;
        ui.Dialog(c.dialog)
            .Do([&](HWND) {
                modeInside = ModeIs(c.mode);
                countInside = Eval(L"external.GetCount()");
                if (c.pageCompletes)
                    ResultPageCompletes();
            })
            .Press(IDOK);
        Send(c.command);
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ("1", modeInside);
        EXPECT_EQ(count, countInside);
        EXPECT_EQ(before + 1, install.ReadCollection(c.file).size());
        EXPECT_EQ("1", ModeIs(c.modeAfter));
        EXPECT_EQ(c.countAfter, Eval(L"external.GetCount()"));
        EXPECT_EQ(c.pageCompletes ? 1u : 0u, BodyRefreshes());
    }
}

// The item commands that add the item selected do nothing at all without
// one: no location check, so the result page the browser shows is not
// collected.
TEST_F(Reentrancy, AddItemCommandsWithoutAnItemDoNothing)
{
    for (int command : { 11, 13 }) {
        SCOPED_TRACE(command);
        Mode(L"Index");
        UiDriver ui;
        ui.Menu().Dismiss();
        EXPECT_EQ("", Run(L"external.ShowItemMenu(20, 30, -1);"));
        host.Main().SetLocation(std::string(kOtherResults) + "&c=" + std::to_string(command));
        host.Page().ClearNavigations();
        Send(command);
        EXPECT_EQ("1", ModeIs(L"Index"));
        EXPECT_EQ(0u, BodyRefreshes());
    }
}

// Outlook is the default mail client and the installation has a mail
// template: the mail of an item is built and then the missing mail module
// is told, while an item that cannot be mailed is told otherwise. The main
// browser's pages of another search bring one result.
class ChosenView : public Reentrancy {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", "Microsoft Outlook"));
        Reentrancy::SetUp();
        ASSERT_TRUE(WriteFileBytes(install.File("tmail.html"), "$T"));
        oneResult.reset(new HtmlDocument(
            "<HTML><BODY><TABLE><TBODY><TR><TD><FONT face=arial size=-1>1.&nbsp;<A href=\"http://www.boats.example/\">"
            "Blue Boat Hire</A></FONT><BR><FONT size=-1>Boats by the hour. <BR>http://www.boats.example/</FONT></TD>"
            "</TR></TBODY></TABLE></BODY></HTML>"));
    }
    void TearDown() override
    {
        Reentrancy::TearDown();
        EXPECT_TRUE(oneResult->AllReleased());
    }

    // The main browser goes to a result page of another search, which
    // completes: the view becomes a new search view of one result.
    void OtherResultsComplete(const std::string& url)
    {
        host.Main().SetDocument(oneResult->Document());
        host.Main().SetLocation(url);
        EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(url));
    }

    std::unique_ptr<HtmlDocument> oneResult;
};

// A command chosen from a menu of the bar page after a result page
// completed inside the menu's loop, so that the search it brought is shown:
// the command acts on the view it was chosen in and stores what that view
// held; when that view is gone it does nothing, and says so when it would
// have asked or stored. The engine menu's choice is the engine of the name
// chosen, also when a patch had the completed page read the engines again
// in another order.
TEST_F(ChosenView, MenuCommandActsOnTheViewItWasChosenIn)
{
    const InstallLayout layout = InstallLayout::Default();
    const std::vector<::Site> savedSites = { layout.homepage[2], layout.categories[1].sites[0] };
    const auto saveAsCopy = [](UiDriver& ui) { ui.Dialog("Save").SetText(IDC_SAVED_NAME, "copy").Press(IDOK); };
    const auto addPage = [](const char* dialog) {
        return [dialog](UiDriver& ui) { ui.Dialog(dialog).Press(IDOK); };
    };
    const std::string tamsel = "http://search.tamsel.example/search?q=red+car";
    const struct {
        const char* name;
        const wchar_t* view;
        const wchar_t* menu;  // the page's call that opens the menu
        UINT command;
        std::function<void(UiDriver&)> script;
        std::vector<std::string> boxes;
        const char* copiedFrom;  // what "copy.vlx" holds afterwards; nullptr: no such file
        const char* grown;       // the file the command added a site to
        bool savedKept;          // the saved search's file is still there
        const char* savedCount;  // the items of the saved-search view afterwards
        std::vector<std::string> navigations;
        // The engines' menu the patch installed, which the completed page
        // reads; none for no patch.
        std::vector<std::string> patchedMenu;
    } rows[] = {
        { "Clear in the saved search", L"Load", L"external.ShowButtonMenu(2);", 4, nullptr, {}, nullptr, nullptr,
          true, "0", {}, {} },
        { "Clear in the search view it replaced", L"Search", L"external.ShowButtonMenu(1);", 4, nullptr, {},
          nullptr, nullptr, true, nullptr, {}, {} },
        { "Save in the saved search", L"Load", L"external.ShowButtonMenu(1);", 6, saveAsCopy, {}, kSaved, nullptr,
          true, "2", {}, {} },
        { "Save in the Homepage", L"Homepage", L"external.ShowButtonMenu(1);", 6, saveAsCopy, {}, kHomepage,
          nullptr, true, nullptr, {}, {} },
        { "Save in the Index", L"Index", L"external.ShowButtonMenu(1);", 6, saveAsCopy, {}, kNews, nullptr, true,
          nullptr, {}, {} },
        { "Save in the search view it replaced", L"Search", L"external.ShowButtonMenu(1);", 6, nullptr,
          { kChoiceGone }, nullptr, nullptr, true, nullptr, {}, {} },
        { "Add to Homepage Collection in the Homepage", L"Homepage", L"external.ShowButtonMenu(2);", 12,
          addPage("Add to Homepage Collection"), {}, nullptr, kHomepage, true, nullptr, {}, {} },
        { "Add to Index in the Index", L"Index", L"external.ShowButtonMenu(2);", 12, addPage("Add to Index"), {},
          nullptr, kNews, true, nullptr, {}, {} },
        { "Delete in the saved search", L"Load", L"external.ShowButtonMenu(2);", 18,
          [](UiDriver& ui) { ui.AnswerBoxes({ IDYES }); }, { "Are you sure you want to delete this saved search?" },
          nullptr, nullptr, false, "0", {}, {} },
        // The mail of the item chosen ends with this box; one of the item
        // at its place in the search shown could not be made at all.
        { "Send to a Friend in the saved search", L"Load", L"external.ShowItemMenu(20, 30, 1);", 30, nullptr,
          { kNoMailModule }, nullptr, nullptr, true, "2", {}, {} },
        { "Send to a Friend in the Homepage", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 30, nullptr,
          { kNoMailModule }, nullptr, nullptr, true, nullptr, {}, {} },
        { "Send to a Friend in the Index", L"Index", L"external.ShowItemMenu(20, 30, 1);", 30, nullptr,
          { kNoMailModule }, nullptr, nullptr, true, nullptr, {}, {} },
        { "Tamsel in the search view", L"Search", L"external.ShowEngineMenu(0, 'red car');", 501, nullptr, {},
          nullptr, nullptr, true, nullptr, { tamsel }, { "Orvik", "Pelton", "Tamsel" } },
        // The menu lists the engines the row before read.
        { "Tamsel in the search view, gone from the engines", L"Search", L"external.ShowEngineMenu(0, 'red car');",
          502, nullptr, { kChoiceGone }, nullptr, nullptr, true, nullptr, {}, { "Orvik", "Pelton" } },
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        install.WriteCollection(kSaved, savedSites, "red cars");
        DeleteFileA(install.File(kCopy).c_str());
        if (std::wstring(row.view) == L"Load")
            OpenSavedSearch("red cars");
        else
            Mode(row.view);
        if (!row.patchedMenu.empty())
            PatchEngines(layout.engines, row.patchedMenu);
        const std::vector<::Site> copiedFrom =
            row.copiedFrom ? install.ReadCollection(row.copiedFrom) : std::vector<::Site>();
        const size_t homepageSites = install.ReadCollection(kHomepage).size();
        const size_t newsSites = install.ReadCollection(kNews).size();
        host.Main().ClearRecords();

        UiDriver ui;
        if (row.script)
            row.script(ui);
        const std::string completed = std::string(kOtherResults) + "&n=" + std::to_string(++n);
        bool ran = false;
        ui.Menu()
            .Do([&] {
                ran = true;
                OtherResultsComplete(completed);
            })
            .Choose(row.command);
        EXPECT_EQ("", Run(row.menu));
        EXPECT_TRUE(ran);
        EXPECT_EQ(0u, ui.Pending());

        // The view: the search that completed.
        EXPECT_EQ("1", ModeIs(L"Search"));
        EXPECT_EQ("\"blue boat\"", Eval(L"external.GetSearchTitle()"));
        EXPECT_EQ("1", Eval(L"external.GetCount()"));
        EXPECT_EQ(row.boxes, BoxTexts(ui));
        EXPECT_EQ(row.navigations, Navigated());
        // The files.
        EXPECT_EQ(row.copiedFrom != nullptr, FileExists(install.File(kCopy)));
        if (row.copiedFrom)
            EXPECT_EQ(SiteTitles(copiedFrom), SiteTitles(install.ReadCollection(kCopy)));
        EXPECT_EQ(homepageSites + (row.grown == kHomepage ? 1 : 0), install.ReadCollection(kHomepage).size());
        EXPECT_EQ(newsSites + (row.grown == kNews ? 1 : 0), install.ReadCollection(kNews).size());
        EXPECT_EQ(row.savedKept, FileExists(install.File(kSaved)));
        // The view it was chosen in.
        if (row.savedCount) {
            Mode(L"Load");
            EXPECT_EQ(row.savedCount, Eval(L"external.GetCount()"));
        }
    }
}

// A command that comes while a command chosen from a menu runs (here from
// the Save dialog's loop, as the page's Clear button sends it) acts on the
// view shown then, not on the menu's: the search view is cleared, and the
// Homepage the menu was chosen in is saved.
TEST_F(Reentrancy, ACommandComingWhileAMenuCommandRunsTakesTheViewShown)
{
    Mode(L"Homepage");
    const std::vector<::Site> homepage = install.ReadCollection(kHomepage);
    UiDriver ui;
    ui.Menu().Choose(6);
    ui.Dialog("Save")
        .Do([&](HWND) {
            Mode(L"Search");
            Send(4);
        })
        .SetText(IDC_SAVED_NAME, "copy")
        .Press(IDOK);
    EXPECT_EQ("", Run(L"external.ShowButtonMenu(1);"));
    EXPECT_EQ(0u, ui.Pending());
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ("1", ModeIs(L"Search"));
    EXPECT_EQ("0", Eval(L"external.GetCount()"));
    EXPECT_EQ(SiteTitles(homepage), SiteTitles(install.ReadCollection(kCopy)));
}

// The engine menu's query goes with the engine chosen from that menu only:
// an engine command that comes from elsewhere while the menu is up selects
// its engine and searches nothing, and the menu's choice still searches the
// menu's query.
TEST_F(Reentrancy, EngineMenuQueryStaysWithItsMenu)
{
    UiDriver ui;
    std::string engineMeanwhile = "<not run>";
    ui.Menu()
        .Do([&] {
            Send(502);
            engineMeanwhile = Eval(L"external.GetEngineName()");
        })
        .Choose(501);
    EXPECT_EQ("", Run(L"external.ShowEngineMenu(0, 'red car');"));
    EXPECT_EQ(0u, ui.PendingMenus());
    EXPECT_EQ("\"Orvik\"", engineMeanwhile);
    EXPECT_EQ(std::vector<std::string>{ "http://search.tamsel.example/search?q=red+car" }, Navigated());
    EXPECT_EQ("\"Tamsel\"", Eval(L"external.GetEngineName()"));
}

}  // namespace

// The saved search shown changes while its deletion is being confirmed.
// Yes answered a question about that saved search: when a result page
// completed meanwhile, the saved search goes and the search view now shown
// is not cleared; when the saved search was cleared meanwhile (the page's
// Clear button), nothing is deleted and the user is told.
TEST_F(Reentrancy, SavedSearchDeletionConfirmedAfterTheViewChanged)
{
    const struct {
        const char* name;
        int meanwhileCommand;  // 0: a result page completes instead
        std::vector<std::string> boxes;
        bool fileKept;
        const wchar_t* modeAfter;
        const char* countAfter;
    } cases[] = {
        { "a result page completes", 0, { "Are you sure you want to delete this saved search?" }, false, L"Search",
          "3" },
        { "the saved search cleared", 4, { "Are you sure you want to delete this saved search?", kChoiceGone }, true,
          L"Load", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(kSaved, InstallLayout::Default().homepage, "red cars");
        OpenSavedSearch("red cars");
        ASSERT_EQ("1", ModeIs(L"Load"));

        UiDriver ui;
        ui.AnswerBoxes({ IDYES });
        ui.WhileNextBoxIsUp([&] {
            if (c.meanwhileCommand)
                Send(c.meanwhileCommand);
            else
                ResultPageCompletes();
        });
        Send(18);

        EXPECT_EQ(c.boxes, BoxTexts(ui));
        EXPECT_EQ(c.fileKept, FileExists(install.File(kSaved)));
        EXPECT_EQ("1", ModeIs(c.modeAfter));
        EXPECT_EQ(c.countAfter, Eval(L"external.GetCount()"));
        EXPECT_EQ("", Run(L"external.SetMode('Load');"));
        EXPECT_EQ("0", Eval(L"external.GetCount()"));
    }
}

// A command that shows a dialog or a box and then acts: while it is up, a
// command of the page (Clear, Refresh) or a result page completing may let
// go of the collection the command was chosen on. Afterwards the command
// acts on the view it was chosen in while the bar still holds it (the
// Homepage and the Index are always held; they are read again), and
// otherwise does nothing and says so. Either way it never touches what was
// let go, and the call's hold on the bar is given back.
//
// These cases run again with Wine's heap checks (CMakeLists.txt), which
// fill freed blocks: without them freed memory often still reads as it was.
namespace {

const char kConfirmDelete[] = "Are you sure you want to delete the selected Web Site?";

std::vector<std::string> Without(std::vector<std::string> titles, size_t i)
{
    titles.erase(titles.begin() + i);
    return titles;
}

std::vector<std::string> Renamed(std::vector<std::string> titles, size_t i)
{
    titles[i] = "Edited";
    return titles;
}

class CommandViewLifetime : public Reentrancy {
protected:
    // The references the bar holds now (the page's script engine keeps one
    // from its first call on).
    ULONG References()
    {
        band->AddRef();
        return band->Release();
    }
};

enum Meanwhile { kClear, kRefresh, kResultsComplete };
enum Asks { kDialog, kBox };

TEST_F(CommandViewLifetime, AViewLetGoUnderACommandsDialogIsNeverUsed)
{
    const std::vector<std::string> homepage = SiteTitles(InstallLayout::Default().homepage);
    const std::vector<std::string> news = SiteTitles(install.ReadCollection(kNews));
    const std::vector<::Site> savedSites = { InstallLayout::Default().homepage[2],
                                             InstallLayout::Default().homepage[0] };
    const std::vector<std::string> saved = SiteTitles(savedSites);
    // What the plug-in makes of "Buy a <B>red</B> car".
    const std::string secondResult = " car";
    const struct {
        const char* name;
        const wchar_t* view;
        const wchar_t* menu;  // the page's call that opens the menu
        UINT command;
        Asks asks;
        const char* dialog;  // its caption; a box is answered Yes
        Meanwhile meanwhile;
        std::vector<std::string> boxes;
        // The titles the files hold afterwards; copy.vlx's empty: no such file.
        std::vector<std::string> copy;
        std::vector<std::string> homepage;
        std::vector<std::string> news;
        const wchar_t* modeAfter;
        const char* countAfter;
    } rows[] = {
        { "Save in the saved search, cleared", L"Load", L"external.ShowButtonMenu(1);", 6, kDialog, "Save", kClear,
          { kChoiceGone }, {}, homepage, news, L"Load", "0" },
        { "Save in the saved search, a result page completes", L"Load", L"external.ShowButtonMenu(1);", 6, kDialog,
          "Save", kResultsComplete, {}, saved, homepage, news, L"Search", "3" },
        { "Save in the search view, cleared", L"Search", L"external.ShowButtonMenu(1);", 6, kDialog, "Save", kClear,
          { kChoiceGone }, {}, homepage, news, L"Search", "0" },
        { "Save in the Homepage, Refresh", L"Homepage", L"external.ShowButtonMenu(1);", 6, kDialog, "Save", kRefresh,
          {}, homepage, homepage, news, L"Homepage", "3" },
        { "Edit in the Homepage, Refresh", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 16, kDialog, "Edit",
          kRefresh, {}, {}, Renamed(homepage, 1), news, L"Homepage", "3" },
        { "Edit in the Homepage, a result page completes", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 16,
          kDialog, "Edit", kResultsComplete, {}, {}, Renamed(homepage, 1), news, L"Search", "3" },
        { "Remove in the Homepage, Refresh", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 15, kBox, nullptr,
          kRefresh, { kConfirmDelete }, {}, Without(homepage, 1), news, L"Homepage", "2" },
        { "Edit in the Index, Refresh", L"Index", L"external.ShowItemMenu(20, 30, 1);", 16, kDialog, "Edit",
          kRefresh, {}, {}, homepage, Renamed(news, 1), L"Index", "2" },
        { "Remove in the Index, Refresh", L"Index", L"external.ShowItemMenu(20, 30, 1);", 15, kBox, nullptr,
          kRefresh, { kConfirmDelete }, {}, homepage, Without(news, 1), L"Index", "1" },
        { "Add to Homepage from the saved search, cleared", L"Load", L"external.ShowItemMenu(20, 30, 1);", 11,
          kDialog, "Add to Homepage Collection", kClear, {}, {}, { homepage[0], homepage[1], homepage[2], saved[1] },
          news, L"Load", "0" },
        { "Add to Index from the search view, a result page completes", L"Search",
          L"external.ShowItemMenu(20, 30, 1);", 13, kDialog, "Add to Index", kResultsComplete, {}, {}, homepage,
          { news[0], news[1], secondResult }, L"Search", "3" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        install.WriteCollection(kHomepage, InstallLayout::Default().homepage);
        install.WriteCollection(kNews, InstallLayout::Default().categories[0].sites);
        install.WriteCollection(kSaved, savedSites, "red cars");
        DeleteFileA(install.File(kCopy).c_str());
        Send(1);
        if (std::wstring(row.view) == L"Load")
            OpenSavedSearch("red cars");
        else if (std::wstring(row.view) == L"Search")
            ShowPeltonResults();
        else
            Mode(row.view);
        EXPECT_EQ("1", Eval(std::wstring(L"external.GetModeNumber('") + row.view + L"')"));
        const ULONG references = References();

        const std::function<void()> meanwhile = [&] {
            switch (row.meanwhile) {
            case kClear:
                Send(4);
                break;
            case kRefresh:
                Send(1);
                break;
            case kResultsComplete:
                EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
                break;
            }
        };
        UiDriver ui;
        if (row.asks == kDialog) {
            UiScript& script = ui.Dialog(row.dialog).Do([&](HWND) { meanwhile(); });
            if (row.command == 6)
                script.SetText(IDC_SAVED_NAME, "copy");
            if (row.command == 16)
                script.SetText(IDC_SITE_NAME, "Edited");
            script.Press(IDOK);
        } else {
            ui.AnswerBoxes({ IDYES });
            ui.WhileNextBoxIsUp(meanwhile);
        }
        ui.Menu().Choose(row.command);
        EXPECT_EQ("", Run(row.menu));
        EXPECT_EQ(0u, ui.Pending());

        EXPECT_EQ(row.boxes, BoxTexts(ui));
        EXPECT_EQ(!row.copy.empty(), FileExists(install.File(kCopy)));
        if (!row.copy.empty())
            EXPECT_EQ(row.copy, SiteTitles(install.ReadCollection(kCopy)));
        EXPECT_EQ(row.homepage, SiteTitles(install.ReadCollection(kHomepage)));
        EXPECT_EQ(row.news, SiteTitles(install.ReadCollection(kNews)));
        EXPECT_EQ(saved, SiteTitles(install.ReadCollection(kSaved)));
        EXPECT_EQ("1", Eval(std::wstring(L"external.GetModeNumber('") + row.modeAfter + L"')"));
        EXPECT_EQ(row.countAfter, Eval(L"external.GetCount()"));
        EXPECT_EQ(references, References());
    }
}

}  // namespace
