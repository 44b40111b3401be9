// Editing the Homepage, the Index and saved searches through the dialogs,
// driven headless, with the collection files read back afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CollectionType.h"
#include "ControllerFixture.h"
#include "ObjectURL.h"
#include "ParseCollection.h"
#include "kit/UniqueHandle.h"
#include "net/MutexInOtherProcess.h"
#include "process/ChildProcess.h"
#include "res/DialogIds.h"
#include <commctrl.h>
#include "ui/DialogState.h"
#include "ui/UiDriver.h"

namespace {

const char kHomepage[] = "db\\homepage.vlx";
const char kAddToHomepage[] = "Add to Homepage Collection";
const char kAddToIndex[] = "Add to Index";
const char kCannotSave[] = "Velsor is unable to save your file.";
const char kCannotRead[] = "Velsor Error: Velsor cannot read this file now;";
const char kListChanged[] = "Notice: This list was changed in another Velsor window";
const char kConfirmDelete[] = "Notice: Are you sure you want to delete the selected Web Site?";
const char kNews[] = "db\\index\\News.vlx";

// A site as the bar adds one (link and address alike, no number), as its
// file gives it back: an empty text reads as one blank.
Site Added(const std::string& title, const std::string& address, const std::string& description)
{
    return { address, address, title, description.empty() ? " " : description, " " };
}

// The sites of the default installation, as their files give them back.
Site Sample(const std::string& host, const std::string& title, const std::string& description)
{
    return Added(title, "http://" + host + "/", description);
}

std::vector<Site> DefaultHomepage()
{
    return { Sample("www.garden.example", "Garden Tools", "Tools for every garden"),
             Sample("www.recipes.example", "Recipes", "Cooking at home"),
             Sample("www.maps.example", "City Maps", "Maps of the old town") };
}

std::vector<Site> DefaultNews()
{
    return { Sample("www.daily.example", "Daily News", "The news of the day"),
             Sample("www.weekly.example", "Weekly Review", "A week in review") };
}

std::string ScriptedSite(int k)
{
    return "http://site" + std::to_string(k) + ".scripted.test/page.html";
}

// The sites of a collection with their texts as held, no blank put in for
// an empty one.
std::vector<Site> HeldSites(CParseCollection* collection)
{
    std::vector<Site> sites;
    if (collection == nullptr)
        return sites;
    CObjectsList& list = collection->GetMembers();
    for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node)) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
        sites.push_back({ item->GetLinkStr(), item->GetURLStr(), item->GetHeaderTitleStr(),
                          item->GetDescription().Text(), item->GetNumTitleStr() });
    }
    return sites;
}

class Editing : public ControllerFixture {
protected:
    // The view of the kind (the Homepage, or the category shown) holds the
    // sites of its file, text for text.
    void ExpectViewIsFile(CCollectionManager& manager, int kind)
    {
        CString path;
        ASSERT_EQ(1, manager.GetCollectionFile(kind, path));
        CParseCollection file("File", eSaved);
        ASSERT_EQ(1, file.Load(path.Text(), "2.08")) << path.Text();
        EXPECT_EQ(HeldSites(&file), HeldSites(manager.GetCollection(kind))) << path.Text();
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const CaughtBox& box : ui.Boxes())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }

    std::vector<std::string> ReadLines(const std::string& relative)
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadFileLines(install.File(relative), &lines)) << relative;
        return lines;
    }

    std::vector<std::string> IndexLines() { return ReadLines("db\\index\\index.txt"); }

    // The file cannot be replaced: the temporary file the collection files
    // are written through is taken by a folder.
    void BlockWriting(const std::string& relative)
    {
        ASSERT_TRUE(CreateDirectoryA(install.File(relative + ".tmp").c_str(), NULL)) << relative;
    }

    std::string Bytes(const std::string& relative)
    {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(install.File(relative), &bytes)) << relative;
        return bytes;
    }

    // The Homepage and the categories as installed, and one saved search
    // "s" holding the Homepage's sites.
    void ResetCollections()
    {
        const InstallLayout layout = InstallLayout::Default();
        install.WriteIndex(layout.categories);
        install.WriteCollection(kHomepage, layout.homepage);
        install.WriteCollection("db\\save\\s.vlx", layout.homepage, "LoadFromFile");
    }

    // Every kind of collection held: a search, links, the saved search "s"
    // opened, the category News; then the mode.
    void HoldEveryKind(CCollectionManager& manager, int mode)
    {
        ShowSearch(manager);
        ASSERT_NE(0, CollectLinks(manager));
        ui.Dialog("Open").SetText(IDC_SAVED_NAME, "s").Press(IDOK);
        ASSERT_EQ(1, manager.OpenSavedSearch(nullptr));
        manager.SelectCategory(0);
        manager.SetMode(mode);
        ui.ClearBoxes();
    }

    // The search of three scripted items is shown.
    void ShowSearch(CCollectionManager& manager) { ASSERT_EQ(1, Search(manager, kThree, ScriptedPage("three", "red"))); }

    UiDriver ui;
};

}  // namespace

TEST_F(Editing, SavedSearchIsSavedAndOpened)
{
    CCollectionManager manager;
    ShowSearch(manager);
    ui.Dialog("Save").SetText(IDC_SAVED_NAME, "red cars").Press(IDOK);

    manager.Save(CCollectionManager::kSearch, nullptr);

    EXPECT_EQ(CCollectionManager::kSearch, manager.GetMode());
    std::vector<Site> saved = install.ReadCollection("db\\save\\red cars.vlx");
    ASSERT_EQ(3u, saved.size());
    EXPECT_EQ((Site{ "http://click.scripted.test/go?to=site2", ScriptedSite(2), "Site 2", "About site 2", "2." }),
              saved[1]);

    ui.Dialog("Open").Do([](HWND dialog) { EXPECT_EQ("red cars", ShownText(dialog, IDC_SAVED_NAME)); }).Press(IDOK);
    EXPECT_EQ(1, manager.OpenSavedSearch(nullptr));

    EXPECT_EQ(CCollectionManager::kLoad, manager.GetMode());
    CParseCollection* loaded = manager.GetCurrentCollection();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(eSaved, loaded->GetType());
    EXPECT_EQ(3, loaded->GetCount());
    EXPECT_EQ(ScriptedSite(3), ItemText(manager, CCollectionManager::kPageURLField, 2));
    EXPECT_STREQ(install.File("db\\save\\red cars.vlx").c_str(), loaded->GetLoadedName());
    EXPECT_EQ(0u, ui.Boxes().size());

    // Deleting the saved search shown removes its file; the view keeps it
    // until it is cleared.
    manager.DeleteLoadedFile(CCollectionManager::kLoad);
    EXPECT_FALSE(FileExists(install.File("db\\save\\red cars.vlx")));
    EXPECT_EQ(loaded, manager.GetCurrentCollection());
    EXPECT_EQ(1, manager.Clear(CCollectionManager::kLoad));
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kLoad));
}

TEST_F(Editing, OpenCancelledOrOfAnUnreadableFile)
{
    install.WriteCollection("db\\save\\first.vlx", { Added("One", "http://one.example/", "") }, "LoadFromFile");
    ASSERT_TRUE(WriteFileBytes(install.File("db\\save\\broken.vlx"), ""));
    CCollectionManager manager;
    manager.SetModeHomepage();

    ui.Dialog("Open").Press(IDCANCEL);
    EXPECT_EQ(0, manager.OpenSavedSearch(nullptr));
    EXPECT_EQ(CCollectionManager::kHomepage, manager.GetMode());
    EXPECT_EQ(nullptr, manager.GetCollection(CCollectionManager::kLoad));

    ui.Dialog("Open").SetText(IDC_SAVED_NAME, "first").Press(IDOK);
    ASSERT_EQ(1, manager.OpenSavedSearch(nullptr));
    EXPECT_EQ(1, manager.GetCurrentCollection()->GetCount());

    // An empty file opens as an empty saved search in place of the other.
    ui.Dialog("Open").SetText(IDC_SAVED_NAME, "broken").Press(IDOK);
    ASSERT_EQ(1, manager.OpenSavedSearch(nullptr));
    EXPECT_EQ(CCollectionManager::kLoad, manager.GetMode());
    int count = -1;
    EXPECT_EQ(0, manager.GetCount(count));
    EXPECT_EQ(0u, ui.Boxes().size());

    // A file that cannot be read now is told as such, and opens all the
    // same, empty.
    ui.Dialog("Open").SetText(IDC_SAVED_NAME, "first").Press(IDOK);
    ASSERT_EQ(1, manager.OpenSavedSearch(nullptr));
    const std::string locked = install.File("db\\save\\first.vlx");
    FileHandle held(CreateFileA(locked.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
    ASSERT_TRUE(held);
    ui.Dialog("Open").SetText(IDC_SAVED_NAME, "first").Press(IDOK);
    ASSERT_EQ(1, manager.OpenSavedSearch(nullptr));
    held.Reset();
    EXPECT_EQ(CCollectionManager::kLoad, manager.GetMode());
    EXPECT_EQ(0, manager.GetCount(count));
    EXPECT_STREQ(locked.c_str(), manager.GetCurrentCollection()->GetLoadedName());
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find(kCannotRead)) << boxes[0];
    EXPECT_NE(std::string::npos, boxes[0].find(locked)) << boxes[0];
}

TEST_F(Editing, NothingToSaveOpensNoDialog)
{
    // No collection shown (modes 1, 0, 4 and 7 here), or an empty one: the
    // Homepage is emptied and the category shown, "Travel", has no site.
    install.WriteCollection(kHomepage, {});
    for (int mode : { 1, 0, 4, 7, 3, 2 }) {
        SCOPED_TRACE(mode);
        CCollectionManager manager;
        manager.SelectCategory(2);
        manager.SetMode(mode);
        if (mode == 2 || mode == 3) {
            ASSERT_NE(nullptr, manager.GetCurrentCollection());
        }
        ui.ClearBoxes();
        manager.Save(mode, nullptr);
        EXPECT_EQ((std::vector<std::string>{ "Save: No Data To Save." }), BoxTexts());
    }
}

TEST_F(Editing, ItemAddedToTheHomepage)
{
    CCollectionManager manager;
    ShowSearch(manager);
    ui.Dialog(kAddToHomepage)
        .Do([](HWND dialog) {
            EXPECT_EQ(ScriptedSite(2), ShownText(dialog, IDC_SITE_URL));
            EXPECT_EQ("Site 2", ShownText(dialog, IDC_SITE_NAME));
            EXPECT_EQ("About site 2", ShownText(dialog, IDC_SITE_DESCRIPTION));
        })
        .SetText(IDC_SITE_NAME, "Second site")
        .Press(IDOK);

    EXPECT_EQ(1, manager.AddItemToHomepage(manager.GetMode(), 1));

    std::vector<Site> expected = DefaultHomepage();
    expected.push_back(Added("Second site", ScriptedSite(2), "About site 2"));
    EXPECT_EQ(expected, install.ReadCollection(kHomepage));
    EXPECT_EQ(4, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
    EXPECT_EQ(CCollectionManager::kSearch, manager.GetMode());

    // Cancelled, or no such item: nothing changes.
    const std::string before = Bytes(kHomepage);
    ui.Dialog(kAddToHomepage).Press(IDCANCEL);
    EXPECT_EQ(0, manager.AddItemToHomepage(manager.GetMode(), 0));
    EXPECT_EQ(0, manager.AddItemToHomepage(manager.GetMode(), 3));
    EXPECT_EQ(before, Bytes(kHomepage));
    EXPECT_EQ(4, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
}

TEST_F(Editing, ItemAddedToTheCategoryShownOrAnother)
{
    const struct {
        const char* name;
        int row;  // in the dialog's list
        const char* file;
        int shownCount;  // items the view shows afterwards (News is shown)
    } cases[] = {
        { "the category shown", 0, "db\\index\\News.vlx", 3 },
        { "another category", 2, "db\\index\\Travel.vlx", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteIndex(InstallLayout::Default().categories);
        CCollectionManager manager;
        ShowSearch(manager);
        ui.Dialog(kAddToIndex)
            .Do([](HWND dialog) {
                EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), ListRows(dialog, IDC_ADD_CATEGORIES));
                EXPECT_EQ(0, SelectedRow(dialog, IDC_ADD_CATEGORIES));
                EXPECT_EQ("Site 1", ShownText(dialog, IDC_SITE_NAME));
            })
            .Select(IDC_ADD_CATEGORIES, c.row)
            .Press(IDOK);

        EXPECT_EQ(1, manager.AddItemToIndex(manager.GetMode(), 0));

        std::vector<Site> expected = c.row == 0 ? DefaultNews() : std::vector<Site>{};
        expected.push_back(Added("Site 1", ScriptedSite(1), "About site 1"));
        EXPECT_EQ(expected, install.ReadCollection(c.file));
        EXPECT_EQ(c.shownCount, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
        EXPECT_EQ("News", Text(manager.GetCategoryName()));
        EXPECT_EQ(CCollectionManager::kSearch, manager.GetMode());
    }
}

TEST_F(Editing, CategoryCreatedInTheDialogKeepsTheViewOnItsCategory)
{
    CCollectionManager manager;
    manager.SelectCategory(1);
    ShowSearch(manager);
    ui.Dialog(kAddToIndex).Press(IDC_ADD_NEW_CATEGORY).Press(IDOK);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Cars").Press(IDOK);

    EXPECT_EQ(1, manager.AddItemToIndex(manager.GetMode(), 2));

    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel", "Cars" }), IndexLines());
    EXPECT_EQ((std::vector<Site>{ Added("Site 3", ScriptedSite(3), "About site 3") }),
              install.ReadCollection("db\\index\\Cars.vlx"));
    EXPECT_EQ("Sports", Text(manager.GetCategoryName()));
    EXPECT_EQ(1, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
}

// Cancelled after the dialog made a category: the Index is read again all
// the same, the view stays on its category number and no site is written.
TEST_F(Editing, CancelledAddToIndexStillRereadsTheCategories)
{
    const struct {
        const char* name;
        int mode;
    } cases[] = {
        { "an item", CCollectionManager::kSearch },
        { "the page", CCollectionManager::kIndex },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        DeleteFileA(install.File("db\\index\\Cars.vlx").c_str());
        CCollectionManager manager;
        manager.SelectCategory(1);
        ShowSearch(manager);
        manager.SetMode(c.mode);
        const std::string sports = Bytes("db\\index\\Sports.vlx");
        ui.Dialog(kAddToIndex).Press(IDC_ADD_NEW_CATEGORY).Press(IDCANCEL);
        ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Cars").Press(IDOK);

        EXPECT_EQ(0, c.mode == CCollectionManager::kIndex ? manager.AddSite(manager.GetMode(), "http://www.page.example/", "Page")
                                                          : manager.AddItemToIndex(manager.GetMode(), 0));

        EXPECT_EQ(c.mode, manager.GetMode());
        MenuHandle menu(CreatePopupMenu());
        manager.FillCategoryMenu(menu.Get(), MF_STRING, 700);
        EXPECT_EQ((std::vector<std::string>{ "News 700", "Sports 701 checked", "Travel 702", "Cars 703" }),
                  MenuEntries(menu.Get()));
        EXPECT_EQ(1, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
        EXPECT_EQ(sports, Bytes("db\\index\\Sports.vlx"));
        EXPECT_EQ("", Bytes("db\\index\\Cars.vlx"));
    }
}

// "index.txt" is held by another program while a category is made in the
// dialog: the user is told it cannot be read now, and no category is made
// (neither its line nor its file); the dialog stays with its categories,
// and nothing is written anywhere (least of all to "(null).vlx").
TEST_F(Editing, CategoryThatCannotBeListedIsNotMade)
{
    CCollectionManager manager;
    ShowSearch(manager);
    const std::string index = install.File("db\\index\\index.txt");
    FileHandle held;
    ui.Dialog(kAddToIndex)
        .Do([&](HWND) {
            held.Attach(CreateFileA(index.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
            ASSERT_TRUE(held);
        })
        .Press(IDC_ADD_NEW_CATEGORY)
        .Do([&](HWND dialog) {
            held.Reset();
            EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), ListRows(dialog, IDC_ADD_CATEGORIES));
            EXPECT_EQ(0, SelectedRow(dialog, IDC_ADD_CATEGORIES));
        })
        .Press(IDCANCEL);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Cars").Press(IDOK);

    EXPECT_EQ(0, manager.AddItemToIndex(manager.GetMode(), 0));

    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), IndexLines());
    EXPECT_FALSE(FileExists(install.File("db\\index\\(null).vlx")));
    EXPECT_FALSE(FileExists(install.File("db\\index\\Cars.vlx")));
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find(kCannotRead)) << boxes[0];
    EXPECT_EQ(DefaultNews(), install.ReadCollection("db\\index\\News.vlx"));
}

TEST_F(Editing, AddSiteByMode)
{
    const struct {
        int mode;
        const char* dialog;  // NULL: none
        const char* file;
        int result;
    } cases[] = {
        { 3, kAddToHomepage, kHomepage, 1 },
        { 2, kAddToIndex, "db\\index\\Sports.vlx", 1 },
        { 0, nullptr, nullptr, 0 },
        { 1, nullptr, nullptr, 0 },
        { 4, nullptr, nullptr, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetCollections();
        CCollectionManager manager;
        manager.SelectCategory(1);
        manager.SetMode(c.mode);
        if (c.dialog) {
            ui.Dialog(c.dialog)
                .Do([](HWND dialog) {
                    EXPECT_EQ("http://www.page.example/a.html", ShownText(dialog, IDC_SITE_URL));
                    EXPECT_EQ("The Page", ShownText(dialog, IDC_SITE_NAME));
                    EXPECT_EQ("", ShownText(dialog, IDC_SITE_DESCRIPTION));
                })
                .Do([](HWND dialog) {
                    // The add-to-index dialog starts on the category shown.
                    if (GetDlgItem(dialog, IDC_ADD_CATEGORIES))
                        EXPECT_EQ(1, SelectedRow(dialog, IDC_ADD_CATEGORIES));
                })
                .Press(IDOK);
        }

        EXPECT_EQ(c.result, manager.AddSite(manager.GetMode(), "http://www.page.example/a.html", "The Page"));

        EXPECT_EQ(c.mode, manager.GetMode());
        if (!c.file)
            continue;
        std::vector<Site> sites = install.ReadCollection(c.file);
        ASSERT_FALSE(sites.empty());
        EXPECT_EQ(Added("The Page", "http://www.page.example/a.html", ""), sites.back());
        EXPECT_EQ(sites.size(), (size_t)manager.GetCollection(c.mode)->GetCount());
    }
}

TEST_F(Editing, DeleteItemAsksOnlyWhereThereIsAFile)
{
    const std::vector<Site> homepage = DefaultHomepage();
    const std::vector<Site> news = DefaultNews();
    const struct {
        int mode;
        int answer;  // 0: no question
        int result;
        const char* file;
        std::vector<Site> left;
    } cases[] = {
        { 3, IDYES, 1, kHomepage, { homepage[0], homepage[2] } },
        { 3, IDNO, 0, kHomepage, homepage },
        { 2, IDYES, 1, "db\\index\\News.vlx", { news[0] } },
        { 0, 0, 0, nullptr, {} },
        { 1, 0, 0, nullptr, {} },
        { 4, 0, 0, nullptr, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.answer == IDNO ? ", No" : ""));
        ResetCollections();
        CCollectionManager manager;
        HoldEveryKind(manager, c.mode);
        const std::string saved = Bytes("db\\save\\s.vlx");
        if (c.answer)
            ui.AnswerBoxes({ c.answer });
        int before = -1;
        manager.GetCount(before);

        EXPECT_EQ(c.result, manager.DeleteItem(c.mode, 1));

        int after = -1;
        manager.GetCount(after);
        EXPECT_EQ(before - c.result, after);
        EXPECT_EQ(saved, Bytes("db\\save\\s.vlx"));
        if (!c.answer) {
            EXPECT_EQ(0u, ui.Boxes().size());
            continue;
        }
        ASSERT_EQ(1u, ui.Boxes().size());
        const CaughtBox box = ui.Boxes()[0];
        EXPECT_EQ("Are you sure you want to delete the selected Web Site?", box.text);
        EXPECT_EQ("Notice", box.caption);
        EXPECT_EQ("Yes|No", box.buttons);
        EXPECT_EQ((UINT)MB_ICONEXCLAMATION, box.icon);
        EXPECT_EQ(IDNO, box.defaultButton);
        EXPECT_EQ(c.left, install.ReadCollection(c.file));
    }
    // No such item: nothing is asked.
    CCollectionManager manager;
    ui.ClearBoxes();
    EXPECT_EQ(0, manager.DeleteItem(CCollectionManager::kHomepage, 3));
    EXPECT_EQ(0, manager.DeleteItem(7, 0));
    EXPECT_EQ(0u, ui.Boxes().size());
}

TEST_F(Editing, EditItemWritesOnlyTheFilesItHas)
{
    const struct {
        int mode;
        const char* file;  // NULL: none written
    } cases[] = {
        { 3, kHomepage }, { 2, "db\\index\\News.vlx" }, { 0, nullptr }, { 1, nullptr }, { 4, nullptr },
    };
    const char* files[] = { kHomepage, "db\\index\\News.vlx", "db\\index\\Sports.vlx", "db\\save\\s.vlx" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetCollections();
        CCollectionManager manager;
        HoldEveryKind(manager, c.mode);
        std::vector<std::string> before;
        for (const char* file : files)
            before.push_back(Bytes(file));
        const std::string page = ItemText(manager, CCollectionManager::kPageURLField, 0);
        ui.Dialog("Edit")
            .Do([&page](HWND dialog) { EXPECT_EQ(page, ShownText(dialog, IDC_SITE_URL)); })
            .SetText(IDC_SITE_URL, "www.edited.example")
            .SetText(IDC_SITE_NAME, "Edited")
            .SetText(IDC_SITE_DESCRIPTION, "Changed \"here\"")
            .Press(IDOK);

        EXPECT_EQ(1, manager.EditItem(c.mode, 0));

        // The address gains its scheme; link and address are the same.
        CParseCollection* collection = manager.GetCollection(c.mode);
        CObjectURL* item = static_cast<CObjectURL*>(collection->GetMembers().GetAt(collection->GetMembers().GetFirst()));
        EXPECT_STREQ("http://www.edited.example", item->GetURLStr());
        EXPECT_STREQ("http://www.edited.example", item->GetLinkStr());
        EXPECT_STREQ("Edited", item->GetHeaderTitleStr());
        for (size_t f = 0; f < sizeof files / sizeof files[0]; ++f) {
            SCOPED_TRACE(files[f]);
            if (c.file && std::string(c.file) == files[f])
                EXPECT_EQ(Added("Edited", "http://www.edited.example", "Changed  here "), install.ReadCollection(c.file)[0]);
            else
                EXPECT_EQ(before[f], Bytes(files[f]));
        }
    }
    // No such item: no dialog.
    CCollectionManager manager;
    EXPECT_EQ(0, manager.EditItem(CCollectionManager::kHomepage, 3));
    EXPECT_EQ(0, manager.EditItem(CCollectionManager::kSearch, 0));
    // Cancelled: the item and its file stay as they were.
    const std::string before = Bytes(kHomepage);
    ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Edited").SetText(IDC_SITE_URL, "www.edited.example").Press(IDCANCEL);
    EXPECT_EQ(0, manager.EditItem(CCollectionManager::kHomepage, 0));
    manager.SetModeHomepage();
    // (Its empty number title reads back from the file as one blank.)
    EXPECT_EQ("  Garden Tools", ItemText(manager, CCollectionManager::kTitleField, 0));
    EXPECT_EQ("http://www.garden.example/", ItemText(manager, CCollectionManager::kPageURLField, 0));
    EXPECT_EQ(before, Bytes(kHomepage));
}

// A file that cannot be written is reported and stays as it was. The
// change stays in memory, in the view it was made in (none for a category
// not shown), and the result says it did not reach the file.
TEST_F(Editing, FailedWritesAreToldAndLeaveTheFilesWhole)
{
    const int kNoView = -1;
    const struct {
        const char* name;
        const char* file;
        int change;  // the view that holds the change
        int sites;   // sites the view holds more than the file
    } cases[] = {
        { "add to the Homepage", kHomepage, CCollectionManager::kHomepage, 1 },
        { "add to the category shown", "db\\index\\News.vlx", CCollectionManager::kIndex, 1 },
        { "add to another category", "db\\index\\Sports.vlx", kNoView, 0 },
        { "delete", kHomepage, CCollectionManager::kHomepage, -1 },
        { "edit", "db\\index\\News.vlx", CCollectionManager::kIndex, 0 },
        { "save the search", "db\\save\\mine.vlx", kNoView, 0 },
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.name);
        ResetCollections();
        install.WriteCollection("db\\save\\mine.vlx", {}, "LoadFromFile");
        CCollectionManager manager;
        manager.SelectCategory(0);
        ShowSearch(manager);
        const std::string before = Bytes(c.file);
        BlockWriting(c.file);
        ui.ClearBoxes();
        int result = -2;
        switch (k) {
        case 0:
            ui.Dialog(kAddToHomepage).Press(IDOK);
            result = manager.AddItemToHomepage(manager.GetMode(), 0);
            break;
        case 1:
        case 2:
            ui.Dialog(kAddToIndex).Select(IDC_ADD_CATEGORIES, int(k) - 1).Press(IDOK);
            result = manager.AddItemToIndex(manager.GetMode(), 0);
            break;
        case 3:
            ui.AnswerBoxes({ IDYES });
            result = manager.DeleteItem(CCollectionManager::kHomepage, 0);
            break;
        case 4:
            ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Edited").Press(IDOK);
            result = manager.EditItem(CCollectionManager::kIndex, 0);
            break;
        default:
            ui.Dialog("Save").SetText(IDC_SAVED_NAME, "mine").Press(IDOK);
            ui.AnswerBoxes({ IDYES });  // overwrite
            manager.Save(manager.GetMode(), nullptr);
            result = 1;
            break;
        }

        // Only a change that reached its file gives 1. One that could not
        // be written stays in the view it was made in (in memory only).
        EXPECT_EQ(k == 5 ? 1 : -1, result);
        std::vector<std::string> boxes = BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(std::string("Velsor Error: ") + kCannotSave, boxes.back());
        EXPECT_EQ(before, Bytes(c.file));
        for (int kind : { CCollectionManager::kHomepage, CCollectionManager::kIndex }) {
            CString path;
            ASSERT_EQ(1, manager.GetCollectionFile(kind, path));
            if (c.change != kind)
                ExpectViewIsFile(manager, kind);
            else
                EXPECT_EQ(int(install.ReadCollection(c.file).size()) + c.sites, manager.GetCollection(kind)->GetCount());
        }
        if (k == 4)
            EXPECT_EQ("Edited", HeldSites(manager.GetCollection(CCollectionManager::kIndex))[0].headerTitle);
        RemoveDirectoryA(install.File(std::string(c.file) + ".tmp").c_str());
    }
}

TEST_F(Editing, OrganizersReloadWhatTheyWrote)
{
    CCollectionManager manager;
    manager.SelectCategory(1);
    manager.SetModeHomepage();
    // The organiser deletes the first site and writes the file on OK.
    ui.Dialog("Organize Homepage Collection").Press(IDC_ORGANIZE_DELETE).Press(IDOK);
    ui.AnswerBoxes({ IDYES });
    EXPECT_EQ(1, manager.OrganizeHomepage(nullptr));
    EXPECT_EQ(2, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
    EXPECT_EQ("http://www.recipes.example/", ItemText(manager, CCollectionManager::kPageURLField, 0));

    ui.Dialog("Organize Homepage Collection").Press(IDC_ORGANIZE_DELETE).Press(IDCANCEL);
    ui.AnswerBoxes({ IDYES });
    EXPECT_EQ(0, manager.OrganizeHomepage(nullptr));
    EXPECT_EQ(2, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());

    // The Index organiser creates a category; the view stays on the
    // category number it showed.
    ui.Dialog("Organize Index").Press(IDC_INDEX_CREATE).Press(IDOK);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Cars").Press(IDOK);
    EXPECT_EQ(1, manager.OrganizeIndex(nullptr));
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel", "Cars" }), IndexLines());
    EXPECT_EQ("Sports", Text(manager.GetCategoryName()));
    MenuHandle menu(CreatePopupMenu());
    manager.FillCategoryMenu(menu.Get(), MF_STRING, 700);
    EXPECT_EQ(4, GetMenuItemCount(menu.Get()));
}

TEST_F(Editing, PreferencesRereadTheEnginesAndTheCategories)
{
    CCollectionManager manager;
    manager.SelectCategory(1);
    const std::string index = install.File("db\\index\\index.txt");
    ui.Sheet("Preferences")
        .Page(1)
        .Do([](HWND page) {
            EXPECT_EQ((std::vector<std::string>{ "Orvik", "Pelton", "Tamsel" }), ListRows(page, IDC_ENGINES_SELECTED));
        })
        .SelectRows(IDC_ENGINES_SELECTED, { 2 })
        .Press(IDC_ENGINES_REMOVE)
        .Do([this](HWND) {
            // Meanwhile a category is added, and the Homepage changes.
            install.WriteIndex({ { "Cars", {} }, { "News", {} }, { "Sports", {} }, { "Travel", {} } });
            install.WriteCollection(kHomepage, {});
        })
        .SheetButton(PSBTN_OK);

    manager.RunPreferences();

    EXPECT_EQ((std::vector<std::string>{ "Orvik", "Pelton" }), ReadLines("engines.lst"));
    MenuHandle engines(CreatePopupMenu());
    manager.FillEngineMenu(engines.Get(), MF_STRING, 500);
    EXPECT_EQ((std::vector<std::string>{ "Orvik 500", "Pelton 501 checked" }), MenuEntries(engines.Get()));
    // The same category number is shown, now another category.
    EXPECT_EQ("News", Text(manager.GetCategoryName()));
    EXPECT_EQ(0, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
    EXPECT_EQ(3, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
}

TEST_F(Editing, CancelledPreferencesStillRereadTheEngines)
{
    CCollectionManager manager;
    ui.Sheet("Preferences")
        .Do([this](HWND) { install.WriteMenuEngines({ "Tamsel" }); })
        .SheetButton(PSBTN_CANCEL);

    manager.RunPreferences();

    MenuHandle engines(CreatePopupMenu());
    manager.FillEngineMenu(engines.Get(), MF_STRING, 500);
    // The settings' engine is not among them: the first is the current one.
    EXPECT_EQ((std::vector<std::string>{ "Tamsel 500 checked" }), MenuEntries(engines.Get()));
    EXPECT_EQ((std::vector<std::string>{ "Tamsel" }), ReadLines("engines.lst"));
}

// The page added to the Index goes to the category chosen in the dialog, on
// top of what that category's file holds, whatever the view showed: a
// category number that no longer names a category must not leave the view
// empty while its file is another category's.
TEST_F(Editing, PageAddedToTheIndexKeepsTheSitesOfTheCategoryChosen)
{
    const struct {
        const char* name;
        int shown;                   // category shown before; -1: none
        const char* indexBefore;     // "index.txt" when the bar starts
        const char* indexMeanwhile;  // "index.txt" written by another window, NULL: none
        bool deletedInOrganizer;     // the category shown deleted, then Cancel
    } cases[] = {
        { "changed from another window", 2, nullptr, "News\nSports\n", false },
        { "no category shown yet", -1, "", "News\nSports\nTravel\n", false },
        { "deleted in Organize Index, then Cancel", 2, nullptr, nullptr, true },
    };
    const Site page = Added("The Page", "http://www.page.example/a.html", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        if (c.indexBefore)
            ASSERT_TRUE(WriteFileBytes(install.File("db\\index\\index.txt"), c.indexBefore));
        CCollectionManager manager;
        if (c.shown >= 0)
            manager.SelectCategory(c.shown);
        if (c.indexMeanwhile)
            ASSERT_TRUE(WriteFileBytes(install.File("db\\index\\index.txt"), c.indexMeanwhile));
        if (c.deletedInOrganizer) {
            ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, c.shown).Press(IDC_INDEX_DELETE).Press(IDCANCEL);
            ui.AnswerBoxes({ IDYES });
            EXPECT_EQ(0, manager.OrganizeIndex(nullptr));
        }
        manager.SetModeIndex();
        ui.Dialog(kAddToIndex).Select(IDC_ADD_CATEGORIES, 0).Press(IDOK);

        EXPECT_EQ(1, manager.AddSite(manager.GetMode(), "http://www.page.example/a.html", "The Page"));

        std::vector<Site> expected = DefaultNews();
        expected.push_back(page);
        EXPECT_EQ(expected, install.ReadCollection("db\\index\\News.vlx"));
        EXPECT_EQ(CCollectionManager::kIndex, manager.GetMode());
        EXPECT_EQ("News", Text(manager.GetCategoryName()));
        EXPECT_EQ(3, manager.GetCollection(CCollectionManager::kIndex)->GetCount());
    }
}

// Organize Index writes as the user goes; left with Cancel, the view and the
// category menu still show what it wrote, and the next edit goes to the
// files the Index lists.
TEST_F(Editing, OrganizeIndexCancelledStillShowsWhatItWrote)
{
    const std::vector<Site> news = DefaultNews();
    const Site added = Added("Added", "http://www.added.example/", "");

    {
        SCOPED_TRACE("a site added through Edit Category, then Remove");
        ResetCollections();
        CCollectionManager manager;
        manager.SelectCategory(0);
        ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_EDIT).Press(IDCANCEL);
        ui.Dialog("Edit Category - News").Press(IDC_ORGANIZE_ADD).Press(IDOK);
        ui.Dialog("Add Web Site")
            .SetText(IDC_SITE_URL, added.link)
            .SetText(IDC_SITE_NAME, added.headerTitle)
            .Press(IDOK);
        EXPECT_EQ(0, manager.OrganizeIndex(nullptr));
        EXPECT_EQ(3, manager.GetCollection(CCollectionManager::kIndex)->GetCount());

        ui.AnswerBoxes({ IDYES });
        EXPECT_EQ(1, manager.DeleteItem(CCollectionManager::kIndex, 0));
        EXPECT_EQ((std::vector<Site>{ news[1], added }), install.ReadCollection("db\\index\\News.vlx"));
    }
    {
        SCOPED_TRACE("renamed, then Edit");
        ResetCollections();
        DeleteFileA(install.File("db\\index\\World.vlx").c_str());
        CCollectionManager manager;
        manager.SelectCategory(0);
        ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_RENAME).Press(IDCANCEL);
        ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "World").Press(IDOK);
        EXPECT_EQ(0, manager.OrganizeIndex(nullptr));
        EXPECT_EQ("World", Text(manager.GetCategoryName()));
        const std::string newsBefore = Bytes("db\\index\\News.vlx");

        ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Edited").Press(IDOK);
        EXPECT_EQ(1, manager.EditItem(CCollectionManager::kIndex, 0));
        const std::vector<Site> world = install.ReadCollection("db\\index\\World.vlx");
        ASSERT_EQ(2u, world.size());
        EXPECT_EQ("Edited", world[0].headerTitle);
        EXPECT_EQ(newsBefore, Bytes("db\\index\\News.vlx"));
    }
    {
        SCOPED_TRACE("deleted, then the category menu");
        ResetCollections();
        CCollectionManager manager;
        manager.SelectCategory(0);
        ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 1).Press(IDC_INDEX_DELETE).Press(IDCANCEL);
        ui.AnswerBoxes({ IDYES });
        EXPECT_EQ(0, manager.OrganizeIndex(nullptr));
        MenuHandle menu(CreatePopupMenu());
        manager.FillCategoryMenu(menu.Get(), MF_STRING, 700);
        EXPECT_EQ((std::vector<std::string>{ "News 700 checked", "Travel 701" }), MenuEntries(menu.Get()));
    }
}

// Two bars (two browser windows) each show the Homepage and a category;
// each change goes onto the file as the other bar left it.
TEST_F(Editing, TwoBarsKeepEachOthersChanges)
{
    const std::vector<Site> homepage = DefaultHomepage();
    const std::vector<Site> news = DefaultNews();
    const Site fromA = Added("From A", "http://www.a.example/", "");
    const Site fromB = Added("From B", "http://www.b.example/", "");
    const Site edited = Added("Edited in B", "http://www.weekly.example/", "A week in review");
    enum Step { kAddA, kAddB, kRemoveFirstB, kEditSecondB, kRemoveFirstA, kRemoveFirstAgainB };
    const struct {
        const char* name;
        int mode;
        const char* file;
        std::vector<Step> steps;
        std::vector<Site> left;
        int shownByB;  // sites B's view shows afterwards
    } cases[] = {
        { "A adds, B adds", 3, kHomepage, { kAddA, kAddB }, { homepage[0], homepage[1], homepage[2], fromA, fromB }, 5 },
        { "A adds, B removes item 0", 3, kHomepage, { kAddA, kRemoveFirstB }, { homepage[1], homepage[2], fromA }, 3 },
        { "A adds to the category, B edits item 1", 2, "db\\index\\News.vlx", { kAddA, kEditSecondB },
          { news[0], edited, fromA }, 3 },
        { "A removes item 0, B edits item 1", 2, "db\\index\\News.vlx", { kRemoveFirstA, kEditSecondB }, { edited }, 1 },
        { "both remove item 0", 3, kHomepage, { kRemoveFirstA, kRemoveFirstAgainB }, { homepage[1], homepage[2] }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        CCollectionManager a;
        CCollectionManager b;
        for (CCollectionManager* bar : { &a, &b }) {
            bar->SelectCategory(0);
            bar->SetMode(c.mode);
        }
        for (Step step : c.steps) {
            CCollectionManager& bar = step == kAddA || step == kRemoveFirstA ? a : b;
            const Site& site = step == kAddA ? fromA : fromB;
            switch (step) {
            case kAddA:
            case kAddB:
                ui.Dialog(c.mode == 3 ? kAddToHomepage : kAddToIndex).Press(IDOK);
                EXPECT_EQ(1, bar.AddSite(bar.GetMode(), site.link.c_str(), site.headerTitle.c_str()));
                break;
            case kRemoveFirstA:
            case kRemoveFirstB:
            case kRemoveFirstAgainB:
                // A site removed already is not in the file: nothing to
                // write, and the view shows the file.
                ui.AnswerBoxes({ IDYES });
                EXPECT_EQ(step == kRemoveFirstAgainB ? -1 : 1, bar.DeleteItem(c.mode, 0));
                break;
            case kEditSecondB:
                ui.Dialog("Edit").SetText(IDC_SITE_NAME, edited.headerTitle).Press(IDOK);
                EXPECT_EQ(1, bar.EditItem(c.mode, 1));
                break;
            }
        }
        EXPECT_EQ(c.left, install.ReadCollection(c.file));
        EXPECT_EQ(c.shownByB, b.GetCollection(c.mode)->GetCount());
        ExpectViewIsFile(b, c.mode);
        for (const std::string& box : BoxTexts())
            EXPECT_EQ("Notice: Are you sure you want to delete the selected Web Site?", box);
        ui.ClearBoxes();
    }
}

// A site the bar has just added, or edited, is found by the next edit
// without a Refresh: edited again, then removed. After each step the view
// holds what the file holds, text for text (an empty text is one blank in
// both).
TEST_F(Editing, ASiteJustAddedOrEditedIsFoundByTheNextEdit)
{
    enum Way { kPageToHomepage, kPageToCategory, kItemToHomepage, kItemToCategory, kEditedEmpty };
    const struct {
        const char* name;
        Way way;
        int kind;
        const char* file;
    } cases[] = {
        { "the page added to the Homepage", kPageToHomepage, CCollectionManager::kHomepage, kHomepage },
        { "the page added to the category shown", kPageToCategory, CCollectionManager::kIndex, kNews },
        { "a search item added to the Homepage", kItemToHomepage, CCollectionManager::kHomepage, kHomepage },
        { "a search item added to the category shown", kItemToCategory, CCollectionManager::kIndex, kNews },
        { "a site whose description an Edit emptied", kEditedEmpty, CCollectionManager::kHomepage, kHomepage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        CCollectionManager manager;
        manager.SelectCategory(0);
        ShowSearch(manager);
        const int site = c.way == kEditedEmpty ? 1 : int(install.ReadCollection(c.file).size());
        int result = 0;
        switch (c.way) {
        case kPageToHomepage:
        case kPageToCategory:
            ui.Dialog(c.way == kPageToHomepage ? kAddToHomepage : kAddToIndex).Press(IDOK);
            result = manager.AddSite(c.kind, "http://www.page.example/a.html", "The Page");
            break;
        case kItemToHomepage:
            ui.Dialog(kAddToHomepage).SetText(IDC_SITE_DESCRIPTION, "").Press(IDOK);
            result = manager.AddItemToHomepage(CCollectionManager::kSearch, 0);
            break;
        case kItemToCategory:
            ui.Dialog(kAddToIndex).SetText(IDC_SITE_DESCRIPTION, "").Press(IDOK);
            result = manager.AddItemToIndex(CCollectionManager::kSearch, 0);
            break;
        case kEditedEmpty:
            ui.Dialog("Edit").SetText(IDC_SITE_DESCRIPTION, "").Press(IDOK);
            result = manager.EditItem(c.kind, site);
            break;
        }
        EXPECT_EQ(1, result);
        ExpectViewIsFile(manager, c.kind);

        ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Renamed").Press(IDOK);
        EXPECT_EQ(1, manager.EditItem(c.kind, site));
        std::vector<Site> written = install.ReadCollection(c.file);
        ASSERT_GT(written.size(), size_t(site));
        EXPECT_EQ("Renamed", written[site].headerTitle);
        ExpectViewIsFile(manager, c.kind);

        ui.AnswerBoxes({ IDYES });
        EXPECT_EQ(1, manager.DeleteItem(c.kind, site));
        written.erase(written.begin() + site);
        EXPECT_EQ(written, install.ReadCollection(c.file));
        ExpectViewIsFile(manager, c.kind);
        EXPECT_EQ((std::vector<std::string>{ kConfirmDelete }), BoxTexts());
        ui.ClearBoxes();
    }
}

// Window B renames or deletes the category window A shows. A's Edit or
// Remove made before a Refresh, or A's Add to Index into it chosen before
// the change, goes to no file the Index no longer lists: A is told the list
// changed, nothing is written, and A shows the Index as it is now (the
// category at the number A showed).
TEST_F(Editing, EditsOfACategoryRenamedOrDeletedInAnotherWindow)
{
    enum Step { kEdit, kRemove, kAddPage };
    const struct {
        const char* name;
        bool rename;  // else deleted
        Step step;
        const char* shownAfter;
    } cases[] = {
        { "renamed, then Edit", true, kEdit, "Headlines" },
        { "renamed, then Remove", true, kRemove, "Headlines" },
        { "renamed while Add to Index is up", true, kAddPage, "Headlines" },
        { "deleted, then Edit", false, kEdit, "Sports" },
        { "deleted, then Remove", false, kRemove, "Sports" },
        { "deleted while Add to Index is up", false, kAddPage, "Sports" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        DeleteFileA(install.File("db\\index\\Headlines.vlx").c_str());
        const std::string news = Bytes(kNews);
        CCollectionManager a;
        CCollectionManager b;
        a.SelectCategory(0);
        // B's Organize Index renames or deletes News and is left with OK.
        auto scriptB = [&] {
            if (c.rename) {
                ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_RENAME).Press(IDOK);
                ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "Headlines").Press(IDOK);
            } else {
                ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_DELETE).Press(IDOK);
                ui.AnswerBoxes({ IDYES });
            }
        };
        int result = 0;
        if (c.step == kAddPage) {
            ui.Dialog(kAddToIndex).Do([&](HWND) { EXPECT_EQ(1, b.OrganizeIndex(nullptr)); }).Press(IDOK);
            scriptB();
            result = a.AddSite(CCollectionManager::kIndex, "http://www.page.example/a.html", "The Page");
        } else {
            scriptB();
            ASSERT_EQ(1, b.OrganizeIndex(nullptr));
            if (c.step == kEdit) {
                ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Edited").Press(IDOK);
                result = a.EditItem(CCollectionManager::kIndex, 0);
            } else {
                ui.AnswerBoxes({ IDYES });
                result = a.DeleteItem(CCollectionManager::kIndex, 0);
            }
        }

        EXPECT_EQ(-1, result);
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(0u, boxes.back().find(kListChanged)) << boxes.back();
        if (c.rename) {
            EXPECT_EQ(news, Bytes(kNews));
            EXPECT_EQ(news, Bytes("db\\index\\Headlines.vlx"));
        } else {
            EXPECT_FALSE(FileExists(install.File(kNews)));
        }
        EXPECT_EQ(c.shownAfter, Text(a.GetCategoryName()));
        ExpectViewIsFile(a, CCollectionManager::kIndex);
        ui.ClearBoxes();
    }
}

// While window A's Move to Category chooser is up, window B renames or
// deletes the category chosen: the site stays in A's category (A is told
// the list changed) and no file the Index does not list gets it.
TEST_F(Editing, MoveIntoACategoryRenamedOrDeletedMeanwhile)
{
    const std::vector<std::string> newsRows = { "1. Daily News", "2. Weekly Review" };
    for (bool rename : { true, false }) {
        SCOPED_TRACE(rename ? "renamed" : "deleted");
        ResetCollections();
        DeleteFileA(install.File("db\\index\\Games.vlx").c_str());
        const std::string sports = Bytes("db\\index\\Sports.vlx");
        CCollectionManager a;
        CCollectionManager b;
        ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_EDIT).Press(IDCANCEL);
        ui.Dialog("Edit Category - News")
            .Select(IDC_ORGANIZE_LIST, 1)
            .Press(IDC_ORGANIZE_MOVE)
            .Do([&](HWND dialog) { EXPECT_EQ(newsRows, ListRows(dialog, IDC_ORGANIZE_LIST)); })
            .Press(IDOK);
        // Sports is the first category offered.
        ui.Dialog("Index categories").Do([&](HWND) { EXPECT_EQ(1, b.OrganizeIndex(nullptr)); }).Press(IDOK);
        if (rename) {
            ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 1).Press(IDC_INDEX_RENAME).Press(IDOK);
            ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "Games").Press(IDOK);
        } else {
            ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 1).Press(IDC_INDEX_DELETE).Press(IDOK);
            ui.AnswerBoxes({ IDYES });
        }

        EXPECT_EQ(0, a.OrganizeIndex(nullptr));

        EXPECT_EQ(DefaultNews(), install.ReadCollection(kNews));
        if (rename) {
            EXPECT_EQ(sports, Bytes("db\\index\\Sports.vlx"));
            EXPECT_EQ(sports, Bytes("db\\index\\Games.vlx"));
        } else {
            EXPECT_FALSE(FileExists(install.File("db\\index\\Sports.vlx")));
        }
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(0u, boxes.back().find(kListChanged)) << boxes.back();
        ui.ClearBoxes();
    }
}

// While window A organises the category News, window B renames it: A's OK
// writes nothing (A is told the list changed), the organiser ends, and A's
// Organize Index shows the Index as it is.
TEST_F(Editing, OrganiserOfACategoryRenamedMeanwhile)
{
    const std::string news = Bytes(kNews);
    CCollectionManager a;
    CCollectionManager b;
    ui.AnswerBoxes({ IDYES });
    ui.Dialog("Organize Index")
        .Select(IDC_INDEX_LIST, 0)
        .Press(IDC_INDEX_EDIT)
        .Do([](HWND dialog) {
            EXPECT_EQ((std::vector<std::string>{ "Headlines", "Sports", "Travel" }), ListRows(dialog, IDC_INDEX_LIST));
        })
        .Press(IDCANCEL);
    ui.Dialog("Edit Category - News")
        .Press(IDC_ORGANIZE_DELETE)
        .Do([&](HWND) { EXPECT_EQ(1, b.OrganizeIndex(nullptr)); })
        .Press(IDOK);
    ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_RENAME).Press(IDOK);
    ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "Headlines").Press(IDOK);

    EXPECT_EQ(0, a.OrganizeIndex(nullptr));

    EXPECT_EQ(news, Bytes(kNews));
    EXPECT_EQ(news, Bytes("db\\index\\Headlines.vlx"));
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(kConfirmDelete, boxes[0]);
    EXPECT_EQ(0u, boxes[1].find(kListChanged)) << boxes[1];
}

// Windows A and B show the same sites; A changes site 0, then B, not
// refreshed, edits site 0 as B shows it. B's text is not dropped without a
// word: B is told the list changed, the file keeps A's change, and B's view
// shows the file.
TEST_F(Editing, TheSameSiteEditedInTwoWindows)
{
    const struct {
        const char* name;
        int kind;
        const char* file;
        bool removedByA;  // else edited
    } cases[] = {
        { "the Homepage, edited in A", CCollectionManager::kHomepage, kHomepage, false },
        { "the category shown, edited in A", CCollectionManager::kIndex, kNews, false },
        { "the Homepage, removed in A", CCollectionManager::kHomepage, kHomepage, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        CCollectionManager a;
        CCollectionManager b;
        a.SelectCategory(0);
        b.SelectCategory(0);
        const std::string shownByB = install.ReadCollection(c.file)[0].headerTitle;
        if (c.removedByA) {
            ui.AnswerBoxes({ IDYES });
            EXPECT_EQ(1, a.DeleteItem(c.kind, 0));
        } else {
            ui.Dialog("Edit").SetText(IDC_SITE_NAME, "From A").Press(IDOK);
            EXPECT_EQ(1, a.EditItem(c.kind, 0));
        }
        const std::string written = Bytes(c.file);
        ui.ClearBoxes();
        ui.Dialog("Edit")
            .Do([&](HWND dialog) { EXPECT_EQ(shownByB, ShownText(dialog, IDC_SITE_NAME)); })
            .SetText(IDC_SITE_NAME, "From B")
            .Press(IDOK);

        EXPECT_EQ(-1, b.EditItem(c.kind, 0));

        EXPECT_EQ(written, Bytes(c.file));
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(0u, boxes[0].find(kListChanged)) << boxes[0];
        ExpectViewIsFile(b, c.kind);
        ui.ClearBoxes();
    }
}

// Delete saved search removes the file of the saved search only when the
// view it was chosen in is the saved search, whichever view is shown by
// then: for any other view the saved search held stays.
TEST_F(Editing, DeleteLoadedFileActsOnlyOnTheSavedSearch)
{
    const struct {
        int shown;
        int kind;
    } rows[] = {
        { CCollectionManager::kLoad, CCollectionManager::kLoad },
        { CCollectionManager::kSearch, CCollectionManager::kLoad },
        { CCollectionManager::kLoad, 0 },
        { CCollectionManager::kLoad, CCollectionManager::kSearch },
        { CCollectionManager::kLoad, CCollectionManager::kIndex },
        { CCollectionManager::kLoad, CCollectionManager::kHomepage },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "shown " << row.shown << ", chosen in " << row.kind);
        ResetCollections();
        CCollectionManager manager;
        HoldEveryKind(manager, row.shown);

        manager.DeleteLoadedFile(row.kind);

        EXPECT_EQ(row.kind != CCollectionManager::kLoad, FileExists(install.File("db\\save\\s.vlx")));
        EXPECT_NE(nullptr, manager.GetCollection(CCollectionManager::kLoad));
    }
}

// While Add to Index is up, another window moves the categories around: the
// site goes to the category chosen, found by its name, whatever number it
// has by then.
TEST_F(Editing, AddToIndexFindsTheCategoryChosenByItsName)
{
    for (bool page : { false, true }) {
        SCOPED_TRACE(page ? "the page" : "a search item");
        ResetCollections();
        CCollectionManager a;
        CCollectionManager b;
        a.SelectCategory(0);
        ShowSearch(a);
        const std::string news = Bytes(kNews);
        const std::string sports = Bytes("db\\index\\Sports.vlx");
        ui.Dialog(kAddToIndex)
            .Select(IDC_ADD_CATEGORIES, 2)
            .Do([&](HWND) { EXPECT_EQ(1, b.OrganizeIndex(nullptr)); })
            .Press(IDOK);
        ui.Dialog("Organize Index")
            .Select(IDC_INDEX_LIST, 2)
            .Arrow(IDC_INDEX_ARROWS, UiArrow::Up)
            .Arrow(IDC_INDEX_ARROWS, UiArrow::Up)
            .Press(IDOK);

        EXPECT_EQ(1, page ? a.AddSite(CCollectionManager::kIndex, "http://www.page.example/a.html", "The Page")
                          : a.AddItemToIndex(CCollectionManager::kSearch, 0));

        EXPECT_EQ((std::vector<std::string>{ "Travel", "News", "Sports" }), IndexLines());
        EXPECT_EQ(1u, install.ReadCollection("db\\index\\Travel.vlx").size());
        EXPECT_EQ(news, Bytes(kNews));
        EXPECT_EQ(sports, Bytes("db\\index\\Sports.vlx"));
        EXPECT_EQ("Travel", Text(a.GetCategoryName()));
        ExpectViewIsFile(a, CCollectionManager::kIndex);
        EXPECT_EQ(0u, ui.Boxes().size());
    }
}

// Another bar, in another process, holds the bars' mutex while it changes
// the Homepage: this bar's change waits for its turn and keeps the other's.
struct OtherBarTurn {
    InstallFolder* install;
    std::unique_ptr<MutexInOtherProcess> holder;
    std::vector<Site> written;

    // After a while the other bar writes its Homepage and lets go.
    static DWORD WINAPI Run(LPVOID context)
    {
        OtherBarTurn* turn = static_cast<OtherBarTurn*>(context);
        Sleep(600);
        turn->install->WriteCollection(kHomepage, turn->written);
        turn->holder.reset();
        return 0;
    }
};

TEST_F(Editing, ABarInAnotherProcessIsWaitedFor)
{
    CCollectionManager manager;
    manager.SetModeHomepage();
    OtherBarTurn other{ &install, std::make_unique<MutexInOtherProcess>(kBarMutexName, MutexInOtherProcess::kOwned), DefaultHomepage() };
    ASSERT_TRUE(other.holder->Ok());
    other.written.push_back(Added("From the other bar", "http://www.other.example/", ""));
    const DWORD start = GetTickCount();
    KernelHandle thread(CreateThread(nullptr, 0, OtherBarTurn::Run, &other, 0, nullptr));
    ASSERT_TRUE(thread);
    ui.Dialog(kAddToHomepage).Press(IDOK);

    const int result = manager.AddSite(manager.GetMode(), "http://www.page.example/a.html", "The Page");

    const DWORD waited = GetTickCount() - start;
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread.Get(), 20000));
    EXPECT_EQ(1, result);
    EXPECT_GE(waited, 550u);
    std::vector<Site> expected = other.written;
    expected.push_back(Added("The Page", "http://www.page.example/a.html", ""));
    EXPECT_EQ(expected, install.ReadCollection(kHomepage));
    EXPECT_EQ(5, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
}

// A file another program holds for a moment (a virus scanner, a backup) is
// not a missing file: the user is told it cannot be read now, nothing is
// written over it, and once it can be read again edits go on top of it.
TEST_F(Editing, AFileThatCannotBeReadIsNeverWrittenOver)
{
    enum When { kAtStart, kAtTheEdit };
    const struct {
        const char* name;
        When when;
        int mode;
        const char* file;
    } cases[] = {
        { "the Homepage, held when the bar starts", kAtStart, 3, kHomepage },
        { "the Homepage, held at Add", kAtTheEdit, 3, kHomepage },
        { "the category shown, held at Add", kAtTheEdit, 2, "db\\index\\News.vlx" },
    };
    const Site page = Added("The Page", "http://www.page.example/a.html", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        const std::string path = install.File(c.file);
        const std::vector<Site> before = install.ReadCollection(c.file);
        FileHandle held;
        auto hold = [&] {
            held.Attach(CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL));
            ASSERT_TRUE(held);
        };
        if (c.when == kAtStart)
            hold();
        CCollectionManager manager;
        manager.SelectCategory(0);
        manager.SetMode(c.mode);
        if (c.when == kAtStart) {
            held.Reset();
            ASSERT_EQ(1u, BoxTexts().size());
            EXPECT_EQ(0u, BoxTexts()[0].find(kCannotRead)) << BoxTexts()[0];
            ui.ClearBoxes();
        } else {
            hold();
            ui.Dialog(c.mode == 3 ? kAddToHomepage : kAddToIndex).Press(IDOK);
            EXPECT_EQ(0, manager.AddSite(manager.GetMode(), page.link.c_str(), page.headerTitle.c_str()));
            held.Reset();
            EXPECT_EQ(before, install.ReadCollection(c.file));
            // (Reading the category shown again after the dialog is told too.)
            const std::vector<std::string> boxes = BoxTexts();
            ASSERT_FALSE(boxes.empty());
            for (const std::string& box : boxes)
                EXPECT_EQ(0u, box.find(kCannotRead)) << box;
            ui.ClearBoxes();
        }

        ui.Dialog(c.mode == 3 ? kAddToHomepage : kAddToIndex).Press(IDOK);
        EXPECT_EQ(1, manager.AddSite(manager.GetMode(), page.link.c_str(), page.headerTitle.c_str()));

        std::vector<Site> expected = before;
        expected.push_back(page);
        EXPECT_EQ(expected, install.ReadCollection(c.file));
        EXPECT_EQ(int(expected.size()), manager.GetCollection(c.mode)->GetCount());
        EXPECT_EQ(0u, ui.Boxes().size());
    }
}

// Two bars in two processes: the bar of another browser process adds to the
// Homepage this bar shows, and this bar's own Add goes on top of it.
TEST_F(Editing, TwoBarsInTwoProcesses)
{
    CCollectionManager manager;
    manager.SetModeHomepage();
    ChildProcess other;
    ASSERT_TRUE(other.Start(BinPath("velsor_other_bar.exe"), "http://www.b.example/ \"From B\"",
                            { { "VELSOR_OTHER_BAR_FOLDER", install.SysPath() } }));
    ASSERT_TRUE(other.WaitForExit(30000));
    EXPECT_EQ(0u, other.ExitCode());
    ui.Dialog(kAddToHomepage).Press(IDOK);

    EXPECT_EQ(1, manager.AddSite(manager.GetMode(), "http://www.a.example/", "From A"));

    std::vector<Site> expected = DefaultHomepage();
    expected.push_back(Added("From B", "http://www.b.example/", ""));
    expected.push_back(Added("From A", "http://www.a.example/", ""));
    EXPECT_EQ(expected, install.ReadCollection(kHomepage));
    EXPECT_EQ(5, manager.GetCollection(CCollectionManager::kHomepage)->GetCount());
}

// Two bars: while bar A's Homepage organiser is open, bar B adds a site.
// A's OK finds the file changed and writes nothing over it; the organiser
// then shows the file as it is, and its next OK keeps B's site.
TEST_F(Editing, OrganizerOkKeepsASiteAnotherBarAddedMeanwhile)
{
    const Site fromB = Added("From B", "http://www.b.example/", "");
    std::vector<Site> expected = DefaultHomepage();
    expected.push_back(fromB);
    CCollectionManager a;
    CCollectionManager b;
    a.SetModeHomepage();
    b.SetModeHomepage();
    ui.AnswerBoxes({ IDYES });
    ui.Dialog("Organize Homepage Collection")
        .Press(IDC_ORGANIZE_DELETE)
        .Do([&](HWND) { EXPECT_EQ(1, b.AddSite(CCollectionManager::kHomepage, fromB.link.c_str(), fromB.headerTitle.c_str())); })
        .Press(IDOK)
        .Do([&](HWND dialog) {
            EXPECT_EQ(4u, ListRows(dialog, IDC_ORGANIZE_LIST).size());
            EXPECT_EQ(expected, install.ReadCollection(kHomepage));
        })
        .Press(IDOK);
    ui.Dialog(kAddToHomepage).Press(IDOK);

    EXPECT_EQ(1, a.OrganizeHomepage(nullptr));

    EXPECT_EQ(expected, install.ReadCollection(kHomepage));
    EXPECT_EQ(4, a.GetCollection(CCollectionManager::kHomepage)->GetCount());
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(0u, boxes[1].find("Notice: This list was changed in another Velsor window")) << boxes[1];
}

// Two bars: while bar A's Organize Index is open with a reorder not yet
// written, bar B makes a category in Add to Index and puts a site in it.
// A's OK finds "index.txt" changed and writes nothing over it; its list
// shows the file, and the next OK keeps B's category and its site.
TEST_F(Editing, OrganizeIndexKeepsACategoryAnotherBarMadeMeanwhile)
{
    const std::vector<std::string> withCars = { "News", "Sports", "Travel", "Cars" };
    CCollectionManager a;
    CCollectionManager b;
    a.SelectCategory(0);
    ShowSearch(b);
    ui.Dialog("Organize Index")
        .Select(IDC_INDEX_LIST, 2)
        .Arrow(IDC_INDEX_ARROWS, UiArrow::Up)
        .Do([&](HWND) { EXPECT_EQ(1, b.AddItemToIndex(CCollectionManager::kSearch, 0)); })
        .Press(IDOK)
        .Do([&](HWND dialog) {
            EXPECT_EQ(withCars, ListRows(dialog, IDC_INDEX_LIST));
            EXPECT_EQ(withCars, IndexLines());
        })
        .Press(IDOK);
    ui.Dialog(kAddToIndex).Press(IDC_ADD_NEW_CATEGORY).Press(IDOK);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Cars").Press(IDOK);

    EXPECT_EQ(1, a.OrganizeIndex(nullptr));

    EXPECT_EQ(withCars, IndexLines());
    EXPECT_EQ(1u, install.ReadCollection("db\\index\\Cars.vlx").size());
    MenuHandle menu(CreatePopupMenu());
    a.FillCategoryMenu(menu.Get(), MF_STRING, 700);
    EXPECT_EQ((std::vector<std::string>{ "News 700 checked", "Sports 701", "Travel 702", "Cars 703" }),
              MenuEntries(menu.Get()));
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Notice: This list was changed in another Velsor window")) << boxes[0];
}

// A change its file could not take stays in the view it was made in, and
// the next edit of that collection, once the file can be written, writes it
// first: the user's next step acts on what the view shows, and no box
// blames another window for the bar's own change. A Refresh, or an
// organiser, reads the collection again and drops it (the user was told it
// was not saved); a change another window made to that very site meanwhile
// is told once. After each row one more edit, with the file free, writes
// everything the view shows.
TEST_F(Editing, AChangeTheFileCouldNotTakeGoesWithTheNextEdit)
{
    enum First { kAddPage, kEditSecond };
    enum Next { kEditThat, kRemoveThat, kEditFirst, kRefresh, kAddAnother, kOrganise };
    enum Other { kNoOne, kRenamesSecond, kAddsASite };
    const int kHome = CCollectionManager::kHomepage;
    const int kCategory = CCollectionManager::kIndex;
    const std::string kBoxCannotSave = std::string("Velsor Error: ") + kCannotSave;
    const struct {
        const char* name;
        int kind;
        First first;
        Next next;
        bool stillHeld;  // another program still keeps the file from being written
        Other other;     // what another window does before the next step
        int result;      // of the next step
        std::vector<std::string> boxes;
        std::vector<std::string> file;
        std::vector<std::string> view;
    } cases[] = {
        { "page added, then edited", kHome, kAddPage, kEditThat, false, kNoOne, 1, {},
          { "Garden Tools", "Recipes", "City Maps", "Renamed" }, {} },
        { "page added, then removed", kHome, kAddPage, kRemoveThat, false, kNoOne, 1, { kConfirmDelete },
          { "Garden Tools", "Recipes", "City Maps" }, {} },
        { "page added, then another site edited", kHome, kAddPage, kEditFirst, false, kNoOne, 1, {},
          { "Renamed", "Recipes", "City Maps", "The Page" }, {} },
        { "page added, then Refresh", kHome, kAddPage, kRefresh, false, kNoOne, 0, {},
          { "Garden Tools", "Recipes", "City Maps" }, {} },
        { "site edited, then edited again", kHome, kEditSecond, kEditThat, false, kNoOne, 1, {},
          { "Garden Tools", "Renamed", "City Maps" }, {} },
        { "site edited, then removed", kHome, kEditSecond, kRemoveThat, false, kNoOne, 1, { kConfirmDelete },
          { "Garden Tools", "City Maps" }, {} },
        { "site edited, then another site edited", kHome, kEditSecond, kEditFirst, false, kNoOne, 1, {},
          { "Renamed", "Edited", "City Maps" }, {} },
        { "site edited, then Refresh", kHome, kEditSecond, kRefresh, false, kNoOne, 0, {},
          { "Garden Tools", "Recipes", "City Maps" }, {} },
        { "site edited, then edited again while the file is still held", kHome, kEditSecond, kEditThat, true, kNoOne,
          -1, { kBoxCannotSave }, { "Garden Tools", "Recipes", "City Maps" },
          { "Garden Tools", "Renamed", "City Maps" } },
        { "page added, then removed while the file is still held", kHome, kAddPage, kRemoveThat, true, kNoOne, -1,
          { kConfirmDelete, kBoxCannotSave }, { "Garden Tools", "Recipes", "City Maps" },
          { "Garden Tools", "Recipes", "City Maps" } },
        { "page added, a site added elsewhere, then the page edited", kHome, kAddPage, kEditThat, false, kAddsASite,
          1, {}, { "Garden Tools", "Recipes", "City Maps", "Other", "Renamed" }, {} },
        { "site edited, the same site renamed elsewhere, then another edited", kHome, kEditSecond, kEditFirst, false,
          kRenamesSecond, -1, { kListChanged }, { "Renamed", "From B", "City Maps" }, {} },
        { "page added to the category shown, then another page added", kCategory, kAddPage, kAddAnother, false,
          kNoOne, 1, {}, { "Daily News", "Weekly Review", "The Page", "Another Page" }, {} },
        { "category site edited, then edited again", kCategory, kEditSecond, kEditThat, false, kNoOne, 1, {},
          { "Daily News", "Renamed" }, {} },
        { "category site edited, then Refresh", kCategory, kEditSecond, kRefresh, false, kNoOne, 0, {},
          { "Daily News", "Weekly Review" }, {} },
        { "category site edited, then the category organised", kCategory, kEditSecond, kOrganise, false, kNoOne, 0,
          {}, { "Daily News", "Weekly Review" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCollections();
        const char* file = c.kind == kHome ? kHomepage : kNews;
        const int added = int(install.ReadCollection(file).size());
        const int changed = c.first == kAddPage ? added : 1;
        CCollectionManager manager;
        manager.SelectCategory(0);
        auto addPage = [&](CCollectionManager& bar, const char* address, const char* title) {
            ui.Dialog(c.kind == kHome ? kAddToHomepage : kAddToIndex).Press(IDOK);
            return bar.AddSite(c.kind, address, title);
        };
        auto edit = [&](CCollectionManager& bar, int i, const char* name) {
            ui.Dialog("Edit").SetText(IDC_SITE_NAME, name).Press(IDOK);
            return bar.EditItem(c.kind, i);
        };

        BlockWriting(file);
        const std::string before = Bytes(file);
        const int first = c.first == kAddPage ? addPage(manager, "http://www.page.example/a.html", "The Page")
                                              : edit(manager, 1, "Edited");
        EXPECT_EQ(-1, first);
        EXPECT_EQ(std::vector<std::string>{ kBoxCannotSave }, BoxTexts());
        EXPECT_EQ(before, Bytes(file));
        ui.ClearBoxes();
        if (!c.stillHeld)
            RemoveDirectoryA(install.File(std::string(file) + ".tmp").c_str());

        CCollectionManager other;
        other.SelectCategory(0);
        if (c.other == kRenamesSecond)
            EXPECT_EQ(1, edit(other, 1, "From B"));
        else if (c.other == kAddsASite)
            EXPECT_EQ(1, addPage(other, "http://www.other.example/", "Other"));
        ui.ClearBoxes();

        int result = 0;
        switch (c.next) {
        case kEditThat:
            result = edit(manager, changed, "Renamed");
            break;
        case kRemoveThat:
            ui.AnswerBoxes({ IDYES });
            result = manager.DeleteItem(c.kind, changed);
            break;
        case kEditFirst:
            result = edit(manager, 0, "Renamed");
            break;
        case kRefresh:
            manager.ReloadIndexAndHomepage();
            break;
        case kAddAnother:
            result = addPage(manager, "http://www.page.example/b.html", "Another Page");
            break;
        case kOrganise:
            ui.Dialog("Organize Index").Select(IDC_INDEX_LIST, 0).Press(IDC_INDEX_EDIT).Press(IDCANCEL);
            ui.Dialog("Edit Category - News").Press(IDOK);
            result = manager.OrganizeIndex(nullptr);
            break;
        }
        EXPECT_EQ(c.result, result);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(c.boxes.size(), boxes.size());
        for (size_t b = 0; b < boxes.size() && b < c.boxes.size(); ++b)
            EXPECT_EQ(0u, boxes[b].find(c.boxes[b])) << boxes[b];
        EXPECT_EQ(c.file, SiteTitles(install.ReadCollection(file)));
        const std::vector<std::string> view = c.stillHeld ? c.view : c.file;
        EXPECT_EQ(view, SiteTitles(HeldSites(manager.GetCollection(c.kind))));
        if (!c.stillHeld)
            ExpectViewIsFile(manager, c.kind);
        ui.ClearBoxes();
        RemoveDirectoryA(install.File(std::string(file) + ".tmp").c_str());

        // What the view shows is what the next edit writes.
        EXPECT_EQ(1, edit(manager, 0, "Last"));
        EXPECT_EQ(std::vector<std::string>(), BoxTexts());
        std::vector<std::string> last = view;
        last[0] = "Last";
        EXPECT_EQ(last, SiteTitles(install.ReadCollection(file)));
        ExpectViewIsFile(manager, c.kind);
        ui.ClearBoxes();
    }
}
