// Tests of code that reads CSettings::Instance: settings of the test's own
// (over the sandboxed registry and installation folder of SettingsFixture)
// stand in for the process's while the test runs, with the service
// addresses of the project and a client identifier.
#pragma once

#include "SettingsFixture.h"

class StandInSettings : public SettingsFixture {
protected:
    static constexpr const char* kImageBase = "http://192.0.2.10/cgi-bin/getimage?";
    static constexpr const char* kRedirectBase = "http://192.0.2.10/cgi-bin/redir?";
    static constexpr const char* kClient = "C7";

    void SetUp() override
    {
        SettingsFixture::SetUp();
        settings = Load();
        settings->SetImageURL(kImageBase);
        settings->SetRedirectURL(kRedirectBase);
        settings->m_ClientId = kClient;
        previous = TestSettings::ReplaceInstance(settings.get());
        catcher.Clear();
    }

    void TearDown() override { TestSettings::ReplaceInstance(previous); }

    std::unique_ptr<TestSettings> settings;
    CSettings* previous = nullptr;
};
