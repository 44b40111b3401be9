// A command that shows a dialog or a box and then acts: while it is up, a
// command of the page (Clear, Refresh) or a result page completing may let
// go of the collection the command was chosen on. Afterwards the command
// acts on the view it was chosen in while the bar still holds it (the
// Homepage and the Index are always held; they are read again), and
// otherwise does nothing and says so. Either way it never touches what was
// let go, and the call's hold on the bar is given back.
//
// The same cases run again with Wine's heap checks (CMakeLists.txt), which
// fill freed blocks: without them freed memory often still reads as it was.
#include "ExternalFixture.h"

#include <functional>

#include "res/DialogIds.h"
#include "system/TestFiles.h"
#include "ui/UiDriver.h"

namespace {

const char kHomepage[] = "db\\homepage.vlx";
const char kNews[] = "db\\index\\News.vlx";
const char kSaved[] = "db\\save\\red cars.vlx";
const char kCopy[] = "db\\save\\copy.vlx";
const char kConfirmDelete[] = "Are you sure you want to delete the selected Web Site?";
const char kChoiceGone[] =
    "The list you chose this command on has changed since. Nothing was done: please choose the command again.";

std::vector<std::string> Titles(const std::vector<::Site>& sites)
{
    std::vector<std::string> titles;
    for (const ::Site& site : sites)
        titles.push_back(site.headerTitle);
    return titles;
}

std::vector<std::string> BoxTexts(const UiDriver& ui)
{
    std::vector<std::string> texts;
    for (const CaughtBox& box : ui.Boxes())
        texts.push_back(box.text);
    return texts;
}

std::vector<std::string> Without(std::vector<std::string> titles, size_t i)
{
    titles.erase(titles.begin() + i);
    return titles;
}

std::vector<std::string> Renamed(std::vector<std::string> titles, size_t i)
{
    titles[i] = "Edited";
    return titles;
}

class CommandViewLifetime : public ExternalFixture {
protected:
    void SetUp() override
    {
        ExternalFixture::SetUp();
        ShowPeltonResults();
    }

    // The references the bar holds now (the page's script engine keeps one
    // from its first call on).
    ULONG References()
    {
        band->AddRef();
        return band->Release();
    }
};

enum Meanwhile { kClear, kRefresh, kResultsComplete };
enum Asks { kDialog, kBox };

TEST_F(CommandViewLifetime, AViewLetGoUnderACommandsDialogIsNeverUsed)
{
    const std::vector<std::string> homepage = Titles(InstallLayout::Default().homepage);
    const std::vector<std::string> news = Titles(install.ReadCollection(kNews));
    const std::vector<::Site> savedSites = { InstallLayout::Default().homepage[2],
                                             InstallLayout::Default().homepage[0] };
    const std::vector<std::string> saved = Titles(savedSites);
    // What the plug-in makes of "Buy a <B>red</B> car".
    const std::string secondResult = " car";
    const struct {
        const char* name;
        const wchar_t* view;
        const wchar_t* menu;  // the page's call that opens the menu
        UINT command;
        Asks asks;
        const char* dialog;  // its caption; a box is answered Yes
        Meanwhile meanwhile;
        std::vector<std::string> boxes;
        // The titles the files hold afterwards; copy.vlx's empty: no such file.
        std::vector<std::string> copy;
        std::vector<std::string> homepage;
        std::vector<std::string> news;
        const wchar_t* modeAfter;
        const char* countAfter;
    } rows[] = {
        { "Save in the saved search, cleared", L"Load", L"external.ShowButtonMenu(1);", 6, kDialog, "Save", kClear,
          { kChoiceGone }, {}, homepage, news, L"Load", "0" },
        { "Save in the saved search, a result page completes", L"Load", L"external.ShowButtonMenu(1);", 6, kDialog,
          "Save", kResultsComplete, {}, saved, homepage, news, L"Search", "3" },
        { "Save in the search view, cleared", L"Search", L"external.ShowButtonMenu(1);", 6, kDialog, "Save", kClear,
          { kChoiceGone }, {}, homepage, news, L"Search", "0" },
        { "Save in the Homepage, Refresh", L"Homepage", L"external.ShowButtonMenu(1);", 6, kDialog, "Save", kRefresh,
          {}, homepage, homepage, news, L"Homepage", "3" },
        { "Edit in the Homepage, Refresh", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 16, kDialog, "Edit",
          kRefresh, {}, {}, Renamed(homepage, 1), news, L"Homepage", "3" },
        { "Edit in the Homepage, a result page completes", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 16,
          kDialog, "Edit", kResultsComplete, {}, {}, Renamed(homepage, 1), news, L"Search", "3" },
        { "Remove in the Homepage, Refresh", L"Homepage", L"external.ShowItemMenu(20, 30, 1);", 15, kBox, nullptr,
          kRefresh, { kConfirmDelete }, {}, Without(homepage, 1), news, L"Homepage", "2" },
        { "Edit in the Index, Refresh", L"Index", L"external.ShowItemMenu(20, 30, 1);", 16, kDialog, "Edit",
          kRefresh, {}, {}, homepage, Renamed(news, 1), L"Index", "2" },
        { "Remove in the Index, Refresh", L"Index", L"external.ShowItemMenu(20, 30, 1);", 15, kBox, nullptr,
          kRefresh, { kConfirmDelete }, {}, homepage, Without(news, 1), L"Index", "1" },
        { "Add to Homepage from the saved search, cleared", L"Load", L"external.ShowItemMenu(20, 30, 1);", 11,
          kDialog, "Add to Homepage Collection", kClear, {}, {}, { homepage[0], homepage[1], homepage[2], saved[1] },
          news, L"Load", "0" },
        { "Add to Index from the search view, a result page completes", L"Search",
          L"external.ShowItemMenu(20, 30, 1);", 13, kDialog, "Add to Index", kResultsComplete, {}, {}, homepage,
          { news[0], news[1], secondResult }, L"Search", "3" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        install.WriteCollection(kHomepage, InstallLayout::Default().homepage);
        install.WriteCollection(kNews, InstallLayout::Default().categories[0].sites);
        install.WriteCollection(kSaved, savedSites, "red cars");
        DeleteFileA(install.File(kCopy).c_str());
        Send(1);
        if (std::wstring(row.view) == L"Load")
            OpenSavedSearch("red cars");
        else if (std::wstring(row.view) == L"Search")
            ShowPeltonResults();
        else
            Mode(row.view);
        EXPECT_EQ("1", Eval(std::wstring(L"external.GetModeNumber('") + row.view + L"')"));
        const ULONG references = References();

        const std::function<void()> meanwhile = [&] {
            switch (row.meanwhile) {
            case kClear:
                Send(4);
                break;
            case kRefresh:
                Send(1);
                break;
            case kResultsComplete:
                EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
                break;
            }
        };
        UiDriver ui;
        if (row.asks == kDialog) {
            UiScript& script = ui.Dialog(row.dialog).Do([&](HWND) { meanwhile(); });
            if (row.command == 6)
                script.SetText(IDC_SAVED_NAME, "copy");
            if (row.command == 16)
                script.SetText(IDC_SITE_NAME, "Edited");
            script.Press(IDOK);
        } else {
            ui.AnswerBoxes({ IDYES });
            ui.WhileNextBoxIsUp(meanwhile);
        }
        ui.Menu().Choose(row.command);
        EXPECT_EQ("", Run(row.menu));
        EXPECT_EQ(0u, ui.Pending());

        EXPECT_EQ(row.boxes, BoxTexts(ui));
        EXPECT_EQ(!row.copy.empty(), FileExists(install.File(kCopy)));
        if (!row.copy.empty())
            EXPECT_EQ(row.copy, Titles(install.ReadCollection(kCopy)));
        EXPECT_EQ(row.homepage, Titles(install.ReadCollection(kHomepage)));
        EXPECT_EQ(row.news, Titles(install.ReadCollection(kNews)));
        EXPECT_EQ(saved, Titles(install.ReadCollection(kSaved)));
        EXPECT_EQ("1", Eval(std::wstring(L"external.GetModeNumber('") + row.modeAfter + L"')"));
        EXPECT_EQ(row.countAfter, Eval(L"external.GetCount()"));
        EXPECT_EQ(references, References());
    }
}

}  // namespace
