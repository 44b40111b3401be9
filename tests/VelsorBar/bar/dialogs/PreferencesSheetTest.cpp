// The Preferences sheet driven through its pages: what OK, Apply and
// Cancel leave in the registry and in "engines.lst", the engine lists of
// the Search Engines page, category restores, and the creation callback on
// templates of both forms.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include <commctrl.h>

#include "DialogFixture.h"
#include "contract/BarIdentity.h"
#include "dialogs/PreferencesSheet.h"
#include "kit/UniqueHandle.h"
#include "res/DialogIds.h"
#include "ui/SheetHeaders.h"

namespace {

const char kSheet[] = "Preferences";
enum Page { kGeneral, kEngines, kCategories, kSkins };

const std::vector<std::string> kActive = { "Orvik", "Pelton", "Zeb", "brisco" };  // sorted byte by byte

std::string Bytes(const std::string& path)
{
    std::string bytes = "<missing>";
    ReadFileBytes(path, &bytes);
    return bytes;
}

class Preferences : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Two engines are not offered: one inactive, one without a root.
        install.WriteEngines({
            { { "name", "Zeb" }, { "root", "1" } },
            { { "name", "Pelton" }, { "root", "1" } },
            { { "name", "Tamsel" }, { "root", "1" }, { "actv", "0" } },
            { { "name", "brisco" }, { "root", "1" } },
            { { "name", "Helper" }, { "root", "0" } },
            { { "name", "Orvik" }, { "root", "1" } },
        });
        install.WriteMenuEngines({ "Zeb", "Pelton" });
    }

    std::string EngineSelection() const { return install.File("engines.lst"); }

    static std::string Product(const char* name)
    {
        std::string value = "<missing>";
        RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, kProductKeyPath, name, &value);
        return value;
    }

    static std::function<void(HWND)> Lists(std::vector<std::string> available, std::vector<std::string> selected)
    {
        return [available, selected](HWND page) {
            EXPECT_EQ(available, ListRows(page, IDC_ENGINES_AVAILABLE));
            EXPECT_EQ(selected, ListRows(page, IDC_ENGINES_SELECTED));
        };
    }
};

class PreferencesCategories : public Preferences {
protected:
    void SetUp() override
    {
        Preferences::SetUp();
        ASSERT_TRUE(CreateDirectoryA(StockFolder().c_str(), nullptr));
        for (const char* name : { "Sports", "News", "Hobbies" })
            install.WriteCollection(std::string("db\\oindex\\") + name + ".vlx", { Stock(name) }, "Index");
        install.WriteCollection(CategoryOf("news"), { SiteAt("Mine", "http://mine.example/") }, "Index");
        ASSERT_TRUE(WriteFileBytes(IndexFile(), "news\nTravel\n"));
    }

    std::string StockFolder() const { return install.File("db\\oindex\\"); }
    static Site Stock(const std::string& name) { return SiteAt(name + " stock", "http://stock.example/" + name); }
};

}  // namespace

// A change on the General page alone writes the mode and the update flag;
// the Search Engines page never shown, "engines.lst" stays as it was.
TEST_F(Preferences, GeneralPageAloneWritesModeAndAutoButNotTheEngines)
{
    const std::string before = Bytes(EngineSelection());
    ui.Sheet(kSheet)
        .Do([](HWND page) {
            EXPECT_TRUE(IsChecked(page, IDC_MODE_SEARCH));
            for (int id : { IDC_MODE_LINKS, IDC_MODE_HOMEPAGE, IDC_MODE_INDEX, IDC_MODE_SAVED })
                EXPECT_FALSE(IsChecked(page, id)) << id;
        })
        .Tick(IDC_MODE_HOMEPAGE, true)
        .Do([](HWND page) {
            EXPECT_TRUE(IsChecked(page, IDC_MODE_HOMEPAGE));
            EXPECT_FALSE(IsChecked(page, IDC_MODE_SEARCH));
        })
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ("H", Product("Mode"));
    EXPECT_EQ("No", Product("Auto"));
    EXPECT_EQ(before, Bytes(EngineSelection()));
}

// From the keyboard: the focus starts on the General page, on the button of
// the mode in use (Search Results until a choice is written), Return is the
// sheet's OK and writes the choice, Escape its Cancel.
TEST_F(Preferences, ReturnIsOkAndEscapeIsCancel)
{
    struct Row {
        const char* name;
        UINT key;
        bool written;
    } rows[] = { { "Escape", VK_ESCAPE, false }, { "Return", VK_RETURN, true } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = Product("Mode");
        ui.Sheet(kSheet)
            .Do([](HWND page) {
                HWND focus = GetFocus();
                EXPECT_TRUE(IsChild(page, focus));
                EXPECT_EQ(IDC_MODE_SEARCH, GetDlgCtrlID(focus));
            })
            .Tick(IDC_MODE_HOMEPAGE, true)
            .Key(row.key);
        EXPECT_EQ(0, ShowPreferences(nullptr));
        EXPECT_EQ(row.written ? std::string("H") : before, Product("Mode"));
    }
}

// Each mode button stands for its mode, when the page starts as when it is
// clicked: each run starts with the button the run before clicked.
TEST_F(Preferences, ModeButtons)
{
    static const struct {
        int button;
        const char* letter;
    } cases[] = {
        { IDC_MODE_SEARCH, "S" }, { IDC_MODE_LINKS, "V" }, { IDC_MODE_HOMEPAGE, "H" },
        { IDC_MODE_INDEX, "I" },  { IDC_MODE_SAVED, "L" },
    };
    (*settings)->SetMode(4);
    ASSERT_EQ("L", Product("Mode"));
    int shown = IDC_MODE_SAVED;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        ui.Sheet(kSheet)
            .Do([shown](HWND page) {
                for (const auto& other : cases)
                    EXPECT_EQ(other.button == shown, IsChecked(page, other.button)) << other.letter;
            })
            .Tick(c.button, true)
            .SheetButton(PSBTN_OK);
        EXPECT_EQ(0, ShowPreferences(nullptr));
        EXPECT_EQ(c.letter, Product("Mode"));
        shown = c.button;
    }
}

// Once the Search Engines page has been shown, a change on any page
// rewrites "engines.lst" with the same engines, sorted.
TEST_F(Preferences, OpeningTheEnginesPageMakesAnyChangeRewriteTheSelection)
{
    ui.Sheet(kSheet)
        .Page(kEngines)
        .Do(Lists(kActive, { "Pelton", "Zeb" }))
        .Do([](HWND page) {
            EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_ADD));
            EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_REMOVE));
            EXPECT_FALSE(IsChecked(page, IDC_ENGINES_AUTO));
        })
        .Page(kGeneral)
        .Tick(IDC_MODE_INDEX, true)
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(1, ShowPreferences(nullptr));
    EXPECT_EQ((std::vector<std::string>{ "Pelton", "Zeb" }), Lines(EngineSelection()));
    EXPECT_EQ("I", Product("Mode"));
}

// Shown but without a change reported, nothing is rewritten.
TEST_F(Preferences, EnginesPageShownWithoutAChangeWritesNoSelection)
{
    const std::string before = Bytes(EngineSelection());
    ui.Sheet(kSheet).Page(kEngines).SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ(before, Bytes(EngineSelection()));
    EXPECT_EQ("S", Product("Mode"));
}

// The update box flips the flag; the sheet's Apply button writes at once
// and the sheet stays open (its result counts the write).
TEST_F(Preferences, UpdateBoxAndTheApplyButton)
{
    ui.Sheet(kSheet)
        .Page(kEngines)
        .Tick(IDC_ENGINES_AUTO, true)
        .SheetButton(PSBTN_APPLYNOW)
        .Do([&](HWND) {
            EXPECT_EQ("Yes", Product("Auto"));
            EXPECT_EQ((std::vector<std::string>{ "Pelton", "Zeb" }), Lines(EngineSelection()));
        })
        .SheetButton(PSBTN_CANCEL);

    EXPECT_EQ(1, ShowPreferences(nullptr));
    EXPECT_EQ("Yes", Product("Auto"));
}

// The box starts from the setting (unlike the engines-update prompt's),
// and a click flips it.
TEST_F(Preferences, UpdateBoxStartsFromTheSetting)
{
    (*settings)->SetAutoUpdate(1);
    ui.Sheet(kSheet)
        .Page(kEngines)
        .Do([](HWND page) { EXPECT_TRUE(IsChecked(page, IDC_ENGINES_AUTO)); })
        .Tick(IDC_ENGINES_AUTO, false)
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(1, ShowPreferences(nullptr));
    EXPECT_EQ("No", Product("Auto"));
    EXPECT_EQ(0, (*settings)->GetAutoUpdate());
}

TEST_F(Preferences, CancelWritesNothing)
{
    ASSERT_TRUE(WriteFileBytes(EngineSelection(), "Zeb\nPelton\n"));
    ui.Sheet(kSheet)
        .Tick(IDC_MODE_LINKS, true)
        .Page(kEngines)
        .Press(IDC_ENGINES_ADD_ALL)
        .Tick(IDC_ENGINES_AUTO, true)
        .SheetButton(PSBTN_CANCEL);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ("<missing>", Product("Mode"));
    EXPECT_EQ("<missing>", Product("Auto"));
    EXPECT_EQ("Zeb\nPelton\n", Bytes(EngineSelection()));
}

// Add takes the chosen available engines that are not selected yet, in any
// case; the selection stays sorted.
TEST_F(Preferences, AddSkipsEnginesAlreadySelectedInAnyCase)
{
    install.WriteEngines({
        { { "name", "Zeb" }, { "root", "1" } },
        { { "name", "ZEB" }, { "root", "1" } },
        { { "name", "Pelton" }, { "root", "1" } },
        { { "name", "Orvik" }, { "root", "1" } },
    });
    install.WriteMenuEngines({});
    ui.Sheet(kSheet)
        .Page(kEngines)
        .Do(Lists({ "Orvik", "Pelton", "ZEB", "Zeb" }, {}))
        .SelectRows(IDC_ENGINES_AVAILABLE, { 3 })
        .Press(IDC_ENGINES_ADD)
        .Do(Lists({ "Orvik", "Pelton", "ZEB", "Zeb" }, { "Zeb" }))
        .SelectRows(IDC_ENGINES_AVAILABLE, { 0, 2 })
        .Do([](HWND page) {
            EXPECT_TRUE(IsEnabled(page, IDC_ENGINES_ADD));
            EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_REMOVE));
        })
        .Press(IDC_ENGINES_ADD)
        .Do(Lists({ "Orvik", "Pelton", "ZEB", "Zeb" }, { "Orvik", "Zeb" }))
        .Do([](HWND page) {
            EXPECT_TRUE(SelectedRows(page, IDC_ENGINES_AVAILABLE).empty());
            EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_ADD));
        })
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(1, ShowPreferences(nullptr));
    EXPECT_EQ((std::vector<std::string>{ "Orvik", "Zeb" }), Lines(EngineSelection()));
}

TEST_F(Preferences, AddAllSelectsEveryActiveEngine)
{
    ui.Sheet(kSheet).Page(kEngines).Press(IDC_ENGINES_ADD_ALL).Do(Lists(kActive, kActive)).SheetButton(PSBTN_OK);

    EXPECT_EQ(1, ShowPreferences(nullptr));
    EXPECT_EQ(kActive, Lines(EngineSelection()));
}

// Restore Defaults shows every active engine on both sides; a Remove then
// takes the engine shown at that place.
TEST_F(Preferences, RestoreDefaultsThenRemove)
{
    ui.AnswerBoxes({ IDYES });
    ui.Sheet(kSheet)
        .Page(kEngines)
        .Select(IDC_ENGINES_SELECTED, 0)
        .Press(IDC_ENGINES_DEFAULTS)
        .Do(Lists(kActive, kActive))
        .Do([](HWND page) {
            EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_ADD));
            EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_REMOVE));
        })
        .SelectRows(IDC_ENGINES_SELECTED, { 1, 3 })
        .Do([](HWND page) { EXPECT_TRUE(IsEnabled(page, IDC_ENGINES_REMOVE)); })
        .Press(IDC_ENGINES_REMOVE)
        .Do(Lists(kActive, { "Orvik", "Zeb" }))
        .Do([](HWND page) { EXPECT_FALSE(IsEnabled(page, IDC_ENGINES_REMOVE)); })
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(1, ShowPreferences(nullptr));
    EXPECT_EQ((std::vector<std::string>{ "Orvik", "Zeb" }), Lines(EngineSelection()));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Are you sure you want to remove the selected search engine(s)?", ui.Boxes()[0].text);
    EXPECT_EQ("Notice", ui.Boxes()[0].caption);
    EXPECT_EQ("Yes|No", ui.Boxes()[0].buttons);
    EXPECT_EQ(IDNO, ui.Boxes()[0].defaultButton);
}

// Removing every selected engine is refused; all but one is allowed once
// confirmed. The selection file may list an engine twice, so the Selected
// list can be longer than the Available one: the chosen rows are counted
// on the Selected list itself.
TEST_F(Preferences, RemovingEveryEngineIsRefused)
{
    static const struct {
        const char* name;
        std::vector<int> rows;
        int answer;
        std::vector<std::string> message;
        std::vector<std::string> left;
        int result;
    } cases[] = {
        { "all", { 0, 1, 2, 3, 4, 5 }, IDYES, { "Removing all search engines is disallowed at this time." },
          { "Orvik", "Pelton", "Pelton", "Zeb", "Zeb", "Zeb" }, 0 },
        { "all but one", { 0, 1, 2, 3, 5 }, IDYES,
          { "Are you sure you want to remove the selected search engine(s)?" }, { "Zeb" }, 1 },
        { "answered no", { 1, 2 }, IDNO, { "Are you sure you want to remove the selected search engine(s)?" },
          { "Orvik", "Pelton", "Pelton", "Zeb", "Zeb", "Zeb" }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteMenuEngines({ "Zeb", "Pelton", "Zeb", "Pelton", "Orvik", "Zeb" });
        ui.ClearBoxes();
        ui.AnswerBoxes({ c.answer });
        const std::string before = Bytes(EngineSelection());
        ui.Sheet(kSheet)
            .Page(kEngines)
            .SelectRows(IDC_ENGINES_SELECTED, c.rows)
            .Press(IDC_ENGINES_REMOVE)
            .Do([&](HWND page) { EXPECT_EQ(c.left, ListRows(page, IDC_ENGINES_SELECTED)); })
            .SheetButton(PSBTN_OK);

        EXPECT_EQ(c.result, ShowPreferences(nullptr));
        std::vector<std::string> texts;
        for (const CaughtBox& box : ui.Boxes())
            texts.push_back(box.text);
        EXPECT_EQ(c.message, texts);
        EXPECT_EQ((UINT)MB_ICONWARNING, ui.Boxes().at(0).icon);
        if (c.result) {
            EXPECT_EQ(c.left, Lines(EngineSelection()));
        } else {
            EXPECT_EQ(before, Bytes(EngineSelection()));
        }
    }
}

// A selection that cannot be written is not reported as written, and the
// user's previous selection stays whole. The user is told, and the sheet
// stays open with the choice, to be tried again or given up.
TEST_F(Preferences, SelectionThatCannotBeWrittenIsToldAndTheOldFileStays)
{
    ASSERT_TRUE(WriteFileBytes(EngineSelection(), "Zeb\nPelton\n"));
    ASSERT_TRUE(CreateDirectoryA((EngineSelection() + ".tmp").c_str(), nullptr));
    ui.Sheet(kSheet)
        .Page(kEngines)
        .Press(IDC_ENGINES_ADD_ALL)
        .SheetButton(PSBTN_OK)
        .Do([&](HWND page) {
            ASSERT_EQ(1u, ui.Boxes().size());
            EXPECT_EQ("Velsor is unable to save your file.", ui.Boxes()[0].text);
            EXPECT_EQ("Velsor Error", ui.Boxes()[0].caption);
            EXPECT_EQ(kActive, ListRows(page, IDC_ENGINES_SELECTED));
        })
        .SheetButton(PSBTN_CANCEL);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ("Zeb\nPelton\n", Bytes(EngineSelection()));
    EXPECT_EQ(1u, ui.Boxes().size());
}

// The sheet is asked for with its creation callback, which takes the help
// button out of the caption.
TEST_F(Preferences, SheetIsShownWithItsCreationCallback)
{
    SheetHeaders sheets;
    ASSERT_TRUE(sheets.Ok());
    ui.Sheet(kSheet).SheetButton(PSBTN_CANCEL);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    ASSERT_EQ(1u, sheets.Shown().size());
    const PROPSHEETHEADERA& header = sheets.Shown()[0];
    EXPECT_EQ((DWORD)(PSH_PROPSHEETPAGE | PSH_USECALLBACK), header.dwFlags);
    EXPECT_TRUE(header.pfnCallback == PropSheetCallback);
    EXPECT_EQ(4u, header.nPages);
    EXPECT_EQ(0u, header.nStartPage);
}

TEST_F(Preferences, ShowsItsPagesAndOnlyTheDefaultSkin)
{
    ui.Sheet(kSheet)
        .Do([](HWND page) {
            HWND sheet = GetParent(page);
            HWND tabs = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
            std::vector<std::string> titles;
            for (int i = 0; i < (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0); ++i) {
                char text[64] = "";
                TCITEMA item = {};
                item.mask = TCIF_TEXT;
                item.pszText = text;
                item.cchTextMax = sizeof text;
                SendMessageA(tabs, TCM_GETITEMA, i, (LPARAM)&item);
                titles.push_back(text);
            }
            EXPECT_EQ((std::vector<std::string>{ " General ", " Search Engines ", " Categories ", " Skins " }), titles);
        })
        .Page(kSkins)
        .Do([](HWND page) {
            EXPECT_EQ("Default", ShownText(page, IDC_SKINS_LIST));
            EXPECT_EQ(1, SendDlgItemMessageA(page, IDC_SKINS_LIST, CB_GETCOUNT, 0, 0));
        })
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
}

// The context-help bit goes from the style word of either template form,
// and nothing else changes; other notifications change nothing.
TEST(PropSheetCallbackTemplates, ClearsTheContextHelpStyleOnly)
{
    const DWORD style = DS_CONTEXTHELP | DS_MODALFRAME | WS_POPUP | WS_CAPTION;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_RTLREADING;  // the help bit's value in another word
    BYTE plain[32];
    memset(plain, 0xA5, sizeof plain);
    memcpy(plain, &style, 4);
    memcpy(plain + 4, &exStyle, 4);
    BYTE extended[32];
    memset(extended, 0xA5, sizeof extended);
    const WORD head[] = { 1, 0xFFFF };
    memcpy(extended, head, 4);
    memcpy(extended + 4, &style, 4);  // the help identifier, holding the bit as well
    memcpy(extended + 8, &exStyle, 4);
    memcpy(extended + 12, &style, 4);
    const struct {
        const char* name;
        BYTE* bytes;
        UINT message;
        int styleAt;  // -1: nothing changes
    } cases[] = {
        { "plain", plain, PSCB_PRECREATE, 0 },
        { "extended", extended, PSCB_PRECREATE, 12 },
        { "plain, initialised", plain, PSCB_INITIALIZED, -1 },
        { "extended, initialised", extended, PSCB_INITIALIZED, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE copy[32];
        memcpy(copy, c.bytes, sizeof copy);
        EXPECT_EQ(1, PropSheetCallback(nullptr, c.message, (LPARAM)copy));
        BYTE expected[32];
        memcpy(expected, c.bytes, sizeof expected);
        if (c.styleAt >= 0) {
            DWORD cleared = style & ~(DWORD)DS_CONTEXTHELP;
            memcpy(expected + c.styleAt, &cleared, 4);
        }
        EXPECT_EQ(0, memcmp(expected, copy, sizeof copy));
    }
}

// Restoring copies the stock file over the category's; a category the
// Index lists already (in any case) leaves "index.txt" alone, a missing
// one is added at its end.
TEST_F(PreferencesCategories, RestoreCategoryCopiesAndAddsOnlyWhatIsMissing)
{
    ui.AnswerBoxes({ IDYES, IDYES });
    ui.Sheet(kSheet)
        .Page(kCategories)
        .Do([](HWND page) {
            EXPECT_EQ((std::vector<std::string>{ "Hobbies", "News", "Sports" }), ListRows(page, IDC_STOCK_LIST));
            EXPECT_FALSE(IsEnabled(page, IDC_STOCK_RESTORE));
        })
        .SelectRows(IDC_STOCK_LIST, { 1 })
        .Do([](HWND page) { EXPECT_TRUE(IsEnabled(page, IDC_STOCK_RESTORE)); })
        .Press(IDC_STOCK_RESTORE)
        .Do([&](HWND) {
            EXPECT_EQ((std::vector<Site>{ Stock("News") }), install.ReadCollection(CategoryOf("news")));
            EXPECT_EQ("news\nTravel\n", Bytes(IndexFile()));
        })
        .SelectRows(IDC_STOCK_LIST, { 0 })
        .Press(IDC_STOCK_RESTORE)
        .SheetButton(PSBTN_CANCEL);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ((std::vector<std::string>{ "news", "Travel", "Hobbies" }), Lines(IndexFile()));
    EXPECT_EQ((std::vector<Site>{ Stock("Hobbies") }), install.ReadCollection(CategoryOf("Hobbies")));
    ASSERT_EQ(2u, ui.Boxes().size());
    EXPECT_EQ("Restoring a category will override all individually selected Web Sites for this category. Are you sure?",
              ui.Boxes()[0].text);
    EXPECT_EQ("Restore Category", ui.Boxes()[0].caption);
    EXPECT_EQ(IDNO, ui.Boxes()[0].defaultButton);
}

// Several chosen at once are taken from the last to the first.
TEST_F(PreferencesCategories, RestoreAllAndSeveralChosenAtOnce)
{
    static const struct {
        const char* name;
        int button;
        std::vector<int> rows;
        std::vector<std::string> index;
        const char* question;
    } cases[] = {
        { "all", IDC_STOCK_RESTORE_ALL, {}, { "news", "Travel", "Hobbies", "Sports" },
          "Restore ALL Categories" },
        { "two chosen", IDC_STOCK_RESTORE, { 0, 2 }, { "news", "Travel", "Sports", "Hobbies" }, "Restore Category" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(IndexFile(), "news\nTravel\n"));
        ui.ClearBoxes();
        ui.AnswerBoxes({ IDYES });
        UiScript& script = ui.Sheet(kSheet).Page(kCategories);
        if (!c.rows.empty())
            script.SelectRows(IDC_STOCK_LIST, c.rows);
        script.Press(c.button).SheetButton(PSBTN_OK);

        EXPECT_EQ(0, ShowPreferences(nullptr));
        EXPECT_EQ(c.index, Lines(IndexFile()));
        ASSERT_EQ(1u, ui.Boxes().size());
        EXPECT_EQ(c.question, ui.Boxes()[0].caption);
        for (const char* name : { "Sports", "Hobbies" })
            EXPECT_EQ((std::vector<Site>{ Stock(name) }), install.ReadCollection(CategoryOf(name))) << name;
    }
}

TEST_F(PreferencesCategories, AnsweringNoRestoresNothing)
{
    const std::string before = Bytes(CategoryFile("news"));
    ui.AnswerBoxes({ IDNO, IDNO });
    ui.Sheet(kSheet)
        .Page(kCategories)
        .Press(IDC_STOCK_RESTORE_ALL)
        .SelectRows(IDC_STOCK_LIST, { 0, 1, 2 })
        .Press(IDC_STOCK_RESTORE)
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ("news\nTravel\n", Bytes(IndexFile()));
    EXPECT_EQ(before, Bytes(CategoryFile("news")));
    EXPECT_FALSE(FileExists(CategoryFile("Hobbies")));
    EXPECT_EQ(2u, ui.Boxes().size());
}

// Without stock categories the page is empty and restoring changes nothing.
TEST_F(PreferencesCategories, NoStockFolderGivesAnEmptyPage)
{
    for (const char* name : { "Sports", "News", "Hobbies" })
        ASSERT_TRUE(DeleteFileA((StockFolder() + name + ".vlx").c_str()));
    ASSERT_TRUE(RemoveDirectoryA(StockFolder().c_str()));
    ui.AnswerBoxes({ IDYES, IDYES });
    ui.Sheet(kSheet)
        .Page(kCategories)
        .Do([](HWND page) { EXPECT_TRUE(ListRows(page, IDC_STOCK_LIST).empty()); })
        .Press(IDC_STOCK_RESTORE_ALL)
        .Press(IDC_STOCK_RESTORE)
        .SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ("news\nTravel\n", Bytes(IndexFile()));
}

// "index.txt" that cannot be rewritten is reported, and stays whole; the
// copied category files stay.
TEST_F(PreferencesCategories, IndexThatCannotBeRewrittenIsReportedAndStaysWhole)
{
    ASSERT_TRUE(CreateDirectoryA((IndexFile() + ".tmp").c_str(), nullptr));
    ui.AnswerBoxes({ IDYES });
    ui.Sheet(kSheet).Page(kCategories).Press(IDC_STOCK_RESTORE_ALL).SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    ASSERT_EQ(2u, ui.Boxes().size());
    EXPECT_EQ("Velsor is unable to update your index.", ui.Boxes()[1].text);
    EXPECT_EQ("Notice", ui.Boxes()[1].caption);
    EXPECT_EQ((UINT)MB_ICONWARNING, ui.Boxes()[1].icon);
    EXPECT_EQ("news\nTravel\n", Bytes(IndexFile()));
    EXPECT_EQ((std::vector<Site>{ Stock("Sports") }), install.ReadCollection(CategoryOf("Sports")));
}

// A stock file that cannot be copied is passed over without a word; its
// name still joins the Index.
TEST_F(PreferencesCategories, StockFileThatCannotBeCopiedIsPassedOver)
{
    ASSERT_TRUE(CreateDirectoryA(CategoryFile("Hobbies").c_str(), nullptr));
    ui.AnswerBoxes({ IDYES });
    ui.Sheet(kSheet).Page(kCategories).Press(IDC_STOCK_RESTORE_ALL).SheetButton(PSBTN_OK);

    EXPECT_EQ(0, ShowPreferences(nullptr));
    EXPECT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ((std::vector<std::string>{ "news", "Travel", "Hobbies", "Sports" }), Lines(IndexFile()));
    EXPECT_EQ((std::vector<Site>{ Stock("Sports") }), install.ReadCollection(CategoryOf("Sports")));
}

// "index.txt" held by another program while categories are restored: the
// Index is not replaced by the restored names alone, no category file is
// overridden, and the user is told it cannot be read now.
TEST_F(PreferencesCategories, RestoreWhileTheIndexIsHeldChangesNothing)
{
    static const struct {
        const char* name;
        int button;
        std::vector<int> rows;
    } cases[] = {
        { "all", IDC_STOCK_RESTORE_ALL, {} },
        { "one chosen", IDC_STOCK_RESTORE, { 0 } },
    };
    const std::string news = Bytes(CategoryFile("news"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ClearBoxes();
        ui.AnswerBoxes({ IDYES });
        FileHandle held;
        UiScript& script = ui.Sheet(kSheet).Page(kCategories);
        if (!c.rows.empty())
            script.SelectRows(IDC_STOCK_LIST, c.rows);
        script
            .Do([&](HWND) {
                held.Attach(CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held);
            })
            .Press(c.button)
            .Do([&](HWND) { held.Reset(); })
            .SheetButton(PSBTN_OK);

        EXPECT_EQ(0, ShowPreferences(nullptr));
        EXPECT_EQ("news\nTravel\n", Bytes(IndexFile()));
        EXPECT_EQ(news, Bytes(CategoryFile("news")));
        EXPECT_FALSE(FileExists(CategoryFile("Hobbies")));
        ASSERT_EQ(2u, ui.Boxes().size());
        EXPECT_EQ(0u, ui.Boxes()[1].text.find("Velsor cannot read this file now;")) << ui.Boxes()[1].text;
    }
}

// An "engines.lst" that could not be read when the sheet was built is not
// an empty selection: Apply writes no selection over it and tells the
// user, once. A missing one is a selection of none, and Apply creates it.
TEST_F(Preferences, SelectionUnreadableWhenTheSheetOpenedIsNeverWrittenOver)
{
    static const struct {
        const char* name;
        bool hold;  // else missing
        int result;
        const char* left;
        size_t boxes;
    } cases[] = {
        { "held when the sheet opened", true, 0, "Zeb\nPelton\n", 1 },
        { "missing", false, 1, "Orvik\r\n", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(EngineSelection(), "Zeb\nPelton\n"));
        if (!c.hold)
            ASSERT_TRUE(DeleteFileA(EngineSelection().c_str()));
        ui.ClearBoxes();
        FileHandle held;
        if (c.hold)
            held.Attach(CreateFileA(EngineSelection().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_EQ(c.hold, static_cast<bool>(held));
        ui.Sheet(kSheet)
            .Do([&](HWND) { held.Reset(); })
            .Page(kEngines)
            .Do(Lists(kActive, {}))
            .SelectRows(IDC_ENGINES_AVAILABLE, { 0 })
            .Press(IDC_ENGINES_ADD)
            .SheetButton(PSBTN_OK);

        EXPECT_EQ(c.result, ShowPreferences(nullptr));
        EXPECT_EQ(c.left, Bytes(EngineSelection()));
        ASSERT_EQ(c.boxes, ui.Boxes().size());
        if (c.boxes)
            EXPECT_EQ(0u, ui.Boxes()[0].text.find("Velsor cannot read this file now;")) << ui.Boxes()[0].text;
    }
}

// Every box the sheet shows is owned by the sheet, whatever window the sheet
// belongs to: while the box is up, the sheet's buttons cannot be pressed.
TEST_F(Preferences, BoxesOfTheSheetAreOwnedByIt)
{
    const struct {
        const char* name;
        bool selectionHeld;  // "engines.lst" held while the sheet is built
        std::function<void(UiScript&)> act;
        std::string told;  // how the box's text begins
    } cases[] = {
        { "a selection unreadable when the sheet opened", true,
          [](UiScript& sheet) { sheet.Page(kEngines).SelectRows(IDC_ENGINES_AVAILABLE, { 0 }).Press(IDC_ENGINES_ADD); },
          "Velsor cannot read this file now;" },
        { "removing every engine", false,
          [](UiScript& sheet) {
              sheet.Page(kEngines).SelectRows(IDC_ENGINES_SELECTED, { 0, 1 }).Press(IDC_ENGINES_REMOVE);
          },
          "Removing all search engines is disallowed at this time." },
        { "removing one engine", false,
          [](UiScript& sheet) {
              sheet.Page(kEngines).SelectRows(IDC_ENGINES_SELECTED, { 0 }).Press(IDC_ENGINES_REMOVE);
          },
          "Are you sure you want to remove the selected search engine(s)?" },
        { "restoring every category", false,
          [](UiScript& sheet) { sheet.Page(kCategories).Press(IDC_STOCK_RESTORE_ALL); },
          "Restoring all categories will override" },
    };
    struct Browser {
        HWND window = CreateWindowExA(0, "Static", "browser", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                      nullptr, nullptr);
        ~Browser() { DestroyWindow(window); }
    } browser;
    ASSERT_NE(nullptr, browser.window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(EngineSelection(), "Zeb\nPelton\n"));
        ui.ClearBoxes();
        ui.AnswerBoxes({ IDNO });
        FileHandle held;
        if (c.selectionHeld)
            held.Attach(CreateFileA(EngineSelection().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_EQ(c.selectionHeld, static_cast<bool>(held));
        HWND sheet = nullptr;
        UiScript& script = ui.Sheet(kSheet).Do([&](HWND page) {
            held.Reset();
            sheet = GetParent(page);
        });
        c.act(script);
        script.SheetButton(PSBTN_OK);

        ShowPreferences(browser.window);
        ASSERT_EQ(1u, ui.Boxes().size());
        EXPECT_EQ(0u, ui.Boxes()[0].text.find(c.told)) << ui.Boxes()[0].text;
        EXPECT_EQ(sheet, ui.Boxes()[0].owner);
    }
}
