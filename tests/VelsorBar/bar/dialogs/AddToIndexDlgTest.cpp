// The add-to-index dialog: the site as typed, the category chosen, and a
// category created from inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CString.h"
#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/AddToIndexDlg.h"
#include "kit/UniqueHandle.h"

namespace {

const char kPoison[] = "poison";
const char kTitle[] = "Add to Index";

class AddToIndex : public DialogFixture {
protected:
    // Runs the dialog over poisoned out values.
    int Run(int startCategory, const char* address = "http://page.example/", const char* name = "Page",
            const char* description = "About the page")
    {
        link = kPoison;
        title = kPoison;
        text = kPoison;
        categoryName = kPoison;
        category = startCategory;
        return AddToIndexDialog(kTitle, nullptr, address, name, description, link, title, text, category,
                                categoryName);
    }

    CString link, title, text, categoryName;
    int category = 0;
};

}  // namespace

TEST_F(AddToIndex, ShowsTheSiteAndTheCategoriesAndReturnsTheChoice)
{
    MakeCategories({ "News", "", "Sports" });
    ui.Dialog(kTitle)
        .Do([](HWND dialog) {
            EXPECT_EQ("http://page.example/", ShownText(dialog, IDC_SITE_URL));
            EXPECT_EQ("Page", ShownText(dialog, IDC_SITE_NAME));
            EXPECT_EQ("About the page", ShownText(dialog, IDC_SITE_DESCRIPTION));
            EXPECT_EQ((std::vector<std::string>{ "News", " ", "Sports" }), ListRows(dialog, IDC_ADD_CATEGORIES));
            EXPECT_EQ(1, SelectedRow(dialog, IDC_ADD_CATEGORIES));
            EXPECT_TRUE(IsEnabled(dialog, IDOK));
        })
        .SetText(IDC_SITE_URL, "ftp.example/x")  // taken as typed: no prefix
        .Select(IDC_ADD_CATEGORIES, 2)
        .DoubleClick(IDC_ADD_CATEGORIES, 0)  // only selects
        .Press(IDOK);

    EXPECT_EQ(1, Run(1));
    EXPECT_STREQ("ftp.example/x", link.Text());
    EXPECT_STREQ("Page", title.Text());
    EXPECT_STREQ("About the page", text.Text());
    EXPECT_EQ(0, category);
    EXPECT_STREQ("News", categoryName.Text());
}

TEST_F(AddToIndex, RefusedAddressStaysAndCancelLeavesTheOutValues)
{
    MakeCategories({ "News" });
    ui.Dialog(kTitle).SetText(IDC_SITE_URL, "abcdef").Press(IDOK).Press(IDCANCEL);

    EXPECT_EQ(0, Run(0));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("You must enter a URL", ui.Boxes()[0].text);
    EXPECT_EQ("Notice", ui.Boxes()[0].caption);
    for (const CString* out : { &link, &title, &text, &categoryName })
        EXPECT_STREQ(kPoison, out->Text());
    EXPECT_EQ(0, category);
}

// The new category is made at once (an empty file, even over an old file
// of that name, and a line of "index.txt"), listed and selected, and stays
// when the dialog is cancelled.
TEST_F(AddToIndex, CreateNewCategoryMakesItAtOnce)
{
    install.WriteCollection(CategoryOf("Travel"), { SiteAt("Old", "http://old.example/") }, "Index");
    static const struct {
        const char* name;
        int button;
        int result;
    } cases[] = { { "ok", IDOK, 1 }, { "cancel", IDCANCEL, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCategories({ "News", "Sports" });
        ui.Dialog(kTitle)
            .Press(IDC_ADD_NEW_CATEGORY)
            .Do([](HWND dialog) {
                EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }),
                          ListRows(dialog, IDC_ADD_CATEGORIES));
                EXPECT_EQ(2, SelectedRow(dialog, IDC_ADD_CATEGORIES));
            })
            .Press(c.button);
        ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Travel").Press(IDOK);

        EXPECT_EQ(c.result, Run(0));
        EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile()));
        std::string bytes = "poison";
        EXPECT_TRUE(ReadFileBytes(CategoryFile("Travel"), &bytes));
        EXPECT_EQ("", bytes);
        if (c.result) {
            EXPECT_EQ(2, category);
            EXPECT_STREQ("Travel", categoryName.Text());
        }
    }
}

// Without a category to choose (an empty or a missing "index.txt") OK is
// disabled and Return is refused: the site typed would have nowhere to go. Once a
// category is created it is chosen and OK takes it.
TEST_F(AddToIndex, EmptyOrMissingIndexTakesNoOkUntilACategoryExists)
{
    static const struct {
        const char* name;
        bool missing;
    } cases[] = { { "empty", false }, { "missing", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(IndexFile(), ""));
        if (c.missing)
            ASSERT_TRUE(DeleteFileA(IndexFile().c_str()));
        ui.ClearBoxes();
        bool stayed = false;
        ui.Dialog(kTitle)
            .Do([](HWND dialog) {
                EXPECT_TRUE(ListRows(dialog, IDC_ADD_CATEGORIES).empty());
                EXPECT_FALSE(IsEnabled(dialog, IDOK));
            })
            .SetText(IDC_SITE_NAME, "Typed")
            .Key(VK_RETURN)
            .Do([&](HWND dialog) {
                stayed = true;
                EXPECT_EQ("Typed", ShownText(dialog, IDC_SITE_NAME));
            })
            .Press(IDC_ADD_NEW_CATEGORY)
            .Do([](HWND dialog) {
                EXPECT_TRUE(IsEnabled(dialog, IDOK));
                EXPECT_EQ(0, SelectedRow(dialog, IDC_ADD_CATEGORIES));
            })
            .Press(IDOK);
        ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "First").Press(IDOK);

        EXPECT_EQ(1, Run(0));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(0, category);
        EXPECT_STREQ("First", categoryName.Text());
        EXPECT_STREQ("Typed", title.Text());
        EXPECT_EQ((std::vector<std::string>{ "First" }), Lines(IndexFile()));
        EXPECT_TRUE(ui.Boxes().empty());
    }
}

// "index.txt" that exists but cannot be read now: the user is told before
// typing anything, no dialog opens and nothing is written.
TEST_F(AddToIndex, UnreadableIndexIsToldBeforeTheDialog)
{
    MakeCategories({ "News", "Sports" });
    {
        FileHandle held(CreateFileA(IndexFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(0, Run(1));
    }
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ(0u, ui.Boxes()[0].text.find("Velsor cannot read this file now;")) << ui.Boxes()[0].text;
    EXPECT_EQ("Velsor Error", ui.Boxes()[0].caption);
    for (const CString* out : { &link, &title, &text, &categoryName })
        EXPECT_STREQ(kPoison, out->Text());
    EXPECT_EQ(1, category);
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports" }), Lines(IndexFile()));
}

// The caller may start without a category (-1): nothing is selected, and
// OK (or Return) is refused until the user chooses one.
TEST_F(AddToIndex, NoStartingCategory)
{
    MakeCategories({ "News", "Sports" });
    ui.Dialog(kTitle)
        .Do([](HWND dialog) {
            EXPECT_EQ(-1, SelectedRow(dialog, IDC_ADD_CATEGORIES));
            EXPECT_FALSE(IsEnabled(dialog, IDOK));
        })
        .Key(VK_RETURN)
        .Select(IDC_ADD_CATEGORIES, 1)
        .Do([](HWND dialog) { EXPECT_TRUE(IsEnabled(dialog, IDOK)); })
        .Press(IDOK);

    EXPECT_EQ(1, Run(-1));
    EXPECT_EQ(1, category);
    EXPECT_STREQ("Sports", categoryName.Text());
}

// A category created here is added to "index.txt" on its own line, whatever
// the file's last byte, and the categories listed before stay.
TEST_F(AddToIndex, CreatedCategoryIsALineOfItsOwn)
{
    static const struct {
        const char* name;
        const char* before;
    } cases[] = {
        { "line feed", "News\nSports\n" },
        { "carriage return and line feed", "News\r\nSports\r\n" },
        { "no line feed", "News\nSports" },
        { "no line feed after CR LF lines", "News\r\nSports" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(IndexFile(), c.before));
        ui.Dialog(kTitle)
            .Press(IDC_ADD_NEW_CATEGORY)
            .Do([](HWND dialog) {
                EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }),
                          ListRows(dialog, IDC_ADD_CATEGORIES));
            })
            .Press(IDCANCEL);
        ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Travel").Press(IDOK);

        EXPECT_EQ(0, Run(0));
        EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), Lines(IndexFile()));
    }
}
