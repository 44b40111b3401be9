// The add-to-index dialog: the site as typed, the category chosen, and a
// category created from inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CString.h"
#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/AddToIndexDlg.h"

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

// Without categories OK is disabled until one is created; without a
// readable "index.txt" the list stays empty and OK enabled, and OK gives
// the starting index with a blank name.
TEST_F(AddToIndex, EmptyOrMissingIndex)
{
    ASSERT_TRUE(WriteFileBytes(IndexFile(), ""));
    ui.Dialog(kTitle)
        .Do([](HWND dialog) { EXPECT_FALSE(IsEnabled(dialog, IDOK)); })
        .Press(IDC_ADD_NEW_CATEGORY)
        .Do([](HWND dialog) {
            EXPECT_TRUE(IsEnabled(dialog, IDOK));
            EXPECT_EQ(0, SelectedRow(dialog, IDC_ADD_CATEGORIES));
        })
        .Press(IDOK);
    ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "First").Press(IDOK);

    EXPECT_EQ(1, Run(0));
    EXPECT_STREQ("First", categoryName.Text());
    EXPECT_EQ((std::vector<std::string>{ "First" }), Lines(IndexFile()));

    ASSERT_TRUE(DeleteFileA(IndexFile().c_str()));
    ui.Dialog(kTitle)
        .Do([](HWND dialog) {
            EXPECT_TRUE(ListRows(dialog, IDC_ADD_CATEGORIES).empty());
            EXPECT_TRUE(IsEnabled(dialog, IDOK));
        })
        .Press(IDOK);
    EXPECT_EQ(1, Run(0));
    EXPECT_EQ(0, category);
    EXPECT_STREQ(" ", categoryName.Text());
}

// The caller may start without a category (-1): nothing is selected and
// OK without a choice gives -1 and a blank name.
TEST_F(AddToIndex, NoStartingCategory)
{
    MakeCategories({ "News", "Sports" });
    ui.Dialog(kTitle).Do([](HWND dialog) { EXPECT_EQ(-1, SelectedRow(dialog, IDC_ADD_CATEGORIES)); }).Press(IDOK);

    EXPECT_EQ(1, Run(-1));
    EXPECT_EQ(-1, category);
    EXPECT_STREQ(" ", categoryName.Text());
}
