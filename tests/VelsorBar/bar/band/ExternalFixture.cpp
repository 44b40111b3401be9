/*
 * Helpers for the window.external tests. The Arg functions build VARIANT arguments for Call. SetUp
 * sites and shows the bar, takes its IDispatch and hands it to a ScriptHost so page scripts reach
 * it, then clears every record so each test counts only what it causes. TearDown closes the script
 * host before dropping external and the bar, and checks that each holder released its references.
 * Eval and Run turn script outcomes into text, and Call builds DISPPARAMS in COM's reversed order
 * with poisoned outputs.
 */
#include "ExternalFixture.h"

#include "html/HtmlText.h"
#include "res/DialogIds.h"
#include "ui/UiDriver.h"

VARIANT IntArg(int value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

// The BSTR belongs to the returned VARIANT; Call's VariantClear frees it after Invoke.
VARIANT TextArg(const wchar_t* text)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(text);
    return v;
}

VARIANT DoubleArg(double value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}

void ExternalFixture::SetUp()
{
    BandFixture::SetUp();
    ASSERT_EQ(S_OK, Site());
    // The bar is shown before the script host is built, because a hidden bar's methods answer
    // nothing.
    ASSERT_EQ(S_OK, band->ShowDW(TRUE));
    external = As<IDispatch>(IID_IDispatch);
    page.reset(new ScriptHost(external.Get()));
    ASSERT_TRUE(page->Ready());
    // Siting and showing may already have recorded calls and navigations; clearing them lets each
    // test count from zero.
    host.Main().ClearRecords();
    host.Page().ClearNavigations();
    catcher.Clear();
}

void ExternalFixture::TearDown()
{
    // The page goes first so its hold on external is dropped before the release check and before
    // the band is torn down.
    if (page) {
        page->Close();
        EXPECT_TRUE(page->AllReleased());
        page.reset();
    }
    external.Reset();
    BandFixture::TearDown();
    // The results document is checked only after the bar is gone, since the bar may hold it until
    // then.
    if (results)
        EXPECT_TRUE(results->AllReleased());
}

void ExternalFixture::ShowPeltonResults()
{
    results.reset(new HtmlDocument(HtmlFixture("EnginesDll/Pelton/fixtures/results.html"), kPeltonPage));
    host.Main().SetDocument(results->Document());
    host.Main().SetLocation(kPeltonPage);
    // DocumentComplete is what makes the bar collect the three results; the navigations it causes
    // are cleared next, so BodyRefreshes starts at zero.
    ASSERT_EQ(S_OK, host.Main().FireDocumentComplete(kPeltonPage));
    host.Page().ClearNavigations();
}

void ExternalFixture::OpenSavedSearch(const char* name)
{
    UiDriver ui;
    ui.Dialog("Open").SetText(IDC_SAVED_NAME, name).Press(IDOK);
    Send(7);
    EXPECT_EQ(0u, ui.Pending());
}

std::vector<std::string> ExternalFixture::Navigated()
{
    std::vector<std::string> urls;
    for (const Navigation& navigation : host.Main().Navigations())
        urls.push_back(navigation.url);
    // Reading clears, so a second call returns only navigations made after the first.
    host.Main().ClearRecords();
    return urls;
}

void ExternalFixture::PatchEngines(const std::vector<PluginSettings>& engines,
                                   const std::vector<std::string>& menuEngines)
{
    install.WriteEngines(engines);
    install.WriteMenuEngines(menuEngines);
    ASSERT_TRUE(SetProduct("Patch", "2000"));
}

std::string ExternalFixture::LastURL()
{
    // Records are cleared first so that navigations[0] is the one Ctrl+N caused.
    host.Main().ClearRecords();
    ComPtr<IDocHostUIHandler> handler = As<IDocHostUIHandler>(IID_IDocHostUIHandler);
    // Control is held down only around TranslateAccelerator, so 'N' reads as Ctrl+N there and
    // later key handling sees no Control.
    SetControlKey(true);
    MSG key = KeyMessage(WM_KEYDOWN, 'N');
    handler->TranslateAccelerator(&key, nullptr, 0);
    SetControlKey(false);
    const auto& navigations = host.Main().Navigations();
    std::string url = navigations.empty() ? "<none>" : navigations[0].url;
    host.Main().ClearRecords();
    return url;
}

std::string ExternalFixture::Eval(const std::wstring& expression)
{
    Variant value;
    if (FAILED(page->Evaluate(expression, value.Out())))
        return "error: " + page->LastError();
    switch (value.Type()) {
    case VT_EMPTY:
        return "undefined";
    case VT_I4:
        return std::to_string(V_I4(value.Get()));
    case VT_BSTR:
        // Texts are quoted so that an empty text ("\"\"") and "undefined" differ; a title red car
        // comes back as "\"red car\"".
        return "\"" + HtmlAnsi(V_BSTR(value.Get())) + "\"";
    case VT_BOOL:
        return V_BOOL(value.Get()) ? "true" : "false";
    default:
        // A VT_R8, for example, shows as "<type 5>".
        return "<type " + std::to_string(value.Type()) + ">";
    }
}

std::string ExternalFixture::Run(const std::wstring& statements)
{
    if (FAILED(page->Run(statements)))
        return "error: " + page->LastError();
    return "";
}

HRESULT ExternalFixture::Call(DISPID id, std::vector<VARIANT> args, VARIANT* result, UINT* argError)
{
    // DISPPARAMS takes arguments last first: {a, b, c} becomes {c, b, a}, so an argError index
    // points into this reversed array.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = { reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0 };
    if (result) {
        VariantInit(result);
        // A result still VT_ERROR after Invoke shows that Invoke wrote nothing to it.
        V_VT(result) = VT_ERROR;
        V_ERROR(result) = 0x5A5A;
    }
    if (argError)
        *argError = 0x5A5A;
    // Both flags are passed, as script engines pass them for a call that may be a method or a
    // property read.
    const HRESULT hr = external->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, result,
                                        nullptr, argError);
    // Only the caller's copies are cleared; reversed holds shallow copies of the same VARIANTs and
    // must not be cleared too.
    for (VARIANT& arg : args)
        VariantClear(&arg);
    return hr;
}
