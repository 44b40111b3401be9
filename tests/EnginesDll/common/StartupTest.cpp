// The start-up object of the deliverable DLLs: they do not ask the loader
// for a shared libgcc DLL on each load (which under Wine searches the whole
// DLL path), C++ exceptions are still caught inside them, and the lock of
// their unwinder goes with them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "PluginNames.h"
#include "system/ImportTable.h"
#include "system/ProcessFootprint.h"
#include "system/TestFiles.h"

namespace {

// The names the module imports from the DLL called dll (any case).
std::vector<std::string> ImportsFrom(HMODULE module, const char* dll)
{
    std::vector<std::string> names;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    for (const IMAGE_IMPORT_DESCRIPTOR* entry : ImportsOf(module, dll)) {
        for (const IMAGE_THUNK_DATA* thunk =
                 reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
             thunk->u1.AddressOfData; ++thunk) {
            if (!IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal))
                names.push_back(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + thunk->u1.AddressOfData)->Name);
        }
    }
    return names;
}

bool Imports(HMODULE module, const char* dll, const char* name)
{
    for (const std::string& imported : ImportsFrom(module, dll)) {
        if (imported == name)
            return true;
    }
    return false;
}

}  // namespace

TEST(Startup, ExceptionsAreCaughtInADllWithTheDeliverablesStartup)
{
    typedef int(__cdecl * ThrowAndCatchProc)(int insideLibrary);
    // Load and unload more than once: the unwind tables are registered anew
    // with each load.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HMODULE probe = LoadLibraryA(BinPath("velsor_startup_probe.dll").c_str());
        ASSERT_NE(nullptr, probe);
        EXPECT_TRUE(Imports(probe, "kernel32.dll", "GetProcAddress")) << "the import table is read";
        EXPECT_FALSE(Imports(probe, "kernel32.dll", "GetModuleHandleA"));
        auto throwAndCatch =
            reinterpret_cast<ThrowAndCatchProc>(reinterpret_cast<void*>(GetProcAddress(probe, "ThrowAndCatch")));
        ASSERT_NE(nullptr, throwAndCatch);
        EXPECT_EQ(42, throwAndCatch(0));
        EXPECT_EQ(43, throwAndCatch(1));
        FreeLibrary(probe);
    }
}

// None of them asks the loader for a shared libgcc DLL by name.
TEST(Startup, PluginsDoNotAskForASharedRuntime)
{
    for (const char* name : { VELSOR_PLUGIN_NAMES }) {
        SCOPED_TRACE(name);
        HMODULE plugin = LoadLibraryA(BinPath(std::string(name) + ".dll").c_str());
        ASSERT_NE(nullptr, plugin);
        EXPECT_TRUE(Imports(plugin, "kernel32.dll", "GetProcAddress"));
        EXPECT_FALSE(Imports(plugin, "kernel32.dll", "GetModuleHandleA"));
        FreeLibrary(plugin);
    }
}

// Each load registers the module's unwind tables, which makes the unwinder
// create its lock; each unload must close it again.
TEST(Startup, LoadsAndUnloadsLeaveNoHandleBehind)
{
    const int rounds = 200;
    for (const char* name : { "velsor_startup_probe.dll", "Postrel.dll" }) {
        SCOPED_TRACE(name);
        // The first load may open what the process then keeps (the loader's
        // and the system libraries' own records).
        FreeLibrary(LoadLibraryA(BinPath(name).c_str()));
        int before = OpenHandles();
        for (int round = 0; round < rounds; ++round) {
            HMODULE library = LoadLibraryA(BinPath(name).c_str());
            ASSERT_NE(nullptr, library) << "round " << round;
            FreeLibrary(library);
        }
        EXPECT_EQ(before, OpenHandles());
    }
}
