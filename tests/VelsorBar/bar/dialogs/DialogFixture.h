// What every dialog test stands on: a sandboxed registry, an installation
// folder of the test's own (with its "db\index\" and "db\save\" folders and
// nothing else), settings read from them in place of the process's, and
// the UI driver. The installation folder writes and reads the collection
// files the dialogs touch.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "install/InstallFolder.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"
#include "system/TestSettings.h"
#include "ui/DialogState.h"
#include "ui/UiDriver.h"

// A site as the dialogs make one (link and address alike, no number), as a
// collection file gives it back: an empty text reads as one blank.
Site SiteAt(const std::string& title, const std::string& address, const std::string& description = "");

class DialogFixture : public ::testing::Test {
protected:
    static constexpr const char* kHomepage = "db\\homepage.vlx";

    void SetUp() override;

    std::string IndexFolder() const { return install.File("db\\index\\"); }
    std::string SaveFolder() const { return install.File("db\\save\\"); }
    std::string IndexFile() const { return install.File("db\\index\\index.txt"); }
    // A category's file below the installation folder, and its full path.
    static std::string CategoryOf(const std::string& name) { return "db\\index\\" + name + ".vlx"; }
    std::string CategoryFile(const std::string& name) const { return install.File(CategoryOf(name)); }

    // "index.txt" listing the names, and an empty file for each.
    void MakeCategories(const std::vector<std::string>& names);
    // The engine-name field of a collection file below the folder.
    std::string EngineNameOf(const std::string& relative) const;
    // The titles of the Homepage file's sites, in its order.
    std::vector<std::string> HomepageTitles() const;
    // The lines of a text file; "<missing>" alone when it cannot be read.
    static std::vector<std::string> Lines(const std::string& path);

    RegistrySandbox registry;
    InstallFolder install;
    UiDriver ui;
    std::unique_ptr<SettingsStandIn> settings;
};
