// A settings object of its own per test, over a sandboxed registry and an
// installation folder of its own, with a clock the test sets and a stand-in
// for the system's user-interface library.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>

#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"
#include "Settings.h"
#include "system/TestFiles.h"
#include "system/TestSettings.h"

class SettingsFixture : public ::testing::Test {
protected:
    static constexpr const char* kProductKey = "Software\\Velsor-Com\\Velsor";

    // The clock every settings object of the test reads.
    static long s_now;
    static long FakeClock() { return s_now; }

    void SetUp() override
    {
        ASSERT_TRUE(sandbox.Ok());
        s_now = 1000000000;
        uiLibrary = BinPath("velsor_ui_english.dll");
        ASSERT_TRUE(SetProduct("SysPath", install.Path().c_str()));
    }

    bool SetProduct(const char* name, const char* value)
    {
        return RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKey, name, value);
    }

    // The value, or "<missing>".
    std::string Product(const char* name)
    {
        std::string value;
        if (!RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, kProductKey, name, &value))
            return "<missing>";
        return value;
    }

    void DeleteProduct(const char* name)
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }

    void RemoveProductKey() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProductKey); }

    std::unique_ptr<TestSettings> Load()
    {
        return std::unique_ptr<TestSettings>(new TestSettings(FakeClock, uiLibrary.c_str()));
    }

    RegistrySandbox sandbox;
    TempDir install;
    MsgBoxCatcher catcher;
    std::string uiLibrary;
};
