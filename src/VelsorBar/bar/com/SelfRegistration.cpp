#include "com/SelfRegistration.h"

#include <objbase.h>
#include <comcat.h>
#include <olectl.h>
#include <shlguid.h>

#include <stdio.h>
#include <string.h>

#include "Messages.h"
#include "Settings.h"
#include "com/BarIds.h"
#include "com/ModuleText.h"
#include "contract/BarIdentity.h"
#include "kit/ComApartment.h"
#include "kit/ComBoundary.h"
#include "kit/ComPtr.h"
#include "kit/UniqueHandle.h"
#include "res/BarComIds.h"

namespace {

const int kPathSize = 260;
const int kSysPathSize = 780;
const char kMenuText[] = "&VelsorBar";
const char kButtonKeyBase[] = "Software\\Microsoft\\Internet Explorer\\Extensions\\";
const char kBarSizeKey[] = "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\%s";
// The class the browser runs a toolbar button of an Explorer Bar with.
const char kButtonRunner[] = "{E0DD6CAB-2D10-11D2-8F1A-0000F87ABD16}";
// 242 pixels, as a little-endian 32-bit integer.
const BYTE kBarSize[4] = { 0xF2, 0x00, 0x00, 0x00 };

// What a row of the class table writes as its data.
enum class Data { Text, ClsidText, ModulePath, MenuText };

struct ClassRow {
    HKEY root;
    const char* key;  // "%s" stands for the CLSID text
    const char* name;  // NULL: the key's default value
    Data data;
    const char* text;
};

#define VELSOR_INTERFACE_KEY "SOFTWARE\\Classes\\Interface\\{5E3B7C40-9A1F-4D2E-B6A3-7F19C2E48D05}"
#define VELSOR_TYPELIB_KEY "TypeLib\\{5E3B7C41-9A1F-4D2E-B6A3-7F19C2E48D05}"
#define VELSOR_PROGID "VelsorBar.IWBExplorerBarCtrl"
#define VELSOR_PROXY_STUB "{00020424-0000-0000-C000-000000000046}"

const ClassRow kClassTable[] = {
    { HKEY_LOCAL_MACHINE, VELSOR_INTERFACE_KEY "\\ProxyStubClsid", NULL, Data::Text, VELSOR_PROXY_STUB },
    { HKEY_LOCAL_MACHINE, VELSOR_INTERFACE_KEY "\\ProxyStubClsid32", NULL, Data::Text, VELSOR_PROXY_STUB },
    // The lower-case "d" is how the row has always been written.
    { HKEY_LOCAL_MACHINE, VELSOR_INTERFACE_KEY "\\TypeLib", NULL, Data::Text, "{5E3B7C41-9A1F-4d2E-B6A3-7F19C2E48D05}" },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID ".1\\CLSID\\", NULL, Data::ClsidText, NULL },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID "\\CLSID\\", NULL, Data::ClsidText, NULL },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID "\\CurVer\\", NULL, Data::Text, VELSOR_PROGID ".1" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s", NULL, Data::MenuText, NULL },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Implemented Categories\\{00021493-0000-0000-C000-000000000046}\\", NULL, Data::Text, "" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\TypeLib", NULL, Data::Text, "{5E3B7C41-9A1F-4D2E-B6A3-7F19C2E48D05}" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Version", NULL, Data::Text, "1.0" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Control", NULL, Data::Text, "" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\ProgID", NULL, Data::Text, VELSOR_PROGID ".1" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\VersionIndependentProgID", NULL, Data::Text, VELSOR_PROGID },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Programmable", NULL, Data::Text, "" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\InprocServer32", NULL, Data::ModulePath, NULL },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\InprocServer32", "ThreadingModel", Data::Text, "Apartment" },
    { HKEY_CLASSES_ROOT, VELSOR_TYPELIB_KEY "\\1.0", NULL, Data::Text, "VelsorBar 1.0 Type Library" },
    { HKEY_CLASSES_ROOT, VELSOR_TYPELIB_KEY "\\1.0\\0\\win32", NULL, Data::ModulePath, NULL },
    { HKEY_CLASSES_ROOT, VELSOR_TYPELIB_KEY "\\1.0\\FLAGS", NULL, Data::Text, "0" },
    { HKEY_CLASSES_ROOT, VELSOR_TYPELIB_KEY "\\1.0\\HELPDIR", NULL, Data::Text, "" },
};

struct RemovalRow {
    HKEY root;
    const char* key;  // "%s" stands for the CLSID text
};

const RemovalRow kRemovalTable[] = {
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\InprocServer32" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Implemented Categories" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\TypeLib" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Version" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Control" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\ProgID" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\VersionIndependentProgID" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\Programmable" },
    { HKEY_CLASSES_ROOT, "CLSID\\%s\\" },
    { HKEY_CLASSES_ROOT, VELSOR_TYPELIB_KEY },
    { HKEY_LOCAL_MACHINE, VELSOR_INTERFACE_KEY "\\ProxyStubClsid" },
    { HKEY_LOCAL_MACHINE, VELSOR_INTERFACE_KEY "\\ProxyStubClsid32" },
    { HKEY_LOCAL_MACHINE, VELSOR_INTERFACE_KEY "\\TypeLib" },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID ".1\\CLSID\\" },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID "\\CLSID\\" },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID "\\CurVer\\" },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID ".1" },
    { HKEY_CLASSES_ROOT, VELSOR_PROGID },
    { HKEY_LOCAL_MACHINE, kBarSizeKey },
    { HKEY_CURRENT_USER, kBarSizeKey },
};

// The shell's cached lists of vertical and horizontal bars: once they are
// gone the browser builds them again, with the new bar in them.
const char* const kBarCaches[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\"
    "{00021493-0000-0000-C000-000000000046}\\Enum",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Discardable\\PostSetup\\Component Categories\\"
    "{00021494-0000-0000-C000-000000000046}\\Enum",
};

// The registry text of a GUID ("{...}", upper case); false when the system
// cannot make it, and then nothing may be written under it.
bool GuidText(REFGUID guid, char (&text)[kPathSize])
{
    text[0] = '\0';
    LPOLESTR wide = nullptr;
    if (FAILED(StringFromIID(guid, &wide)) || !wide)
        return false;
    const int written = WideCharToMultiByte(CP_ACP, 0, wide, -1, text, kPathSize, nullptr, nullptr);
    CoTaskMemFree(wide);
    return written > 0;
}

// The full path of the module the message catalogue was loaded from.
void ModulePath(char* path, DWORD size)
{
    path[0] = '\0';
    if (GetModuleFileNameA(BarModule(), path, size) >= size)
        path[size - 1] = '\0';
}

void ShowKeyFailure(int captionId)
{
    CMessages* catalogue = CMessages::Instance(NULL);
    if (catalogue)
        catalogue->MsgBox(NULL, 10, captionId, MB_ICONERROR);
}

RegKey CreateKey(HKEY root, const char* path)
{
    RegKey key;
    if (RegCreateKeyExA(root, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE, NULL, key.Out(), NULL) != ERROR_SUCCESS)
        key.Detach();
    return key;
}

LONG SetText(HKEY key, const char* name, const char* text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(strlen(text) + 1));
}

void SetBarSize(HKEY key)
{
    RegSetValueExA(key, "BarSize", 0, REG_BINARY, kBarSize, sizeof kBarSize);
}

const char* RowData(const ClassRow& row, const char* clsidText, const char* modulePath, const char* menuText)
{
    switch (row.data) {
    case Data::ClsidText:
        return clsidText;
    case Data::ModulePath:
        return modulePath;
    case Data::MenuText:
        return menuText;
    case Data::Text:
        break;
    }
    return row.text;
}

int WriteClassRow(const ClassRow& row, const char* clsidText, const char* data)
{
    char path[kPathSize * 2];
    snprintf(path, sizeof path, row.key, clsidText);
    RegKey key = CreateKey(row.root, path);
    if (!key)
        return 0;
    const LONG set = SetText(key.Get(), row.name, data);
    RegFlushKey(key.Get());
    return set == ERROR_SUCCESS;
}

// COM is set up for the call and taken down again only when this call set
// it up: a caller in the multithreaded apartment keeps its COM.
int ChangeCategory(REFCLSID clsid, REFGUID category, bool add)
{
    ComApartment apartment;
    ComPtr<ICatRegister> manager;
    HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, NULL, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                                  manager.OutVoid());
    if (SUCCEEDED(hr)) {
        CATID categories[1] = { category };
        hr = add ? manager->RegisterClassImplCategories(clsid, 1, categories)
                 : manager->UnRegisterClassImplCategories(clsid, 1, categories);
    }
    return SUCCEEDED(hr);
}

// Whether the class is still listed in the category; also when that cannot
// be told, so that a failure to remove it is not taken for its absence.
bool InCategory(REFCLSID clsid, REFGUID category)
{
    char clsidText[kPathSize];
    char categoryText[kPathSize];
    if (!GuidText(clsid, clsidText) || !GuidText(category, categoryText))
        return true;
    char path[kPathSize * 3];
    snprintf(path, sizeof path, "CLSID\\%s\\Implemented Categories\\%s", clsidText, categoryText);
    RegKey key;
    const LONG opened = RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, key.Out());
    if (opened != ERROR_SUCCESS)
        key.Detach();
    return opened != ERROR_FILE_NOT_FOUND;
}

}  // namespace

HRESULT RegisterBarServer() noexcept
{
    return ComBoundary([]() -> HRESULT {
        if (!RegisterServerKeys(kBarClsid, kMenuText))
            return SELFREG_E_CLASS;
        if (!RegisterBarCategory(kBarClsid, CATID_InfoBand))
            return SELFREG_E_CLASS;
        return S_OK;
    });
}

HRESULT UnregisterBarServer() noexcept
{
    return ComBoundary([]() -> HRESULT {
        if (!UnregisterBarCategory(kBarClsid, CATID_InfoBand))
            return SELFREG_E_CLASS;
        if (!UnregisterServerKeys(kBarClsid))
            return SELFREG_E_CLASS;
        return S_OK;
    });
}

int RegisterServerKeys(REFCLSID clsid, const char* menuText)
{
    char clsidText[kPathSize];
    if (!GuidText(clsid, clsidText))
        return 0;
    char modulePath[kPathSize];
    ModulePath(modulePath, sizeof modulePath);

    WriteInstallSettings(clsidText);
    RegisterBrowserButton(clsidText);

    for (const ClassRow& row : kClassTable) {
        if (!WriteClassRow(row, clsidText, RowData(row, clsidText, modulePath, menuText)))
            return 0;
    }
    for (const char* cache : kBarCaches)
        RegDeleteKeyA(HKEY_CURRENT_USER, cache);
    return 1;
}

int RegisterBrowserButton(const char* clsidText)
{
    char buttonText[kPathSize];
    if (!GuidText(kBrowserButtonId, buttonText)) {
        ShowKeyFailure(8);
        return 0;
    }
    char buttonKey[kPathSize * 2];
    snprintf(buttonKey, sizeof buttonKey, "%s%s", kButtonKeyBase, buttonText);
    RegKey button = CreateKey(HKEY_LOCAL_MACHINE, buttonKey);
    if (!button) {
        ShowKeyFailure(8);
        return 0;
    }
    char iconModule[kPathSize] = "";
    GetModuleFileNameA(GetModuleHandleA("VelsorBar.dll"), iconModule, sizeof iconModule);
    iconModule[kPathSize - 1] = '\0';
    char hotIcon[kPathSize + 16];
    char icon[kPathSize + 16];
    snprintf(hotIcon, sizeof hotIcon, "%s,%d", iconModule, IDI_BAR_BUTTON_HOT);
    snprintf(icon, sizeof icon, "%s,%d", iconModule, IDI_BAR_BUTTON);
    SetText(button.Get(), "ButtonText", "Velsor");
    SetText(button.Get(), "Default Visible", "Yes");
    SetText(button.Get(), "HotIcon", hotIcon);
    SetText(button.Get(), "Icon", icon);
    SetText(button.Get(), "CLSID", kButtonRunner);
    SetText(button.Get(), "BandCLSID", clsidText);
    button.Reset();

    char barSizeKey[kPathSize * 2];
    snprintf(barSizeKey, sizeof barSizeKey, kBarSizeKey, clsidText);
    RegKey machine = CreateKey(HKEY_LOCAL_MACHINE, barSizeKey);
    if (!machine) {
        ShowKeyFailure(8);
        return 0;
    }
    SetBarSize(machine.Get());
    machine.Reset();

    RegKey user = CreateKey(HKEY_CURRENT_USER, barSizeKey);
    if (!user) {
        ShowKeyFailure(70);
        return 0;
    }
    SetBarSize(user.Get());
    return 1;
}

int WriteInstallSettings(const char* clsidText)
{
    RegKey key = CreateKey(HKEY_LOCAL_MACHINE, kProductKeyPath);
    if (!key)
        return 0;
    char sysPath[kSysPathSize];
    ModulePath(sysPath, sizeof sysPath);
    char* lastSlash = strrchr(sysPath, '\\');
    if (lastSlash)
        lastSlash[1] = '\0';
    SetText(key.Get(), "SysPath", sysPath);
    SetText(key.Get(), "barCLSID", clsidText);
    const char* version = BarMessage(5);
    if (*version) {
        SetText(key.Get(), "Version", version);
        SetText(key.Get(), "LastVersion", version);
    }
    SetText(key.Get(), "Auto", "No");
    SetText(key.Get(), "Engine", "Pelton");
    // The settings are loaded here, with "SysPath" in place, because a first
    // load takes "Install" as the sign of a first start and resets it: after
    // registration it must read "1".
    CSettings* settings = CSettings::Instance();
    SetText(key.Get(), "Install", "1");
    key.Reset();
    if (settings)
        settings->WriteUpdateTime();
    return 1;
}

int RegisterBarCategory(REFCLSID clsid, REFGUID category)
{
    return ChangeCategory(clsid, category, true);
}

// A class no longer in the category counts as removed from it: the category
// manager fails when the class's key or its "Implemented Categories" are
// gone (unregistered before, a cleaner, an uninstall stopped half way), and
// unregistration must still remove the rest.
int UnregisterBarCategory(REFCLSID clsid, REFGUID category)
{
    return ChangeCategory(clsid, category, false) || !InCategory(clsid, category);
}

int UnregisterServerKeys(REFCLSID clsid)
{
    char clsidText[kPathSize];
    if (!GuidText(clsid, clsidText))
        return 0;
    for (const RemovalRow& row : kRemovalTable) {
        char path[kPathSize * 2];
        snprintf(path, sizeof path, row.key, clsidText);
        RegDeleteKeyA(row.root, path);
    }
    char buttonText[kPathSize];
    if (!GuidText(kBrowserButtonId, buttonText))
        return 1;
    char buttonKey[kPathSize * 2];
    snprintf(buttonKey, sizeof buttonKey, "%s%s", kButtonKeyBase, buttonText);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, buttonKey);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kProductKeyPath);
    return 1;
}
