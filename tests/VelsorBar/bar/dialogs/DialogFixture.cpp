#include "DialogFixture.h"

#include <ostream>

#include "CString.h"
#include "Db.h"
#include "ObjectURL.h"
#include "ObjectsList.h"

void PrintTo(const Site& site, std::ostream* out)
{
    *out << "{" << site.title << " | " << site.link << " | " << site.url << " | " << site.description << "}";
}

Site SiteAt(const std::string& title, const std::string& address, const std::string& description)
{
    return Site{ title, address, address, description };
}

void DialogFixture::SetUp()
{
    ASSERT_TRUE(registry.Ok());
    settings.reset(new SettingsStandIn(install.Path()));
    ASSERT_TRUE(CreateDirectoryA((install.Path() + "db").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(IndexFolder().c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(SaveFolder().c_str(), nullptr));
    ASSERT_STREQ(IndexFolder().c_str(), (*settings)->GetIndexFolder());
    ui.ClearBoxes();
}

void DialogFixture::WriteSites(const std::string& path, const std::vector<Site>& sites)
{
    CObjectsList list;
    for (const Site& site : sites)
        list.AddTail(new CObjectURL(site.link.c_str(), site.title.c_str(), site.url.c_str(),
                                    site.description.c_str(), ""));
    ASSERT_EQ(1, CDb("2.08").Save(path.c_str(), list, "Homepage", "")) << path;
}

std::vector<Site> DialogFixture::ReadSites(const std::string& path, std::string* engine)
{
    CObjectsList list;
    CString engineName, collectionURL;
    EXPECT_EQ(1, CDb("2.08").Load(path.c_str(), list, engineName, collectionURL)) << path;
    if (engine)
        *engine = engineName.Text();
    std::vector<Site> sites;
    for (int i = 0; i < list.GetCount(); ++i) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(list.GetMember(i)));
        sites.push_back(Site{ item->GetHeaderTitle().Text(), item->GetLink().Text(), item->GetURL().Text(),
                              item->GetDescription().Text() });
    }
    return sites;
}

void DialogFixture::MakeCategories(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += name + "\n";
        WriteSites(CategoryFile(name), {});
    }
    ASSERT_TRUE(WriteFileBytes(IndexFile(), text));
}

std::vector<std::string> DialogFixture::Lines(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, &bytes))
        return { "<missing>" };
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
