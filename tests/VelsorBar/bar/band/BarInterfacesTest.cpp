// The bar object's interfaces: its QueryInterface table, the band's answers,
// the caption menu, type information, keys and the container answers.
#include "BandFixture.h"

#include <exdisp.h>
#include <mshtmhst.h>

#include "Messages.h"
#include "band/ConvertAnsiToWide.h"
#include "com/BarIds.h"
#include "system/TestFiles.h"

namespace {

using Calls = std::vector<std::string>;

// A fixture of its own name over BandFixture, so each test gets a fresh bar.
class BarInterfaces : public BandFixture {};

// Every listed IID must be answered with the pointer of the matching base, and going back to
// IUnknown from any of them must give the one identity pointer, as COM requires.
TEST_F(BarInterfaces, QueryInterfaceAnswersEachIidWithItsSubObject)
{
    CExplorerBar* bar = Object();
    IUnknown* identity = static_cast<IDeskBand*>(bar);
    const struct {
        const char* name;
        const IID* iid;
        void* expected;
    } rows[] = {
        { "IUnknown", &IID_IUnknown, identity },
        { "IOleWindow", &IID_IOleWindow, static_cast<IOleWindow*>(static_cast<IDeskBand*>(bar)) },
        { "IDockingWindow", &IID_IDockingWindow, static_cast<IDockingWindow*>(bar) },
        { "IInputObject", &IID_IInputObject, static_cast<IInputObject*>(bar) },
        { "IObjectWithSite", &IID_IObjectWithSite, static_cast<IObjectWithSite*>(bar) },
        { "IDeskBand", &IID_IDeskBand, static_cast<IDeskBand*>(bar) },
        { "IPersist", &IID_IPersist, static_cast<IPersist*>(bar) },
        { "IPersistStream", &IID_IPersistStream, static_cast<IPersistStream*>(bar) },
        { "IContextMenu", &IID_IContextMenu, static_cast<IContextMenu*>(bar) },
        { "IOleClientSite", &IID_IOleClientSite, static_cast<IOleClientSite*>(bar) },
        { "IOleInPlaceSite", &IID_IOleInPlaceSite, static_cast<IOleInPlaceSite*>(bar) },
        { "IOleControlSite", &IID_IOleControlSite, static_cast<IOleControlSite*>(bar) },
        { "IDocHostUIHandler", &IID_IDocHostUIHandler, static_cast<IDocHostUIHandler*>(bar) },
        { "IDocHostShowUI", &__uuidof(IDocHostShowUI), static_cast<IDocHostShowUI*>(bar) },
        { "IDispatch", &IID_IDispatch, static_cast<IDispatch*>(bar) },
        { "DWebBrowserEvents2", &DIID_DWebBrowserEvents2, static_cast<IDispatch*>(bar) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // kPoison shows whether QueryInterface wrote the out pointer at all.
        void* answered = kPoison;
        ASSERT_EQ(S_OK, band->QueryInterface(*row.iid, &answered));
        EXPECT_EQ(row.expected, answered);
        IUnknown* back = nullptr;
        EXPECT_EQ(S_OK, static_cast<IUnknown*>(answered)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)));
        EXPECT_EQ(identity, back);
        // Each successful QueryInterface added a reference, so both are released.
        back->Release();
        static_cast<IUnknown*>(answered)->Release();
    }

    const struct {
        const char* name;
        const IID* iid;
    } refused[] = {
        { "IOleInPlaceSiteEx", &IID_IOleInPlaceSiteEx }, { "IServiceProvider", &IID_IServiceProvider },
        { "IOleCommandTarget", &IID_IOleCommandTarget }, { "IOleObject", &IID_IOleObject },
        { "IWebBrowser2", &IID_IWebBrowser2 },           { "scripting interface", &kScriptingIid },
    };
    // Refused IIDs must give E_NOINTERFACE and clear the out pointer.
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        void* answered = kPoison;
        EXPECT_EQ(E_NOINTERFACE, band->QueryInterface(*row.iid, &answered));
        EXPECT_EQ(nullptr, answered);
    }
}

TEST_F(BarInterfaces, BandInfoFillsWhatTheMaskAsks)
{
    const DWORD all = DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_TITLE | DBIM_MODEFLAGS;
    const struct {
        const char* name;
        DWORD mask;
        DWORD maskAfter;
    } cases[] = {
        { "everything", all | DBIM_BKCOLOR, all },
        { "background only", DBIM_BKCOLOR, 0 },
        { "nothing", 0, 0 },
        { "title", DBIM_TITLE, DBIM_TITLE },
        { "sizes", DBIM_MINSIZE | DBIM_MAXSIZE, DBIM_MINSIZE | DBIM_MAXSIZE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DESKBANDINFO info;
        // The 0x5A fill shows which fields GetBandInfo wrote: those not asked for, and the
        // background colour always, keep it.
        memset(&info, 0x5A, sizeof info);
        info.dwMask = c.mask;
        ASSERT_EQ(S_OK, band->GetBandInfo(7, DBIF_VIEWMODE_VERTICAL, &info));
        // DBIM_BKCOLOR is taken out of the mask, so "background only" comes back as 0 and
        // "everything" as all the other bits.
        EXPECT_EQ(c.maskAfter, info.dwMask);
        const bool title = c.mask & DBIM_TITLE;
        // The title keeps two trailing spaces; when not asked for, its first two characters are
        // still the fill.
        EXPECT_EQ(title ? std::wstring(L"Velsor 2.08  ") : std::wstring(L"\x5A5A\x5A5A"),
                  std::wstring(info.wszTitle, title ? wcslen(info.wszTitle) : 2));
        if (c.mask & DBIM_MINSIZE) {
            EXPECT_EQ(10, info.ptMinSize.x);
            EXPECT_EQ(10, info.ptMinSize.y);
        }
        if (c.mask & DBIM_MAXSIZE) {
            EXPECT_EQ(-1, info.ptMaxSize.x);
            EXPECT_EQ(-1, info.ptMaxSize.y);
        }
        if (c.mask & DBIM_INTEGRAL) {
            EXPECT_EQ(1, info.ptIntegral.x);
            EXPECT_EQ(1, info.ptIntegral.y);
        }
        if (c.mask & DBIM_ACTUAL) {
            EXPECT_EQ(0, info.ptActual.x);
            EXPECT_EQ(0, info.ptActual.y);
        }
        EXPECT_EQ((c.mask & DBIM_MODEFLAGS) ? 0x48u : 0x5A5A5A5Au, info.dwModeFlags);
        EXPECT_EQ(0x5A5A5A5Au, static_cast<DWORD>(info.crBkgnd));
    }
    // A null info pointer is refused before anything is read.
    EXPECT_EQ(E_INVALIDARG, band->GetBandInfo(0, 0, nullptr));
}

// A catalogue of the long texts' module, for bars made while it is bound.
class LongTextCatalogue : public CMessages {
public:
    // Reads its texts from the module it is given.
    explicit LongTextCatalogue(HINSTANCE module) : CMessages(module) {}
};

// A title longer than the band's field is cut to the 255 characters it
// holds, and ends there.
TEST_F(BarInterfaces, LongTitleIsCutToTheField)
{
    HMODULE texts = LoadLibraryA(BinPath("velsor_longtexts.dll").c_str());
    ASSERT_NE(nullptr, texts);
    LongTextCatalogue longTexts(texts);
    // The static instance is swapped only around Create and put back before the assertion, so a
    // failed Create cannot leave the long texts bound for later tests.
    CMessages* bound = CMessages::m_MsgInstance;
    CMessages::m_MsgInstance = &longTexts;
    // Made while the long texts are bound, so its title comes from them.
    ComPtr<IDeskBand> longTitled;
    const HRESULT made = CExplorerBar::Create(IID_IDeskBand, longTitled.OutVoid());
    CMessages::m_MsgInstance = bound;
    ASSERT_EQ(S_OK, made);

    DESKBANDINFO info;
    memset(&info, 0x5A, sizeof info);
    info.dwMask = DBIM_TITLE;
    EXPECT_EQ(S_OK, longTitled->GetBandInfo(0, 0, &info));
    // The title field holds 256 wide characters, so the cut leaves 255 and a terminator in the
    // last place.
    EXPECT_EQ(255u, wcsnlen(info.wszTitle, 256));
    EXPECT_EQ(L'A', info.wszTitle[0]);
    // This bar had no other reference, so releasing the detached pointer frees it before its
    // texts' module is unloaded.
    EXPECT_EQ(0u, longTitled.Detach()->Release());
    FreeLibrary(texts);
}

// A null text gives S_OK and a null result, a refused code page a failure and a null result, and a
// converted text is allocated with the COM task allocator and freed here.
TEST(ConvertAnsiToWideTest, Conversions)
{
    const struct {
        const char* name;
        const char* text;
        UINT codePage;
        bool converted;
        const wchar_t* expected;
    } cases[] = {
        { "text", "Velsor 2.08", CP_ACP, true, L"Velsor 2.08" },
        { "empty", "", CP_ACP, true, L"" },
        { "no text", nullptr, CP_ACP, false, nullptr },
        { "code page refused", "abc", 12345, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LPWSTR out = reinterpret_cast<LPWSTR>(kPoison);
        // out starts as kPoison to show that every case writes it.
        const HRESULT hr = ConvertAnsiToWide(c.text, &out, c.codePage);
        if (c.converted) {
            EXPECT_EQ(S_OK, hr);
            ASSERT_NE(nullptr, out);
            EXPECT_STREQ(c.expected, out);
            CoTaskMemFree(out);
            continue;
        }
        EXPECT_EQ(nullptr, out);
        if (c.text)
            EXPECT_TRUE(FAILED(hr));
        else
            EXPECT_EQ(S_OK, hr);
    }
}

// Inserted at position 1 with first id 100, the items take offsets 0, 1 and 5 with a separator
// between, landing between "first" and "last".
TEST_F(BarInterfaces, CaptionMenuItemsAndCommands)
{
    ASSERT_EQ(S_OK, Site());
    ComPtr<IContextMenu> menu = As<IContextMenu>(IID_IContextMenu);
    MenuHandle popup(CreatePopupMenu());
    AppendMenuA(popup.Get(), MF_STRING, 1, "first");
    AppendMenuA(popup.Get(), MF_STRING, 2, "last");
    // The code of the result is the largest offset used plus one: offset 5 for Preferences gives
    // 6.
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, 0, 6), menu->QueryContextMenu(popup.Get(), 1, 100, 200, CMF_NORMAL));
    const struct {
        UINT id;
        const char* text;
        bool separator;
    } items[] = {
        { 1, "first", false },  { 100, "Organize Homepage Collection", false }, { 101, "Organize Index", false },
        { 0, "", true },        { 105, "Preferences", false },                  { 2, "last", false },
    };
    ASSERT_EQ(6, GetMenuItemCount(popup.Get()));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        char text[64] = "";
        GetMenuStringA(popup.Get(), i, text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(items[i].id, GetMenuItemID(popup.Get(), i));
        EXPECT_STREQ(items[i].text, text);
        EXPECT_EQ(items[i].separator, (GetMenuState(popup.Get(), i, MF_BYPOSITION) & MF_SEPARATOR) != 0);
    }
    // With CMF_DEFAULTONLY or no menu nothing is added and the code is 0; the count stays at six.
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0), menu->QueryContextMenu(popup.Get(), 0, 100, 200, CMF_DEFAULTONLY));
    EXPECT_EQ(MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0), menu->QueryContextMenu(nullptr, 0, 100, 200, CMF_NORMAL));
    EXPECT_EQ(6, GetMenuItemCount(popup.Get()));

    // The commands the offsets send reach the bar window.
    CommandRecorder recorder(BarWindow());
    const struct {
        UINT_PTR verb;
        HRESULT result;
    } verbs[] = { { 0, S_OK }, { 1, S_OK }, { 2, E_INVALIDARG }, { 3, E_INVALIDARG },
                  { 4, E_INVALIDARG }, { 5, S_OK }, { 6, E_INVALIDARG } };
    // Only the item offsets 0, 1 and 5 are accepted; 2, 3, 4 and 6 give E_INVALIDARG, and each
    // accepted one sends one command to the bar window, in order.
    for (const auto& v : verbs) {
        SCOPED_TRACE(v.verb);
        CMINVOKECOMMANDINFO info = { sizeof info };
        // MAKEINTRESOURCEA puts the offset in lpVerb as a number, not a verb string; the string
        // "open" below is refused.
        info.lpVerb = MAKEINTRESOURCEA(v.verb);
        EXPECT_EQ(v.result, menu->InvokeCommand(&info));
    }
    CMINVOKECOMMANDINFO named = { sizeof named };
    named.lpVerb = "open";
    EXPECT_EQ(E_INVALIDARG, menu->InvokeCommand(&named));
    EXPECT_EQ((std::vector<WPARAM> { 19, 20, 10 }), recorder.Commands());
}

// Help and verb texts come only in the ANSI forms; an unknown id, a wide form or a validation
// request leaves the buffer as it was.
TEST_F(BarInterfaces, CaptionMenuCommandStrings)
{
    ComPtr<IContextMenu> menu = As<IContextMenu>(IID_IContextMenu);
    const struct {
        UINT_PTR id;
        UINT type;
        HRESULT result;
        const char* text;
    } cases[] = {
        { 1, GCS_VERBA, S_OK, "Refresh" },
        { 2, GCS_VERBA, S_OK, "Open in New Window" },
        { 3, GCS_VERBA, E_INVALIDARG, "poison" },
        { 1, GCS_HELPTEXTA, S_OK, "Refreshes the search window." },
        { 2, GCS_HELPTEXTA, S_OK, "Open a new instance of the Internet Explorer window." },
        { 0, GCS_HELPTEXTA, E_INVALIDARG, "poison" },
        { 1, GCS_VALIDATEA, S_OK, "poison" },
        { 1, GCS_VERBW, E_INVALIDARG, "poison" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " type " + std::to_string(c.type));
        char text[80] = "poison";
        EXPECT_EQ(c.result, menu->GetCommandString(c.id, c.type, nullptr, text, sizeof text));
        EXPECT_STREQ(c.text, text);
    }
    char shortBuffer[5] = "";
    // A 5-byte buffer gets 4 characters and the terminator.
    EXPECT_EQ(S_OK, menu->GetCommandString(1, GCS_VERBA, nullptr, shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ("Refr", shortBuffer);
}

// Names are bound through the type library; the installation's file is
// loaded and registered when the registry names none.
TEST_F(BarInterfaces, TypeInformationFromTheInstalledLibrary)
{
    // One type information is given out, only at index 0; index 1 answers DISP_E_BADINDEX with the
    // out pointer cleared.
    ComPtr<IDispatch> external = As<IDispatch>(IID_IDispatch);
    UINT count = 0;
    EXPECT_EQ(S_OK, external->GetTypeInfoCount(&count));
    EXPECT_EQ(1u, count);
    ComPtr<ITypeInfo> info;
    EXPECT_EQ(S_OK, external->GetTypeInfo(0, 0, info.Out()));
    EXPECT_TRUE(info);
    ITypeInfo* other = reinterpret_cast<ITypeInfo*>(kPoison);
    EXPECT_EQ(DISP_E_BADINDEX, external->GetTypeInfo(1, 0, &other));
    EXPECT_EQ(nullptr, other);

    LPOLESTR names[2] = { const_cast<LPOLESTR>(L"GetTitle"), const_cast<LPOLESTR>(L"ShowItemMenu") };
    DISPID ids[2] = { 0, 0 };
    // Names bind only for IID_NULL, as IDispatch requires; any other IID is refused.
    EXPECT_EQ(S_OK, external->GetIDsOfNames(IID_NULL, names, 1, 0, ids));
    EXPECT_EQ(507, ids[0]);
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, external->GetIDsOfNames(IID_IDispatch, names, 1, 0, ids));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_CLASSES_ROOT, "TypeLib\\{5E3B7C41-9A1F-4D2E-B6A3-7F19C2E48D05}"));
}

// With neither a registered library nor the file, no name binds: every id
// is unknown, and no type information is handed out.
TEST_F(BarInterfaces, NoTypeInformation)
{
    // The fixture's bar was made before the file went; the new bar below is the one tested.
    ASSERT_TRUE(DeleteFileA(install.File("VelsorBar.tlb").c_str()));
    ComPtr<IDispatch> external;
    ASSERT_EQ(S_OK, CExplorerBar::Create(IID_IDispatch, external.OutVoid()));
    LPOLESTR names[2] = { const_cast<LPOLESTR>(L"GetTitle"), const_cast<LPOLESTR>(L"x") };
    DISPID ids[2] = { 12345, 12345 };
    // Every name comes back as DISPID_UNKNOWN, with one result for the whole call.
    EXPECT_EQ(DISP_E_UNKNOWNNAME, external->GetIDsOfNames(IID_NULL, names, 2, 0, ids));
    EXPECT_EQ(DISPID_UNKNOWN, ids[0]);
    EXPECT_EQ(DISPID_UNKNOWN, ids[1]);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(kPoison);
    EXPECT_EQ(E_FAIL, external->GetTypeInfo(0, 0, &info));
    EXPECT_EQ(nullptr, info);
    // No other reference was taken, so the count reaches 0.
    EXPECT_EQ(0u, external.Detach()->Release());
}

TEST_F(BarInterfaces, ContainerAnswers)
{
    ComPtr<IDocHostUIHandler> handler = As<IDocHostUIHandler>(IID_IDocHostUIHandler);
    DOCHOSTUIINFO info;
    memset(&info, 0x5A, sizeof info);
    EXPECT_EQ(S_OK, handler->GetHostInfo(&info));
    // A cbSize of 12 covers only the first three DWORD fields, the ones written here.
    EXPECT_EQ(12u, info.cbSize);
    EXPECT_EQ(0u, info.dwFlags);
    EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT), info.dwDoubleClick);

    IDispatch* external = nullptr;
    EXPECT_EQ(S_OK, handler->GetExternal(&external));
    // window.external in the bar page is the bar's own IDispatch.
    EXPECT_EQ(static_cast<IDispatch*>(Object()), external);
    external->Release();

    ComPtr<IOleClientSite> clientSite = As<IOleClientSite>(IID_IOleClientSite);
    IOleContainer* container = reinterpret_cast<IOleContainer*>(kPoison);
    // The client site gives no container and clears the out pointer.
    EXPECT_EQ(E_NOINTERFACE, clientSite->GetContainer(&container));
    EXPECT_EQ(nullptr, container);

    ComPtr<IPersistStream> persist = As<IPersistStream>(IID_IPersistStream);
    CLSID clsid = {};
    EXPECT_EQ(S_OK, persist->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(kBarClsid, clsid));
    // S_FALSE: nothing to save.
    EXPECT_EQ(S_FALSE, persist->IsDirty());

    ComPtr<IDocHostShowUI> showUi = As<IDocHostShowUI>(__uuidof(IDocHostShowUI));
    LRESULT result = 0;
    // S_OK tells MSHTML the message was handled, so no alert box appears; S_FALSE from ShowHelp
    // leaves help to MSHTML.
    EXPECT_EQ(S_OK, showUi->ShowMessage(nullptr, const_cast<LPOLESTR>(L"alert"), nullptr, MB_OK, nullptr, 0, &result));
    EXPECT_EQ(S_FALSE, showUi->ShowHelp(nullptr, nullptr, 0, 0, POINT {}, nullptr));

    ComPtr<IObjectWithSite> withSite = As<IObjectWithSite>(IID_IObjectWithSite);
    void* site = kPoison;
    // Before Site there is no site, so GetSite fails and clears the pointer; afterwards it hands
    // out the host's site double.
    EXPECT_EQ(E_FAIL, withSite->GetSite(IID_IUnknown, &site));
    EXPECT_EQ(nullptr, site);
    ASSERT_EQ(S_OK, Site());
    EXPECT_EQ(S_OK, withSite->GetSite(IID_IInputObjectSite, &site));
    EXPECT_EQ(static_cast<IInputObjectSite*>(&host.SiteDouble()), site);
    static_cast<IUnknown*>(site)->Release();
}

// Ctrl+N opens the main browser's page in a new window of its own; other
// keys go to the hosted control.
TEST_F(BarInterfaces, KeysRoutedToTheBand)
{
    // Set before siting, so Ctrl+N has a location to open.
    host.Main().SetLocation("http://www.page.example/a.html");
    ASSERT_EQ(S_OK, Site());
    HostedBrowser* hosted = host.Hosted();
    ASSERT_NE(nullptr, hosted);
    // Drops the calls made while siting, so only those of this test are compared.
    hosted->ClearCalls();
    hosted->SetAcceleratorResult(S_OK);
    ComPtr<IInputObject> input = As<IInputObject>(IID_IInputObject);

    MSG other = KeyMessage(WM_KEYDOWN, 'A');
    EXPECT_EQ(S_OK, input->TranslateAcceleratorIO(&other));
    // 256 is WM_KEYDOWN and 65 the key 'A'.
    EXPECT_EQ((Calls { "TranslateAccelerator 256 65" }), hosted->Calls());

    MSG controlN = KeyMessage(WM_KEYDOWN, 'N');
    // Without the control key held, N opens nothing.
    EXPECT_EQ(S_OK, input->TranslateAcceleratorIO(&controlN));
    ASSERT_TRUE(host.Main().Navigations().empty());
    // Stays held until TearDown releases it.
    SetControlKey(true);
    EXPECT_EQ(S_OK, input->TranslateAcceleratorIO(&controlN));
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ("http://www.page.example/a.html", host.Main().Navigations()[0].url);
    EXPECT_EQ(VT_I4, host.Main().Navigations()[0].flagsType);
    EXPECT_EQ(static_cast<LONG>(navOpenInNewWindow), host.Main().Navigations()[0].flags);

    host.Main().SetLocation("", E_FAIL);
    // When the location cannot be read, Ctrl+N answers E_FAIL and opens nothing.
    EXPECT_EQ(E_FAIL, input->TranslateAcceleratorIO(&controlN));
    EXPECT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ((Calls { "TranslateAccelerator 256 65", "TranslateAccelerator 256 78" }), hosted->Calls());
}

TEST_F(BarInterfaces, KeysInsideTheBarPage)
{
    ASSERT_EQ(S_OK, Site());
    ComPtr<IDocHostUIHandler> handler = As<IDocHostUIHandler>(IID_IDocHostUIHandler);
    ComPtr<IOleControlSite> controlSite = As<IOleControlSite>(IID_IOleControlSite);
    // Each row sets the control key's byte and sends the key to both handlers; the page handler
    // and the control site answer S_OK in the same rows and refuse with E_NOTIMPL and S_FALSE
    // elsewhere.
    const struct {
        const char* name;
        BYTE controlState;  // 0x80 held, 0x01 toggled
        UINT message;
        WPARAM key;
        HRESULT page;     // IDocHostUIHandler::TranslateAccelerator
        HRESULT control;  // IOleControlSite::TranslateAccelerator
    } cases[] = {
        { "Ctrl+N down", 0x80, WM_KEYDOWN, 'N', S_OK, S_OK },
        { "N down", 0, WM_KEYDOWN, 'N', E_NOTIMPL, S_FALSE },
        { "Ctrl+A down", 0x80, WM_KEYDOWN, 'A', E_NOTIMPL, S_FALSE },
        { "N up, control held", 0x80, WM_KEYUP, 'N', E_NOTIMPL, S_FALSE },
        { "N up, control released", 0, WM_KEYUP, 'N', E_NOTIMPL, S_FALSE },
        { "N up, control toggled", 0x01, WM_KEYUP, 'N', S_OK, S_OK },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The control byte is set per row, so each row starts from its own state.
        SetControlState(c.controlState);
        MSG msg = KeyMessage(c.message, c.key);
        EXPECT_EQ(c.page, handler->TranslateAccelerator(&msg, nullptr, 0));
        EXPECT_EQ(c.control, controlSite->TranslateAccelerator(&msg, 0));
    }
    // Before any page completed, Ctrl+N in the bar opens "about:blank".
    ASSERT_EQ(1u, host.Main().Navigations().size());
    EXPECT_EQ("about:blank", host.Main().Navigations()[0].url);
    EXPECT_EQ(static_cast<LONG>(navOpenInNewWindow), host.Main().Navigations()[0].flags);
}

TEST_F(BarInterfaces, ActivationGoesToTheHostedControl)
{
    ComPtr<IInputObject> input = As<IInputObject>(IID_IInputObject);
    // Before Site there is no hosted control to activate, and the band never has focus.
    EXPECT_EQ(E_FAIL, input->UIActivateIO(TRUE, nullptr));
    EXPECT_EQ(S_FALSE, input->HasFocusIO());
    ASSERT_EQ(S_OK, Site());
    HostedBrowser* hosted = host.Hosted();
    ASSERT_NE(nullptr, hosted);
    hosted->ClearCalls();
    EXPECT_EQ(S_OK, input->UIActivateIO(TRUE, nullptr));
    EXPECT_EQ(S_OK, input->UIActivateIO(FALSE, nullptr));
    // Activation is DoVerb with OLEIVERB_UIACTIVATE (-4) and deactivation with
    // OLEIVERB_INPLACEACTIVATE (-5), both over the same rectangle.
    EXPECT_EQ((Calls { "DoVerb -4 0,0,242,400", "DoVerb -5 0,0,242,400" }), hosted->Calls());
}

}  // namespace
