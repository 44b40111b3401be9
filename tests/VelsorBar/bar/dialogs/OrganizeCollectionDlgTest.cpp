// The collection organiser, driven through its buttons: what the list
// shows and which site is current after each operation, and what the
// collection file (and, for a move, the other category's file) holds
// afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/OrganizeCollectionDlg.h"
#include "dialogs/OrganizeIndexDlg.h"
#include "kit/UniqueHandle.h"

namespace {

const char kTitle[] = "Organize Homepage Collection";

const Site kAlpha = SiteAt("Alpha", "http://alpha.example/", "First site");
const Site kBeta = SiteAt("Beta", "http://beta.example/", "Second site");
const Site kGamma = SiteAt("Gamma", "http://gamma.example/", "Third site");

std::vector<std::string> Rows(HWND dialog)
{
    return ListRows(dialog, IDC_ORGANIZE_LIST);
}

// Checks of the list inside a script: its rows and the selected (current) row.
std::function<void(HWND)> Shows(std::vector<std::string> rows, int selected)
{
    return [rows, selected](HWND dialog) {
        EXPECT_EQ(rows, Rows(dialog));
        EXPECT_EQ(selected, SelectedRow(dialog, IDC_ORGANIZE_LIST));
    };
}

class OrganizeCollection : public DialogFixture {
protected:
    std::string Homepage() const { return install.File(kHomepage); }

    // The Add Web Site dialog, filled in with the site and confirmed.
    void AddWebSite(const Site& site)
    {
        ui.Dialog("Add Web Site")
            .SetText(IDC_SITE_URL, site.link)
            .SetText(IDC_SITE_NAME, site.headerTitle)
            .SetText(IDC_SITE_DESCRIPTION, site.description)
            .Press(IDOK);
    }

    int Run(const std::string& path, const char* name = "Homepage", const char* title = kTitle)
    {
        COrganizeCollectionDlg dialog(path.c_str(), nullptr, name, title);
        return dialog.DoModal();
    }
};

}  // namespace

TEST_F(OrganizeCollection, HomepageListsNumberedTitlesWithoutMoveToCategory)
{
    install.WriteCollection(kHomepage, { kAlpha, kBeta, kGamma });
    ui.Dialog(kTitle)
        .Do(Shows({ "1. Alpha", "2. Beta", "3. Gamma" }, 0))
        .Do([](HWND dialog) {
            for (int id : { IDC_ORGANIZE_MOVE, IDC_ORGANIZE_MOVE_HELP1, IDC_ORGANIZE_MOVE_HELP2 })
                EXPECT_FALSE(IsShown(dialog, id)) << id;
            for (int id : { IDC_ORGANIZE_EDIT, IDC_ORGANIZE_DELETE, IDC_ORGANIZE_ARROWS, IDC_ORGANIZE_ADD })
                EXPECT_TRUE(IsEnabled(dialog, id)) << id;
        })
        .Press(IDCANCEL);

    EXPECT_EQ(0, Run(Homepage()));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(OrganizeCollection, OkWritesTheSitesWithTheCollectionNameAsEngine)
{
    install.WriteCollection(kHomepage, { kAlpha, kBeta });
    ui.Dialog(kTitle).Select(IDC_ORGANIZE_LIST, 1).Arrow(IDC_ORGANIZE_ARROWS, UiArrow::Up).Press(IDOK);

    EXPECT_EQ(1, Run(Homepage()));
    EXPECT_EQ((std::vector<Site>{ kBeta, kAlpha }), install.ReadCollection(kHomepage));
    EXPECT_EQ("Homepage", EngineNameOf(kHomepage));
}

// The arrows move the current site and it stays current; at the ends of the
// list and in an empty list they do nothing.
TEST_F(OrganizeCollection, ArrowsMoveTheCurrentSiteButNotPastTheEnds)
{
    static const struct {
        const char* name;
        int row;
        UiArrow arrow;
        std::vector<std::string> rows;
        int current;
    } cases[] = {
        { "first up", 0, UiArrow::Up, { "1. Alpha", "2. Beta", "3. Gamma" }, 0 },
        { "first down", 0, UiArrow::Down, { "1. Beta", "2. Alpha", "3. Gamma" }, 1 },
        { "middle up", 1, UiArrow::Up, { "1. Beta", "2. Alpha", "3. Gamma" }, 0 },
        { "middle down", 1, UiArrow::Down, { "1. Alpha", "2. Gamma", "3. Beta" }, 2 },
        { "last down", 2, UiArrow::Down, { "1. Alpha", "2. Beta", "3. Gamma" }, 2 },
        { "last up", 2, UiArrow::Up, { "1. Alpha", "2. Gamma", "3. Beta" }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(kHomepage, { kAlpha, kBeta, kGamma });
        ui.Dialog(kTitle)
            .Select(IDC_ORGANIZE_LIST, c.row)
            .Arrow(IDC_ORGANIZE_ARROWS, c.arrow)
            .Do(Shows(c.rows, c.current))
            .Press(IDCANCEL);
        EXPECT_EQ(0, Run(Homepage()));
        // Cancel keeps the file as it was.
        EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta, kGamma }), install.ReadCollection(kHomepage));
    }
}

// A missing file gives an empty list (after the file message); the buttons
// that need a site and the arrows are disabled, and the first site
// added becomes current. OK creates the file.
TEST_F(OrganizeCollection, EmptyCollectionAddsTheFirstSiteAndOkCreatesTheFile)
{
    ui.Dialog(kTitle)
        .Do(Shows({}, -1))
        .Do([](HWND dialog) {
            for (int id : { IDC_ORGANIZE_EDIT, IDC_ORGANIZE_DELETE, IDC_ORGANIZE_ARROWS })
                EXPECT_FALSE(IsEnabled(dialog, id)) << id;
        })
        .Press(IDC_ORGANIZE_ADD)
        .Do(Shows({ "1. Alpha" }, 0))
        .Do([](HWND dialog) { EXPECT_TRUE(IsEnabled(dialog, IDC_ORGANIZE_DELETE)); })
        .Press(IDOK);
    ui.Dialog("Add Web Site")
        .SetText(IDC_SITE_URL, "alpha.example/")
        .SetText(IDC_SITE_NAME, "Alpha")
        .SetText(IDC_SITE_DESCRIPTION, "First site")
        .Press(IDOK);

    EXPECT_EQ(1, Run(Homepage()));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Velsor Error", ui.Boxes()[0].caption);  // the missing file, reported by the reader
    EXPECT_EQ((std::vector<Site>{ kAlpha }), install.ReadCollection(kHomepage));
}

TEST_F(OrganizeCollection, AddAppendsAtTheEndAndMakesTheSiteAfterTheCurrentOneCurrent)
{
    install.WriteCollection(kHomepage, { kAlpha, kBeta, kGamma });
    const Site delta = SiteAt("Delta", "http://delta.example/", "Fourth site");
    ui.Dialog(kTitle)
        .Select(IDC_ORGANIZE_LIST, 1)
        .Press(IDC_ORGANIZE_ADD)
        .Do(Shows({ "1. Alpha", "2. Beta", "3. Gamma", "4. Delta" }, 2))
        .Select(IDC_ORGANIZE_LIST, 3)
        .Press(IDC_ORGANIZE_ADD)
        .Do(Shows({ "1. Alpha", "2. Beta", "3. Gamma", "4. Delta", "5. Delta" }, 4))
        .Press(IDOK);
    for (int i = 0; i < 2; ++i) {
        AddWebSite(delta);
    }

    EXPECT_EQ(1, Run(Homepage()));
    EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta, kGamma, delta, delta }), install.ReadCollection(kHomepage));
}

TEST_F(OrganizeCollection, DeleteAsksAndMakesTheNextOrThePreviousSiteCurrent)
{
    static const struct {
        const char* name;
        std::vector<Site> sites;
        int row;
        int answer;
        std::vector<std::string> rows;
        int current;
        std::vector<Site> written;
    } cases[] = {
        { "middle", { kAlpha, kBeta, kGamma }, 1, IDYES, { "1. Alpha", "2. Gamma" }, 1, { kAlpha, kGamma } },
        { "last", { kAlpha, kBeta, kGamma }, 2, IDYES, { "1. Alpha", "2. Beta" }, 1, { kAlpha, kBeta } },
        { "only", { kAlpha }, 0, IDYES, {}, -1, {} },
        { "answered no", { kAlpha, kBeta }, 1, IDNO, { "1. Alpha", "2. Beta" }, 1, { kAlpha, kBeta } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(kHomepage, c.sites);
        ui.ClearBoxes();
        ui.AnswerBoxes({ c.answer });
        ui.Dialog(kTitle)
            .Select(IDC_ORGANIZE_LIST, c.row)
            .Press(IDC_ORGANIZE_DELETE)
            .Do(Shows(c.rows, c.current))
            .Press(IDOK);

        EXPECT_EQ(1, Run(Homepage()));
        ASSERT_EQ(1u, ui.Boxes().size());
        EXPECT_EQ("Are you sure you want to delete the selected Web Site?", ui.Boxes()[0].text);
        EXPECT_EQ("Notice", ui.Boxes()[0].caption);
        EXPECT_EQ("Yes|No", ui.Boxes()[0].buttons);
        EXPECT_EQ(IDNO, ui.Boxes()[0].defaultButton);
        EXPECT_EQ((UINT)MB_ICONWARNING, ui.Boxes()[0].icon);
        EXPECT_EQ(c.written, install.ReadCollection(kHomepage));
    }
}

// After the only site went, the list is empty and disabled; a site added
// then goes to the head and becomes current.
TEST_F(OrganizeCollection, AddAfterDeletingTheOnlySite)
{
    install.WriteCollection(kHomepage, { kAlpha });
    ui.AnswerBoxes({ IDYES });
    ui.Dialog(kTitle)
        .Press(IDC_ORGANIZE_DELETE)
        .Do([](HWND dialog) { EXPECT_FALSE(IsEnabled(dialog, IDC_ORGANIZE_EDIT)); })
        .Press(IDC_ORGANIZE_ADD)
        .Do(Shows({ "1. Beta" }, 0))
        .Press(IDOK);
    AddWebSite(kBeta);

    EXPECT_EQ(1, Run(Homepage()));
    EXPECT_EQ((std::vector<Site>{ kBeta }), install.ReadCollection(kHomepage));
}

// Edit starts with the current site's values (an empty description shows
// as one blank) and sets link and address alike; a double click edits too.
TEST_F(OrganizeCollection, EditReplacesTheCurrentSite)
{
    const Site bare = SiteAt("Bare", "http://bare.example/", "");
    install.WriteCollection(kHomepage, { kAlpha, bare });
    ui.Dialog(kTitle)
        .Select(IDC_ORGANIZE_LIST, 1)
        .Press(IDC_ORGANIZE_EDIT)
        .Do(Shows({ "1. Alpha", "2. Renamed" }, 1))
        .DoubleClick(IDC_ORGANIZE_LIST, 0)
        .Press(IDOK);
    ui.Dialog("Edit")
        .Do([](HWND dialog) {
            EXPECT_EQ("http://bare.example/", ShownText(dialog, IDC_SITE_URL));
            EXPECT_EQ("Bare", ShownText(dialog, IDC_SITE_NAME));
            EXPECT_EQ(" ", ShownText(dialog, IDC_SITE_DESCRIPTION));
        })
        .SetText(IDC_SITE_URL, "renamed.example/")
        .SetText(IDC_SITE_NAME, "Renamed")
        .SetText(IDC_SITE_DESCRIPTION, "Now described")
        .Press(IDOK);
    ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Not taken").Press(IDCANCEL);

    EXPECT_EQ(1, Run(Homepage()));
    EXPECT_EQ((std::vector<Site>{ kAlpha, SiteAt("Renamed", "http://renamed.example/", "Now described") }),
              install.ReadCollection(kHomepage));
}

// A site whose link fails the address rule stops OK: the message, that
// site made current, nothing written until it is mended.
TEST_F(OrganizeCollection, OkWithABadLinkMakesThatSiteCurrentAndWritesNothing)
{
    install.WriteCollection(kHomepage, { kAlpha, SiteAt("Short", "abc"), kGamma });
    const std::string before = [&] {
        std::string bytes;
        ReadFileBytes(Homepage(), &bytes);
        return bytes;
    }();
    ui.Dialog(kTitle)
        .Press(IDOK)
        .Do(Shows({ "1. Alpha", "2. Short", "3. Gamma" }, 1))
        .Do([&](HWND) {
            std::string bytes;
            ReadFileBytes(Homepage(), &bytes);
            EXPECT_EQ(before, bytes);
        })
        .Press(IDC_ORGANIZE_DELETE)
        .Press(IDOK);
    ui.AnswerBoxes({ IDOK, IDYES });

    EXPECT_EQ(1, Run(Homepage()));
    ASSERT_EQ(2u, ui.Boxes().size());
    EXPECT_EQ("You must enter a URL", ui.Boxes()[0].text);
    EXPECT_EQ("Notice", ui.Boxes()[0].caption);
    EXPECT_EQ((std::vector<Site>{ kAlpha, kGamma }), install.ReadCollection(kHomepage));
}

// The file cannot be written: the user is told, the dialog stays open with
// the changes, and once the file can be written OK succeeds.
TEST_F(OrganizeCollection, OkThatCannotWriteTheFileKeepsTheDialogOpen)
{
    install.WriteCollection(kHomepage, { kAlpha, kBeta });
    const std::string blocker = Homepage() + ".tmp";
    ui.Dialog(kTitle)
        .Select(IDC_ORGANIZE_LIST, 1)
        .Arrow(IDC_ORGANIZE_ARROWS, UiArrow::Up)
        .Do([&](HWND) { ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr)); })
        .Press(IDOK)
        .Do(Shows({ "1. Beta", "2. Alpha" }, 0))
        .Do([&](HWND) {
            EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(kHomepage));
            ASSERT_TRUE(RemoveDirectoryA(blocker.c_str()));
        })
        .Press(IDOK);

    EXPECT_EQ(1, Run(Homepage()));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("Velsor is unable to save your file.", ui.Boxes()[0].text);
    EXPECT_EQ("Velsor Error", ui.Boxes()[0].caption);
    EXPECT_EQ((std::vector<Site>{ kBeta, kAlpha }), install.ReadCollection(kHomepage));
}

// A collection file that another program holds when the organiser opens
// is not an empty collection: the user is told it cannot be read now and no
// organiser opens (what would be typed in it could not be written), as
// Organize Index does over an "index.txt" it cannot read. Opened from
// Organize Index, that dialog stays.
TEST_F(OrganizeCollection, FileHeldWhenOpenedOpensNoOrganiser)
{
    const char kCannotRead[] = "Velsor cannot read this file now; another program may be using it. Nothing was saved "
                               "over it. Please try again later.";
    MakeCategories({ "News" });
    const struct {
        const char* name;
        std::string file;
        bool fromOrganizeIndex;
    } cases[] = {
        { "the Homepage", Homepage(), false },
        { "a category, from Organize Index", CategoryFile("News"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(kHomepage, { kAlpha, kBeta });
        install.WriteCollection(CategoryOf("News"), { kAlpha, kBeta }, "Index");
        std::string before;
        ASSERT_TRUE(ReadFileBytes(c.file, &before));
        ui.ClearBoxes();
        FileHandle held(CreateFileA(c.file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        if (c.fromOrganizeIndex) {
            ui.Dialog("Organize Index")
                .Press(IDC_INDEX_EDIT)
                .Do([](HWND dialog) {
                    EXPECT_EQ((std::vector<std::string>{ "News" }), ListRows(dialog, IDC_INDEX_LIST));
                })
                .Press(IDCANCEL);
            COrganizeIndexDlg index(IndexFolder().c_str(), nullptr);
            EXPECT_EQ(0, index.DoModal());
        } else {
            EXPECT_EQ(0, Run(c.file));
        }
        held.Reset();

        EXPECT_EQ(0u, ui.Pending());
        ASSERT_EQ(1u, ui.Boxes().size());
        EXPECT_EQ(std::string(kCannotRead) + "  -  " + c.file, ui.Boxes()[0].text);
        EXPECT_EQ("Velsor Error", ui.Boxes()[0].caption);
        std::string after;
        ASSERT_TRUE(ReadFileBytes(c.file, &after));
        EXPECT_EQ(before, after);
    }
}

// OK writes the whole list; when the file changed since it was read (another
// window added a site) or cannot be read now, the stale list is not written
// over it. A changed file is shown as it is; a held one keeps the user's
// changes for the next OK.
TEST_F(OrganizeCollection, OkWritesNothingOverAFileChangedOrHeldMeanwhile)
{
    const struct {
        const char* name;
        bool hold;                        // else another window adds Gamma
        std::vector<std::string> rows;    // shown after the first OK
        const char* box;
        std::vector<Site> left;           // after the second OK
    } cases[] = {
        { "changed by another window", false, { "1. Alpha", "2. Beta", "3. Gamma" }, "This list was changed",
          { kAlpha, kBeta, kGamma } },
        { "held by another program", true, { "1. Beta" }, "Velsor cannot read this file now;", { kBeta } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(kHomepage, { kAlpha, kBeta });
        ui.ClearBoxes();
        ui.AnswerBoxes({ IDYES });
        FileHandle held;
        ui.Dialog(kTitle)
            .Press(IDC_ORGANIZE_DELETE)
            .Do([&](HWND) {
                if (!c.hold) {
                    install.WriteCollection(kHomepage, { kAlpha, kBeta, kGamma });
                    return;
                }
                held.Attach(CreateFileA(Homepage().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held);
            })
            .Press(IDOK)
            .Do([&](HWND dialog) {
                held.Reset();
                EXPECT_EQ(c.rows, Rows(dialog));
                EXPECT_EQ(c.hold ? (std::vector<Site>{ kAlpha, kBeta }) : (std::vector<Site>{ kAlpha, kBeta, kGamma }),
                          install.ReadCollection(kHomepage));
            })
            .Press(IDOK);

        EXPECT_EQ(1, Run(Homepage()));
        EXPECT_EQ(c.left, install.ReadCollection(kHomepage));
        ASSERT_EQ(2u, ui.Boxes().size());
        EXPECT_EQ(0u, ui.Boxes()[1].text.find(c.box)) << ui.Boxes()[1].text;
    }
}

class MoveToCategory : public OrganizeCollection {
protected:
    void SetUp() override
    {
        OrganizeCollection::SetUp();
        MakeCategories({ "News", "Sports", "Travel" });
        install.WriteCollection(CategoryOf("News"), { kAlpha, kBeta }, "Index");
        install.WriteCollection(CategoryOf("Sports"), { kGamma }, "Index");
    }

    int RunNews() { return Run(CategoryFile("News"), "Index", "Edit Category - News"); }
};

// The chooser lists the other categories; the site is written into the
// chosen one and taken out of this one at once.
TEST_F(MoveToCategory, MovesTheCurrentSiteIntoTheChosenCategory)
{
    ui.Dialog("Edit Category - News")
        .Do([](HWND dialog) {
            for (int id : { IDC_ORGANIZE_MOVE, IDC_ORGANIZE_MOVE_HELP1, IDC_ORGANIZE_MOVE_HELP2 })
                EXPECT_TRUE(IsShown(dialog, id)) << id;
        })
        .Select(IDC_ORGANIZE_LIST, 1)
        .Press(IDC_ORGANIZE_MOVE)
        .Do(Shows({ "1. Alpha" }, 0))
        .Do([&](HWND) {
            EXPECT_EQ((std::vector<Site>{ kAlpha }), install.ReadCollection(CategoryOf("News")));
            EXPECT_EQ((std::vector<Site>{ kGamma, kBeta }), install.ReadCollection(CategoryOf("Sports")));
        })
        .Press(IDOK);
    ui.Dialog("Index categories")
        .Do([](HWND dialog) {
            EXPECT_EQ((std::vector<std::string>{ "Sports", "Travel" }), ListRows(dialog, IDC_SELECT_LIST));
        })
        .Press(IDOK);

    EXPECT_EQ(1, RunNews());
    EXPECT_EQ((std::vector<Site>{ kAlpha }), install.ReadCollection(CategoryOf("News")));
    EXPECT_EQ((std::vector<Site>{ kGamma, kBeta }), install.ReadCollection(CategoryOf("Sports")));
}

// The move took the site out of this category as it wrote it into the
// other: Cancel leaves it moved, in one category only.
TEST_F(MoveToCategory, CancelAfterAMoveLeavesTheSiteMoved)
{
    ui.Dialog("Edit Category - News").Press(IDC_ORGANIZE_MOVE).Press(IDCANCEL);
    ui.Dialog("Index categories").Select(IDC_SELECT_LIST, 1).Press(IDOK);

    EXPECT_EQ(0, RunNews());
    EXPECT_EQ((std::vector<Site>{ kBeta }), install.ReadCollection(CategoryOf("News")));
    EXPECT_EQ((std::vector<Site>{ kAlpha }), install.ReadCollection(CategoryOf("Travel")));
}

TEST_F(MoveToCategory, CancelledChooserMovesNothing)
{
    ui.Dialog("Edit Category - News").Press(IDC_ORGANIZE_MOVE).Do(Shows({ "1. Alpha", "2. Beta" }, 0)).Press(IDOK);
    ui.Dialog("Index categories").Press(IDCANCEL);

    EXPECT_EQ(1, RunNews());
    EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(CategoryOf("News")));
    EXPECT_EQ((std::vector<Site>{ kGamma }), install.ReadCollection(CategoryOf("Sports")));
}

// With no other category the chooser answers a blank name: no file is made
// of it and the site stays.
TEST_F(MoveToCategory, BlankChoiceFromAnEmptyChooserMovesNothing)
{
    ASSERT_TRUE(WriteFileBytes(IndexFile(), "News\n"));
    ui.Dialog("Edit Category - News").Press(IDC_ORGANIZE_MOVE).Do(Shows({ "1. Alpha", "2. Beta" }, 0)).Press(IDOK);
    ui.Dialog("Index categories").Do([](HWND dialog) { EXPECT_TRUE(ListRows(dialog, IDC_SELECT_LIST).empty()); })
        .Press(IDOK);

    EXPECT_EQ(1, RunNews());
    EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(CategoryOf("News")));
    EXPECT_FALSE(FileExists(CategoryFile(" ")));
}

// A name listed again in another case is this category's own file: the
// site would be written back into it and then dropped from the list, so OK
// would lose it. Nothing moves.
TEST_F(MoveToCategory, ThisCategoryUnderAnotherCaseMovesNothing)
{
    ASSERT_TRUE(WriteFileBytes(IndexFile(), "News\nnews\nSports\n"));
    ui.Dialog("Edit Category - News")
        .Select(IDC_ORGANIZE_LIST, 1)
        .Press(IDC_ORGANIZE_MOVE)
        .Do(Shows({ "1. Alpha", "2. Beta" }, 1))
        .Do([&](HWND) {
            EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(CategoryOf("News")));
        })
        .Press(IDOK);
    ui.Dialog("Index categories")
        .Do([](HWND dialog) {
            EXPECT_EQ((std::vector<std::string>{ "news", "Sports" }), ListRows(dialog, IDC_SELECT_LIST));
        })
        .Press(IDOK);

    EXPECT_EQ(1, RunNews());
    EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(CategoryOf("News")));
    EXPECT_TRUE(ui.Boxes().empty());
}

// The chosen category, or this one, cannot be written, or cannot be read
// now (it is then not written over): the user is told, the site stays here
// and the chosen category is as it was, so that the site is neither lost by
// OK nor left in both. (This category is written last: the chosen one has
// the site by then, and gives it up again.)
TEST_F(MoveToCategory, SiteStaysWhenEitherCategoryCannotBeWrittenOrRead)
{
    const struct {
        const char* name;
        const char* category;
        bool hold;  // else its temporary file is taken by a folder
        const char* box;
    } cases[] = {
        { "the chosen one cannot be written", "Sports", false, "Velsor is unable to save your file." },
        { "the chosen one cannot be read now", "Sports", true, "Velsor cannot read this file now;" },
        { "this one cannot be written", "News", false, "Velsor is unable to save your file." },
        { "this one cannot be read now", "News", true, "Velsor cannot read this file now;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteCollection(CategoryOf("News"), { kAlpha, kBeta }, "Index");
        install.WriteCollection(CategoryOf("Sports"), { kGamma }, "Index");
        const std::string blocker = CategoryFile(c.category) + ".tmp";
        FileHandle held;
        ui.ClearBoxes();
        ui.Dialog("Edit Category - News")
            .Press(IDC_ORGANIZE_MOVE)
            .Do(Shows({ "1. Alpha", "2. Beta" }, 0))
            .Do([&](HWND) {
                held.Reset();
                RemoveDirectoryA(blocker.c_str());
                EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(CategoryOf("News")));
                EXPECT_EQ((std::vector<Site>{ kGamma }), install.ReadCollection(CategoryOf("Sports")));
            })
            .Press(IDOK);
        // Sports is the first category offered.
        ui.Dialog("Index categories")
            .Do([&](HWND) {
                if (!c.hold) {
                    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
                    return;
                }
                held.Attach(
                    CreateFileA(CategoryFile(c.category).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                ASSERT_TRUE(held);
            })
            .Press(IDOK);

        EXPECT_EQ(1, RunNews());
        ASSERT_EQ(1u, ui.Boxes().size());
        EXPECT_EQ(0u, ui.Boxes()[0].text.find(c.box)) << ui.Boxes()[0].text;
        EXPECT_EQ((std::vector<Site>{ kAlpha, kBeta }), install.ReadCollection(CategoryOf("News")));
        EXPECT_EQ((std::vector<Site>{ kGamma }), install.ReadCollection(CategoryOf("Sports")));
    }
}
