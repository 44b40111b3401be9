// The bar's popup menus, read and chosen through the UI driver: the page's
// right-click menu (page or thumbnail), the five menu buttons, the engine
// and category menus; and the menu handles they leave.
#include "ExternalFixture.h"

#include <functional>

#include "res/DialogIds.h"
#include "ui/MenuCount.h"
#include "ui/UiDriver.h"

namespace {

using Items = std::vector<MenuItem>;

MenuItem I(UINT id, const char* text, bool grayed = false, bool checked = false)
{
    return MenuItem::Item(id, text, grayed, checked);
}

const MenuItem kSeparator = MenuItem::Separator();

class Menus : public ExternalFixture {
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        thumbnails.reset(new HtmlDocument(
            "<HTML><BODY><IMG src=\"http://img.example/t.jpg?i=C7&r=http://www.one.example/\" name=\"img_2\">"
            "<IMG src=\"http://img.example/t.jpg?r=http://www.two.example/\">"
            "<IMG src=\"http://img.example/t.jpg?r=http://www.three.example/\" name=\"pic_2\">"
            "<IMG src=\"http://img.example/t.jpg?r=http://www.four.example/\" name=\"tmp_1\">"
            "<A href=\"http://www.a.example/\">a</A>"
            "<IMG src=\"http://img.example/t.jpg?r=http://www.five.example/\" name=\"IMG_2\">"
            "<IMG src=\"http://img.example/t.jpg?r=http://www.six.example/\" name=\"Tmp_1\"></BODY></HTML>"));
    }
    void TearDown() override
    {
        ExternalFixture::TearDown();
        EXPECT_TRUE(thumbnails->AllReleased());
    }

    // A right click in the bar page on element (NULL: the page itself).
    HRESULT RightClick(IHTMLElement* element, POINT at = { 40, 50 })
    {
        ComPtr<IDocHostUIHandler> handler = As<IDocHostUIHandler>(IID_IDocHostUIHandler);
        return handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, element ? host.Site() : nullptr, element);
    }
    IHTMLElement* Image(int nth) { return thumbnails->Element(thumbnails->Find("IMG", nth)); }

    // Where a page point of the bar shows on the screen.
    POINT Screen(int x, int y, bool rightToLeft = false)
    {
        POINT origin = { 0, 0 };
        ClientToScreen(BarWindow(), &origin);
        RECT bar = {};
        GetWindowRect(BarWindow(), &bar);
        if (rightToLeft)
            return { origin.x - ((bar.right - bar.left) - x) + 6, origin.y + y };
        return { origin.x + x, origin.y + y };
    }

    UiDriver ui;
    std::unique_ptr<HtmlDocument> thumbnails;
};

Items PageMenu(bool back, bool forward, UINT addHomepage, UINT addIndex, bool save, bool clear)
{
    return { I(8, "Back", !back), I(9, "Forward", !forward), kSeparator,
             I(addHomepage, "Add to Homepage Collection"), I(addIndex, "Add to Index"), kSeparator,
             I(6, "Save", !save), kSeparator, I(1, "Refresh"), kSeparator, I(4, "Clear", !clear) };
}

TEST_F(Menus, PageMenuInEachMode)
{
    ShowPeltonResults();
    const struct {
        const wchar_t* mode;
        Items items;
    } cases[] = {
        { L"Search", PageMenu(false, false, 22, 23, true, true) },
        { L"Homepage", PageMenu(false, false, 12, 23, true, false) },
        { L"Index", PageMenu(false, false, 22, 12, true, false) },
        { L"Load", PageMenu(false, false, 22, 23, false, false) },
        { L"VisualLinks", PageMenu(false, false, 22, 23, false, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.mode)));
        EXPECT_EQ("", Run(std::wstring(L"external.SetMode('") + c.mode + L"');"));
        Items shown;
        POINT at = {};
        HMENU menu = nullptr;
        ui.Menu().Read(&shown).Where(&menu, &at).Dismiss();
        EXPECT_EQ(S_OK, RightClick(nullptr, { 300, 260 }));
        EXPECT_EQ(c.items, shown);
        EXPECT_EQ(300, at.x);
        EXPECT_EQ(260, at.y);
        EXPECT_FALSE(IsMenu(menu));
    }
}

TEST_F(Menus, PageMenuBackAndForward)
{
    ShowPeltonResults();
    host.Main().FireDocumentComplete("http://search.pelton.example/pelton/query?p=red+car&b=20");
    Items shown;
    ui.Menu().Read(&shown).Choose(8);
    EXPECT_EQ(S_OK, RightClick(nullptr));
    EXPECT_EQ(PageMenu(true, false, 22, 23, true, true), shown);
    ui.Menu().Read(&shown).Dismiss();
    EXPECT_EQ(S_OK, RightClick(nullptr));
    EXPECT_EQ(PageMenu(false, true, 22, 23, true, true), shown);
}

Items ThumbnailMenu(bool addHomepage, bool addIndex, bool edit)
{
    Items items = { I(5, "Open"), I(2, "Open in New Window"), I(21, "Open Homepage"), kSeparator };
    if (addHomepage)
        items.push_back(I(11, "Add to Homepage Collection"));
    if (addIndex)
        items.push_back(I(13, "Add to Index"));
    items.push_back(kSeparator);
    if (edit) {
        items.push_back(I(16, "Edit"));
        items.push_back(I(15, "Remove"));
        items.push_back(kSeparator);
    }
    items.push_back(I(30, "Send to a Friend"));
    return items;
}

TEST_F(Menus, ThumbnailMenuInEachMode)
{
    ShowPeltonResults();
    const struct {
        const wchar_t* mode;
        Items items;
    } cases[] = {
        { L"Search", ThumbnailMenu(true, true, false) },     { L"VisualLinks", ThumbnailMenu(true, true, false) },
        { L"Homepage", ThumbnailMenu(false, true, true) },   { L"Index", ThumbnailMenu(true, false, true) },
        { L"Load", ThumbnailMenu(true, true, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.mode)));
        EXPECT_EQ("", Run(std::wstring(L"external.SetMode('") + c.mode + L"');"));
        Items shown;
        ui.Menu().Read(&shown).Dismiss();
        EXPECT_EQ(S_OK, RightClick(Image(0)));
        EXPECT_EQ(c.items, shown);
    }
}

// What a clicked image selects: the item its name numbers, or, without a
// name, only the page its address names; another name is no thumbnail.
TEST_F(Menus, ClickedImageSelectsByItsName)
{
    ShowPeltonResults();
    const std::string redirect = std::string(kRedirectBase) + "r=";
    const struct {
        const char* name;
        IHTMLElement* element;
        UINT firstItem;       // 5: the thumbnail menu, 8: the page menu
        std::string opened;   // what Open (5) or Refresh (1) then opens
    } cases[] = {
        { "img_2", Image(0), 5, redirect + "http://www.club.example%2F&i=C7&m=srch" },
        { "no name", Image(1), 5, "http://www.two.example/" },
        { "pic_2", Image(2), 8, "" },
        { "tmp_1", Image(3), 5,
          redirect + "http://shop.example%2Ffind%3Fitem%3Dred+car%26colour%3D%23c00&i=C7&m=srch" },
        { "a link", thumbnails->Element(thumbnails->Find("A")), 8, "" },
        // The prefixes count in small letters only.
        { "IMG_2", Image(4), 8, "" },
        { "Tmp_1", Image(5), 8, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.Main().ClearRecords();
        Items shown;
        ui.Menu().Read(&shown).Choose(c.firstItem == 5 ? 5 : 1);
        EXPECT_EQ(S_OK, RightClick(c.element));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(c.firstItem, shown[0].id);
        if (c.firstItem == 5) {
            ASSERT_EQ(1u, host.Main().Navigations().size());
            EXPECT_EQ(c.opened, host.Main().Navigations()[0].url);
        }
    }
    // The page menu leaves the maker's home as the target.
    ui.Menu().Dismiss();
    EXPECT_EQ(S_OK, RightClick(nullptr));
    host.Main().ClearRecords();
    SendMessageA(BarWindow(), WM_COMMAND, 5, 0);
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ("http://velsor.example", host.Main().Navigations()[0].url);
}

// With "rmenu" set the browser shows its own menu, and the selection stays.
TEST_F(Menus, BrowsersOwnMenu)
{
    ShowPeltonResults();
    std::vector<std::string> ini = InstallLayout::Default().iniLines;
    ini.push_back("rmenu=1");
    install.WriteIni(ini);
    LoadSettings();
    EXPECT_EQ("", Run(L"external.SendItem(1);"));
    EXPECT_EQ(S_FALSE, RightClick(Image(0)));
    EXPECT_EQ(S_FALSE, RightClick(nullptr));
    host.Main().ClearRecords();
    SendMessageA(BarWindow(), WM_COMMAND, 5, 0);
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ(std::string(kRedirectBase) + "r=http://shop.example%2Ffind%3Fitem%3Dred+car%26colour%3D%23c00&i=C7&m=srch",
              host.Main().Navigations()[0].url);
}

TEST_F(Menus, ButtonMenusAndWhereTheyOpen)
{
    ShowPeltonResults();
    const struct {
        int button;
        int x, rightToLeftX;
        Items items;
    } cases[] = {
        { 1, 4, 33,
          { I(4, "New"), I(7, "Open My Saved Searches"), I(6, "Save"), kSeparator, I(3, "Tell a Friend"), kSeparator,
            I(31, "Check for Updates"), kSeparator, I(17, "Close") } },
        { 2, 35, 65,
          { I(22, "Add to Homepage Collection"), I(23, "Add to Index"), kSeparator, I(4, "Clear"), kSeparator,
            I(18, "Delete", true) } },
        { 3, 68, 104,
          { I(24, "Toolbar"), kSeparator, I(8, "Back", true), I(9, "Forward", true), kSeparator, I(1, "Refresh") } },
        { 4, 107, 146,
          { I(19, "Organize Homepage Collection"), I(20, "Organize Index"), kSeparator, I(10, "Preferences") } },
        { 5, 148, 183,
          { I(32, "Contents"), I(26, "FAQ"), I(28, "Tour"), I(27, "Feedback"), kSeparator, I(25, "About") } },
    };
    for (bool rightToLeft : { false, true }) {
        settings->m_nRightToLeft = rightToLeft;
        for (const auto& c : cases) {
            SCOPED_TRACE("button " + std::to_string(c.button) + (rightToLeft ? ", right to left" : ""));
            Items shown;
            POINT at = {};
            HMENU menu = nullptr;
            ui.Menu().Read(&shown).Where(&menu, &at).Dismiss();
            EXPECT_EQ("", Run(L"external.ShowButtonMenu(" + std::to_wstring(c.button) + L");"));
            EXPECT_EQ(c.items, shown);
            const POINT expected = Screen(rightToLeft ? c.rightToLeftX : c.x, 18, rightToLeft);
            EXPECT_EQ(expected.x, at.x);
            EXPECT_EQ(expected.y, at.y);
            EXPECT_FALSE(IsMenu(menu));
        }
    }
    // Another button's menu is empty: nothing shows (the driver fails a
    // menu nobody scripted).
    EXPECT_EQ("", Run(L"external.ShowButtonMenu(0); external.ShowButtonMenu(6);"));
}

Items FirstButtonMenu(bool newEnabled, bool save)
{
    return { I(4, "New", !newEnabled),
             I(7, "Open My Saved Searches"),
             I(6, "Save", !save),
             kSeparator,
             I(3, "Tell a Friend"),
             kSeparator,
             I(31, "Check for Updates"),
             kSeparator,
             I(17, "Close") };
}

Items SecondButtonMenu(UINT addHomepage, UINT addIndex, bool clear, bool remove)
{
    return { I(addHomepage, "Add to Homepage Collection"),
             I(addIndex, "Add to Index"),
             kSeparator,
             I(4, "Clear", !clear),
             kSeparator,
             I(18, "Delete", !remove) };
}

// The first two button menus follow the view and its items: New in the
// search and links views, Save with items, Clear in the search, links and
// Load views with items, Delete in the Load view with items; the add items
// add to the collection shown in the Homepage and the Index.
TEST_F(Menus, ButtonMenuStatesFollowTheView)
{
    ShowPeltonResults();
    install.WriteCollection("db\\save\\red cars.vlx", InstallLayout::Default().homepage, "red cars");
    const auto mode = [this](const wchar_t* name) {
        EXPECT_EQ("", Run(std::wstring(L"external.SetMode('") + name + L"');"));
    };
    const auto command = [this](int id) { SendMessageA(BarWindow(), WM_COMMAND, id, 0); };
    const struct {
        const char* name;
        std::function<void()> arrange;
        Items first, second;
    } cases[] = {
        { "search results", [&] { mode(L"Search"); }, FirstButtonMenu(true, true),
          SecondButtonMenu(22, 23, true, false) },
        { "Homepage", [&] { mode(L"Homepage"); }, FirstButtonMenu(false, true),
          SecondButtonMenu(12, 23, false, false) },
        { "Index category with sites", [&] { mode(L"Index"); }, FirstButtonMenu(false, true),
          SecondButtonMenu(22, 12, false, false) },
        { "empty Index category", [&] { command(702); }, FirstButtonMenu(false, false),
          SecondButtonMenu(22, 12, false, false) },
        { "saved search opened",
          [&] {
              ui.Dialog("Open").SetText(IDC_SAVED_NAME, "red cars").Press(IDOK);
              command(7);
          },
          FirstButtonMenu(false, true), SecondButtonMenu(22, 23, true, true) },
        { "search cleared",
          [&] {
              mode(L"Search");
              command(4);
          },
          FirstButtonMenu(true, false), SecondButtonMenu(22, 23, false, false) },
        { "no links", [&] { mode(L"VisualLinks"); }, FirstButtonMenu(true, false),
          SecondButtonMenu(22, 23, false, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(0u, ui.Pending());
        Items first, second;
        ui.Menu().Read(&first).Dismiss();
        ui.Menu().Read(&second).Dismiss();
        EXPECT_EQ("", Run(L"external.ShowButtonMenu(1); external.ShowButtonMenu(2);"));
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.second, second);
    }

    settings->SetToolbar(1);
    Items shown;
    ui.Menu().Read(&shown).Dismiss();
    EXPECT_EQ("", Run(L"external.ShowButtonMenu(3);"));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(I(24, "Toolbar", false, true), shown[0]);
}

// Choosing an engine selects it and searches the page's text with it.
TEST_F(Menus, EngineMenu)
{
    const struct {
        const char* name;
        const wchar_t* script;
        bool rightToLeft;
        POINT page;
    } cases[] = {
        { "beside the search field", L"external.ShowEngineMenu(0, 'red car');", false, { 33, 84 } },
        { "right to left", L"external.ShowEngineMenu(0, 'red car');", true, { 118, 84 } },
        { "from the toolbar", L"external.ShowEngineMenu(1, 'red car');", false, { 215, 40 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings->m_nRightToLeft = c.rightToLeft;
        host.Main().ClearRecords();
        SendMessageA(BarWindow(), WM_COMMAND, 500, 0);
        Items shown;
        POINT at = {};
        ui.Menu().Read(&shown).Where(nullptr, &at).Choose(501);
        EXPECT_EQ("", Run(c.script));
        EXPECT_EQ((Items { I(500, "Pelton", false, true), I(501, "Tamsel"), I(502, "Orvik") }), shown);
        const POINT expected = Screen(c.page.x, c.page.y, c.rightToLeft);
        EXPECT_EQ(expected.x, at.x);
        EXPECT_EQ(expected.y, at.y);
        EXPECT_EQ("\"Tamsel\"", Eval(L"external.GetEngineName()"));
        ASSERT_EQ(1u, host.Main().Navigations().size());
        EXPECT_EQ("http://search.tamsel.example/search?q=red+car", host.Main().Navigations()[0].url);
    }
    // Dismissed, the menu changes nothing.
    host.Main().ClearRecords();
    ui.Menu().Dismiss();
    EXPECT_EQ("", Run(L"external.ShowEngineMenu(0, 'x');"));
    EXPECT_EQ("\"Tamsel\"", Eval(L"external.GetEngineName()"));
    EXPECT_TRUE(host.Main().Navigations().empty());
}

// Two engines of one name (a second Pelton with pages and a search address
// of its own, last in "engines.cfg"; both in the menu, by the one line of
// "engines.lst"): each entry of the menu searches with its own address and
// becomes the current engine. When a page completing while the menu is up
// had the engines read again, the entry chosen is the one at the same place
// among the engines of its name; without one the user is told.
TEST_F(Menus, EnginesOfOneNameEachSearchWithTheirOwnAddress)
{
    const std::vector<PluginSettings> engines = InstallLayout::Default().engines;
    const PluginSettings mirror = { { "url", "mirror.pelton.example/query" },
                                    { "q", "p" },
                                    { "name", "Pelton" },
                                    { "ele", "TD" },
                                    { "nxt", "Next" },
                                    { "prv", "b" },
                                    { "root", "1" },
                                    { "rtURL", "http://mirror.pelton.example/query?p=" } };
    std::vector<PluginSettings> bothPeltons = engines;
    bothPeltons.push_back(mirror);
    const std::vector<std::string> peltonFirst = { "Pelton", "Tamsel" };
    const std::vector<std::string> tamselFirst = { "Tamsel", "Pelton" };
    const std::string first = "http://search.pelton.example/pelton/query?p=red+car";
    const std::string second = "http://mirror.pelton.example/query?p=red+car";
    const std::string tamsel = "http://search.tamsel.example/search?q=red+car";
    const char kChoiceGone[] =
        "The list you chose this command on has changed since. Nothing was done: please choose the command again.";
    const struct {
        const char* name;
        UINT command;
        // What a patch installed meanwhile, read again under the menu; none
        // when the engines stay as the menu shows them.
        std::vector<PluginSettings> patched;
        std::vector<std::string> patchedMenu;
        std::vector<std::string> navigations;
        std::vector<std::string> boxes;
        // Where the page's search goes afterwards, with the current engine.
        std::string current;
    } rows[] = {
        { "the first Pelton", 500, {}, {}, { first }, {}, first },
        { "the second Pelton", 501, {}, {}, { second }, {}, second },
        { "Tamsel after them", 502, {}, {}, { tamsel }, {}, tamsel },
        { "the first Pelton, read again after Tamsel", 500, bothPeltons, tamselFirst, { first }, {}, first },
        { "the second Pelton, read again after Tamsel", 501, bothPeltons, tamselFirst, { second }, {}, second },
        { "Tamsel, read again before the Peltons", 502, bothPeltons, tamselFirst, { tamsel }, {}, tamsel },
        { "the first Pelton, the second gone", 500, engines, peltonFirst, { first }, {}, first },
        // The current engine stays the one the engines were read with.
        { "the second Pelton, gone", 501, engines, peltonFirst, {}, { kChoiceGone }, tamsel },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The menu as it shows: Pelton, Pelton, Tamsel, the current one.
        settings->SetEngine("Tamsel");
        PatchEngines(bothPeltons, peltonFirst);
        ASSERT_EQ(S_OK, host.Main().FireDocumentComplete("http://www.page.example/before.html"));
        host.Main().ClearRecords();
        ui.ClearBoxes();

        Items shown;
        UiMenu& menu = ui.Menu().Read(&shown);
        if (!row.patchedMenu.empty()) {
            menu.Do([&] {
                PatchEngines(row.patched, row.patchedMenu);
                EXPECT_EQ(S_OK, host.Main().FireDocumentComplete("http://www.page.example/meanwhile.html"));
            });
        }
        menu.Choose(row.command);
        EXPECT_EQ("", Run(L"external.ShowEngineMenu(0, 'red car');"));
        EXPECT_EQ((Items{ I(500, "Pelton"), I(501, "Pelton"), I(502, "Tamsel", false, true) }), shown);
        EXPECT_EQ(row.navigations, Navigated());
        std::vector<std::string> boxes;
        for (const CaughtBox& box : ui.Boxes())
            boxes.push_back(box.text);
        EXPECT_EQ(row.boxes, boxes);
        EXPECT_EQ("", Run(L"external.Search('red car');"));
        EXPECT_EQ(std::vector<std::string>{ row.current }, Navigated());
    }
}

TEST_F(Menus, CategoryMenu)
{
    for (bool rightToLeft : { false, true }) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        settings->m_nRightToLeft = rightToLeft;
        Items shown;
        POINT at = {};
        ui.Menu().Read(&shown).Where(nullptr, &at).Choose(702);
        EXPECT_EQ("", Run(L"external.ShowCategoryMenu();"));
        EXPECT_EQ((Items { I(700, "News", false, !rightToLeft), I(701, "Sports"), I(702, "Travel", false, rightToLeft) }),
                  shown);
        const POINT expected = Screen(rightToLeft ? 126 + 85 : 126, 84, rightToLeft);
        EXPECT_EQ(expected.x, at.x);
        EXPECT_EQ(expected.y, at.y);
        EXPECT_EQ("\"Travel\"", Eval(L"external.GetCategoryName()"));
        EXPECT_EQ("1", Eval(L"external.GetModeNumber('Index')"));
    }
}

// The page's item menu: the item selected, the thumbnail menu at the page
// point (moved right by 160 for a right-to-left page).
TEST_F(Menus, ItemMenuFromThePage)
{
    ShowPeltonResults();
    for (bool rightToLeft : { false, true }) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        settings->m_nRightToLeft = rightToLeft;
        host.Main().ClearRecords();
        Items shown;
        POINT at = {};
        ui.Menu().Read(&shown).Where(nullptr, &at).Choose(5);
        EXPECT_EQ("", Run(L"external.ShowItemMenu(20, 30, 2);"));
        EXPECT_EQ(ThumbnailMenu(true, true, false), shown);
        const POINT expected = Screen(rightToLeft ? 180 : 20, 30, rightToLeft);
        EXPECT_EQ(expected.x, at.x);
        EXPECT_EQ(expected.y, at.y);
        ASSERT_EQ(1u, host.Main().Navigations().size());
        EXPECT_EQ(std::string(kRedirectBase) + "r=http://www.club.example%2F&i=C7&m=srch",
                  host.Main().Navigations()[0].url);
    }
    // An item that is none: the selected target is what "r" of "" gives.
    host.Main().ClearRecords();
    ui.Menu().Choose(5);
    EXPECT_EQ("", Run(L"external.ShowItemMenu(20, 30, -1);"));
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ("", host.Main().Navigations()[0].url);
}

// Every menu made for a run of menus and the commands chosen in them is
// destroyed once tracked; and once the bar is closed no double holds a
// reference.
TEST_F(Menus, ARunOfMenusLeavesNoMenuAndNoReference)
{
    ShowPeltonResults();
    MenuCount menus;
    ASSERT_TRUE(menus.Ok());
    ui.Menu().Dismiss();
    EXPECT_EQ(S_OK, RightClick(nullptr));
    ui.Menu().Choose(5);
    EXPECT_EQ(S_OK, RightClick(Image(0)));
    ui.Menu().Choose(2);
    EXPECT_EQ(S_OK, RightClick(Image(1)));
    ui.Menu().Choose(1);
    EXPECT_EQ(S_OK, RightClick(Image(2)));
    for (int button = 1; button <= 5; ++button)
        ui.Menu().Dismiss();
    ui.Menu().Choose(24);
    EXPECT_EQ("", Run(L"for (var b = 0; b <= 6; b++) external.ShowButtonMenu(b); external.ShowButtonMenu(3);"));
    ui.Menu().Choose(501);
    ui.Menu().Choose(701);
    ui.Menu().Choose(5);
    EXPECT_EQ("", Run(L"external.ShowEngineMenu(1, 'red car'); external.ShowCategoryMenu();"
                      L" external.SetMode('Search'); external.ShowItemMenu(10, 10, 0);"));
    EXPECT_EQ(15u, menus.Made());
    EXPECT_TRUE(menus.Alive().empty()) << menus.Alive().size() << " menus left";

    page->Close();
    external.Reset();
    CloseAndRelease();
    EXPECT_TRUE(host.AllReleased());
    EXPECT_TRUE(page->AllReleased());
    EXPECT_TRUE(thumbnails->AllReleased());
    EXPECT_TRUE(menus.Alive().empty());
}

}  // namespace
