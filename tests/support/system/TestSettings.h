// Settings of a test's own: built like the process's from the (sandboxed)
// registry and the installation folder it names, with a clock and a
// user-interface library the test chooses, and put in place of the
// process's settings while the test needs them.
#pragma once

#include "Settings.h"

class TestSettings : public CSettings {
public:
    TestSettings(long (*clock)(), const char* uiLibraryPath) : CSettings(MakeEnvironment(clock, uiLibraryPath)) {}

    using CSettings::ReplaceInstance;

private:
    static Environment MakeEnvironment(long (*clock)(), const char* uiLibraryPath)
    {
        Environment environment = { clock, uiLibraryPath };
        return environment;
    }
};
