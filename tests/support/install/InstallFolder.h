// An installation of the bar in a folder of the test's own: the folder the
// product key's "SysPath" names, with "Velsor.ini", "engines.cfg",
// "engines.lst", the Visual Index ("db\index\index.txt" and one collection
// file per category), the Homepage ("db\homepage.vlx"), the saved-search
// folder "db\save\" and the plug-in libraries, copied from the build.
//
//     class Controller : public InstallFixture {};
//     TEST_F(Controller, ShowsTheHomepage)
//     {
//         CCollectionManager manager;      // reads the installation below
//         ...
//         EXPECT_EQ(3u, install.ReadCollection("db\\homepage.vlx").size());
//     }
//
// InstallFixture lays out InstallLayout::Default() before each test and
// puts settings read from it in place of the process's. A test changes the
// files with the Write... members before it builds what reads them; after
// changing a registry value or "Velsor.ini" it calls LoadSettings().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contract/BarIdentity.h"
#include "plugin/PluginLoader.h"
#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"
#include "system/TestSettings.h"

// A site of a collection file: link, url, headerTitle, description,
// numTitle (PluginItem's fields).
using Site = PluginItem;

// The header titles of the sites, in their order.
std::vector<std::string> SiteTitles(const std::vector<Site>& sites);

struct Category {
    std::string name;
    std::vector<Site> sites;
};

struct InstallLayout {
    // Records of "engines.cfg", key and value as the file holds them ("url",
    // "q", "name", "fnc", "ele", "nxt", "root", "rtURL", "actv", ...).
    std::vector<PluginSettings> engines;
    // "engines.lst": the user's engines, in menu order.
    std::vector<std::string> menuEngines;
    // Base names of libraries copied from the build into the folder.
    std::vector<std::string> plugins;
    std::vector<Category> categories;
    std::vector<Site> homepage;
    std::vector<std::string> iniLines;

    // Three real engines (Pelton, Tamsel, Orvik) with their plug-ins, in the
    // menu in that order; categories "News" (two sites), "Sports" (one) and
    // "Travel" (none); a Homepage of three sites; service addresses of the
    // product and servers on the loopback address.
    static InstallLayout Default();
};

class InstallFolder {
public:
    InstallFolder();

    // The folder, ending in a backslash.
    const std::string& SysPath() const { return m_dir.Path(); }
    // A file below the folder ("db\\save\\x.vlx").
    std::string File(const std::string& relative) const { return m_dir.File(relative); }

    void Lay(const InstallLayout& layout);
    void WriteEngines(const std::vector<PluginSettings>& engines);
    void WriteMenuEngines(const std::vector<std::string>& names);
    void WriteIni(const std::vector<std::string>& lines);
    // "index.txt" and each category's file.
    void WriteIndex(const std::vector<Category>& categories);
    // A collection file as the bar writes it, its collection named name.
    void WriteCollection(const std::string& relative, const std::vector<Site>& sites,
                         const std::string& name = "Homepage", const std::string& searchTitle = "");
    // The sites of a collection file as the class library reads them;
    // empty (and a failure) when it cannot be read.
    std::vector<Site> ReadCollection(const std::string& relative) const;
    // The plug-in <name>.dll of the build, copied as <as>.dll.
    void CopyPlugin(const std::string& name, const std::string& as = "");
    // The installation as it ships (every file the build's installation.txt
    // lists, from the binary folder, in its sub-folder), over what the
    // folder holds; but this folder's "Velsor.ini" stays, so that the
    // servers remain the test's own.
    void LayShipped();

private:
    TempDir m_dir;
};

class InstallFixture : public ::testing::Test {
protected:
    static constexpr const char* kProductKey = kProductKeyPath;
    static constexpr const char* kImageBase = "http://192.0.2.10/cgi-bin/getimage?";
    static constexpr const char* kRedirectBase = "http://192.0.2.10/cgi-bin/redir?";
    static constexpr const char* kClient = "C7";

    void SetUp() override;
    void TearDown() override;

    // Settings read afresh from the registry and the folder, with the client
    // identifier kClient, in place of the process's.
    void LoadSettings();
    bool SetProduct(const char* name, const char* value);

    RegistrySandbox sandbox;
    InstallFolder install;
    MsgBoxCatcher catcher;
    std::unique_ptr<TestSettings> settings;

private:
    CSettings* m_previous = nullptr;
};
