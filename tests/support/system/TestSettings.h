// Settings objects of a test's own, built like the process's from the
// (sandboxed) registry and the installation folder it names. TestSettings
// opens the settings' protected constructor (clock and user-interface
// library chosen by the test) and instance swap to tests; SettingsStandIn
// puts settings loaded for an installation folder of the test's own in
// place of the process's while it lives.
#pragma once

#include <memory>
#include <string>

#include "Settings.h"

class TestSettings : public CSettings {
public:
    // NULL members mean the system's own.
    TestSettings(long (*clock)(), const char* uiLibraryPath) : CSettings(MakeEnvironment(clock, uiLibraryPath)) {}

    using CSettings::ReplaceInstance;

private:
    static Environment MakeEnvironment(long (*clock)(), const char* uiLibraryPath)
    {
        Environment environment = { clock, uiLibraryPath };
        return environment;
    }
};

class SettingsStandIn {
public:
    // Writes the folder (ending in a backslash) as "SysPath" of the product
    // key, loads settings from the key and puts them in place.
    explicit SettingsStandIn(const std::string& installFolder);
    ~SettingsStandIn();
    SettingsStandIn(const SettingsStandIn&) = delete;
    SettingsStandIn& operator=(const SettingsStandIn&) = delete;

    TestSettings* operator->() const { return m_settings.get(); }
    TestSettings& Get() const { return *m_settings; }

private:
    std::unique_ptr<TestSettings> m_settings;
    CSettings* m_previous = nullptr;
};
