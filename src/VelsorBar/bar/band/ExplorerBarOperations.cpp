// The bar's own operations on the main browser.
#include "band/ExplorerBar.h"

#include "kit/ComText.h"

// The browser opens the address in a new window of its own.
void CExplorerBar::OpenInNewWindow(BSTR address)
{
    if (!m_hostedBrowser || !m_mainBrowser)
        return;
    Variant flags;
    V_VT(flags.Get()) = VT_I4;
    V_I4(flags.Get()) = navOpenInNewWindow;
    Variant empty[3];
    m_mainBrowser->Navigate(address, flags.Get(), empty[0].Get(), empty[1].Get(), empty[2].Get());
}
