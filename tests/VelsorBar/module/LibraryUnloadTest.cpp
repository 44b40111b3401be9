// VelsorBar.dll loaded, used and unloaded by a process that holds it only
// for that while, as the browser does: it loads the library when a bar
// opens and unloads it when the last bar closes, many times a day. This
// program does not link the library; it reaches the catalogue and the
// settings through their exports.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/MsgBoxCatcher.h"
#include "system/ProcessFootprint.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"

namespace {

class CMessages;
class CSettings;

typedef CMessages* (*CatalogueInstanceProc)(HINSTANCE module);
typedef const char*(__thiscall* GetMessageProc)(const CMessages* catalogue, int id);
typedef CSettings* (*SettingsInstanceProc)();
typedef const char*(__thiscall* GetProgramVersionProc)(const CSettings* settings);

template <class Proc>
Proc Export(HMODULE library, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// What one bar's life asks of the library: the product name from the
// catalogue and the program version from the settings.
struct LibraryUse {
    std::string productName;
    std::string programVersion;
};

LibraryUse LoadUseAndUnload()
{
    LibraryUse use;
    HMODULE library = LoadLibraryA(BinPath("VelsorBar.dll").c_str());
    if (!library)
        return use;
    auto catalogue = Export<CatalogueInstanceProc>(library, "_ZN9CMessages8InstanceEP11HINSTANCE__");
    auto message = Export<GetMessageProc>(library, "_ZNK9CMessages11GetMessageAEi");
    auto settings = Export<SettingsInstanceProc>(library, "_ZN9CSettings8InstanceEv");
    auto version = Export<GetProgramVersionProc>(library, "_ZNK9CSettings17GetProgramVersionEv");
    if (catalogue && message && catalogue(nullptr))
        use.productName = message(catalogue(nullptr), 1);
    if (settings && version && settings())
        use.programVersion = version(settings());
    FreeLibrary(library);
    return use;
}

// The system libraries VelsorBar.dll imports stay loaded in the browser
// whatever the bars do; held here too (each one it imports, as its import
// table names them), so that each round loads and unloads the library alone.
void HoldImportedLibraries()
{
    HMODULE library = LoadLibraryA(BinPath("VelsorBar.dll").c_str());
    if (!library)
        return;
    const BYTE* base = reinterpret_cast<const BYTE*>(library);
    const IMAGE_NT_HEADERS* headers =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress && entry->Name; ++entry)
        LoadLibraryA(reinterpret_cast<const char*>(base + entry->Name));
    FreeLibrary(library);
}

}  // namespace

// The bar registers its window class with the library's module; a class
// left registered after the library has gone would point into nothing.
TEST(LibraryUnload, TheBarWindowClassGoesWithTheLibrary)
{
    ASSERT_EQ(nullptr, GetModuleHandleA("VelsorBar.dll")) << "this program must not hold the library";
    const char* const barClass = "VelsorBarInternetExplorerClass";
    HMODULE library = LoadLibraryA(BinPath("VelsorBar.dll").c_str());
    ASSERT_NE(nullptr, library);
    // As the bar registers it, with a window procedure of the library's.
    WNDCLASSA windowClass = {};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = library;
    windowClass.lpszClassName = barClass;
    ASSERT_NE(0, RegisterClassA(&windowClass));
    FreeLibrary(library);
    WNDCLASSA found;
    EXPECT_FALSE(GetClassInfoA(library, barClass, &found));
    EXPECT_FALSE(GetClassInfoA(nullptr, barClass, &found));
}

TEST(LibraryUnload, TwoThousandLoadsLeaveNothingBehind)
{
    ASSERT_EQ(nullptr, GetModuleHandleA("VelsorBar.dll")) << "this program must not hold the library";
    // An installed product: settings without their key would report a
    // broken installation in a box.
    RegistrySandbox registry;
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Velsor-Com\\Velsor", "SysPath",
                                           BinPath("").c_str()));
    MsgBoxCatcher catcher;
    HoldImportedLibraries();
    const int rounds = 2000;
    const int checkEvery = 100;
    LibraryUse first = LoadUseAndUnload();
    ASSERT_EQ("Velsor", first.productName);
    ASSERT_EQ("2.08", first.programVersion);
    ASSERT_EQ(nullptr, GetModuleHandleA("VelsorBar.dll")) << "the library is unloaded";

    ProcessFootprint before = ProcessFootprint::Now();
    for (int i = 1; i <= rounds; ++i) {
        LibraryUse use = LoadUseAndUnload();
        ASSERT_EQ("Velsor", use.productName) << "round " << i;
        if (i % checkEvery == 0)
            ASSERT_EQ(before.freeTlsIndexes, FreeTlsIndexes()) << "after " << i << " rounds";
    }
    ProcessFootprint after = ProcessFootprint::Now();
    EXPECT_EQ(before.heapBytes, after.heapBytes);
    EXPECT_EQ(before.openHandles, after.openHandles);
    // The platform's own records may move by a few bytes, never by a
    // round's worth each time.
    EXPECT_LT(after.processHeapBytes, before.processHeapBytes + rounds * 4);
    EXPECT_EQ(0u, catcher.Count());
}
