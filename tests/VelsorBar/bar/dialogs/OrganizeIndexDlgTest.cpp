// The Visual Index organiser: the category list and its order, and what
// creating, renaming, deleting and editing a category leave in the index
// folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/OrganizeIndexDlg.h"
#include "kit/UniqueHandle.h"

namespace {

const char kTitle[] = "Organize Index";

const Site kDaily = SiteAt("Daily", "http://daily.example/", "Daily news");
const Site kScores = SiteAt("Scores", "http://scores.example/", "Results");

std::function<void(HWND)> Shows(std::vector<std::string> rows, int selected)
{
    return [rows, selected](HWND dialog) {
        EXPECT_EQ(rows, ListRows(dialog, IDC_INDEX_LIST));
        EXPECT_EQ(selected, SelectedRow(dialog, IDC_INDEX_LIST));
    };
}

class OrganizeIndex : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        MakeCategories({ "News", "Sports", "Travel" });
        install.WriteCollection(CategoryOf("News"), { kDaily }, "Index");
        install.WriteCollection(CategoryOf("Sports"), { kScores }, "Index");
    }

    int Run()
    {
        COrganizeIndexDlg dialog(IndexFolder().c_str(), nullptr);
        return dialog.DoModal();
    }
};

}  // namespace

TEST_F(OrganizeIndex, ArrowsReorderInMemoryAndOkWritesTheOrder)
{
    static const struct {
        const char* name;
        int row;
        UiArrow arrow;
        std::vector<std::string> rows;
        int selected;
    } cases[] = {
        { "first up", 0, UiArrow::Up, { "News", "Sports", "Travel" }, 0 },
        { "first down", 0, UiArrow::Down, { "Sports", "News", "Travel" }, 1 },
        { "middle up", 1, UiArrow::Up, { "Sports", "News", "Travel" }, 0 },
        { "last down", 2, UiArrow::Down, { "News", "Sports", "Travel" }, 2 },
        { "last up", 2, UiArrow::Up, { "News", "Travel", "Sports" }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCategories({ "News", "Sports", "Travel" });
        ui.Dialog(kTitle)
            .Select(IDC_INDEX_LIST, c.row)
            .Arrow(IDC_INDEX_ARROWS, c.arrow)
            .Do(Shows(c.rows, c.selected))
            .Do([&](HWND) { EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile())); })
            .Press(IDOK);
        EXPECT_EQ(1, Run());
        EXPECT_EQ(c.rows, Lines(IndexFile()));
    }
}

TEST_F(OrganizeIndex, CancelDiscardsAReorder)
{
    ui.Dialog(kTitle).Select(IDC_INDEX_LIST, 2).Arrow(IDC_INDEX_ARROWS, UiArrow::Up).Press(IDCANCEL);

    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile()));
}

// Creating writes at once: a Cancel afterwards keeps the new category and
// the order up to then.
TEST_F(OrganizeIndex, CreateAppendsSelectsAndWritesAtOnce)
{
    install.WriteCollection(CategoryOf("Hobbies"), { kDaily }, "Index");
    ui.Dialog(kTitle)
        .Select(IDC_INDEX_LIST, 0)
        .Arrow(IDC_INDEX_ARROWS, UiArrow::Down)
        .Press(IDC_INDEX_CREATE)
        .Do(Shows({ "Sports", "News", "Travel", "Hobbies" }, 3))
        .Press(IDCANCEL);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Hobbies").Press(IDOK);

    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::string>{ "Sports", "News", "Travel", "Hobbies" }), Lines(IndexFile()));
    std::string bytes = "poison";
    ASSERT_TRUE(ReadFileBytes(CategoryFile("Hobbies"), &bytes));
    EXPECT_EQ("", bytes);
}

// A rename that changes only the case copies nothing (it is the same
// file); any other copies the file, leaving the old one.
TEST_F(OrganizeIndex, RenameCopiesTheFileUnlessOnlyTheCaseChanges)
{
    static const struct {
        const char* newName;
        std::vector<std::string> names;
        bool copied;
    } cases[] = {
        { "NEWS", { "NEWS", "Sports", "Travel" }, false },
        { "Headlines", { "Headlines", "Sports", "Travel" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newName);
        MakeCategories({ "News", "Sports", "Travel" });
        install.WriteCollection(CategoryOf("News"), { kDaily }, "Index");
        ui.Dialog(kTitle).Press(IDC_INDEX_RENAME).Do(Shows(c.names, 0)).Press(IDCANCEL);
        ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, c.newName).Press(IDOK);

        EXPECT_EQ(0, Run());
        EXPECT_EQ(c.names, Lines(IndexFile()));
        EXPECT_EQ((std::vector<Site>{ kDaily }), install.ReadCollection(CategoryOf(c.newName)));
        EXPECT_EQ((std::vector<Site>{ kDaily }), install.ReadCollection(CategoryOf("News")));
        EXPECT_TRUE(ui.Boxes().empty());
    }
    EXPECT_EQ((std::vector<std::string>{ "Headlines.vlx", "News.vlx", "Sports.vlx", "Travel.vlx", "index.txt" }),
              FolderEntries(IndexFolder()));
}

// A rename whose copy fails would leave the sites behind under the old
// name and show the category empty: it is refused and the user told.
TEST_F(OrganizeIndex, RenameWhoseCopyFailsKeepsTheOldName)
{
    ASSERT_TRUE(CreateDirectoryA(CategoryFile("Headlines").c_str(), nullptr));
    ui.Dialog(kTitle).Press(IDC_INDEX_RENAME).Do(Shows({ "News", "Sports", "Travel" }, 0)).Press(IDOK);
    ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "Headlines").Press(IDOK);

    EXPECT_EQ(1, Run());
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Velsor is unable to save your file.", ui.Boxes()[0].text);
    EXPECT_EQ("Velsor Error", ui.Boxes()[0].caption);
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile()));
    EXPECT_EQ((std::vector<Site>{ kDaily }), install.ReadCollection(CategoryOf("News")));
}

// Taking another category's name would replace that category's sites and
// list the name twice: refused as an existing name. A category whose file
// is missing has nothing to copy and is renamed.
TEST_F(OrganizeIndex, RenameToAnotherCategorysNameIsRefused)
{
    ui.Dialog(kTitle)
        .Press(IDC_INDEX_RENAME)
        .Do(Shows({ "News", "Sports", "Travel" }, 0))
        .Select(IDC_INDEX_LIST, 2)
        .Press(IDC_INDEX_RENAME)
        .Do(Shows({ "News", "Sports", "Trips" }, 2))
        .Press(IDOK);
    ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "sports").Press(IDOK);
    ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "Trips").Press(IDOK);
    ASSERT_TRUE(DeleteFileA(CategoryFile("Travel").c_str()));

    EXPECT_EQ(1, Run());
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("The category name you have entered already exists.", ui.Boxes()[0].text);
    EXPECT_EQ((std::vector<Site>{ kScores }), install.ReadCollection(CategoryOf("Sports")));
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Trips" }), Lines(IndexFile()));
}

TEST_F(OrganizeIndex, DeleteAsksThenRemovesTheFileAndTheLine)
{
    static const struct {
        const char* name;
        std::vector<std::string> names;
        int row;
        int answer;
        std::vector<std::string> rows;
        int selected;
        bool enabled;
    } cases[] = {
        { "middle", { "News", "Sports", "Travel" }, 1, IDYES, { "News", "Travel" }, 1, true },
        { "last", { "News", "Sports", "Travel" }, 2, IDYES, { "News", "Sports" }, 1, true },
        { "only", { "Sports" }, 0, IDYES, {}, -1, false },
        { "answered no", { "News", "Sports" }, 1, IDNO, { "News", "Sports" }, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCategories(c.names);
        ui.ClearBoxes();
        ui.AnswerBoxes({ c.answer });
        ui.Dialog(kTitle)
            .Select(IDC_INDEX_LIST, c.row)
            .Press(IDC_INDEX_DELETE)
            .Do(Shows(c.rows, c.selected))
            .Do([&](HWND dialog) {
                for (int id : { IDC_INDEX_EDIT, IDC_INDEX_DELETE, IDC_INDEX_RENAME, IDC_INDEX_ARROWS })
                    EXPECT_EQ(c.enabled, IsEnabled(dialog, id)) << id;
            })
            .Press(IDCANCEL);

        EXPECT_EQ(0, Run());
        ASSERT_EQ(1u, ui.Boxes().size());
        EXPECT_EQ("Are you sure you want to delete the selected category?", ui.Boxes()[0].text);
        EXPECT_EQ("Confirm Delete", ui.Boxes()[0].caption);
        EXPECT_EQ("Yes|No", ui.Boxes()[0].buttons);
        EXPECT_EQ(IDNO, ui.Boxes()[0].defaultButton);
        EXPECT_EQ(c.rows, Lines(IndexFile()));
        EXPECT_EQ(c.answer == IDNO, FileExists(CategoryFile(c.names[c.row])));
    }
}

// Edit (and a double click) opens the collection organiser over the
// category's file, titled with its name, with Move to Category.
TEST_F(OrganizeIndex, EditOpensTheCategoryInTheCollectionOrganiser)
{
    ui.Dialog(kTitle).Select(IDC_INDEX_LIST, 1).Press(IDC_INDEX_EDIT).DoubleClick(IDC_INDEX_LIST, 0).Press(IDOK);
    ui.Dialog("Edit Category - Sports")
        .Do([](HWND dialog) {
            EXPECT_EQ((std::vector<std::string>{ "1. Scores" }), ListRows(dialog, IDC_ORGANIZE_LIST));
            EXPECT_TRUE(IsShown(dialog, IDC_ORGANIZE_MOVE));
        })
        .Press(IDC_ORGANIZE_DELETE)
        .Press(IDOK);
    ui.Dialog("Edit Category - News").Press(IDCANCEL);
    ui.AnswerBoxes({ IDYES });

    EXPECT_EQ(1, Run());
    EXPECT_TRUE(install.ReadCollection(CategoryOf("Sports")).empty());
    EXPECT_EQ("Index", EngineNameOf(CategoryOf("Sports")));
    EXPECT_EQ((std::vector<Site>{ kDaily }), install.ReadCollection(CategoryOf("News")));
}

// Without "index.txt" the list is empty and its buttons disabled; creating
// a category writes a new "index.txt".
TEST_F(OrganizeIndex, MissingIndexStartsEmptyAndCreateWritesOne)
{
    ASSERT_TRUE(DeleteFileA(IndexFile().c_str()));
    ui.Dialog(kTitle)
        .Do(Shows({}, -1))
        .Do([](HWND dialog) {
            for (int id : { IDC_INDEX_EDIT, IDC_INDEX_DELETE, IDC_INDEX_RENAME, IDC_INDEX_ARROWS })
                EXPECT_FALSE(IsEnabled(dialog, id)) << id;
            EXPECT_TRUE(IsEnabled(dialog, IDC_INDEX_CREATE));
        })
        .Press(IDC_INDEX_CREATE)
        .Do(Shows({ "First" }, 0))
        .Press(IDCANCEL);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "First").Press(IDOK);

    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::string>{ "First" }), Lines(IndexFile()));
}

TEST_F(OrganizeIndex, EmptyNameShowsAsABlankAndIsWrittenBack)
{
    ASSERT_TRUE(WriteFileBytes(IndexFile(), "News\n\nSports\n"));
    ui.Dialog(kTitle).Do(Shows({ "News", " ", "Sports" }, 0)).Press(IDOK);

    EXPECT_EQ(1, Run());
    EXPECT_EQ((std::vector<std::string>{ "News", "", "Sports" }), Lines(IndexFile()));
}

// Another window changed "index.txt" since the list was read, or another
// program holds it now: each change goes onto the file as it is on disk, a
// whole-list OK writes nothing over a changed file, and the list then shows
// what the file holds.
TEST_F(OrganizeIndex, ChangesGoOntoTheIndexAsItIsOnDisk)
{
    enum Action { kOk, kCreate, kDelete, kRename };
    const char* const kChanged = "Notice: This list was changed in another Velsor window";
    const char* const kCannotRead = "Velsor Error: Velsor cannot read this file now;";
    const std::vector<std::string> asRead = { "News", "Sports", "Travel" };
    const struct {
        const char* name;
        Action action;
        int row;                         // selected first; for OK moved up one place
        const char* meanwhile;           // written by another window; NULL: held by another program
        std::vector<std::string> rows;   // the list afterwards
        std::vector<std::string> lines;  // "index.txt" afterwards
        const char* box;                 // start of the one message told; NULL: none
        bool sportsFileGone;
    } cases[] = {
        { "OK after a reorder, another window added", kOk, 2, "News\nSports\nTravel\nCars\n",
          { "News", "Sports", "Travel", "Cars" }, { "News", "Sports", "Travel", "Cars" }, kChanged, false },
        { "OK after a reorder, held", kOk, 2, nullptr, { "News", "Travel", "Sports" }, asRead, kCannotRead, false },
        { "create, another window added", kCreate, 0, "Cars\nNews\nSports\nTravel\n",
          { "Cars", "News", "Sports", "Travel", "Hobbies" }, { "Cars", "News", "Sports", "Travel", "Hobbies" },
          nullptr, false },
        { "create, no line feed at the end", kCreate, 0, "News\nSports\nTravel",
          { "News", "Sports", "Travel", "Hobbies" }, { "News", "Sports", "Travel", "Hobbies" }, nullptr, false },
        { "create, held", kCreate, 0, nullptr, asRead, asRead, kCannotRead, false },
        { "delete, another window reordered", kDelete, 1, "Travel\nSports\nNews\n", { "Travel", "News" },
          { "Travel", "News" }, nullptr, true },
        { "delete, another window deleted it", kDelete, 1, "News\nTravel\n", { "News", "Travel" },
          { "News", "Travel" }, kChanged, false },
        { "delete, held", kDelete, 1, nullptr, asRead, asRead, kCannotRead, false },
        { "rename, another window reordered", kRename, 1, "Travel\nSports\nNews\n", { "Travel", "Games", "News" },
          { "Travel", "Games", "News" }, nullptr, false },
        { "rename, held", kRename, 1, nullptr, asRead, asRead, kCannotRead, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCategories(asRead);
        install.WriteCollection(CategoryOf("Sports"), { kScores }, "Index");
        DeleteFileA(CategoryFile("Games").c_str());
        ui.ClearBoxes();
        if (c.action == kDelete)
            ui.AnswerBoxes({ IDYES });
        FileHandle held;
        UiScript& script = ui.Dialog(kTitle).Select(IDC_INDEX_LIST, c.row);
        if (c.action == kOk)
            script.Arrow(IDC_INDEX_ARROWS, UiArrow::Up);
        script.Do([&](HWND) {
            if (c.meanwhile) {
                ASSERT_TRUE(WriteFileBytes(IndexFile(), c.meanwhile));
                return;
            }
            held.Attach(CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
        });
        const int buttons[] = { IDOK, IDC_INDEX_CREATE, IDC_INDEX_DELETE, IDC_INDEX_RENAME };
        script.Press(buttons[c.action])
            .Do([&](HWND dialog) {
                held.Reset();
                EXPECT_EQ(c.rows, ListRows(dialog, IDC_INDEX_LIST));
            })
            .Press(IDCANCEL);
        if (c.action == kCreate)
            ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Hobbies").Press(IDOK);
        if (c.action == kRename)
            ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "Games").Press(IDOK);

        EXPECT_EQ(0, Run());
        EXPECT_EQ(c.lines, Lines(IndexFile()));
        std::vector<std::string> told;
        for (const CaughtBox& box : ui.Boxes()) {
            if (box.text != "Are you sure you want to delete the selected category?")
                told.push_back(box.caption + ": " + box.text);
        }
        if (c.box) {
            ASSERT_EQ(1u, told.size());
            EXPECT_EQ(0u, told[0].find(c.box)) << told[0];
        } else {
            EXPECT_TRUE(told.empty()) << told.front();
        }
        EXPECT_EQ(c.sportsFileGone, !FileExists(CategoryFile("Sports")));
        EXPECT_EQ(c.lines.size() == 3 && c.lines[1] == "Games", FileExists(CategoryFile("Games")));
    }
}

// An "index.txt" that exists but cannot be read when the organiser opens
// is not taken for an empty Index: the user is told, no list is shown, and
// nothing is written over it.
TEST_F(OrganizeIndex, UnreadableIndexIsToldAndNeverEmptied)
{
    {
        FileHandle held(CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(0, Run());
    }
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile()));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ(0u, ui.Boxes()[0].text.find("Velsor cannot read this file now;")) << ui.Boxes()[0].text;
}

// Delete writes "index.txt" first and removes the category's file only
// once the Index no longer lists it: a failed write leaves both.
TEST_F(OrganizeIndex, DeleteWhoseIndexCannotBeWrittenKeepsTheCategory)
{
    ASSERT_TRUE(CreateDirectoryA((IndexFile() + ".tmp").c_str(), nullptr));
    ui.AnswerBoxes({ IDYES });
    ui.Dialog(kTitle)
        .Select(IDC_INDEX_LIST, 1)
        .Press(IDC_INDEX_DELETE)
        .Do(Shows({ "News", "Sports", "Travel" }, 1))
        .Press(IDCANCEL);

    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile()));
    EXPECT_EQ((std::vector<Site>{ kScores }), install.ReadCollection(CategoryOf("Sports")));
    ASSERT_EQ(2u, ui.Boxes().size());
    EXPECT_EQ("Velsor is unable to update your index.", ui.Boxes()[1].text);
}

// Another window listed a category of the new name meanwhile: the rename
// would copy over that category's sites and list the name twice. It is
// refused as an existing name, checked against "index.txt" as it is.
TEST_F(OrganizeIndex, RenameToANameListedMeanwhileIsRefused)
{
    const std::string meanwhile = "News\nSports\nTravel\nGames\n";
    ui.Dialog(kTitle)
        .Select(IDC_INDEX_LIST, 1)
        .Do([&](HWND) {
            install.WriteCollection(CategoryOf("Games"), { kDaily }, "Index");
            ASSERT_TRUE(WriteFileBytes(IndexFile(), meanwhile));
        })
        .Press(IDC_INDEX_RENAME)
        .Press(IDCANCEL);
    ui.Dialog("Rename Category").SetText(IDC_CATEGORY_NAME, "games").Press(IDOK);

    EXPECT_EQ(0, Run());
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel", "Games" }), Lines(IndexFile()));
    EXPECT_EQ((std::vector<Site>{ kDaily }), install.ReadCollection(CategoryOf("Games")));
    EXPECT_EQ((std::vector<Site>{ kScores }), install.ReadCollection(CategoryOf("Sports")));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("The category name you have entered already exists.", ui.Boxes()[0].text);
}
