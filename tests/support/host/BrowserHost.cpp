/*
 * Sets up one test's browser: COM on this thread, then the main browser and the bar's site in a
 * shared pool, then a CLSID_WebBrowser factory whose controls show the page's document.
 */
#include "host/BrowserHost.h"

BrowserHost::BrowserHost(SiteOptions options)
    : m_com(CoInitialize(nullptr)),
      m_main(m_pool.Make<MainBrowser>()),
      m_site(m_pool.Make<BrowserSite>(options, m_main))
{
    m_factory.reset(new HostedBrowserFactory(m_pool, m_page.Document()));
    EXPECT_TRUE(m_factory->Registered()) << "CoRegisterClassObject (CLSID_WebBrowser) failed";
}

BrowserHost::~BrowserHost()
{
    // Revoked first, while COM is still initialised on this thread.
    m_factory.reset();
    if (SUCCEEDED(m_com))
        CoUninitialize();
}

HostedBrowser* BrowserHost::Hosted()
{
    const auto& made = m_factory->Made();
    return made.empty() ? nullptr : made.back();
}

IUnknown* BrowserHost::MakeSite(SiteOptions options)
{
    return static_cast<IOleWindow*>(m_pool.Make<BrowserSite>(options, m_main));
}

::testing::AssertionResult BrowserHost::AllReleased() const
{
    ::testing::AssertionResult doubles = m_pool.AllReleased();
    if (!doubles)
        return doubles;
    return m_page.AllReleased();
}
