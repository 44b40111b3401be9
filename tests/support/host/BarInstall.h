// The installation a bar object starts from, for one test: sandboxed
// registry keys (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT),
// an installation folder of its own holding "VelsorBar.tlb" (as the
// installation ships it), the product key naming that folder as "SysPath",
// and settings loaded from them standing in for the process's while the
// installation lives.
//
//     BarInstall install;                          // installed
//     BarInstall broken(BarInstall::Kind::Missing); // no product key: an installation problem
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Settings.h"
#include "host/ClassesRootSandbox.h"
#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"

class BarInstall {
public:
    enum class Kind { Installed, Missing };

    explicit BarInstall(Kind kind = Kind::Installed);
    ~BarInstall();
    BarInstall(const BarInstall&) = delete;
    BarInstall& operator=(const BarInstall&) = delete;

    // The installation folder, ending in a backslash.
    const std::string& SysPath() const { return m_folder.Path(); }
    CSettings& Settings() { return *m_settings; }
    // The message boxes shown while the settings were loaded.
    const std::vector<CaughtBox>& LoadBoxes() const { return m_loadBoxes; }

    static constexpr const char* kProductKey = "Software\\Velsor-Com\\Velsor";

private:
    RegistrySandbox m_registry;
    ClassesRootSandbox m_classes;
    TempDir m_folder;
    std::vector<CaughtBox> m_loadBoxes;
    std::unique_ptr<CSettings> m_settings;
    CSettings* m_previous = nullptr;
};
