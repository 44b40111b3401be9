// Move to Category in the organiser of a category, followed by what the
// user does next (OK, another move, Cancel) while another window adds to,
// renames or deletes either category or changes the site moved: whatever
// follows, the site moved ends in one listed category, never in two.
// "Another window" changes the files as a bar does: a rename copies the
// category's file and lists the new name in its place, a delete unlists
// the category and removes its file.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/OrganizeCollectionDlg.h"

namespace {

const char kListChanged[] = "This list was changed in another Velsor window";
const char kConfirmDelete[] = "Are you sure you want to delete the selected Web Site?";

const Site kDaily = SiteAt("Daily News", "http://daily.example/", "Every morning");
const Site kWeekly = SiteAt("Weekly Review", "http://weekly.example/", "Every Sunday");
const Site kScores = SiteAt("Scores", "http://scores.example/", "Results");
const Site kLate = SiteAt("Late Edition", "http://late.example/", "At night");

void Nothing(HWND)
{
}

class SiteMove : public DialogFixture {
protected:
    enum class Meanwhile {
        kNothing,
        kSiteAdded,  // to this category (News)
        kRenamed,  // this category, to Headlines
        kDeleted,  // this category
        kSiteChanged,  // the site moved, in this category's file
        kSiteRemoved,  // the site moved, from this category's file
        kTargetRenamed,  // the category chosen (Sports), to Games
        kTargetDeleted,  // the category chosen
    };
    // What the organiser did before the move: nothing, the site moved
    // edited, or another site deleted and the site moved added.
    enum class Here { kRead, kEdited, kAdded };
    enum class Action { kOk, kCancel, kMoveAgain };
    struct Step {
        Action action;
        int row;  // the row moved again
    };

    // News holds Daily News and Weekly Review, Sports holds Scores, Travel
    // nothing; no other category file is left.
    void LayOut()
    {
        for (const char* name : { "Headlines", "Games" })
            DeleteFileA(CategoryFile(name).c_str());
        MakeCategories({ "News", "Sports", "Travel" });
        install.WriteCollection(CategoryOf("News"), { kDaily, kWeekly }, "Index");
        install.WriteCollection(CategoryOf("Sports"), { kScores }, "Index");
        ui.ClearBoxes();
    }

    int RunNews()
    {
        COrganizeCollectionDlg dialog(CategoryFile("News").c_str(), nullptr, "Index", "Edit Category - News");
        return dialog.DoModal();
    }

    void Happen(Meanwhile what)
    {
        switch (what) {
        case Meanwhile::kNothing:
            return;
        case Meanwhile::kSiteAdded: {
            std::vector<Site> sites = install.ReadCollection(CategoryOf("News"));
            sites.push_back(kLate);
            install.WriteCollection(CategoryOf("News"), sites, "Index");
            return;
        }
        case Meanwhile::kRenamed:
            return Rename("News", "Headlines");
        case Meanwhile::kDeleted:
            return Delete("News");
        case Meanwhile::kSiteChanged:
            return install.WriteCollection(
                CategoryOf("News"), { kDaily, SiteAt("Weekly Digest", "http://weekly.example/", "Every Sunday") },
                "Index");
        case Meanwhile::kSiteRemoved:
            return install.WriteCollection(CategoryOf("News"), { kDaily }, "Index");
        case Meanwhile::kTargetRenamed:
            return Rename("Sports", "Games");
        case Meanwhile::kTargetDeleted:
            return Delete("Sports");
        }
    }

    void Rename(const std::string& from, const std::string& to)
    {
        ASSERT_TRUE(CopyFileA(CategoryFile(from).c_str(), CategoryFile(to).c_str(), FALSE));
        std::vector<std::string> names = Lines(IndexFile());
        for (std::string& name : names) {
            if (name == from)
                name = to;
        }
        WriteIndexLines(names);
    }

    void Delete(const std::string& name)
    {
        std::vector<std::string> names = Lines(IndexFile());
        names.erase(std::find(names.begin(), names.end(), name));
        WriteIndexLines(names);
        ASSERT_TRUE(DeleteFileA(CategoryFile(name).c_str()));
    }

    void WriteIndexLines(const std::vector<std::string>& names)
    {
        std::string text;
        for (const std::string& name : names)
            text += name + "\n";
        ASSERT_TRUE(WriteFileBytes(IndexFile(), text));
    }

    // The categories "index.txt" lists, in its order, each with the titles
    // of its file's sites: "News: Daily News, Weekly Review; Travel:".
    std::string Listed() const
    {
        std::string listed;
        for (const std::string& name : Lines(IndexFile())) {
            listed += (listed.empty() ? "" : "; ") + name + ":";
            const char* separator = " ";
            for (const Site& site : install.ReadCollection(CategoryOf(name))) {
                listed += separator + site.headerTitle;
                separator = ", ";
            }
        }
        return listed;
    }

    // The row chosen and moved into the first category offered.
    void MoveRow(UiScript& organiser, int row, std::function<void(HWND)> whileChoosing = Nothing)
    {
        organiser.Select(IDC_ORGANIZE_LIST, row).Press(IDC_ORGANIZE_MOVE);
        ui.Dialog("Index categories").Do(whileChoosing).Press(IDOK);
    }

    // The boxes shown, each cut to the length of the start expected of it
    // (NULL: none is).
    std::vector<std::string> Told(const char* start) const
    {
        std::vector<std::string> texts;
        for (const CaughtBox& box : ui.Boxes())
            texts.push_back(start ? box.text.substr(0, strlen(start)) : box.text);
        return texts;
    }

    static std::vector<std::string> Expected(const char* start)
    {
        return start ? std::vector<std::string>{ start } : std::vector<std::string>();
    }
};

}  // namespace

// The site moved is taken out of this category as it goes into the other:
// the list shown after the other window's change no longer offers it, OK
// does not put it back, another move does not add it twice, and Cancel
// leaves it moved. When this category or the site itself changed before
// the move, or the other category went, neither file changes.
TEST_F(SiteMove, TheSiteMovedEndsInOneCategoryWhateverFollows)
{
    using M = Meanwhile;
    const Step ok{ Action::kOk, 0 }, cancel{ Action::kCancel, 0 };
    const auto again = [](int row) { return Step{ Action::kMoveAgain, row }; };
    const std::vector<std::string> both = { "1. Daily News", "2. Weekly Review" };
    const std::vector<std::string> daily = { "1. Daily News" };
    const std::vector<std::string> dailyAndLate = { "1. Daily News", "2. Late Edition" };
    const std::vector<std::string> dailyAndDigest = { "1. Daily News", "2. Weekly Digest" };
    const struct {
        const char* name;
        Here here;
        Meanwhile meanwhile;
        bool whileChoosing;  // else once the site has moved
        std::vector<Step> steps;
        std::vector<std::string> shown;  // before the last step
        int result;
        const char* told;  // the start of the one box shown, or NULL
        const char* listed;
    } cases[] = {
        { "site added here after the move; OK, OK", Here::kRead, M::kSiteAdded, false, { ok, ok }, dailyAndLate, 1,
          kListChanged, "News: Daily News, Late Edition; Sports: Scores, Weekly Review; Travel:" },
        { "site added here after the move; OK, move again, Cancel", Here::kRead, M::kSiteAdded, false,
          { ok, again(1), cancel }, daily, 0, kListChanged, "News: Daily News; Sports: Scores, Weekly Review, Late Edition; Travel:" },
        { "site added here after the move; Cancel", Here::kRead, M::kSiteAdded, false, { cancel }, daily, 0, NULL,
          "News: Daily News, Late Edition; Sports: Scores, Weekly Review; Travel:" },
        { "renamed after the move; OK", Here::kRead, M::kRenamed, false, { ok }, daily, 0, kListChanged,
          "Headlines: Daily News; Sports: Scores, Weekly Review; Travel:" },
        { "renamed after the move; move again", Here::kRead, M::kRenamed, false, { again(0) }, daily, 0, kListChanged,
          "Headlines: Daily News; Sports: Scores, Weekly Review; Travel:" },
        { "renamed after the move; Cancel", Here::kRead, M::kRenamed, false, { cancel }, daily, 0, NULL,
          "Headlines: Daily News; Sports: Scores, Weekly Review; Travel:" },
        { "deleted after the move; OK", Here::kRead, M::kDeleted, false, { ok }, daily, 0, kListChanged,
          "Sports: Scores, Weekly Review; Travel:" },
        { "the other category renamed after the move; OK", Here::kRead, M::kTargetRenamed, false, { ok }, daily, 1,
          NULL, "News: Daily News; Games: Scores, Weekly Review; Travel:" },
        { "renamed while choosing", Here::kRead, M::kRenamed, true, {}, {}, 0, kListChanged,
          "Headlines: Daily News, Weekly Review; Sports: Scores; Travel:" },
        { "deleted while choosing", Here::kRead, M::kDeleted, true, {}, {}, 0, kListChanged,
          "Sports: Scores; Travel:" },
        { "site added here while choosing; OK, OK", Here::kRead, M::kSiteAdded, true, { ok, ok }, dailyAndLate, 1,
          kListChanged, "News: Daily News, Late Edition; Sports: Scores, Weekly Review; Travel:" },
        { "the site changed here while choosing; OK", Here::kRead, M::kSiteChanged, true, { ok }, dailyAndDigest, 1,
          kListChanged, "News: Daily News, Weekly Digest; Sports: Scores; Travel:" },
        { "the site removed here while choosing; OK", Here::kRead, M::kSiteRemoved, true, { ok }, daily, 1,
          kListChanged, "News: Daily News; Sports: Scores; Travel:" },
        { "the other category renamed while choosing; move again, OK", Here::kRead, M::kTargetRenamed, true,
          { again(1), ok }, daily, 1, kListChanged, "News: Daily News; Games: Scores, Weekly Review; Travel:" },
        { "the other category deleted while choosing; Cancel", Here::kRead, M::kTargetDeleted, true, { cancel }, both,
          0, kListChanged, "News: Daily News, Weekly Review; Travel:" },
        { "moved; OK", Here::kRead, M::kNothing, false, { ok }, daily, 1, NULL,
          "News: Daily News; Sports: Scores, Weekly Review; Travel:" },
        { "moved, and another site moved; Cancel", Here::kRead, M::kNothing, false, { again(0), cancel }, {}, 0, NULL,
          "News:; Sports: Scores, Weekly Review, Daily News; Travel:" },
        { "edited here, then moved; Cancel", Here::kEdited, M::kNothing, false, { cancel }, daily, 0, NULL,
          "News: Daily News; Sports: Scores, Weekly Edited; Travel:" },
        { "another deleted here, this one added, then moved; Cancel", Here::kAdded, M::kNothing, false, { cancel },
          { "1. Weekly Review" }, 0, kConfirmDelete, "News: Daily News, Weekly Review; Sports: Scores, Fresh; Travel:" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayOut();
        UiScript& organiser = ui.Dialog("Edit Category - News");
        if (c.here == Here::kEdited) {
            organiser.Select(IDC_ORGANIZE_LIST, 1).Press(IDC_ORGANIZE_EDIT);
            ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Weekly Edited").Press(IDOK);
        } else if (c.here == Here::kAdded) {
            ui.AnswerBoxes({ IDYES });
            organiser.Press(IDC_ORGANIZE_DELETE).Press(IDC_ORGANIZE_ADD);
            ui.Dialog("Add Web Site")
                .SetText(IDC_SITE_URL, "http://fresh.example/")
                .SetText(IDC_SITE_NAME, "Fresh")
                .Press(IDOK);
        }
        const std::function<void(HWND)> meanwhile = [this, &c](HWND) { Happen(c.meanwhile); };
        MoveRow(organiser, 1, c.whileChoosing ? meanwhile : Nothing);
        if (!c.whileChoosing)
            organiser.Do(meanwhile);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (i + 1 == c.steps.size())
                organiser.Do([&c](HWND dialog) { EXPECT_EQ(c.shown, ListRows(dialog, IDC_ORGANIZE_LIST)); });
            const Step& step = c.steps[i];
            if (step.action == Action::kMoveAgain)
                MoveRow(organiser, step.row);
            else
                organiser.Press(step.action == Action::kOk ? IDOK : IDCANCEL);
        }

        EXPECT_EQ(c.result, RunNews());

        EXPECT_EQ(0u, ui.Pending());
        EXPECT_EQ(c.listed, Listed());
        EXPECT_EQ(Expected(c.told), Told(c.told));
    }
}
