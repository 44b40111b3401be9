/*
 * Builds the fixture's sandboxed world and its file helpers. SetUp checks the registry sandbox,
 * then makes settings from the installation folder and confirms they read that folder's index, so
 * every test sees only its own files. The remaining helpers write category lists and read back
 * engine names, Homepage titles and text lines.
 */
#include "DialogFixture.h"

#include "CString.h"
#include "Db.h"
#include "ObjectsList.h"

Site SiteAt(const std::string& title, const std::string& address, const std::string& description)
{
    Site site;
    site.link = address;
    site.url = address;
    site.headerTitle = title;
    site.description = description.empty() ? " " : description;
    site.numTitle = " ";
    return site;
}

void DialogFixture::SetUp()
{
    ASSERT_TRUE(registry.Ok());
    settings.reset(new SettingsStandIn(install.SysPath()));
    ASSERT_STREQ(IndexFolder().c_str(), (*settings)->GetIndexFolder());
    ui.ClearBoxes();
}

void DialogFixture::MakeCategories(const std::vector<std::string>& names)
{
    std::vector<Category> categories;
    for (const std::string& name : names)
        categories.push_back(Category{ name, {} });
    install.WriteIndex(categories);
}

std::string DialogFixture::EngineNameOf(const std::string& relative) const
{
    CObjectsList list;
    CString engine, collectionURL;
    // A load returning anything but 1 is a failure tagged with the relative path; the engine text
    // is returned either way.
    EXPECT_EQ(1, CDb("2.08").Load(install.File(relative).c_str(), list, engine, collectionURL)) << relative;
    return engine.Text();
}

std::vector<std::string> DialogFixture::HomepageTitles() const
{
    return SiteTitles(install.ReadCollection(kHomepage));
}

std::vector<std::string> DialogFixture::Lines(const std::string& path)
{
    std::vector<std::string> lines;
    if (!ReadFileLines(path, &lines))
        return { "<missing>" };
    return lines;
}
