// The collections as they ship: the Homepage and each category of the
// Visual Index are the sites their readable sources list, the categories
// are also kept as installed in "db\oindex\", the saved-search folder is
// there and empty, and the bar's view controller shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedInstallation.h"
#include "controller/CollectionManager.h"

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The sites of a readable source: "address | title | description" a line,
// '#' for comments. A collection file keeps a number title of fewer than
// two characters as one blank.
std::vector<Site> SourceSites(const std::string& relative)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadFileLines(SourcePath("../install/" + relative), &lines)) << relative;
    std::vector<Site> sites;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t first = line.find('|');
        const size_t second = line.find('|', first + 1);
        const std::string address = Trimmed(line.substr(0, first));
        sites.push_back({ address, address, Trimmed(line.substr(first + 1, second - first - 1)),
                          Trimmed(line.substr(second + 1)), " " });
    }
    return sites;
}

class CollectionFiles : public ShippedInstallation {};

TEST_F(CollectionFiles, HoldTheSitesOfTheirSources)
{
    std::vector<::Site> homepage = SourceSites("db/homepage.txt");
    EXPECT_EQ(4u, homepage.size());
    EXPECT_EQ(homepage, install.ReadCollection("db\\homepage.vlx"));

    std::vector<std::string> categories = Lines("db\\index\\index.txt");
    EXPECT_EQ(4u, categories.size());
    EXPECT_EQ(categories, Lines("db\\oindex\\index.txt"));
    for (const std::string& category : categories) {
        SCOPED_TRACE(category);
        std::vector<::Site> sites = SourceSites("db/index/" + category + ".txt");
        EXPECT_FALSE(sites.empty());
        EXPECT_EQ(sites, install.ReadCollection("db\\index\\" + category + ".vlx"));
        EXPECT_EQ(sites, install.ReadCollection("db\\oindex\\" + category + ".vlx"));
    }
    EXPECT_TRUE(FolderEntries(install.File("db\\save\\")).empty());
    EXPECT_EQ(0, catcher.Count());
}

TEST_F(CollectionFiles, AreWhatTheBarShows)
{
    CCollectionManager manager;
    std::vector<std::string> categories = Lines("db\\index\\index.txt");
    manager.SetModeIndex();
    int count = 0;
    EXPECT_EQ(categories[0], manager.GetCategoryName());
    EXPECT_EQ(static_cast<int>(SourceSites("db/index/" + categories[0] + ".txt").size()), manager.GetCount(count));
    manager.SelectCategory(static_cast<int>(categories.size()) - 1);
    EXPECT_EQ(categories.back(), manager.GetCategoryName());
    EXPECT_EQ(static_cast<int>(SourceSites("db/index/" + categories.back() + ".txt").size()), manager.GetCount(count));
    manager.SetModeHomepage();
    EXPECT_EQ(static_cast<int>(SourceSites("db/homepage.txt").size()), manager.GetCount(count));
    CString title;
    manager.GetItemText(CCollectionManager::kTitleField, 0, title);
    // A site has no number title: its blank stands before the title.
    EXPECT_EQ(SourceSites("db/homepage.txt")[0].headerTitle, Trimmed(title.Text()));
    EXPECT_EQ(0, catcher.Count());
}

}  // namespace
