/*
 * Prepares and removes a bar under test. SetUp builds the installation, writes an ini that points
 * at the loopback server, loads settings and copies the type library in. MakeBar creates a bar
 * through the chosen maker, and Site sites it and waits for its first update check. TearDown
 * closes a bar still held and checks that every host double was released.
 */
#include "host/BarFixture.h"

#include "host/CommandRecorder.h"
#include "system/TestFiles.h"
#include "threads/CommandWindow.h"

namespace {

// The bar's class identifier.
const CLSID kBar = { 0xA83F2D61, 0x4C7B, 0x4E95, { 0x8D, 0x1C, 0x2B, 0x6E, 0x90, 0xF3, 0xA7, 0x14 } };

// How long Site waits for the update request and again for its completion command.
const DWORD kCheckPatienceMs = 10000;
// The command of an automatic check's completion.
const WPARAM kAutomaticCheckDone = 255;

}  // namespace

void BarFixture::SetUp()
{
    InstallFixture::SetUp();
    ASSERT_TRUE(classes.Ok());
    ASSERT_TRUE(server.Ok());
    server.Script(ScriptedReply::Body("Velsor_id: 0\n"));
    install.WriteIni(IniLines());
    LoadSettings();
    std::string typeLibrary;
    ASSERT_TRUE(ReadFileBytes(BinPath("VelsorBar.tlb"), &typeLibrary));
    ASSERT_TRUE(WriteFileBytes(install.File("VelsorBar.tlb"), typeLibrary));
}

// Whatever the test did, once the bar is gone no double holds a reference.
void BarFixture::TearDown()
{
    if (band)
        CloseAndRelease();
    EXPECT_TRUE(host.AllReleased());
    InstallFixture::TearDown();
}

void BarFixture::MakeBar()
{
    band.Reset();
    ASSERT_EQ(S_OK, m_maker(IID_IDeskBand, band.OutVoid()));
}

std::vector<std::string> BarFixture::IniLines() const
{
    std::vector<std::string> lines;
    for (const std::string& line : InstallLayout::Default().iniLines) {
        // Only the "pt=" line is rewritten, to the loopback server's port; every other line is
        // copied unchanged.
        if (line.compare(0, 3, "pt=") == 0)
            lines.push_back("pt=" + std::to_string(server.Port()));
        else
            lines.push_back(line);
    }
    return lines;
}

HRESULT BarFixture::Site(IUnknown* site)
{
    ComPtr<IObjectWithSite> withSite = As<IObjectWithSite>(IID_IObjectWithSite);
    if (!withSite)
        return E_NOINTERFACE;
    // The request count is taken before SetSite, so the wait below expects exactly one request
    // beyond those already seen.
    const size_t requests = server.Requests().size();
    const HRESULT hr = withSite->SetSite(site);
    // A failed SetSite, or a null site, is returned without any waiting.
    if (hr != S_OK || !site)
        return hr;
    EXPECT_TRUE(server.WaitForRequests(requests + 1, kCheckPatienceMs)) << "no update check";
    // Records the commands sent to the bar window. PumpUntil then pumps messages until a command
    // whose low word is kAutomaticCheckDone appears, or until the patience runs out.
    CommandRecorder completions(BarWindow());
    EXPECT_TRUE(PumpUntil(kCheckPatienceMs, [&] {
        for (WPARAM command : completions.Commands()) {
            if (LOWORD(command) == kAutomaticCheckDone)
                return true;
        }
        return false;
    })) << "the update check did not complete";
    return hr;
}

HWND BarFixture::BarWindow()
{
    // Starts poisoned, so a GetWindow that leaves the out-parameter untouched yields a handle that
    // shows it.
    HWND window = static_cast<HWND>(kPoison);
    EXPECT_EQ(S_OK, band->GetWindow(&window));
    return window;
}

void BarFixture::CloseAndRelease()
{
    EXPECT_EQ(S_OK, band->CloseDW(0));
    // Detach takes the reference out of band, so it can be released here and the count checked to
    // reach 0.
    EXPECT_EQ(0u, band.Detach()->Release());
}

HRESULT BarFixture::MakeBarThroughModule(REFIID riid, void** object)
{
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    // Looks up DllGetClassObject in the already loaded VelsorBar.dll; if the module or export is
    // missing, the result is E_NOTIMPL.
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
