/*
 * Builds one test's installation: sandboxed registry and classes roots and, for Kind::Installed,
 * the product key's SysPath with the type library copied into the folder. It then loads settings
 * while catching message boxes and makes them the process instance until the destructor restores
 * the previous one.
 */
#include "host/BarInstall.h"

#include <gtest/gtest.h>

namespace {

// Settings of a test's own, with the system's clock and languages.
class InstallSettings : public CSettings {
public:
    InstallSettings() : CSettings(SystemEnvironment()) {}

    using CSettings::ReplaceInstance;

private:
    static Environment SystemEnvironment()
    {
        Environment environment = { nullptr, nullptr };
        return environment;
    }
};

}  // namespace

BarInstall::BarInstall(Kind kind)
{
    EXPECT_TRUE(m_registry.Ok());
    EXPECT_TRUE(m_classes.Ok());
    if (kind == Kind::Installed) {
        EXPECT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKey, "SysPath", SysPath().c_str()));
        std::string typeLibrary;
        EXPECT_TRUE(ReadFileBytes(BinPath("VelsorBar.tlb"), &typeLibrary));
        EXPECT_TRUE(WriteFileBytes(m_folder.File("VelsorBar.tlb"), typeLibrary));
    }
    MsgBoxCatcher catcher;
    m_settings.reset(new InstallSettings());
    m_loadBoxes = catcher.Boxes();
    // The replaced instance is kept so that the destructor can put it back.
    m_previous = InstallSettings::ReplaceInstance(m_settings.get());
}

BarInstall::~BarInstall()
{
    InstallSettings::ReplaceInstance(m_previous);
}
