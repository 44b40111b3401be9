// The message catalogue as the library binds it on load (texts read back from
// the real string table of VelsorBar.dll), and catalogues built over other
// modules for the length limit.
#include <gtest/gtest.h>
#include <windows.h>
#include <limits.h>
#include <functional>
#include <set>
#include <string>

#include "Messages.h"
#include "system/MsgBoxCatcher.h"
#include "system/TestFiles.h"

namespace {

// A catalogue over any module, made the way the library makes its own.
class ModuleCatalogue : public CMessages {
public:
    explicit ModuleCatalogue(HINSTANCE module) : CMessages(module) {}
};

// The alphabet repeated to n characters, as the long-text module holds it.
std::string Alphabet(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += char('A' + i % 26);
    return s;
}

CMessages* Catalogue()
{
    return CMessages::Instance(NULL);
}

}  // namespace

TEST(Messages, LibraryBindsItsOwnStringTableOnLoad)
{
    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    EXPECT_EQ(GetModuleHandleA("VelsorBar.dll"), catalogue->GetDLLInstance());
    // A later call with another module loads nothing and keeps the catalogue.
    EXPECT_EQ(catalogue, CMessages::Instance(GetModuleHandleA(NULL)));
    EXPECT_EQ(GetModuleHandleA("VelsorBar.dll"), catalogue->GetDLLInstance());
    EXPECT_STREQ("Velsor", catalogue->GetMessageA(1));
}

TEST(Messages, TextsAreExactIncludingBlanksQuotesAndLineFeeds)
{
    static const struct {
        int id;
        const char* text;
    } cases[] = {
        { 1, "Velsor" },
        { 3, "Velsor system  registration in incorrect." },
        { 4, "Intallation problem" },
        { 5, "2.08" },
        { 13, "**************************************************************" },
        { 14, "If you receive this message please contact Velsor Support\nat support@velsor.example" },
        { 16, "The name cannot contain any of the following characters  \\  / : * ? \" < > |  '" },
        { 17, "File name does not exist. " },
        { 19, "The name you have entered already exists.\nWould you like to overwrite it? " },
        { 30, "1000" },
        { 31, " General " },
        { 63, " Categories " },
        { 71, "The category name cannot contain any of the following characters  \\  / : * ? \" < > |  " },
        { 75, "The name you have entered is too long.\nPlease enter a shorter name.\n " },
        { 84, " " },
        { 106, "Velsor is actualy updating your system." },
        { 108, "I'm using a very cool new, FREE tool - Velsor! It lets you see thumbnail images of any "
               "link displayed on a web page, instantly. It even shows you thumbnail images of your "
               "search results whenever you search the web. It's great.\nCheck it out at velsor.example \n" },
        { 109, "Contents" },
        { 110, "Velsor cannot read this file now; another program may be using it. Nothing was saved over it. "
               "Please try again later." },
        { 111, "This list was changed in another Velsor window since it was read. Nothing was saved over it: it "
               "now shows the file as it is. Please make your change again." },
        { 112, "The list you chose this command on has changed since. Nothing was done: please choose the command "
               "again." },
    };
    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const char* text = catalogue->GetMessageA(c.id);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(std::string(c.text), std::string(text));
    }
    // The longest text of the table is kept whole at the catalogue's limit.
    EXPECT_EQ(259u, strlen(catalogue->GetMessageA(108)));
}

TEST(Messages, IdsWithoutTextAreEmptyAndIdsOutsideAreNull)
{
    // Ids 1 to 120 that carry a text; every other id of the range is empty.
    std::set<int> withText;
    for (int id = 1; id <= 112; ++id)
        withText.insert(id);
    for (int id : { 2, 20, 82, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 97, 98, 99, 100, 101, 102, 103, 104 })
        withText.erase(id);
    ASSERT_EQ(91u, withText.size());

    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    for (int id = 1; id <= 120; ++id) {
        SCOPED_TRACE(id);
        const char* text = catalogue->GetMessageA(id);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(withText.count(id) != 0, text[0] != '\0');
    }
    for (int id : { 0, 121, -1, INT_MIN, INT_MAX }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(nullptr, catalogue->GetMessageA(id));
    }
    // The same id always yields the same lasting text.
    EXPECT_EQ(catalogue->GetMessageA(70), catalogue->GetMessageA(70));
}

TEST(Messages, NoCatalogueBeforeOneIsMade)
{
    CMessages* bound = CMessages::m_MsgInstance;
    ASSERT_NE(nullptr, bound);
    CMessages::m_MsgInstance = NULL;
    CMessages* asked = CMessages::Instance(NULL);
    CMessages* after = CMessages::m_MsgInstance;
    CMessages::m_MsgInstance = bound;
    EXPECT_EQ(nullptr, asked);
    EXPECT_EQ(nullptr, after);
}

// The library frees the catalogue when it is unloaded; it can be made again
// if the library is loaded again.
TEST(Messages, FreedCatalogueIsGoneUntilMadeAgain)
{
    HMODULE library = GetModuleHandleA("VelsorBar.dll");
    ASSERT_NE(nullptr, CMessages::Instance(NULL));
    CMessages::FreeInstance();
    EXPECT_EQ(nullptr, CMessages::Instance(NULL));
    EXPECT_EQ(nullptr, CMessages::m_MsgInstance);
    CMessages::FreeInstance();
    CMessages* again = CMessages::Instance(library);
    ASSERT_NE(nullptr, again);
    EXPECT_STREQ("Velsor", again->GetMessageA(1));
}

TEST(Messages, TextsAreKeptUpTo259CharactersAndCutBeyond)
{
    HMODULE module = LoadLibraryA(BinPath("velsor_longtexts.dll").c_str());
    ASSERT_NE(nullptr, module);
    {
        ModuleCatalogue catalogue(module);
        static const struct {
            int id;
            size_t stored;
        } cases[] = { { 1, 259 }, { 2, 259 }, { 3, 259 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            ASSERT_NE(nullptr, catalogue.GetMessageA(c.id));
            EXPECT_EQ(Alphabet(c.stored), std::string(catalogue.GetMessageA(c.id)));
        }
        EXPECT_STREQ("short", catalogue.GetMessageA(4));
        EXPECT_STREQ("", catalogue.GetMessageA(5));
        EXPECT_STREQ("", catalogue.GetMessageA(120));
        EXPECT_EQ(nullptr, catalogue.GetMessageA(121));
        EXPECT_EQ(module, catalogue.GetDLLInstance());
    }
    FreeLibrary(module);
}

TEST(Messages, AssignedCatalogueSharesTheTexts)
{
    ModuleCatalogue copy(GetModuleHandleA(NULL));
    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    static_cast<CMessages&>(copy) = *catalogue;
    EXPECT_EQ(catalogue->GetDLLInstance(), copy.GetDLLInstance());
    EXPECT_EQ(catalogue->GetMessageA(8), copy.GetMessageA(8));
    EXPECT_EQ(nullptr, copy.GetMessageA(121));
}

TEST(Messages, MsgBoxShowsTheTextsWithOwnerAndFlags)
{
    MsgBoxCatcher catcher(IDNO);
    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    EXPECT_EQ(IDNO, catalogue->MsgBox(NULL, 22, 69, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    ASSERT_EQ(1u, catcher.Count());
    const CaughtBox& box = catcher.Boxes()[0];
    EXPECT_EQ("Are you sure you want to delete this saved search?", box.text);
    EXPECT_EQ("Confirm Delete", box.caption);
    EXPECT_EQ(UINT(MB_ICONWARNING), box.icon);
    EXPECT_EQ("Yes|No", box.buttons);
}

TEST(Messages, CaptionOutsideTheCatalogueShowsTheDefaultCaption)
{
    MsgBoxCatcher catcher(IDOK);
    MessageBoxA(NULL, "probe", NULL, MB_OK);
    ASSERT_EQ(1u, catcher.Count());
    const std::string platformDefault = catcher.Boxes()[0].caption;
    ASSERT_FALSE(platformDefault.empty());

    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    for (int captionId : { 0, 121, -5 }) {
        SCOPED_TRACE(captionId);
        catcher.Clear();
        EXPECT_EQ(IDOK, catalogue->MsgBox(NULL, 9, captionId, MB_OK));
        ASSERT_EQ(1u, catcher.Count());
        EXPECT_EQ("No links selected.", catcher.Boxes()[0].text);
        EXPECT_EQ(platformDefault, catcher.Boxes()[0].caption);
    }
}

namespace {

// The windows a box may be shown for: the browser's frame with the bar in
// it, the dialogs a modal loop puts up over it (the loop disables what it
// interrupts), a page inside the first dialog and a modeless window.
class Windows {
public:
    Windows()
    {
        browser = Make(0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        bar = Make(0, WS_CHILD | WS_VISIBLE, browser);
        sheet = Make(0, WS_POPUP, browser);
        page = Make(0, WS_CHILD | WS_VISIBLE, sheet);
        inner = Make(0, WS_POPUP, sheet);
        modeless = Make(0, WS_POPUP, browser);
        gone = Make(0, WS_POPUP, nullptr);
        DestroyWindow(gone);
    }
    ~Windows()
    {
        for (HWND window : { inner, modeless, sheet, browser })
            DestroyWindow(window);
    }
    // A modal dialog up over owner: it shows, the owner is disabled.
    static void Modal(HWND dialog, HWND owner)
    {
        ShowWindow(dialog, SW_SHOWNORMAL);
        EnableWindow(owner, FALSE);
    }

    HWND browser, bar, sheet, page, inner, modeless, gone;

private:
    static HWND Make(DWORD exStyle, DWORD style, HWND parent)
    {
        return CreateWindowExA(exStyle, "Static", "w", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    }
};

}  // namespace

// A box is owned by the dialog it interrupts: the top-level window that holds
// the window it is shown for, or the innermost modal dialog up over that one.
TEST(Messages, BoxesAreOwnedByTheDialogTheyInterrupt)
{
    const struct {
        const char* name;
        std::function<void(Windows&)> arrange;
        HWND Windows::*shownFor;
        HWND Windows::*owner;  // NULL: no window
    } cases[] = {
        { "no window", [](Windows&) {}, nullptr, nullptr },
        { "the bar, nothing up", [](Windows&) {}, &Windows::bar, &Windows::browser },
        { "the bar under a modal dialog", [](Windows& w) { Windows::Modal(w.sheet, w.browser); }, &Windows::bar,
          &Windows::sheet },
        { "the bar under two",
          [](Windows& w) {
              Windows::Modal(w.sheet, w.browser);
              Windows::Modal(w.inner, w.sheet);
          },
          &Windows::bar, &Windows::inner },
        { "a page of the modal dialog", [](Windows& w) { Windows::Modal(w.sheet, w.browser); }, &Windows::page,
          &Windows::sheet },
        { "the bar beside a modeless window", [](Windows& w) { ShowWindow(w.modeless, SW_SHOWNORMAL); }, &Windows::bar,
          &Windows::browser },
        { "the bar under a modal dialog and beside a modeless window",
          [](Windows& w) {
              ShowWindow(w.modeless, SW_SHOWNORMAL);
              Windows::Modal(w.sheet, w.browser);
          },
          &Windows::bar, &Windows::sheet },
        { "a window that is gone", [](Windows&) {}, &Windows::gone, nullptr },
    };
    CMessages* catalogue = Catalogue();
    ASSERT_NE(nullptr, catalogue);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Windows windows;
        c.arrange(windows);
        HWND shownFor = c.shownFor ? windows.*c.shownFor : nullptr;
        HWND owner = c.owner ? windows.*c.owner : nullptr;
        EXPECT_EQ(owner, CMessages::BoxOwner(shownFor));
        // While the box is up, what it interrupts cannot be clicked.
        MsgBoxCatcher catcher(IDOK);
        bool clickable = false;
        catcher.WhileNextBoxIsUp([&] { clickable = owner && IsWindowEnabled(owner); });
        catalogue->MsgBox(shownFor, 9, 70, MB_OK);
        ASSERT_EQ(1u, catcher.Count());
        EXPECT_EQ(owner, catcher.Boxes()[0].owner);
        EXPECT_FALSE(clickable);
    }
}
