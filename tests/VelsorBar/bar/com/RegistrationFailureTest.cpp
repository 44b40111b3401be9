// Registration when the system refuses part of it, in a sandboxed registry:
// no text for a GUID, keys that cannot be created.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <olectl.h>
#include <shlguid.h>

#include <string>
#include <vector>

#include "com/BarIds.h"
#include "com/SelfRegistration.h"
#include "host/ClassesRootSandbox.h"
#include "install/InstallFolder.h"

namespace {

#define BAR "{A83F2D61-4C7B-4E95-8D1C-2B6E90F3A714}"
#define BUTTON_KEY "Software\\Microsoft\\Internet Explorer\\Extensions\\{3D9E5A27-B184-4C6F-9E02-D75A1B8C4F63}"
#define BARS_KEY "Software\\Microsoft\\Internet Explorer\\Explorer Bars\\" BAR
#define PRODUCT_KEY "Software\\Velsor-Com\\Velsor"

// Makes the task allocator refuse blocks of one size: the 39 wide
// characters of a GUID's registry text, so StringFromIID fails.
class GuidTextRefusal : public IMallocSpy {
public:
    GuidTextRefusal() { m_registered = SUCCEEDED(CoRegisterMallocSpy(this)); }
    ~GuidTextRefusal()
    {
        if (m_registered)
            CoRevokeMallocSpy();
    }
    bool Registered() const { return m_registered; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        *object = (riid == IID_IUnknown || riid == IID_IMallocSpy) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T size) override { return size == kGuidTextBytes ? 0 : size; }
    void* STDMETHODCALLTYPE PostAlloc(void* p) override { return p; }
    void* STDMETHODCALLTYPE PreFree(void* p, BOOL) override { return p; }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* p, SIZE_T size, void** next, BOOL) override
    {
        *next = p;
        return size;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* p, BOOL) override { return p; }
    void* STDMETHODCALLTYPE PreGetSize(void* p, BOOL) override { return p; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T size, BOOL) override { return size; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* p, BOOL) override { return p; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int allocated) override { return allocated; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    static const SIZE_T kGuidTextBytes = 39 * sizeof(WCHAR);
    bool m_registered = false;
};

// A key under which no ordinary key can be created: a volatile key.
void MakeVolatile(HKEY root, const char* path)
{
    std::string parent(path, strrchr(path, '\\') - path);
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, parent.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegCloseKey(key);
}

// Registration in a sandboxed registry, the classes root included; the
// message boxes shown are caught.
class RegistrationFailure : public InstallFixture {
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        ASSERT_TRUE(classes.Ok());
        catcher.Clear();
    }

    ClassesRootSandbox classes;
};

// Without the CLSID's text nothing can be written or deleted under it.
TEST_F(RegistrationFailure, NoGuidTextWritesAndDeletesNothing)
{
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, BARS_KEY, "Kept", "x"));
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_CURRENT_USER, BARS_KEY, "Kept", "x"));
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\Version", "", "1.0"));
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, PRODUCT_KEY);

    GuidTextRefusal refusal;
    ASSERT_TRUE(refusal.Registered());
    EXPECT_EQ(SELFREG_E_CLASS, RegisterBarServer());
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, PRODUCT_KEY));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, BUTTON_KEY));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, "CLSID\\(null)"));

    EXPECT_EQ(0, UnregisterServerKeys(kBarClsid));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, BARS_KEY));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, BARS_KEY));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, "CLSID\\" BAR "\\Version"));
    EXPECT_EQ(0u, catcher.Count());
}

// The class table's first key cannot be created: what comes before it (the
// product key, the button and the bar's width) is written, the rest is not.
TEST_F(RegistrationFailure, FirstClassKeyRefusedStopsAfterTheEarlierTables)
{
    MakeVolatile(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes");
    EXPECT_EQ(SELFREG_E_CLASS, RegisterBarServer());
    std::string install;
    EXPECT_TRUE(RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "Install", &install));
    EXPECT_EQ("1", install);
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, BUTTON_KEY));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, BARS_KEY));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, BARS_KEY));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, "VelsorBar.IWBExplorerBarCtrl.1"));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, "CLSID\\" BAR));
    EXPECT_EQ(0u, catcher.Count());
}

// What a thread of the multithreaded apartment saw around the category
// calls.
struct ApartmentRun {
    HRESULT joined = E_FAIL;
    int registered = -1;
    int unregistered = -1;
    HRESULT joinedAgain = E_FAIL;  // S_FALSE: the thread was still in it
};

DWORD WINAPI ChangeCategoryInTheMultithreadedApartment(LPVOID run)
{
    ApartmentRun& seen = *static_cast<ApartmentRun*>(run);
    seen.joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    seen.registered = RegisterBarCategory(kBarClsid, CATID_InfoBand);
    seen.unregistered = UnregisterBarCategory(kBarClsid, CATID_InfoBand);
    seen.joinedAgain = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(seen.joinedAgain))
        CoUninitialize();
    if (SUCCEEDED(seen.joined))
        CoUninitialize();
    return 0;
}

// A caller whose thread is in the multithreaded apartment (where the
// category calls cannot make it single-threaded) keeps its COM: the calls
// work there and take nothing away that they did not set up.
TEST_F(RegistrationFailure, CategoryCallsLeaveTheCallersApartmentAsItWas)
{
    ApartmentRun seen;
    HANDLE thread = CreateThread(nullptr, 0, ChangeCategoryInTheMultithreadedApartment, &seen, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
    CloseHandle(thread);
    EXPECT_EQ(S_OK, seen.joined);
    EXPECT_EQ(1, seen.registered);
    EXPECT_EQ(1, seen.unregistered);
    EXPECT_EQ(S_FALSE, seen.joinedAgain);
}

struct RefusedKey {
    const char* name;
    HKEY root;
    const char* refused;  // the key under which nothing can be created
    const char* caption;
    bool button, machineWidth;  // what is written before the refusal
};

class ButtonKeyRefused : public RegistrationFailure, public ::testing::WithParamInterface<RefusedKey> {};

// The button and width keys that cannot be created are reported (message
// 10), and what comes after them is not written; registration goes on.
TEST_P(ButtonKeyRefused, IsReportedAndStopsTheButtonTable)
{
    const RefusedKey& c = GetParam();
    MakeVolatile(c.root, c.refused);
    EXPECT_EQ(0, RegisterBrowserButton(BAR));
    ASSERT_EQ(1u, catcher.Count());
    EXPECT_EQ("Fail to register Explorer Bar settings- Create Key Faild.", catcher.Boxes()[0].text);
    EXPECT_EQ(c.caption, catcher.Boxes()[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), catcher.Boxes()[0].icon);
    EXPECT_EQ(nullptr, catcher.Boxes()[0].owner);
    EXPECT_EQ(c.button, RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, BUTTON_KEY));
    EXPECT_EQ(c.machineWidth, RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, BARS_KEY));
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_CURRENT_USER, BARS_KEY));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonKeyRefused,
    ::testing::Values(
        RefusedKey { "Button", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer\\Extensions",
                     "Velsor Error", false, false },
        RefusedKey { "MachineWidth", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer\\Explorer Bars",
                     "Velsor Error", true, false },
        RefusedKey { "UserWidth", HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Explorer Bars",
                     "Notice", true, true }),
    [](const ::testing::TestParamInfo<RefusedKey>& info) { return std::string(info.param.name); });

}  // namespace
