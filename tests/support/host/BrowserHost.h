// Everything an Explorer Bar meets in the browser, for one test: the site,
// the main browser behind it, the WebBrowser controls the bar hosts (made
// for CLSID_WebBrowser while the host lives) and the page they show.
//
//     BrowserHost host;                       // COM initialised on this thread
//     bar->SetSite(host.Site());              // window, hosted control, events
//     host.Main().FireDocumentComplete("http://www.search.example/?q=x");
//     EXPECT_EQ(..., host.Hosted()->Calls());
//     ... release the bar ...
//     EXPECT_TRUE(host.AllReleased());        // every double back to no reference
//
// The doubles are counted in one pool; none is freed before the host goes,
// so a release too many is recorded, not a crash.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "host/BarPage.h"
#include "host/BrowserSite.h"
#include "host/HostedBrowser.h"
#include "host/MainBrowser.h"
#include "com/CountedObject.h"

class BrowserHost {
public:
    explicit BrowserHost(SiteOptions options = SiteOptions());
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // The site to give the bar (borrowed).
    IUnknown* Site() { return static_cast<IOleWindow*>(m_site); }
    BrowserSite& SiteDouble() { return *m_site; }
    HWND ParentWindow() const { return m_site->Window(); }
    MainBrowser& Main() { return *m_main; }
    BarPage& Page() { return m_page; }
    HostedBrowserFactory& Controls() { return *m_factory; }
    // The last control made; NULL when none was.
    HostedBrowser* Hosted();

    // A second site over the same main browser (a bar sited again).
    IUnknown* MakeSite(SiteOptions options);

    // Every double of the host and of its page back to no reference.
    ::testing::AssertionResult AllReleased() const;

private:
    HRESULT m_com;
    ObjectPool m_pool;
    BarPage m_page;
    MainBrowser* m_main;
    BrowserSite* m_site;
    std::unique_ptr<HostedBrowserFactory> m_factory;
};
