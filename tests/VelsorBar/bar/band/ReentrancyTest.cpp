// Browser events that arrive while one of the bar's menus or dialogs is up:
// the menu loop and the dialog loop dispatch them, and a page completing
// there may switch the view. What the user chose still acts on what the
// user chose it for, and the body shows the view that is current.
#include "ExternalFixture.h"

#include <functional>

#include "res/DialogIds.h"
#include "ui/UiDriver.h"

namespace {

const char kHomepage[] = "db\\homepage.vlx";
const char kOtherResults[] = "http://search.pelton.example/pelton/query?p=blue+boat&b=10";

// Runs an action once, inside the next popup menu's modal loop on this
// thread: before the menu handles its first message, so before the UI
// driver chooses from it.
class InsideNextMenu {
public:
    explicit InsideNextMenu(std::function<void()> action) : m_action(std::move(action))
    {
        s_current = this;
        m_hook = SetWindowsHookExA(WH_MSGFILTER, Filter, nullptr, GetCurrentThreadId());
    }
    ~InsideNextMenu()
    {
        UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    InsideNextMenu(const InsideNextMenu&) = delete;
    InsideNextMenu& operator=(const InsideNextMenu&) = delete;

    bool Ran() const { return m_ran; }

private:
    static LRESULT CALLBACK Filter(int code, WPARAM wParam, LPARAM lParam)
    {
        InsideNextMenu* self = s_current;
        if (code == MSGF_MENU && self && !self->m_ran) {
            self->m_ran = true;
            self->m_action();
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static InsideNextMenu* s_current;
    std::function<void()> m_action;
    HHOOK m_hook = nullptr;
    bool m_ran = false;
};

InsideNextMenu* InsideNextMenu::s_current = nullptr;

class Reentrancy : public ExternalFixture {
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        ShowPeltonResults();
        host.Main().SetLocationName("The Page");
    }

    void Mode(const wchar_t* name) { ASSERT_EQ("", Run(std::wstring(L"external.SetMode('") + name + L"');")); }
    std::string ModeIs(const wchar_t* name) { return Eval(std::wstring(L"external.GetModeNumber('") + name + L"')"); }
    void Send(int id) { SendMessageA(BarWindow(), WM_COMMAND, id, 0); }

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
        // The mail takes its item from the view shown, which no longer
        // holds it: nothing is sent (here that would end with the box of the
        // missing mail module).
        { "Send to a Friend", 30, nullptr, [](const UiDriver& ui) { EXPECT_TRUE(ui.Boxes().empty()); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(L"Homepage");
        host.Main().ClearRecords();
        UiDriver ui;
        if (c.script)
            c.script(ui);
        ui.Menu().Choose(c.command);
        InsideNextMenu event([this] { ResultPageCompletes(); });
        EXPECT_EQ(S_OK, RightClickThumbnail(1));
        EXPECT_TRUE(event.Ran());
        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ("1", ModeIs(L"Search"));
        if (c.check)
            c.check(ui);
    }
}

// The Homepage item whose menu is up leaves the Homepage (another bar
// removed the first site, and the view is read again): Edit then edits
// nothing, neither the item now at its place.
TEST_F(Reentrancy, ItemGoneBeforeTheCommand)
{
    Mode(L"Homepage");
    std::vector<::Site> homepage = install.ReadCollection(kHomepage);
    ASSERT_EQ(3u, homepage.size());
    homepage.erase(homepage.begin());
    UiDriver ui;
    ui.Menu().Choose(16);
    InsideNextMenu removed([&] {
        install.WriteCollection(kHomepage, homepage);
        Send(1);
    });
    EXPECT_EQ("", Run(L"external.ShowItemMenu(20, 30, 1);"));
    EXPECT_TRUE(removed.Ran());
    EXPECT_EQ(0u, ui.Pending());
    const std::vector<::Site> after = install.ReadCollection(kHomepage);
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ(homepage[0].headerTitle, after[0].headerTitle);
    EXPECT_EQ(homepage[1].headerTitle, after[1].headerTitle);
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

}  // namespace

// A result page completes while the deletion of the saved search shown is
// being confirmed: Yes answered a question about the saved search, so the
// search view now shown is not cleared, and the saved search is left for
// the user to delete again.
TEST_F(Reentrancy, SavedSearchDeletionConfirmedAfterTheViewChanged)
{
    const char kSaved[] = "db\\save\\red cars.vlx";
    install.WriteCollection(kSaved, InstallLayout::Default().homepage, "red cars");
    {
        UiDriver ui;
        ui.Dialog("Open").SetText(IDC_SAVED_NAME, "red cars").Press(IDOK);
        Send(7);
    }
    ASSERT_EQ("1", ModeIs(L"Load"));

    UiDriver ui;
    ui.AnswerBoxes({ IDYES });
    ui.WhileNextBoxIsUp([&] { ResultPageCompletes(); });
    Send(18);

    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Are you sure you want to delete this saved search?", ui.Boxes()[0].text);
    EXPECT_EQ("1", ModeIs(L"Search"));
    EXPECT_EQ("3", Eval(L"external.GetCount()"));
    EXPECT_TRUE(FileExists(install.File(kSaved)));
}
