// The two small category dialogs: the name rules and the duplicate check
// of the category name dialog, and the category chooser's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CString.h"
#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/CategoryNameDlg.h"
#include "dialogs/SelectCategoryDlg.h"

namespace {

const char kPoison[] = "poison";

class CategoryName : public DialogFixture {};
class SelectCategory : public DialogFixture {};

}  // namespace

TEST(CategoryNameRules, CheckNameTestsTheRulesInOrder)
{
    static const struct {
        std::string name;
        int result;
    } cases[] = {
        { "", -1 },
        { " ", -1 },
        { "   ", -1 },
        { "a b", 1 },
        { " News ", 1 },
        { std::string(32, 'n'), 1 },
        { std::string(33, 'n'), -2 },
        { std::string(33, ' '), -2 },         // length before blanks
        { std::string(32, 'n') + "/", -2 },   // length before characters
        { " /", 0 },                          // characters before blanks
        { "it's", 0 },
        { "a\\b", 0 }, { "a*b", 0 }, { "a:b", 0 }, { "a/b", 0 }, { "a?b", 0 },
        { "a<b", 0 }, { "a>b", 0 }, { "a|b", 0 }, { "a\"b", 0 },
        { "a.b-c_d(e)", 1 },
        // Device names name no file, in any case and with any extension.
        { "nul", 0 }, { "NUL", 0 }, { "Con", 0 }, { "prn", 0 }, { "aux", 0 }, { "com1", 0 }, { "COM9", 0 },
        { "lpt1", 0 }, { "Lpt9", 0 }, { "con.txt", 0 }, { "nul.tar.gz", 0 }, { "con ", 0 }, { "aux .x", 0 },
        { "console", 1 }, { "com10", 1 }, { "com0", 1 }, { "lpt", 1 }, { "a.con", 1 }, { "nul_", 1 },
        { " con", 1 },
    };
    CCategoryNameDlg dialog(nullptr, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.name + "\"");
        dialog.SetName(c.name.c_str());
        EXPECT_EQ(c.result, dialog.CheckName());
    }
}

TEST_F(CategoryName, IsDuplicateComparesWithTheIndexIgnoringCase)
{
    ASSERT_TRUE(WriteFileBytes(IndexFile(), "News\r\nSports\n\nTravel"));
    static const struct {
        const char* name;
        bool check;
        int result;
    } cases[] = {
        { "News", true, 1 }, { "news", true, 1 }, { "SPORTS", true, 1 }, { "Travel", true, 1 },
        { "", true, 1 },  // the empty line
        { "New", true, 0 }, { "News ", true, 0 }, { "News", false, 0 },
    };
    CCategoryNameDlg dialog(nullptr, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.check ? "" : " unchecked"));
        dialog.SetName(c.name);
        dialog.SetDuplicateCheck(c.check);
        EXPECT_EQ(c.result, dialog.IsDuplicate());
    }
    ASSERT_TRUE(DeleteFileA(IndexFile().c_str()));
    dialog.SetName("News");
    dialog.SetDuplicateCheck(true);
    EXPECT_EQ(0, dialog.IsDuplicate());
}

// Each refused name shows its message and keeps the dialog open, until a
// name passes. A name too long cannot be typed: the field stops at the
// longest name allowed.
TEST_F(CategoryName, RefusedNamesShowTheirMessageUntilANamePasses)
{
    MakeCategories({ "News" });
    static const struct {
        std::string typed;
        const char* message;
    } refused[] = {
        { "", "You must enter a category name" },
        { "   ", "You must enter a category name" },
        { "it's", "The category name cannot contain any of the following characters  \\  / : * ? \" < > |  " },
        { "news", "The category name you have entered already exists." },
    };
    UiScript& script = ui.Dialog("Create New Category");
    for (const auto& r : refused)
        script.SetText(IDC_CATEGORY_NAME, r.typed).Press(IDOK);
    script.SetText(IDC_CATEGORY_NAME, std::string(33, 'y')).Press(IDOK);

    CString name;
    EXPECT_EQ(1, CategoryNameDialog(nullptr, name, "Create New Category"));
    EXPECT_EQ(std::string(32, 'y'), name.Text());
    std::vector<CaughtBox> boxes = ui.Boxes();
    ASSERT_EQ(sizeof refused / sizeof refused[0], boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(refused[i].typed);
        EXPECT_EQ(refused[i].message, boxes[i].text);
        EXPECT_EQ("Notice", boxes[i].caption);
        EXPECT_EQ((UINT)MB_ICONWARNING, boxes[i].icon);
    }
}

// A name given at start is not cut to the field's limit: a rename of a
// name longer than the rule allows is refused until it is shortened.
TEST_F(CategoryName, NameTooLongGivenAtStartIsRefused)
{
    const std::string longName(33, 'x');
    ui.Dialog("Rename Category")
        .Do([&](HWND dialog) { EXPECT_EQ(longName, ShownText(dialog, IDC_CATEGORY_NAME)); })
        .Press(IDOK)
        .Do([](HWND dialog) { EXPECT_EQ(GetDlgItem(dialog, IDC_CATEGORY_NAME), GetFocus()); })
        .SetText(IDC_CATEGORY_NAME, "Shorter")
        .Press(IDOK);

    CString name(longName.c_str());
    EXPECT_EQ(1, CategoryNameDialog(nullptr, name, "Rename Category"));
    EXPECT_STREQ("Shorter", name.Text());
    std::vector<CaughtBox> boxes = ui.Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("The category name you have entered is too long.\nPlease enter a shorter name.", boxes[0].text);
}

// A name of more than one character switches the duplicate check off (so a
// rename may keep its name); a one-character name keeps it on.
TEST_F(CategoryName, InitialNameDecidesTheDuplicateCheck)
{
    MakeCategories({ "News", "N" });
    static const struct {
        const char* initial;
        int boxes;
    } cases[] = { { "News", 0 }, { "N", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        ui.ClearBoxes();
        UiScript& script = ui.Dialog("Rename Category")
                               .Do([&](HWND dialog) {
                                   EXPECT_EQ(c.initial, ShownText(dialog, IDC_CATEGORY_NAME));
                               })
                               .Press(IDOK);
        if (c.boxes)
            script.Press(IDCANCEL);  // still open after the message

        CString name = c.initial;
        EXPECT_EQ(c.boxes ? 0 : 1, CategoryNameDialog(nullptr, name, "Rename Category"));
        EXPECT_STREQ(c.initial, name.Text());
        ASSERT_EQ((size_t)c.boxes, ui.Boxes().size());
    }
}

TEST_F(CategoryName, CancelLeavesTheNameAndNoTitleGivesTheDefaultCaption)
{
    ui.Dialog("Add New Category").SetText(IDC_CATEGORY_NAME, "Typed").Press(IDCANCEL);

    CString name = kPoison;
    EXPECT_EQ(0, CategoryNameDialog(nullptr, name, nullptr));
    EXPECT_STREQ(kPoison, name.Text());
}

// The excluded name is left out byte for byte (another case stays); every
// name shows as itself, one letter included; only an empty name shows as a
// blank. The first entry starts selected.
TEST_F(SelectCategory, ListsTheCategoriesButTheExcludedOne)
{
    ASSERT_TRUE(WriteFileBytes(IndexFile(), "News\nA\nnews\n\nSports\n"));
    ui.Dialog("Index categories")
        .Do([](HWND dialog) {
            EXPECT_EQ((std::vector<std::string>{ "A", "news", " ", "Sports" }), ListRows(dialog, IDC_SELECT_LIST));
            EXPECT_EQ(0, SelectedRow(dialog, IDC_SELECT_LIST));
        })
        .Press(IDOK);
    ui.Dialog("Index categories").Select(IDC_SELECT_LIST, 3).Press(IDOK);
    ui.Dialog("Index categories").DoubleClick(IDC_SELECT_LIST, 1);
    ui.Dialog("Index categories").Do([](HWND dialog) {
        EXPECT_EQ((std::vector<std::string>{ "News", "A", "news", " ", "Sports" }), ListRows(dialog, IDC_SELECT_LIST));
    }).Press(IDOK);

    static const struct {
        const char* excluded;
        const char* chosen;
    } runs[] = { { "News", "A" }, { "News", "Sports" }, { "News", "news" }, { nullptr, "News" } };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.chosen);
        CString name = kPoison;
        EXPECT_EQ(1, SelectCategoryDialog(nullptr, run.excluded, name));
        EXPECT_STREQ(run.chosen, name.Text());
    }
}

TEST_F(SelectCategory, EmptyOrMissingIndexGivesABlankOnOkAndCancelGivesNothing)
{
    static const struct {
        const char* name;
        const char* index;  // NULL: no "index.txt"
        int button;
        int result;
        const char* chosen;
    } cases[] = {
        { "empty index", "", IDOK, 1, " " },
        { "only the excluded one", "News\n", IDOK, 1, " " },
        { "missing index", nullptr, IDOK, 1, " " },
        { "cancel", "News\nSports\n", IDCANCEL, 0, kPoison },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(IndexFile().c_str());
        if (c.index) {
            ASSERT_TRUE(WriteFileBytes(IndexFile(), c.index));
        }
        UiScript& script = ui.Dialog("Index categories");
        // "Sports", the one name listed besides the excluded one.
        if (c.button == IDCANCEL)
            script.Select(IDC_SELECT_LIST, 0);
        script.Press(c.button);

        CString name = kPoison;
        EXPECT_EQ(c.result, SelectCategoryDialog(nullptr, "News", name));
        EXPECT_STREQ(c.chosen, name.Text());
    }
}
