// The COM server through the exports of the built VelsorBar.dll: class
// objects, the bars they make, and when the module may be unloaded.
#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "com/BarIds.h"
#include "host/BarFixture.h"
#include "kit/ComPtr.h"
#include "threads/CommandWindow.h"

namespace {

// Calls the module's own exports found by name, so class objects and unload answers come straight
// from the DLL rather than through COM's lookup.
class ServerExports : public BarFixture {
protected:
    using GetClassObjectFn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    using CanUnloadNowFn = HRESULT(WINAPI*)();

    void SetUp() override
    {
        BarFixture::SetUp();
        // GetModuleHandleA neither loads the module nor adds a reference to it, so it must already
        // be in the process.
        HMODULE module = GetModuleHandleA("VelsorBar.dll");
        ASSERT_NE(nullptr, module);
        getClassObject = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<CanUnloadNowFn>(GetProcAddress(module, "DllCanUnloadNow"));
        ASSERT_NE(nullptr, getClassObject);
        ASSERT_NE(nullptr, canUnloadNow);
        // Every test starts from S_OK, so a later S_FALSE comes only from the objects the test
        // holds.
        ASSERT_EQ(S_OK, canUnloadNow());
    }

    ComPtr<IClassFactory> Factory()
    {
        ComPtr<IClassFactory> factory;
        // EXPECT rather than ASSERT, because a fatal assertion cannot return a value; callers
        // assert on the returned pointer.
        EXPECT_EQ(S_OK, getClassObject(kBarClsid, IID_IClassFactory, factory.OutVoid()));
        return factory;
    }

    GetClassObjectFn getClassObject = nullptr;
    CanUnloadNowFn canUnloadNow = nullptr;
};

TEST_F(ServerExports, ClassObjectsAreHandedOutForTheBarClassOnly)
{
    static const CLSID kOther = { 0x12345678, 0x1234, 0x1234, { 1, 2, 3, 4, 5, 6, 7, 8 } };
    const struct {
        const char* name;
        const CLSID* clsid;
        const IID* iid;
        HRESULT result;
    } cases[] = {
        { "bar, IClassFactory", &kBarClsid, &IID_IClassFactory, S_OK },
        { "bar, IUnknown", &kBarClsid, &IID_IUnknown, S_OK },
        { "bar, IDispatch", &kBarClsid, &IID_IDispatch, E_NOINTERFACE },
        { "bar, IClassFactory2", &kBarClsid, &IID_IClassFactory2, E_NOINTERFACE },
        { "other class, IClassFactory", &kOther, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE },
        { "WebBrowser class, IUnknown", &CLSID_WebBrowser, &IID_IUnknown, CLASS_E_CLASSNOTAVAILABLE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The out pointer is filled with a poison value so that failing calls are proven to write
        // nullptr.
        void* object = kPoison;
        EXPECT_EQ(c.result, getClassObject(*c.clsid, *c.iid, &object));
        if (FAILED(c.result)) {
            EXPECT_EQ(nullptr, object);
            EXPECT_EQ(S_OK, canUnloadNow());
            continue;
        }
        ASSERT_NE(nullptr, object);
        // A live class object keeps the module loaded; releasing it to a count of 0 lets it unload
        // again.
        EXPECT_EQ(S_FALSE, canUnloadNow());
        EXPECT_EQ(0u, static_cast<IUnknown*>(object)->Release());
        EXPECT_EQ(S_OK, canUnloadNow());
    }
}

TEST_F(ServerExports, FactoryLivesAsLongAsItsOneReference)
{
    IClassFactory* factory = nullptr;
    ASSERT_EQ(S_OK, getClassObject(kBarClsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    // AddRef returning 2 shows the factory came back with exactly one reference.
    EXPECT_EQ(2u, factory->AddRef());
    EXPECT_EQ(1u, factory->Release());
    EXPECT_EQ(S_FALSE, canUnloadNow());

    IUnknown* identity = nullptr;
    ASSERT_EQ(S_OK, factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    EXPECT_EQ(static_cast<IUnknown*>(factory), identity);
    identity->Release();
    void* other = kPoison;
    EXPECT_EQ(E_NOINTERFACE, factory->QueryInterface(IID_IDispatch, &other));
    EXPECT_EQ(nullptr, other);

    EXPECT_EQ(E_NOTIMPL, factory->LockServer(TRUE));
    EXPECT_EQ(E_NOTIMPL, factory->LockServer(FALSE));
    EXPECT_EQ(0u, factory->Release());
    EXPECT_EQ(S_OK, canUnloadNow());
}

// A bar that never got a window leaves nothing alive when its last
// reference goes: a refused interface, or a bar only looked at.
TEST_F(ServerExports, CreateInstanceCases)
{
    ComPtr<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    // The factory's own pointer serves as a non-null outer unknown, which is all the aggregation
    // case needs.
    IUnknown* outer = reinterpret_cast<IUnknown*>(factory.Get());
    const struct {
        const char* name;
        IUnknown* outer;
        const IID* iid;
        HRESULT result;
    } cases[] = {
        { "IDeskBand", nullptr, &IID_IDeskBand, S_OK },
        { "IUnknown", nullptr, &IID_IUnknown, S_OK },
        { "IDispatch", nullptr, &IID_IDispatch, S_OK },
        { "aggregated", outer, &IID_IUnknown, CLASS_E_NOAGGREGATION },
        { "IOleObject", nullptr, &IID_IOleObject, E_NOINTERFACE },
        { "IOleInPlaceSiteEx", nullptr, &IID_IOleInPlaceSiteEx, E_NOINTERFACE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* object = kPoison;
        EXPECT_EQ(c.result, factory->CreateInstance(c.outer, *c.iid, &object));
        if (SUCCEEDED(c.result)) {
            ASSERT_NE(nullptr, object);
            EXPECT_EQ(0u, static_cast<IUnknown*>(object)->Release());
        } else {
            EXPECT_EQ(nullptr, object);
        }
    }
    // A live factory keeps the answer at S_FALSE, so it is released before the final check.
    factory.Reset();
    EXPECT_EQ(S_OK, canUnloadNow());
}

TEST_F(ServerExports, BarWithAWindowKeepsTheModuleUntilTheWindowGoes)
{
    ComPtr<IDeskBand> bar;
    {
        // The factory lives only in this block, so afterwards the bar alone accounts for the
        // module's use; band is the fixture member that Site and BarWindow work on.
        ComPtr<IClassFactory> factory = Factory();
        ASSERT_TRUE(factory);
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDeskBand, bar.OutVoid()));
    }
    band = std::move(bar);
    ASSERT_EQ(S_OK, Site());
    HWND window = BarWindow();
    ASSERT_TRUE(IsWindow(window));

    // Dropping the last reference while the window exists must leave the module loaded.
    band.Reset();
    EXPECT_EQ(S_FALSE, canUnloadNow());
    EXPECT_TRUE(IsWindow(window));

    // Destroying the window is what lets the bar finish; PumpUntil keeps handling messages for up
    // to 5000 ms while polling.
    DestroyWindow(window);
    // The thread of the bar's update check counts until its very end.
    EXPECT_TRUE(PumpUntil(5000, [&] { return canUnloadNow() == S_OK; }));
    EXPECT_TRUE(host.AllReleased());
}

// The browser closes the bar but something still holds the object (a page
// script's window.external, say): unloading the library now would leave
// that pointer into nothing.
TEST_F(ServerExports, BarStillReferencedAfterItsWindowWentKeepsTheModule)
{
    {
        ComPtr<IClassFactory> factory = Factory();
        ASSERT_TRUE(factory);
        ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IDeskBand, band.OutVoid()));
    }
    ASSERT_EQ(S_OK, Site());
    ComPtr<IDispatch> external;
    ASSERT_EQ(S_OK, external.QueryFrom(band.Get(), IID_IDispatch));
    // CloseDW and the loss of band leave only external, the script-side reference, holding the
    // bar.
    ASSERT_EQ(S_OK, band->CloseDW(0));
    band.Reset();

    // Long enough for the thread of the bar's update check to end.
    EXPECT_FALSE(PumpUntil(1500, [&] { return canUnloadNow() == S_OK; }));
    // Checked once more right after pumping, so the result does not rest on PumpUntil's last poll
    // alone.
    EXPECT_EQ(S_FALSE, canUnloadNow());

    external.Reset();
    EXPECT_TRUE(PumpUntil(5000, [&] { return canUnloadNow() == S_OK; }));
    EXPECT_TRUE(host.AllReleased());
}

}  // namespace
