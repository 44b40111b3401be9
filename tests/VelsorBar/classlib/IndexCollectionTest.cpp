// The Visual Index: category names from "index.txt", one category file
// shown at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndexCollection.h"
#include "system/MsgBoxCatcher.h"
#include "StandInSettings.h"
#include "system/TestFiles.h"

namespace {

// A failed read is only an EXPECT failure: the test goes on with an empty string and fails later
// at a comparison that names the file.
std::string Fixture(const char* name)
{
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(SourcePath(std::string("VelsorBar/classlib/fixtures/index/") + name), &bytes)) << name;
    return bytes;
}

// An index folder holding the fixture categories (News, Sports; the file of
// Travel is missing) and the given "index.txt".
void MakeIndex(const TempDir& dir, const std::string& indexText)
{
    // ASSERT_TRUE inside a void helper returns only from this helper, so the calling test still
    // runs after a failed write.
    ASSERT_TRUE(WriteFileBytes(dir.File("News.vlx"), Fixture("News.vlx")));
    ASSERT_TRUE(WriteFileBytes(dir.File("Sports.vlx"), Fixture("Sports.vlx")));
    ASSERT_TRUE(WriteFileBytes(dir.File("index.txt"), indexText));
}

// A null name is recorded as "(null)" so that it shows up in the comparison, since a std::string
// cannot be built from a null pointer.
std::vector<std::string> NamesOf(CIndexCollection& index)
{
    std::vector<std::string> names;
    for (int i = 0; i < index.GetSize(); ++i)
        names.push_back(index.GetStr(i) ? index.GetStr(i) : "(null)");
    return names;
}

// Walks the shown category's list by position, GetMember then GetAt, and reads each item's header
// title.
std::vector<std::string> TitlesOf(CParseCollection& collection)
{
    std::vector<std::string> titles;
    CObjectsList& list = collection.GetMembers();
    for (int i = 0; i < list.GetCount(); ++i)
        titles.push_back(static_cast<CObjectURL*>(list.GetAt(list.GetMember(i)))->GetHeaderTitleStr());
    return titles;
}

// The file messages are owned by the bar window of the settings.
class IndexCollection : public StandInSettings {};

// The header titles held by the News.vlx and Sports.vlx fixtures.
const std::vector<std::string> kNewsTitles = { "Daily News", "World Report" };
const std::vector<std::string> kSportsTitles = { "Scores" };

}  // namespace

TEST_F(IndexCollection, WithoutIndexFileHasNoCategories)
{
    TempDir dir;
    CIndexCollection index(dir.Path().c_str());

    EXPECT_EQ(0, index.GetSize());
    EXPECT_EQ(-1, index.GetCurrentIdx());
    EXPECT_STREQ("", index.GetCurrentIndexFile());
    EXPECT_EQ(0, index.GetCount());
    EXPECT_EQ(nullptr, index.GetStr(0));
    EXPECT_EQ(eIndex, index.GetType());
    EXPECT_STREQ("Index", index.GetEngineName());
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(IndexCollection, ShowsTheFirstOfThreeCategories)
{
    TempDir dir;
    MakeIndex(dir, Fixture("index.txt"));
    CIndexCollection index(dir.Path().c_str());

    // All three names are read even though Travel.vlx does not exist; only the first category's
    // file is opened on construction, so no box appears.
    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), NamesOf(index));
    EXPECT_EQ(0, index.GetCurrentIdx());
    EXPECT_EQ(dir.File("News.vlx"), index.GetCurrentIndexFile());
    EXPECT_EQ(kNewsTitles, TitlesOf(index));
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(IndexCollection, SetCurrentIndexOutsideTheCategoriesChangesNothing)
{
    TempDir dir;
    MakeIndex(dir, Fixture("index.txt"));
    CIndexCollection index(dir.Path().c_str());
    index.SetCurrentIndex(1);

    // One past the last category, a negative index and a far index all leave category 1 and its
    // titles as they were.
    for (int wrong : { 3, -1, 100 }) {
        SCOPED_TRACE(wrong);
        index.SetCurrentIndex(wrong);
        EXPECT_EQ(1, index.GetCurrentIdx());
        EXPECT_EQ(dir.File("Sports.vlx"), index.GetCurrentIndexFile());
        EXPECT_EQ(kSportsTitles, TitlesOf(index));
        EXPECT_EQ(nullptr, index.GetStr(wrong));
    }
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(IndexCollection, MissingCategoryFileShowsTheFileMessageAndEmptiesTheList)
{
    TempDir dir;
    MakeIndex(dir, Fixture("index.txt"));
    CIndexCollection index(dir.Path().c_str());
    ASSERT_EQ(kNewsTitles, TitlesOf(index));

    index.SetCurrentIndex(2);

    ASSERT_EQ(1u, catcher.Count());
    EXPECT_EQ("File name does not exist.   -  " + dir.File("Travel.vlx"), catcher.Boxes()[0].text);
    EXPECT_EQ("Velsor Error", catcher.Boxes()[0].caption);
    EXPECT_EQ(2, index.GetCurrentIdx());
    EXPECT_EQ(dir.File("Travel.vlx"), index.GetCurrentIndexFile());
    // The index and the path still move to the missing category, but its list is empty.
    EXPECT_EQ(0, index.GetCount());
}

TEST_F(IndexCollection, AnEmptyLineIsACategoryWithAnEmptyName)
{
    TempDir dir;
    MakeIndex(dir, "News\n\nSports\n");
    CIndexCollection index(dir.Path().c_str());
    ASSERT_EQ((std::vector<std::string>{ "News", "", "Sports" }), NamesOf(index));

    index.SetCurrentIndex(1);

    // The empty name gives the path ".vlx", which does not exist.
    EXPECT_EQ(dir.File(".vlx"), index.GetCurrentIndexFile());
    ASSERT_EQ(1u, catcher.Count());
    EXPECT_EQ("File name does not exist.   -  " + dir.File(".vlx"), catcher.Boxes()[0].text);
    EXPECT_EQ(0, index.GetCount());
}

TEST_F(IndexCollection, InitRereadsTheNamesAndShowsTheFirstAgain)
{
    TempDir dir;
    MakeIndex(dir, "News\nSports\n");
    CIndexCollection index(dir.Path().c_str());
    index.SetCurrentIndex(1);
    ASSERT_TRUE(WriteFileBytes(dir.File("index.txt"), "News\nSports\nTravel\n"));

    index.Init();

    EXPECT_EQ((std::vector<std::string>{ "News", "Sports", "Travel" }), NamesOf(index));
    EXPECT_EQ(0, index.GetCurrentIdx());
    EXPECT_EQ(kNewsTitles, TitlesOf(index));
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(IndexCollection, InitWithoutTheFileKeepsTheCategoryShown)
{
    TempDir dir;
    MakeIndex(dir, "News\nSports\n");
    CIndexCollection index(dir.Path().c_str());
    index.SetCurrentIndex(1);
    ASSERT_TRUE(DeleteFileA(dir.File("index.txt").c_str()));

    index.Init();

    // Init with index.txt gone clears the names but keeps index 1 and the Sports titles already
    // loaded.
    EXPECT_EQ(0, index.GetSize());
    EXPECT_EQ(1, index.GetCurrentIdx());
    EXPECT_EQ(kSportsTitles, TitlesOf(index));
    EXPECT_EQ(0u, catcher.Count());
}

// Lines are read in pieces of at most 498 characters; a piece that fills
// the limit takes its line feed along, so no empty name is made of it.
TEST_F(IndexCollection, ReadsLongLinesAsSeveralNames)
{
    const std::string a498(498, 'a');
    const std::string b499(499, 'b');
    const std::string c1200(1200, 'c');
    TempDir dir;
    MakeIndex(dir, "News\r\n" + a498 + "\n" + b499 + "\n" + c1200 + "\nlast");
    CIndexCollection index(dir.Path().c_str());

    // "News\r\n" gives "News". The 498 a's fill a piece and take their line feed with them, so one
    // name. The 499 b's give 498 and then "b". The 1200 c's give 498 + 498 + 204. "last" is read
    // even without a final line feed.
    EXPECT_EQ((std::vector<std::string>{ "News", a498, std::string(498, 'b'), "b", std::string(498, 'c'),
                                         std::string(498, 'c'), std::string(204, 'c'), "last" }),
              NamesOf(index));
    EXPECT_EQ(kNewsTitles, TitlesOf(index));
    EXPECT_EQ(0u, catcher.Count());
}

// A category whose path is far beyond the platform's path limit is simply
// not found.
TEST_F(IndexCollection, LongCategoryPathIsNotFound)
{
    const std::string name(498, 'n');
    TempDir dir;
    MakeIndex(dir, name + "\nNews\n");
    CIndexCollection index(dir.Path().c_str());

    // The long name is the first category, so the constructor tries to open it and shows the one
    // box.
    EXPECT_EQ(dir.File(name + ".vlx"), index.GetCurrentIndexFile());
    ASSERT_EQ(1u, catcher.Count());
    EXPECT_EQ("Velsor Error", catcher.Boxes()[0].caption);
    EXPECT_EQ(0, index.GetCount());
    index.SetCurrentIndex(1);
    EXPECT_EQ(kNewsTitles, TitlesOf(index));
}

TEST_F(IndexCollection, CopiesDoNotShareTheirNames)
{
    TempDir dir;
    MakeIndex(dir, "News\nSports\n");
    // Made on the heap so it can be deleted before the copy and the assigned collection are
    // checked, which shows that neither still reads its names.
    auto* index = new CIndexCollection(dir.Path().c_str());
    index->SetCurrentIndex(1);

    CIndexCollection copy(*index);
    TempDir other;
    CIndexCollection assigned(other.Path().c_str());
    assigned = *index;
    delete index;

    for (CIndexCollection* c : { &copy, &assigned }) {
        EXPECT_EQ((std::vector<std::string>{ "News", "Sports" }), NamesOf(*c));
        EXPECT_EQ(1, c->GetCurrentIdx());
        EXPECT_EQ(dir.File("Sports.vlx"), c->GetCurrentIndexFile());
        EXPECT_EQ(kSportsTitles, TitlesOf(*c));
    }
    // Changing the copy's category reloads its own list: News replaces Sports.
    copy.SetCurrentIndex(0);
    EXPECT_EQ(kNewsTitles, TitlesOf(copy));
    EXPECT_EQ(0u, catcher.Count());
}
