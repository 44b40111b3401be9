/*
 * SettingsStandIn writes the install folder to the key before building settings, which read the
 * key as they are built. On destruction it puts the replaced instance back.
 */
#include "system/TestSettings.h"

#include "contract/BarIdentity.h"
#include "system/RegistrySandbox.h"

SettingsStandIn::SettingsStandIn(const std::string& installFolder)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKeyPath, "SysPath", installFolder.c_str());
    m_settings.reset(new TestSettings(nullptr, nullptr));
    m_previous = TestSettings::ReplaceInstance(m_settings.get());
}

SettingsStandIn::~SettingsStandIn()
{
    // m_settings is freed only after this body runs, so the process never points at deleted
    // settings.
    TestSettings::ReplaceInstance(m_previous);
}
