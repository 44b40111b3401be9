// window.external as the bar's pages use it: by name, from script, through
// Wine's JScript engine and the bar's type library; and the same calls
// while the bar is hidden.
#include "ExternalFixture.h"

#include "controller/CollectionManager.h"
#include "html/HtmlSelection.h"

namespace {

class External : public ExternalFixture {};

TEST_F(External, ItemsOfARealPluginsResults)
{
    // The image address is kImageBase, the client, then the result's address with its '/' and
    // space escaped.
    ShowPeltonResults();
    const std::string image = std::string(kImageBase) + "i=" + kClient + "&r=";
    // GetTitle(3) is one past the last of the three results and gives "", not an error;
    // GetModeNumber matches names with case, so 'search' gives 0. GetResultEngine is undefined
    // because the results' engine is the current one.
    const struct {
        const wchar_t* script;
        std::string value;
    } calls[] = {
        { L"external.GetCount()", "3" },
        { L"external.GetTitle(0)", "\"11. Red Car Models\"" },
        { L"external.GetTitle(2)", "\"14. Red Car Owners Cl...\"" },
        // Numbers as the script has them: a text, a fraction.
        { L"external.GetTitle('2')", "\"14. Red Car Owners Cl...\"" },
        { L"external.GetTitle(1.5)", "\"14. Red Car Owners Cl...\"" },
        { L"external.GetTitle(3)", "\"\"" },
        { L"external.GetImage(0)", "\"" + image + "http://www.redcar.example%2Fmodels+list.html&m=srch\"" },
        { L"external.GetDescription(2)", "\"Meetings, rallies and a forum.http://www.club.example/\n- Pelton\"" },
        { L"external.GetSearchTitle()", "\"red car\"" },
        { L"external.HasSearchTitle()", "1" },
        { L"external.HasNextPage()", "1" },
        { L"external.HasPrevPage()", "1" },
        { L"external.GetModeNumber('Search')", "1" },
        { L"external.GetModeNumber('search')", "0" },
        { L"external.GetModeNumber('Index')", "0" },
        { L"external.IsSearchPending()", "0" },
        { L"external.GetEngineName()", "\"Pelton\"" },
        { L"external.GetResultEngine()", "undefined" },
        { L"external.GetToolbar()", "0" },
        { L"external.IsNew()", "1" },
        { L"external.IsMirrored()", "0" },
        { L"external.GetCategoryName()", "\"News\"" },
        { L"typeof external.Refresh()", "\"undefined\"" },
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.script)));
        EXPECT_EQ(c.value, Eval(c.script));
    }
    // Reading values sends the main browser nowhere, and catcher counts nothing.
    EXPECT_TRUE(host.Main().Navigations().empty());
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(External, ArgumentsAreCheckedAndConverted)
{
    ShowPeltonResults();
    const struct {
        const char* name;
        std::vector<VARIANT> args;
        HRESULT result;
        // Call sets argError to 0x5A5A before Invoke, so this value means Invoke never wrote it.
        UINT argError;  // 0x5A5A: untouched
    } cases[] = {
        { "an integer", { IntArg(0) }, S_OK, 0x5A5A },
        { "a fraction", { DoubleArg(2.0) }, S_OK, 0x5A5A },
        { "a number as text", { TextArg(L" 2") }, S_OK, 0x5A5A },
        { "no argument", {}, DISP_E_BADPARAMCOUNT, 0x5A5A },
        { "a word", { TextArg(L"two") }, DISP_E_TYPEMISMATCH, 0 },
        { "one more than asked", { IntArg(1), IntArg(7) }, S_OK, 0x5A5A },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Variant result;
        UINT argError = 0;
        // Each case invokes id 507. A failure leaves the poisoned VT_ERROR result and a success
        // gives a BSTR; one argument more than asked is ignored.
        EXPECT_EQ(c.result, Call(507, c.args, result.Out(), &argError));
        EXPECT_EQ(c.argError, argError);
        EXPECT_EQ(SUCCEEDED(c.result) ? VT_BSTR : VT_ERROR, result.Type());
    }

    // The third argument of ShowItemMenu is the item; a word there is
    // reported at its place in the reversed array, 0.
    UINT argError = 0;
    // With {10, 20, "x"} reversed, the word sits at index 0. In the next call the word comes first
    // in the page's order and so lands at index 2.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(527, { IntArg(10), IntArg(20), TextArg(L"x") }, nullptr, &argError));
    EXPECT_EQ(0u, argError);
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(527, { TextArg(L"x"), IntArg(20), IntArg(1) }, nullptr, &argError));
    EXPECT_EQ(2u, argError);
    // Two arguments are too few for this id.
    EXPECT_EQ(DISP_E_BADPARAMCOUNT, Call(527, { IntArg(10), IntArg(20) }));

    // From script, a call the bar refuses is a script error.
    EXPECT_EQ("error: ", Eval(L"external.GetTitle()").substr(0, 7));
    EXPECT_EQ("error: ", Eval(L"external.GetTitle('two')").substr(0, 7));
    EXPECT_EQ("error: ", Eval(L"external.NoSuchMethod()").substr(0, 7));
}

TEST_F(External, OpenItemNavigatesTheMainBrowser)
{
    ShowPeltonResults();
    const std::string redirect = std::string(kRedirectBase) + "r=";
    const struct {
        int item;
        std::string address;
    } cases[] = {
        { -3, "http://velsor.example" },
        { -1, std::string(kPeltonQuery) + "red+car&b=20" },
        { -2, std::string(kPeltonQuery) + "red+car&b=0" },
        { 0, redirect + "http://www.redcar.example%2Fmodels+list.html&i=C7&m=srch" },
        { 2, redirect + "http://www.club.example%2F&i=C7&m=srch" },
    };
    // From the fixture page at b=10, -1 opens the next page (b=20) and -2 the previous one (b=0);
    // -3 opens a fixed address, and items open through the redirect address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        host.Main().ClearRecords();
        EXPECT_EQ("", Run(L"external.OpenItem(" + std::to_wstring(c.item) + L");"));
        ASSERT_EQ(1u, host.Main().Navigations().size());
        EXPECT_EQ(c.address, host.Main().Navigations()[0].url);
        // Each navigation is made without a flags argument.
        EXPECT_EQ(VT_EMPTY, host.Main().Navigations()[0].flagsType);
    }
}

TEST_F(External, ModeLetterFirstFromTheRegistryThenOfTheView)
{
    // The first GetModeLetter after SetMode answers from the registry ("S"); only the second gives
    // the view's letter ("H").
    EXPECT_EQ("", Run(L"external.SetMode('Homepage');"));
    EXPECT_EQ("\"S\"", Eval(L"external.GetModeLetter()"));
    EXPECT_EQ("\"H\"", Eval(L"external.GetModeLetter()"));
    EXPECT_EQ("", Run(L"external.SetMode('Index');"));
    EXPECT_EQ("\"I\"", Eval(L"external.GetModeLetter()"));
}

// A mode is set, and the body reloaded, only by its exact name and only when
// another mode is shown.
TEST_F(External, SetModeByName)
{
    // Trace: "search" is not taken and leaves "S" with 0 refreshes. Each real change reloads the
    // body once, but a second "Index" does not. "Help" is not taken, so the letter stays "H" and
    // the count stays at 4.
    const struct {
        const wchar_t* name;
        const char* mode;  // GetModeLetter afterwards
        size_t refreshes;
    } steps[] = {
        { L"search", "\"S\"", 0 },   { L"Search", "\"S\"", 0 },      { L"Index", "\"I\"", 1 },
        { L"Index", "\"I\"", 1 },    { L"VisualLinks", "\"V\"", 2 }, { L"Load", "\"L\"", 3 },
        { L"Homepage", "\"H\"", 4 }, { L"Help", "\"H\"", 4 },         { L"Search", "\"S\"", 5 },
    };
    // The call that answers from the registry is used up here, so each step below sees the view's
    // letter.
    Eval(L"external.GetModeLetter()");
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(s.name)));
        EXPECT_EQ("", Run(std::wstring(L"external.SetMode('") + s.name + L"');"));
        EXPECT_EQ(s.mode, Eval(L"external.GetModeLetter()"));
        EXPECT_EQ(s.refreshes, BodyRefreshes());
    }
}

TEST_F(External, StatusTextOfAnItem)
{
    ShowPeltonResults();
    EXPECT_EQ("", Run(L"external.ShowStatus(1); external.ShowStatus(-1); external.ShowStatus(9);"));
    // Item 1 shows its address, while -1 and 9 (beyond the three results) each set an empty status
    // text.
    EXPECT_EQ((std::vector<std::string> { "http://shop.example/find", "", "" }), host.Main().StatusTexts());
}

// The text is escaped for the query and searched with the current engine,
// whose name is stored.
TEST_F(External, SearchWithTheCurrentEngine)
{
    // Orvik is stored before the search, yet the search goes to Pelton and overwrites the stored
    // name with "Pelton".
    ASSERT_TRUE(SetProduct("Engine", "Orvik"));
    EXPECT_EQ("", Run(L"external.Search('red car & more?');"));
    ASSERT_EQ(1u, host.Main().Navigations().size());
    // A space becomes '+', '&' becomes %26 and '?' becomes %3F.
    EXPECT_EQ(std::string(kPeltonQuery) + "red+car+%26+more%3F", host.Main().Navigations()[0].url);
    std::string engine;
    ASSERT_TRUE(RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, kProductKey, "Engine", &engine));
    EXPECT_EQ("Pelton", engine);
}

// The engine's search address must be longer than one character.
TEST_F(External, SearchNeedsAnAddressOfTwoCharacters)
{
    const struct {
        const char* address;
        std::vector<std::string> navigated;
    } cases[] = {
        { "", {} },
        { "x", {} },
        { "xy", { "xyred+car" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Only the first engine's rtURL field is replaced; the next DocumentComplete makes the bar
        // read the patched files.
        std::vector<PluginSettings> engines = InstallLayout::Default().engines;
        for (auto& field : engines[0])
            if (field.key == "rtURL")
                field.value = c.address;
        PatchEngines(engines, InstallLayout::Default().menuEngines);
        EXPECT_EQ(S_OK, host.Main().FireDocumentComplete(std::string("http://www.page.example/") + c.address));
        host.Main().ClearRecords();
        EXPECT_EQ("", Run(L"external.Search('red car');"));
        std::vector<std::string> navigated;
        for (const Navigation& navigation : host.Main().Navigations())
            navigated.push_back(navigation.url);
        // With "xy" the query is appended to the address as it stands, giving "xyred+car".
        EXPECT_EQ(c.navigated, navigated);
    }
}

// The category name shown is cut to 12 units (24 halves: capitals take 3,
// other characters 2), ending in "..." when something was left out.
TEST_F(External, CategoryNameCutToTwelveUnits)
{
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        { "Travel", "Travel" },
        { "abcdefghijkl", "abcdefghijkl" },
        { "abcdefghijklm", "abcdefghijk..." },
        { "International Affairs", "Internation..." },
    };
    std::vector<Category> categories;
    for (const auto& c : cases)
        categories.push_back({ c.name, {} });
    install.WriteIndex(categories);
    // Command 1 is sent before the categories are picked, and command 700 + row then picks each
    // category in the order written.
    SendMessageA(BarWindow(), WM_COMMAND, 1, 0);
    int row = 0;
    // "abcdefghijkl" is exactly 24 halves and shows whole. "abcdefghijklm" is 26, so it keeps 11
    // letters (22 halves) and gains "...". "International Affairs" keeps "Internation", which is 3
    // + 10 × 2 = 23 halves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(BarWindow(), WM_COMMAND, 700 + row++, 0);
        EXPECT_EQ(std::string("\"") + c.shown + "\"", Eval(L"external.GetCategoryName()"));
    }
}

TEST_F(External, ResultEngineWhenAnotherEngineIsCurrent)
{
    ShowPeltonResults();
    EXPECT_EQ("undefined", Eval(L"external.GetResultEngine()"));
    // Choosing Tamsel from the engine menu makes it current.
    SendMessageA(BarWindow(), WM_COMMAND, 501, 0);
    // Once the current engine differs from the results' engine, GetResultEngine names the results'
    // engine.
    EXPECT_EQ("\"Tamsel\"", Eval(L"external.GetEngineName()"));
    EXPECT_EQ("\"Pelton\"", Eval(L"external.GetResultEngine()"));
    EXPECT_EQ("", Run(L"external.SetMode('Index');"));
    // The Index view shows no results, so there is no engine of results to name.
    EXPECT_EQ("undefined", Eval(L"external.GetResultEngine()"));
}

// The engine of the results is named when its name differs from the
// current engine's, small and capital letters counting: here a patch renamed
// the engine of the results shown.
TEST_F(External, ResultEngineComparedWithCase)
{
    ShowPeltonResults();
    std::vector<PluginSettings> engines = InstallLayout::Default().engines;
    // The first engine is renamed to "PELTON" in the patch; the page completed afterwards makes
    // the bar read the patch while the search view still shows.
    for (auto& field : engines[0])
        if (field.key == "name")
            field.value = "PELTON";
    PatchEngines(engines, InstallLayout::Default().menuEngines);
    EXPECT_EQ(S_OK, host.Main().FireDocumentComplete("http://www.page.example/"));
    ASSERT_EQ("1", Eval(L"external.GetModeNumber('Search')"));
    EXPECT_EQ("\"PELTON\"", Eval(L"external.GetEngineName()"));
    EXPECT_EQ("\"Pelton\"", Eval(L"external.GetResultEngine()"));
}

TEST_F(External, SearchTitleSetByThePage)
{
    ShowPeltonResults();
    EXPECT_EQ("", Run(L"external.SetSearchTitle('blue bikes');"));
    EXPECT_EQ("\"blue bikes\"", Eval(L"external.GetSearchTitle()"));
    EXPECT_EQ("", Run(L"external.SetMode('Homepage');"));
    EXPECT_EQ("0", Eval(L"external.HasSearchTitle()"));
    EXPECT_EQ("0", Eval(L"external.HasNextPage()"));
    Variant title;
    // By id the same read returns VT_BSTR holding a null pointer, not an empty text.
    ASSERT_EQ(S_OK, Call(511, {}, title.Out()));
    EXPECT_EQ(VT_BSTR, title.Type());
    EXPECT_EQ(nullptr, V_BSTR(title.Get()));
}

TEST_F(External, LinksOfTheSelection)
{
    HtmlDocument selectionPage("<HTML><BODY><A HREF=\"http://www.a.example/\">a</A></BODY></HTML>",
                               "http://www.page.example/");
    HtmlSelection selection(selectionPage);
    // The selection holds two links, one of them not in the document, and both are counted.
    selection.SelectText("<A href=\"http://www.a.example/\">a</A> <A href=\"http://www.b.example/x\">b</A>");
    host.Main().SetDocument(selectionPage.Document());
    host.Main().SetLocation("http://www.page.example/");
    EXPECT_EQ("", Run(L"external.VisualizeLinks();"));
    EXPECT_EQ("1", Eval(L"external.GetModeNumber('VisualLinks')"));
    EXPECT_EQ("2", Eval(L"external.GetCount()"));
    EXPECT_EQ(1u, BodyRefreshes());

    // A location that cannot be read is taken as "".
    host.Main().SetLocation("", E_FAIL);
    // An unreadable location still gives a new links view and reloads the body.
    EXPECT_EQ("", Run(L"external.VisualizeLinks();"));
    EXPECT_EQ(2u, BodyRefreshes());
    EXPECT_TRUE(selectionPage.AllReleased());
    // The document is detached so that the main browser keeps no pointer to the page once it
    // leaves scope.
    host.Main().SetDocument(nullptr);
}

// While the bar is hidden the page's calls do nothing and set no result;
// only SendPage still runs.
TEST_F(External, HiddenBarAnswersNothing)
{
    ShowPeltonResults();
    ASSERT_EQ(S_OK, band->ShowDW(FALSE));
    // Every id from 501 to 535 except 523, 531 and 534.
    const DISPID ids[] = { 501, 502, 503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517,
                           518, 519, 520, 521, 522, 524, 525, 526, 527, 528, 529, 530, 532, 533, 535 };
    for (DISPID id : ids) {
        SCOPED_TRACE(id);
        Variant result;
        UINT argError = 0;
        // Each call succeeds with three integers, yet leaves the poisoned result and argError as
        // Call set them.
        EXPECT_EQ(S_OK, Call(id, { IntArg(1), IntArg(2), IntArg(3) }, result.Out(), &argError));
        EXPECT_EQ(VT_ERROR, result.Type());
        EXPECT_EQ(0x5A5Au, argError);
    }
    // The gaps in the ids are no names of the page's, hidden or not.
    for (DISPID id : { 531, 534 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND, Call(id, {}));
    }
    EXPECT_TRUE(host.Main().Navigations().empty());
    EXPECT_TRUE(host.Main().StatusTexts().empty());
    EXPECT_EQ(0u, BodyRefreshes());
    EXPECT_EQ(0u, catcher.Count());
}

TEST_F(External, InvokeRefusals)
{
    DISPPARAMS none = { nullptr, nullptr, 0, 0 };
    // Any interface id other than IID_NULL is refused.
    EXPECT_EQ(DISP_E_UNKNOWNINTERFACE, external->Invoke(506, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr,
                                                        nullptr, nullptr));
    // A missing DISPPARAMS pointer is refused before the id is looked at.
    EXPECT_EQ(DISP_E_PARAMNOTOPTIONAL, external->Invoke(506, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr,
                                                        nullptr, nullptr));
    const struct {
        DISPID id;
        HRESULT result;
    } ids[] = { { 531, DISP_E_MEMBERNOTFOUND }, { 534, DISP_E_MEMBERNOTFOUND }, { 536, DISP_E_MEMBERNOTFOUND },
                { 500, DISP_E_MEMBERNOTFOUND }, { 1, DISP_E_MEMBERNOTFOUND }, { 103, S_OK },
                { 104, S_OK },                  { 200, S_OK },                  { 251, S_OK },
                { 252, S_OK },                  { -600, S_OK } };
    for (const auto& c : ids) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.result, Call(c.id, {}));
    }
    // A status text that is no text.
    UINT argError = 0x5A5A;
    // The single argument is at index 0 of the reversed array.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, Call(102, { IntArg(5) }, nullptr, &argError));
    EXPECT_EQ(0u, argError);
    EXPECT_EQ(S_OK, Call(102, { TextArg(L"Done") }));
    // With no argument at all the call is still accepted.
    EXPECT_EQ(S_OK, Call(102, {}));
}

}  // namespace
