// A bar object in a test: an installation of its own (InstallFixture, with
// the type library "VelsorBar.tlb" the installation ships), a classes root
// of its own (type-library registration stays with the test), the browser
// doubles, the service's server on loopback (answering update checks with
// nothing to do unless a test scripts it otherwise), and the bar made by a
// maker the test chooses: the test program's own bar code, or
// VelsorBar.dll's class factory (the default).
//
// A bar that is sited starts its first update check: Site() waits for its
// request and for the bar to handle its completion, so that no completion
// arrives in the middle of a test.
//
//     class Band : public BarFixture {
//     protected:
//         Band() : BarFixture(CExplorerBar::Create) {}
//     };
//     TEST_F(Band, Shows)
//     {
//         MakeBar();
//         ASSERT_EQ(S_OK, Site());                 // window, hosted control, events
//         EXPECT_EQ(S_OK, band->ShowDW(TRUE));
//         host.Main().FireDocumentComplete("http://www.search.example/?q=x");
//         CloseAndRelease();                       // teardown; every double released
//         EXPECT_TRUE(host.AllReleased());
//     }
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "host/BrowserHost.h"
#include "host/ClassesRootSandbox.h"
#include "install/InstallFolder.h"
#include "kit/ComPtr.h"
#include "net/LoopbackServer.h"

// What an out-parameter holds before a call, so that one left untouched
// shows.
inline void* const kPoison = reinterpret_cast<void*>(static_cast<uintptr_t>(0xDEADBEEF));

class BarFixture : public InstallFixture {
protected:
    using BarMaker = HRESULT (*)(REFIID riid, void** object);

    explicit BarFixture(BarMaker maker = MakeBarThroughModule) : m_maker(maker) {}

    // The installation, with the type library beside it.
    void SetUp() override;
    // Closes and releases a bar still held; then every double of the host
    // must be back to no reference.
    void TearDown() override;

    // A new bar in band (releasing one held before).
    void MakeBar();
    // Another bar of the same maker.
    HRESULT Make(REFIID riid, void** object) { return m_maker(riid, object); }
    // SetSite; after a success with a site, the update check it started is
    // waited for.
    HRESULT Site(IUnknown* site);
    HRESULT Site() { return Site(host.Site()); }
    // The lines of "Velsor.ini" as the fixture writes them: the default
    // installation's, with the service's server on the loopback server.
    std::vector<std::string> IniLines() const;
    // The bar window (GetWindow).
    HWND BarWindow();
    // CloseDW, then the last reference: the bar is gone afterwards.
    void CloseAndRelease();
    template <class T>
    ComPtr<T> As(REFIID iid)
    {
        ComPtr<T> other;
        EXPECT_EQ(S_OK, other.QueryFrom(band.Get(), iid));
        return other;
    }

    // A bar from VelsorBar.dll's DllGetClassObject and class factory.
    static HRESULT MakeBarThroughModule(REFIID riid, void** object);

    ClassesRootSandbox classes;
    LoopbackServer server;
    BrowserHost host;
    ComPtr<IDeskBand> band;

private:
    BarMaker m_maker;
};
