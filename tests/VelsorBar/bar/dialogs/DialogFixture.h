// What every dialog test stands on: a sandboxed registry, an installation
// folder of the test's own with its "db\index\" and "db\save\" folders,
// settings read from them in place of the process's, and the UI driver.
// Helpers write and read the collection files and line files the dialogs
// touch.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"
#include "system/TestSettings.h"
#include "ui/DialogState.h"
#include "ui/UiDriver.h"

// One site of a collection file.
struct Site {
    std::string title;
    std::string link;
    std::string url;
    std::string description;

    bool operator==(const Site& other) const
    {
        return title == other.title && link == other.link && url == other.url && description == other.description;
    }
};

void PrintTo(const Site& site, std::ostream* out);

// A site whose link and address are both address.
Site SiteAt(const std::string& title, const std::string& address, const std::string& description = "");

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::string IndexFolder() const { return install.Path() + "db\\index\\"; }
    std::string SaveFolder() const { return install.Path() + "db\\save\\"; }
    std::string CategoryFile(const std::string& name) const { return IndexFolder() + name + ".vlx"; }
    std::string IndexFile() const { return IndexFolder() + "index.txt"; }

    // A collection file holding the sites, written as the bar writes one.
    static void WriteSites(const std::string& path, const std::vector<Site>& sites);
    // The sites of a collection file; its engine-name field goes to engine.
    static std::vector<Site> ReadSites(const std::string& path, std::string* engine = nullptr);
    // Categories: "index.txt" with the names and an empty file for each.
    void MakeCategories(const std::vector<std::string>& names);
    // The lines of a text file, "<missing>" alone when it cannot be read.
    static std::vector<std::string> Lines(const std::string& path);

    RegistrySandbox registry;
    TempDir install;
    UiDriver ui;
    std::unique_ptr<SettingsStandIn> settings;
};
