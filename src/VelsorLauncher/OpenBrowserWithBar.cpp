#include "OpenBrowserWithBar.h"

#include <windows.h>
#include <oleauto.h>

#include "contract/BarIdentity.h"
#include "kit/ComApartment.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"
#include "kit/LateBinding.h"

namespace {

const wchar_t kBrowserProgId[] = L"InternetExplorer.Application";

// The statuses of Navigate2 and ShowBrowserBar are not examined: a browser
// that took the call but reports a failure still opens, with a page of its
// own.
bool Navigate(IDispatch* browser, const char* address)
{
    DISPID id;
    if (FAILED(DispatchIdOf(browser, L"Navigate2", LOCALE_SYSTEM_DEFAULT, &id)))
        return false;
    Bstr text = Bstr::FromAnsi(address);
    if (!text.Get())
        return false;
    VARIANT arg = TextArgument(text.Get());
    DispatchCall(browser, id, LOCALE_SYSTEM_DEFAULT, &arg, 1, nullptr);
    return true;
}

bool ShowBar(IDispatch* browser)
{
    DISPID id;
    if (FAILED(DispatchIdOf(browser, L"ShowBrowserBar", LOCALE_SYSTEM_DEFAULT, &id)))
        return false;
    Bstr barClass(kBarClassIdText);
    if (!barClass.Get())
        return false;
    VARIANT args[2] = { TextArgument(barClass.Get()) };
    VariantInit(&args[1]);  // the show argument, left empty
    Variant result;
    DispatchCall(browser, id, LOCALE_SYSTEM_DEFAULT, args, 2, result.Out());
    return true;
}

// Unlike the calls before it, a failure here is examined: a browser that
// refused to show itself stays hidden.
bool MakeVisible(IDispatch* browser)
{
    DISPID id;
    if (FAILED(DispatchIdOf(browser, L"Visible", LOCALE_SYSTEM_DEFAULT, &id)))
        return false;
    VARIANT visible;
    V_VT(&visible) = VT_BOOL;
    V_BOOL(&visible) = VARIANT_TRUE;
    return SUCCEEDED(DispatchPut(browser, id, 0, &visible));
}

void AskToQuit(IDispatch* browser)
{
    DISPID id;
    if (SUCCEEDED(DispatchIdOf(browser, L"Quit", LOCALE_SYSTEM_DEFAULT, &id)))
        DispatchCall(browser, id, LOCALE_SYSTEM_DEFAULT, nullptr, 0, nullptr);
}

}  // namespace

int OpenBrowserWithBar(const char* address)
{
    ComApartment apartment;
    ComPtr<IDispatch> browser;
    if (FAILED(CreateAutomationObject(kBrowserProgId, &browser)))
        return 0;
    if (Navigate(browser.Get(), address) && ShowBar(browser.Get()) && MakeVisible(browser.Get()))
        return 1;
    AskToQuit(browser.Get());
    return 0;
}
