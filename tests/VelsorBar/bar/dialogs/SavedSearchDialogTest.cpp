// The saved-search name dialog in its two modes: the listed names, the
// name rules, the overwrite question and the missing-file message, and the
// path it hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "Messages.h"
#include "dialogs/SavedSearchDialog.h"

namespace {

const std::string kName32(32, 'n');
const std::string kName33(33, 'n');

const char kTooLong[] = "The name you have entered is too long.\nPlease enter a shorter name.\n ";
const char kForbidden[] = "The name cannot contain any of the following characters  \\  / : * ? \" < > |  '";

class SavedSearch : public DialogFixture {
protected:
    void Saved(const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
            ASSERT_TRUE(WriteFileBytes(SaveFolder() + file, "x")) << file;
    }

    // Runs the dialog; the path it hands back, "(null)" for none.
    std::string Run(int mode, int expectedResult)
    {
        CSavedSearchDialog dialog(SaveFolder().c_str(), CMessages::Instance(nullptr)->GetDLLInstance(), nullptr);
        EXPECT_EQ(expectedResult, dialog.DoModal(mode));
        return dialog.GetFilePath() ? dialog.GetFilePath() : "(null)";
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const CaughtBox& box : ui.Boxes())
            texts.push_back(box.caption + ": " + box.text);
        return texts;
    }
};

}  // namespace

TEST(SavedSearchName, ValidateFileNameTable)
{
    static const struct {
        const char* text;
        int result;
    } cases[] = {
        { nullptr, -1 }, { "", -1 }, { " ", -1 }, { "    ", -1 },
        { "a", 1 }, { " a ", 1 }, { "my search", 1 }, { "[x]", 1 },
        { " /", 0 }, { "a'b", 0 },  // characters are tested before blanks
        { "a\\b", 0 }, { "a*b", 0 }, { "a:b", 0 }, { "a/b", 0 }, { "a?b", 0 },
        { "a<b", 0 }, { "a>b", 0 }, { "a|b", 0 }, { "a\"b", 0 },
        // Device names name no file, in any case and with any extension.
        { "CON", 0 }, { "nul", 0 }, { "Prn", 0 }, { "aux", 0 }, { "com1", 0 }, { "com9", 0 }, { "LPT1", 0 },
        { "lpt9", 0 }, { "con.txt", 0 }, { "nul ", 0 },
        { "con1", 1 }, { "com10", 1 }, { "lpt0", 1 }, { "my con", 1 }, { "x.nul", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(c.result, ValidateFileName(c.text));
    }
    EXPECT_EQ(1, ValidateFileName(std::string(300, 'x').c_str()));  // no length rule here
}

// Names are listed up to the first ".vlx", sorted by the list; saving
// starts with nothing chosen and an empty field.
TEST_F(SavedSearch, SaveListsTheNamesAndTakesANewOne)
{
    Saved({ "walks.vlx", "cooking.vlx", "double.vlx.vlx", "notes.txt" });
    ui.Dialog("Save")
        .Do([](HWND dialog) {
            EXPECT_EQ((std::vector<std::string>{ "cooking", "double", "walks" }), ListRows(dialog, IDC_SAVED_LIST));
            EXPECT_EQ(-1, SelectedRow(dialog, IDC_SAVED_LIST));
            EXPECT_EQ("", ShownText(dialog, IDC_SAVED_NAME));
        })
        .SetText(IDC_SAVED_NAME, kName32)
        .Press(IDOK);

    EXPECT_EQ(SaveFolder() + kName32 + ".vlx", Run(CSavedSearchDialog::SaveMode, 1));
    EXPECT_TRUE(ui.Boxes().empty());
}

// No one can type a name too long to save; one taken from the list (saved
// by other means) is refused all the same.
TEST_F(SavedSearch, SaveRefusesBadNamesWithTheirMessage)
{
    Saved({ kName33 + ".vlx" });
    ui.Dialog("Save")
        .SetText(IDC_SAVED_NAME, "   ")
        .Press(IDOK)
        .SetText(IDC_SAVED_NAME, "a/b")
        .Press(IDOK)
        .SetText(IDC_SAVED_NAME, "it's")
        .Press(IDOK)
        .SetText(IDC_SAVED_NAME, kName33)
        .Do([](HWND dialog) { EXPECT_EQ(kName32, ShownText(dialog, IDC_SAVED_NAME)); })
        .Select(IDC_SAVED_LIST, 0)
        .Press(IDOK)
        .Do([](HWND dialog) { EXPECT_EQ(GetDlgItem(dialog, IDC_SAVED_NAME), GetFocus()); })
        .SetText(IDC_SAVED_NAME, "CON")  // a device: no overwrite question, no file
        .Press(IDOK)
        .Press(IDCANCEL);

    EXPECT_EQ("(null)", Run(CSavedSearchDialog::SaveMode, 0));
    EXPECT_EQ((std::vector<std::string>{ "Notice: You must enter a name.", std::string("Notice: ") + kForbidden,
                                         std::string("Notice: ") + kForbidden, std::string("Notice: ") + kTooLong,
                                         std::string("Notice: ") + kForbidden }),
              BoxTexts());
    for (const CaughtBox& box : ui.Boxes())
        EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
}

// An existing name is only taken after Yes; No keeps the dialog open with
// the name selected for retyping.
TEST_F(SavedSearch, SaveOverAnExistingNameAsksFirst)
{
    Saved({ "walks.vlx" });
    ui.AnswerBoxes({ IDNO, IDYES });
    ui.Dialog("Save")
        .Select(IDC_SAVED_LIST, 0)
        .Do([](HWND dialog) { EXPECT_EQ("walks", ShownText(dialog, IDC_SAVED_NAME)); })
        .Press(IDOK)
        .Do([](HWND dialog) {
            EXPECT_EQ(GetDlgItem(dialog, IDC_SAVED_NAME), GetFocus());
            DWORD start = 1, end = 0;
            SendDlgItemMessageA(dialog, IDC_SAVED_NAME, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            EXPECT_EQ(0u, start);
            EXPECT_EQ(5u, end);
        })
        .Press(IDOK);

    EXPECT_EQ(SaveFolder() + "walks.vlx", Run(CSavedSearchDialog::SaveMode, 1));
    ASSERT_EQ(2u, ui.Boxes().size());
    const CaughtBox box = ui.Boxes()[0];
    EXPECT_EQ("The name you have entered already exists.\nWould you like to overwrite it? ", box.text);
    EXPECT_EQ("Save", box.caption);
    EXPECT_EQ("Yes|No", box.buttons);
    EXPECT_EQ(IDNO, box.defaultButton);
    EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
}

// Opening starts with the first name chosen; a long name is accepted when
// its file exists, a missing one is reported in a plain box.
TEST_F(SavedSearch, OpenPreselectsTheFirstNameAndOpensOnlyExistingFiles)
{
    Saved({ "walks.vlx", "cooking.vlx", kName33 + ".vlx" });
    ui.Dialog("Open")
        .Do([](HWND dialog) {
            EXPECT_EQ(0, SelectedRow(dialog, IDC_SAVED_LIST));
            EXPECT_EQ("cooking", ShownText(dialog, IDC_SAVED_NAME));
        })
        .SetText(IDC_SAVED_NAME, "missing")
        .Press(IDOK)
        .SetText(IDC_SAVED_NAME, kName33)
        .Press(IDOK);

    EXPECT_EQ(SaveFolder() + kName33 + ".vlx", Run(CSavedSearchDialog::OpenMode, 1));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("File name does not exist. ", ui.Boxes()[0].text);
    EXPECT_EQ("Open", ui.Boxes()[0].caption);
    EXPECT_EQ("OK", ui.Boxes()[0].buttons);
    EXPECT_EQ(0u, ui.Boxes()[0].icon);
}

// A name in brackets is a name like any other, not a folder or a drive.
TEST_F(SavedSearch, BracketedNamesAreTakenAsListed)
{
    Saved({ "[old].vlx", "[-c-].vlx", "end..vlx" });
    ui.Dialog("Open")
        .Do([](HWND dialog) { EXPECT_EQ("[-c-]", ShownText(dialog, IDC_SAVED_NAME)); })
        .Select(IDC_SAVED_LIST, 2)
        .Do([](HWND dialog) { EXPECT_EQ("end.", ShownText(dialog, IDC_SAVED_NAME)); })
        .DoubleClick(IDC_SAVED_LIST, 1);

    EXPECT_EQ(SaveFolder() + "[old].vlx", Run(CSavedSearchDialog::OpenMode, 1));
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(SavedSearch, CancelAfterASelectionHandsBackNothing)
{
    Saved({ "walks.vlx" });
    ui.Dialog("Open").Select(IDC_SAVED_LIST, 0).Press(IDCANCEL);

    EXPECT_EQ("(null)", Run(CSavedSearchDialog::OpenMode, 0));
}

TEST_F(SavedSearch, EmptyOrMissingFolderListsNothing)
{
    for (bool missing : { false, true }) {
        SCOPED_TRACE(missing ? "missing folder" : "empty folder");
        if (missing) {
            ASSERT_TRUE(RemoveDirectoryA(SaveFolder().c_str()));
        }
        ui.Dialog("Open")
            .Do([](HWND dialog) {
                EXPECT_TRUE(ListRows(dialog, IDC_SAVED_LIST).empty());
                EXPECT_EQ("", ShownText(dialog, IDC_SAVED_NAME));
            })
            .Press(IDCANCEL);
        EXPECT_EQ("(null)", Run(CSavedSearchDialog::OpenMode, 0));
    }
}
