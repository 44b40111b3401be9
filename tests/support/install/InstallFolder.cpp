/*
 * Lays out a test installation folder and the registry and settings around it. Lay writes the
 * engine records, the menu list, the ini lines, the index and homepage collection files, then
 * copies the plug-ins from the build. InstallFixture::SetUp points the product key at the folder,
 * lays the default layout and installs settings read from it. Collection files are written and
 * read through CParseCollection with one version string, so WriteCollection's output reads back
 * through ReadCollection. TearDown puts back the settings instance that the first LoadSettings
 * replaced.
 */
#include "install/InstallFolder.h"

#include <windows.h>

#include "CString.h"
#include "ObjectURL.h"
#include "ParseCollection.h"

namespace {

// The same version string is passed to every Save and Load below.
const char kProgramVersion[] = "2.08";

// One record of "engines.cfg": " key=value ... d=d " with blanks of the
// paging labels written as '+', each byte scrambled with the file's key.
std::string EngineRecord(const PluginSettings& settings)
{
    // A record starts with a blank. For example, settings q=p and nxt=Next page give " q=p
    // nxt=Next+page  d=d " before scrambling.
    std::string text = " ";
    for (const PluginSetting& setting : settings) {
        std::string value = setting.value;
        // Only the two paging labels get their blanks turned into '+'; blanks in any other value
        // stay as written.
        if (setting.key == "nxt" || setting.key == "prv") {
            for (char& c : value)
                c = c == ' ' ? '+' : c;
        }
        text += setting.key + "=" + value + " ";
    }
    text += " d=d ";
    // XOR with a fixed byte is its own inverse, so running this loop again over a record restores
    // the plain text.
    for (char& c : text)
        c = (char)(c ^ 0xB5);
    return text;
}

// Every line ends in "\n", the last included; an empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Maps a null pointer to empty text, so a Site can be built from any getter's result.
std::string Text(const char* text)
{
    return text ? text : "";
}

Site SiteOf(CObjectURL& item)
{
    return { Text(item.GetLinkStr()), Text(item.GetURLStr()), Text(item.GetHeaderTitleStr()),
             Text(item.GetDescriptionStr()), Text(item.GetNumTitleStr()) };
}

Site Sample(const std::string& host, const std::string& title, const std::string& description)
{
    const std::string link = "http://" + host + "/";
    return { link, link, title, description, "" };
}

}  // namespace

InstallLayout InstallLayout::Default()
{
    InstallLayout layout;
    layout.engines = {
        { { "url", "search.pelton.example/pelton/query" }, { "q", "p" }, { "name", "Pelton" }, { "ele", "TD" },
          { "nxt", "Next" }, { "prv", "b" }, { "root", "1" },
          { "rtURL", "http://search.pelton.example/pelton/query?p=" } },
        { { "url", "search.tamsel.example/search" }, { "q", "q" }, { "name", "Tamsel" }, { "ele", "BODY" },
          { "nxt", "Next" }, { "prv", "Previous" }, { "root", "1" },
          { "rtURL", "http://search.tamsel.example/search?q=" } },
        { { "url", "search.orvik.example/web" }, { "q", "query" }, { "name", "Orvik" }, { "root", "1" },
          { "rtURL", "http://search.orvik.example/web?query=" } },
    };
    layout.menuEngines = { "Pelton", "Tamsel", "Orvik" };
    layout.plugins = { "Pelton", "Tamsel", "Orvik" };
    layout.categories = {
        { "News", { Sample("www.daily.example", "Daily News", "The news of the day"),
                    Sample("www.weekly.example", "Weekly Review", "A week in review") } },
        { "Sports", { Sample("www.match.example", "Match Reports", "Every match, every score") } },
        { "Travel", {} },
    };
    layout.homepage = {
        Sample("www.garden.example", "Garden Tools", "Tools for every garden"),
        Sample("www.recipes.example", "Recipes", "Cooking at home"),
        Sample("www.maps.example", "City Maps", "Maps of the old town"),
    };
    // These are the same addresses as InstallFixture's kImageBase and kRedirectBase, so tests can
    // compare against those constants.
    layout.iniLines = {
        "getimage=http://192.0.2.10/cgi-bin/getimage?",
        "redir=http://192.0.2.10/cgi-bin/redir?",
        "sv=127.0.0.1", "pt=9", "sv-bak=127.0.0.1", "pt-bak=9",
    };
    return layout;
}

// The parent is created before its child because CreateDirectoryA makes one level only. Results
// are ignored, so a folder that already exists is no error.
InstallFolder::InstallFolder()
{
    CreateDirectoryA(File("db").c_str(), NULL);
    CreateDirectoryA(File("db\\index").c_str(), NULL);
    CreateDirectoryA(File("db\\save").c_str(), NULL);
}

// An ASSERT failure returns only from the Write member it is in, so Lay goes on to the following
// steps.
void InstallFolder::Lay(const InstallLayout& layout)
{
    WriteEngines(layout.engines);
    WriteMenuEngines(layout.menuEngines);
    WriteIni(layout.iniLines);
    WriteIndex(layout.categories);
    WriteCollection("db\\homepage.vlx", layout.homepage);
    for (const std::string& plugin : layout.plugins)
        CopyPlugin(plugin);
}

void InstallFolder::WriteEngines(const std::vector<PluginSettings>& engines)
{
    const std::string path = File("engines.cfg");
    // An empty list removes the file rather than writing a zero count. Otherwise the file is the
    // record count on its own line, then one record per line.
    if (engines.empty()) {
        DeleteFileA(path.c_str());
        return;
    }
    std::vector<std::string> records;
    for (const PluginSettings& engine : engines)
        records.push_back(EngineRecord(engine));
    ASSERT_TRUE(WriteFileBytes(path, std::to_string(engines.size()) + "\n" + Lines(records)));
}

void InstallFolder::WriteMenuEngines(const std::vector<std::string>& names)
{
    ASSERT_TRUE(WriteFileBytes(File("engines.lst"), Lines(names)));
}

void InstallFolder::WriteIni(const std::vector<std::string>& lines)
{
    ASSERT_TRUE(WriteFileBytes(File("Velsor.ini"), Lines(lines)));
}

void InstallFolder::WriteIndex(const std::vector<Category>& categories)
{
    std::vector<std::string> names;
    for (const Category& category : categories) {
        names.push_back(category.name);
        // Each category gets a file named after it, holding a collection named "Index". index.txt
        // lists the names in the given order.
        WriteCollection("db\\index\\" + category.name + ".vlx", category.sites, "Index");
    }
    ASSERT_TRUE(WriteFileBytes(File("db\\index\\index.txt"), Lines(names)));
}

void InstallFolder::WriteCollection(const std::string& relative, const std::vector<Site>& sites,
                                    const std::string& name, const std::string& searchTitle)
{
    CParseCollection collection(name.c_str(), eSaved);
    for (const Site& site : sites)
        collection.GetMembers().AddTail(new CObjectURL(site.link.c_str(), site.headerTitle.c_str(), site.url.c_str(),
                                                       site.description.c_str(), site.numTitle.c_str()));
    collection.GetMembers().SetSearchTitle(searchTitle.c_str());
    // The file name goes into the failure message, so a failing Save points at its file.
    ASSERT_EQ(1, collection.Save(File(relative).c_str(), kProgramVersion)) << relative;
}

std::vector<std::string> SiteTitles(const std::vector<Site>& sites)
{
    std::vector<std::string> titles;
    for (const Site& site : sites)
        titles.push_back(site.headerTitle);
    return titles;
}

std::vector<Site> InstallFolder::ReadCollection(const std::string& relative) const
{
    std::vector<Site> sites;
    CParseCollection collection("Read", eSaved);
    // A missing file is reported and gives no sites. A failed Load is only an EXPECT, so whatever
    // it loaded is still listed.
    if (!FileExists(File(relative))) {
        ADD_FAILURE() << relative << " is missing";
        return sites;
    }
    EXPECT_EQ(1, collection.Load(File(relative).c_str(), kProgramVersion)) << relative;
    CObjectsList& list = collection.GetMembers();
    for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node))
        sites.push_back(SiteOf(*static_cast<CObjectURL*>(list.GetAt(node))));
    return sites;
}

void InstallFolder::CopyPlugin(const std::string& name, const std::string& as)
{
    // An empty as keeps the build's own name.
    const std::string target = File((as.empty() ? name : as) + ".dll");
    ASSERT_TRUE(CopyFileA(BinPath(name + ".dll").c_str(), target.c_str(), FALSE)) << name;
}

void InstallFolder::LayShipped()
{
    std::vector<std::string> entries;
    ASSERT_TRUE(ReadFileLines(BinPath("..\\installation.txt"), &entries));
    for (std::string entry : entries) {
        for (char& c : entry)
            c = c == '/' ? '\\' : c;
        // Makes every enclosing folder in turn. For example, "db/index/a.vlx" creates "db" and
        // then "db\index".
        for (size_t slash = entry.find('\\'); slash != std::string::npos; slash = entry.find('\\', slash + 1))
            CreateDirectoryA(File(entry.substr(0, slash)).c_str(), NULL);
        // Entries that end in a backslash name folders only, and those were made above.
        if (entry.empty() || entry.back() == '\\' || entry == "Velsor.ini")
            continue;
        ASSERT_TRUE(CopyFileA(BinPath(entry).c_str(), File(entry).c_str(), FALSE)) << entry;
    }
}

void InstallFixture::SetUp()
{
    // The registry values come first, and the files are laid before LoadSettings, because the
    // fresh settings read both.
    ASSERT_TRUE(sandbox.Ok());
    ASSERT_TRUE(SetProduct("SysPath", install.SysPath().c_str()));
    ASSERT_TRUE(SetProduct("Engine", "Pelton"));
    ASSERT_TRUE(SetProduct("Mode", "S"));
    ASSERT_TRUE(SetProduct("Install", "0"));
    install.Lay(InstallLayout::Default());
    LoadSettings();
}

void InstallFixture::TearDown()
{
    // Puts back the instance saved by the first LoadSettings of the test; the test's own settings
    // die with the fixture.
    TestSettings::ReplaceInstance(m_previous);
    m_previous = nullptr;
}

void InstallFixture::LoadSettings()
{
    std::unique_ptr<TestSettings> fresh(new TestSettings(nullptr, nullptr));
    fresh->m_ClientId = kClient;
    // ReplaceInstance returns the instance it displaced. It is kept only on the first call, while
    // settings is still empty; later reloads displace the test's own object and leave m_previous
    // alone. The previous test settings are destroyed only after the new ones are in place.
    CSettings* replaced = TestSettings::ReplaceInstance(fresh.get());
    if (!settings)
        m_previous = replaced;
    settings = std::move(fresh);
}

bool InstallFixture::SetProduct(const char* name, const char* value)
{
    // The write goes under HKEY_LOCAL_MACHINE at the product key, through the sandbox.
    return RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKey, name, value);
}
