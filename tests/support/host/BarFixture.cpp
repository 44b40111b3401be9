#include "host/BarFixture.h"

#include "system/TestFiles.h"

namespace {

// The bar's class identifier.
const CLSID kBar = { 0xA83F2D61, 0x4C7B, 0x4E95, { 0x8D, 0x1C, 0x2B, 0x6E, 0x90, 0xF3, 0xA7, 0x14 } };

}  // namespace

void BarFixture::SetUp()
{
    InstallFixture::SetUp();
    ASSERT_TRUE(classes.Ok());
    std::string typeLibrary;
    ASSERT_TRUE(ReadFileBytes(BinPath("VelsorBar.tlb"), &typeLibrary));
    ASSERT_TRUE(WriteFileBytes(install.File("VelsorBar.tlb"), typeLibrary));
}

void BarFixture::TearDown()
{
    if (band)
        CloseAndRelease();
    InstallFixture::TearDown();
}

void BarFixture::MakeBar()
{
    band.Reset();
    ASSERT_EQ(S_OK, m_maker(IID_IDeskBand, band.OutVoid()));
}

HRESULT BarFixture::Site(IUnknown* site)
{
    ComPtr<IObjectWithSite> withSite = As<IObjectWithSite>(IID_IObjectWithSite);
    return withSite ? withSite->SetSite(site) : E_NOINTERFACE;
}

HWND BarFixture::BarWindow()
{
    HWND window = static_cast<HWND>(kPoison);
    EXPECT_EQ(S_OK, band->GetWindow(&window));
    return window;
}

void BarFixture::CloseAndRelease()
{
    EXPECT_EQ(S_OK, band->CloseDW(0));
    EXPECT_EQ(0u, band.Detach()->Release());
}

HRESULT BarFixture::MakeBarThroughModule(REFIID riid, void** object)
{
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(
        GetProcAddress(GetModuleHandleA("VelsorBar.dll"), "DllGetClassObject"));
    if (!getClassObject)
        return E_NOTIMPL;
    ComPtr<IClassFactory> factory;
    const HRESULT hr = getClassObject(kBar, IID_IClassFactory, factory.OutVoid());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(nullptr, riid, object);
}
