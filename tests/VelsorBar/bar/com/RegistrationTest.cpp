// Registration of the built VelsorBar.dll in the test prefix with the
// platform's regsvr32, and its removal; then COM finds the bar and its type
// library through what was written.
#include <gtest/gtest.h>
#include <windows.h>
#include <comcat.h>
#include <objbase.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "com/BarIds.h"
#include "host/BrowserHost.h"
#include "host/PrefixRegistration.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"
#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"

namespace {

#define BAR "{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}"
#define INTERFACE_KEY "SOFTWARE\\Classes\\Interface\\{5E3B7C40-9A1F-4D2E-B6A3-7F19C2E48D05}"
#define TYPELIB_KEY "TypeLib\\{5E3B7C41-9A1F-4D2E-B6A3-7F19C2E48D05}"
#define BUTTON_KEY "Software\\Microsoft\\Internet Explorer\\Extensions\\{3D9E5A27-B184-4C6F-9E02-D75A1B8C4F63}"
#define BARS_KEY "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\" BAR
#define PRODUCT_KEY "Software\\Velsor-Com\\Velsor"
// Each macro ends where more text is joined on by string-literal concatenation; CACHES ends in a
// backslash so a category's GUID and "\\Enum" can be appended to name a per-category key under it.
#define CACHES "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\"

// What a registry read found: the text, "<missing>" or "<not a text>".
std::string Value(HKEY root, const char* key, const char* name)
{
    // Reads with the ANSI API, so the text comes back in the process code page and compares
    // directly with the std::string literals of the tables below.
    HKEY opened;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "<missing>";
    char data[1024];
    // One byte is held back so that data[size] below stays inside the buffer even for a 1023-byte
    // value; a longer value makes RegQueryValueExA fail with ERROR_MORE_DATA, which is reported as
    // "<missing>".
    DWORD size = sizeof data - 1, type = 0;
    const LONG read = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    if (read != ERROR_SUCCESS)
        return "<missing>";
    // Only REG_SZ counts: a REG_EXPAND_SZ or REG_DWORD value under the expected name gives "<not a
    // text>", so a test sees a wrong type rather than a wrong text.
    if (type != REG_SZ)
        return "<not a text>";
    // For a value stored with its terminator, size already counts it, and the string stops at the
    // first NUL: "1.0" stored as 4 bytes gives "1.0". The extra NUL also ends values stored
    // without one.
    data[size] = '\0';
    return data;
}

// Renders a REG_BINARY value as upper-case hex bytes separated by single spaces, e.g. the bytes
// F2,00,00,00 give "F2 00 00 00". A missing key, a failed read, any other type or a value over 64
// bytes all give "<missing>".
std::string Bytes(HKEY root, const char* key, const char* name)
{
    HKEY opened;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "<missing>";
    BYTE data[64];
    DWORD size = sizeof data, type = 0;
    const LONG read = RegQueryValueExA(opened, name, nullptr, &type, data, &size);
    RegCloseKey(opened);
    if (read != ERROR_SUCCESS || type != REG_BINARY)
        return "<missing>";
    std::string text;
    for (DWORD i = 0; i < size; ++i) {
        // Four chars hold a separating space, two hex digits and the NUL; the first byte gets no
        // leading space.
        char hex[4];
        snprintf(hex, sizeof hex, "%s%02X", i ? " " : "", data[i]);
        text += hex;
    }
    return text;
}

// Whether the category manager lists the bar among the classes of the
// Explorer Bar category.
bool InBarCategory()
{
    // Asks the standard component categories manager instead of reading registry keys, so the
    // result is what COM itself reports for the category.
    ComPtr<ICatInformation> categories;
    if (FAILED(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatInformation,
                                categories.OutVoid())))
        return false;
    CATID infoBand[1] = { CATID_InfoBand };
    ComPtr<IEnumGUID> classes;
    // A cRequired of (ULONG)-1 with no list means a class's required categories play no part in
    // the match; only the one implemented category is asked for.
    if (FAILED(categories->EnumClassesOfCategories(1, infoBand, static_cast<ULONG>(-1), nullptr, classes.Out())))
        return false;
    CLSID clsid;
    ULONG fetched = 0;
    // The loop ends at S_FALSE (no more classes) or on any error, so an enumeration that fails
    // part way answers false.
    while (classes->Next(1, &clsid, &fetched) == S_OK && fetched == 1) {
        if (IsEqualCLSID(clsid, kBarClsid))
            return true;
    }
    return false;
}

// Keeps the trailing backslash: "C:\\b\\VelsorBar.dll" gives "C:\\b\\". A path with no backslash
// gives "", as npos + 1 wraps to 0.
std::string Folder(const std::string& path)
{
    return path.substr(0, path.rfind('\\') + 1);
}

class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.Locked());
        // The test thread joins a single-threaded apartment for the category manager, the type
        // library calls and CoCreateInstance; TearDown's CoUninitialize balances it.
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        // The built module's path; the expected InprocServer32, type library, icon and SysPath
        // texts are all derived from it.
        module = PrefixRegistration::ModulePath();
    }
    void TearDown() override { CoUninitialize(); }

    PrefixRegistration prefix;
    std::string module;
};

TEST_F(Registration, WritesEveryRowOfTheTables)
{
    // These two Enum keys are seeded so that the checks after registration can prove registration
    // deletes them.
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_CURRENT_USER, CACHES "{00021493-0000-0000-C000-000000000046}\\Enum", "", "x"));
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_CURRENT_USER, CACHES "{00021494-0000-0000-C000-000000000046}\\Enum", "", "x"));
    // Taken before registering, so the Update value written during registration must lie between
    // this and the time read afterwards.
    const long before = static_cast<long>(time(nullptr));
    ASSERT_EQ(0, prefix.Register());

    const std::string icon = module + ",157";
    const std::string hotIcon = module + ",156";
    // Each row names a root, key, value name ("" is the key's default value) and the exact text
    // expected; the comparison is case-sensitive, so GUID letter case must match what registration
    // writes.
    const struct {
        HKEY root;
        const char* key;
        const char* name;
        std::string data;
    } rows[] = {
        { HKEY_LOCAL_MACHINE, INTERFACE_KEY "\\ProxyStubClsid", "", "{00020424-0000-0000-C000-000000000046}" },
        { HKEY_LOCAL_MACHINE, INTERFACE_KEY "\\ProxyStubClsid32", "", "{00020424-0000-0000-C000-000000000046}" },
        { HKEY_LOCAL_MACHINE, INTERFACE_KEY "\\TypeLib", "", "{5E3B7C41-9A1F-4d2E-B6A3-7F19C2E48D05}" },
        { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl.1\\CLSID", "", BAR },
        { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl\\CLSID", "", BAR },
        { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl\\CurVer", "", "VelsorBar.IWBExplorerBarCtrl.1" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR, "", "&VelsorBar" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\Implemented Categories\\{00021493-0000-0000-C000-000000000046}", "", "" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\TypeLib", "", "{5E3B7C41-9A1F-4D2E-B6A3-7F19C2E48D05}" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\Version", "", "1.0" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\Control", "", "" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\ProgID", "", "VelsorBar.IWBExplorerBarCtrl.1" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\VersionIndependentProgID", "", "VelsorBar.IWBExplorerBarCtrl" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\Programmable", "", "" },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\InprocServer32", "", module },
        { HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\InprocServer32", "ThreadingModel", "Apartment" },
        { HKEY_CLASSES_ROOT, TYPELIB_KEY "\\1.0", "", "VelsorBar 1.0 Type Library" },
        { HKEY_CLASSES_ROOT, TYPELIB_KEY "\\1.0\\0\\win32", "", module },
        { HKEY_CLASSES_ROOT, TYPELIB_KEY "\\1.0\\FLAGS", "", "0" },
        { HKEY_CLASSES_ROOT, TYPELIB_KEY "\\1.0\\HELPDIR", "", "" },
        { HKEY_LOCAL_MACHINE, BUTTON_KEY, "ButtonText", "Velsor" },
        { HKEY_LOCAL_MACHINE, BUTTON_KEY, "Default Visible", "Yes" },
        { HKEY_LOCAL_MACHINE, BUTTON_KEY, "HotIcon", hotIcon },
        { HKEY_LOCAL_MACHINE, BUTTON_KEY, "Icon", icon },
        { HKEY_LOCAL_MACHINE, BUTTON_KEY, "CLSID", "{E0DD6CAB-2D10-11D2-8F1A-0000F87ABD16}" },
        { HKEY_LOCAL_MACHINE, BUTTON_KEY, "BandCLSID", BAR },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "SysPath", Folder(module) },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "barCLSID", BAR },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Version", "2.08" },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "LastVersion", "2.08" },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Auto", "No" },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Engine", "Pelton" },
        { HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Install", "1" },
    };
    // SCOPED_TRACE labels any failing row with its key and value name, since all rows share one
    // EXPECT.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.name);
        EXPECT_EQ(row.data, Value(row.root, row.key, row.name));
    }
    // BarSize must be REG_BINARY in both hives; Bytes returns "<missing>" for any other type.
    EXPECT_EQ("F2 00 00 00", Bytes(HKEY_LOCAL_MACHINE, BARS_KEY, "BarSize"));
    EXPECT_EQ("F2 00 00 00", Bytes(HKEY_CURRENT_USER, BARS_KEY, "BarSize"));
    // atol turns a missing or non-numeric value into 0, which fails the lower bound check.
    const long update = atol(Value(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Update").c_str());
    EXPECT_GE(update, before);
    EXPECT_LE(update, static_cast<long>(time(nullptr)));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, CACHES "{00021493-0000-0000-C000-000000000046}\\Enum"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, CACHES "{00021494-0000-0000-C000-000000000046}\\Enum"));
    EXPECT_TRUE(InBarCategory());

    // A second registration writes the installation values again.
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Install", "0"));
    // "12" is far below before, so the check after the second registration proves Update was
    // rewritten and not merely left in place.
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Update", "12"));
    ASSERT_EQ(0, prefix.Register());
    EXPECT_EQ("1", Value(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Install"));
    EXPECT_GE(atol(Value(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Update").c_str()), before);
}

TEST_F(Registration, ComFindsAWorkingBarAndItsTypeLibrary)
{
    ASSERT_EQ(0, prefix.Register());

    ComPtr<ITypeLib> library;
    // Version 1.0 with lcid 0 is looked up through the TypeLib keys that registration wrote, not
    // by loading the module directly.
    ASSERT_EQ(S_OK, LoadRegTypeLib(kTypeLibId, 1, 0, 0, library.Out()));
    ComPtr<ITypeInfo> scripting;
    EXPECT_EQ(S_OK, library->GetTypeInfoOfGuid(kScriptingIid, scripting.Out()));
    Bstr path;
    ASSERT_EQ(S_OK, QueryPathOfRegTypeLib(kTypeLibId, 1, 0, 0, path.Out()));
    // Compared case-insensitively as wide text, since the registered path and the module path may
    // differ in case.
    EXPECT_EQ(0, lstrcmpiW(Bstr::FromAnsi(module.c_str()).Get(), path.Get()));

    // The installation is the build folder, which holds no collections:
    // the bar's messages about them are caught.
    MsgBoxCatcher catcher;
    BrowserHost host;
    ComPtr<IDeskBand> bar;
    // Created through CoCreateInstance, so this also proves the InprocServer32 entry leads COM to
    // the built module.
    ASSERT_EQ(S_OK, CoCreateInstance(kBarClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDeskBand, bar.OutVoid()));
    ComPtr<IObjectWithSite> sited;
    ASSERT_EQ(S_OK, sited.QueryFrom(bar.Get(), IID_IObjectWithSite));
    ASSERT_EQ(S_OK, sited->SetSite(host.Site()));
    // Dropped at once so that only bar holds the object when its last reference is counted at the
    // end.
    sited.Reset();
    HWND window = nullptr;
    EXPECT_EQ(S_OK, bar->GetWindow(&window));
    EXPECT_TRUE(IsWindow(window));
    ASSERT_NE(nullptr, host.Hosted());
    EXPECT_EQ(1u, host.Hosted()->Navigations().size());

    // Its page binds names through the type library found in the module.
    ComPtr<IDispatch> external;
    ASSERT_EQ(S_OK, external.QueryFrom(bar.Get(), IID_IDispatch));
    // GetIDsOfNames takes a non-const name array; the call only reads it.
    LPOLESTR name = const_cast<LPOLESTR>(L"GetCount");
    DISPID id = 0;
    EXPECT_EQ(S_OK, external->GetIDsOfNames(IID_NULL, &name, 1, 0, &id));
    EXPECT_EQ(506, id);
    external.Reset();

    EXPECT_EQ(S_OK, bar->CloseDW(0));
    // Detach then Release exposes the final count; 0 proves this was the last reference and
    // nothing else keeps the bar alive.
    EXPECT_EQ(0u, bar.Detach()->Release());
    EXPECT_TRUE(host.AllReleased());
}

// What unregistration removes.
const struct {
    HKEY root;
    const char* key;
} kRemoved[] = {
    { HKEY_CLASSES_ROOT, "CLSID\\" BAR },
    { HKEY_LOCAL_MACHINE, INTERFACE_KEY "\\ProxyStubClsid" },
    { HKEY_LOCAL_MACHINE, INTERFACE_KEY "\\ProxyStubClsid32" },
    { HKEY_LOCAL_MACHINE, INTERFACE_KEY "\\TypeLib" },
    { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl.1" },
    { HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl" },
    { HKEY_LOCAL_MACHINE, BARS_KEY },
    { HKEY_CURRENT_USER, BARS_KEY },
    { HKEY_LOCAL_MACHINE, BUTTON_KEY },
    { HKEY_LOCAL_MACHINE, PRODUCT_KEY },
};

TEST_F(Registration, UnregisteringRemovesWhatTheRemovalTableNames)
{
    ASSERT_EQ(0, prefix.Register());
    // Asserted first, so the category check after unregistration shows unregistration took the bar
    // out rather than it never being in.
    ASSERT_TRUE(InBarCategory());
    ASSERT_EQ(0, prefix.Unregister());

    for (const auto& row : kRemoved) {
        SCOPED_TRACE(row.key);
        EXPECT_FALSE(RegistrySandbox::KeyExists(row.root, row.key));
    }
    EXPECT_FALSE(InBarCategory());
    // The vendor key stays, and so does the type library's key, which still
    // holds its version keys when the platform is asked to delete it.
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Velsor-Com"));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, TYPELIB_KEY "\\1.0"));
}

// Unregistration can be repeated, and it finishes what a cleaner or an
// uninstall stopped half way left behind: a class no longer in the bar
// category counts as removed from it, and every other key still goes.
TEST_F(Registration, UnregisteringWhatIsPartlyGoneRemovesTheRest)
{
    const struct {
        const char* name;
        const char* goneFirst;  // NULL: unregistered once already
    } cases[] = {
        { "unregistered before", nullptr },
        { "no \"Implemented Categories\"", "CLSID\\" BAR "\\Implemented Categories" },
        { "no class key", "CLSID\\" BAR },
    };
    // Each case begins with a fresh registration, so every case starts from the full set of keys
    // before its own removal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, prefix.Register());
        // SHDeleteKeyA removes the key with all its subkeys, as a cleaner would.
        if (c.goneFirst)
            ASSERT_EQ(ERROR_SUCCESS, SHDeleteKeyA(HKEY_CLASSES_ROOT, c.goneFirst));
        else
            ASSERT_EQ(0, prefix.Unregister());
        // The unregistration under test must still return 0 although part of what it removes is
        // already gone.
        EXPECT_EQ(0, prefix.Unregister());
        for (const auto& row : kRemoved) {
            SCOPED_TRACE(row.key);
            EXPECT_FALSE(RegistrySandbox::KeyExists(row.root, row.key));
        }
        EXPECT_FALSE(InBarCategory());
    }
}

TEST(Regsvr32, ExitCodes)
{
    const struct {
        const char* name;
        std::string module;
        int code;
    } cases[] = {
        { "no such module", BinPath("NoSuchModule.dll"), 3 },
        { "no registration entry point", BinPath("Pelton.dll"), 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "/s" keeps regsvr32 from showing message boxes, so only its exit code reports the
        // outcome; the quotes keep a path with spaces whole.
        EXPECT_EQ(c.code, PrefixRegistration::RunRegsvr32("/s \"" + c.module + "\""));
    }
}

}  // namespace
