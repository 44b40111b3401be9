// The bar's pages as they ship: every call they make on window.external is
// a name of the type library with the arguments it declares (asked of the
// bar itself, as the browser binds the page's calls), the main page holds
// the frame the bar reloads, the scripts they load ship beside them, and
// their script stays within what the browser's engine of the time runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "ShippedInstallation.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"
#include "page/PageScripts.h"

namespace {

const char* const kPages[] = { "Data\\index.html", "Data\\body.html" };

class Pages : public ShippedInstallation {
protected:
    // The scripts of a page as the browser runs them: inline code, or the
    // file a src names (beside the page).
    std::vector<std::string> PageCode(const std::string& page) const
    {
        std::vector<std::string> code;
        for (const PageScript& script : PageScripts(Text(page)))
            code.push_back(script.source.empty() ? script.code : Text("Data\\" + script.source));
        return code;
    }

    // The number of parameters the type library declares for an id.
    int DeclaredParameters(ITypeInfo* info, DISPID id)
    {
        TYPEATTR* type = nullptr;
        if (FAILED(info->GetTypeAttr(&type)))
            return -1;
        int parameters = -1;
        for (UINT i = 0; i < type->cFuncs && parameters < 0; ++i) {
            FUNCDESC* function = nullptr;
            if (FAILED(info->GetFuncDesc(i, &function)))
                continue;
            if (function->memid == id)
                parameters = function->cParams;
            info->ReleaseFuncDesc(function);
        }
        info->ReleaseTypeAttr(type);
        return parameters;
    }
};

TEST(PageScripts, CountsTheArgumentsOfEachExternalCall)
{
    const struct {
        const char* code;
        const char* name;
        int arguments;
        bool called;
    } cases[] = {
        { "external.GetCount();", "GetCount", 0, true },
        { "external.Refresh( );", "Refresh", 0, true },
        { "x = external.GetTitle(item);", "GetTitle", 1, true },
        { "external.ShowItemMenu(e.x, e.y, i)", "ShowItemMenu", 3, true },
        { "external.Search('a, b')", "Search", 1, true },
        { "external.Search(\"a, \\\" b\")", "Search", 1, true },
        { "external.ShowEngineMenu(1, f(a, b))", "ShowEngineMenu", 2, true },
        { "external.SetMode([1, 2][0], {a: 1, b: 2})", "SetMode", 2, true },
        { "external.OpenItem\n  (3)", "OpenItem", 1, true },
        { "window.external.IsNew()", "IsNew", 0, true },
        { "var f = external.GetCount;", "GetCount", 0, false },
        { "external.GetTitle(1", "GetTitle", -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<ExternalCall> calls = ExternalCalls(c.code);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.name, calls[0].name);
        EXPECT_EQ(c.called, calls[0].called);
        if (c.called) {
            EXPECT_EQ(c.arguments, calls[0].arguments);
        }
    }
    EXPECT_TRUE(ExternalCalls("myexternal.Foo(); // all from window.external.").empty());
}

TEST(PageScripts, FindsInlineCodeAndSourcesInOrder)
{
    std::vector<PageScript> scripts = PageScripts(
        "<head><SCRIPT type=\"text/javascript\" src=\"a.js\"></SCRIPT><script>one();</script></head>"
        "<body><script language=JScript>two();</script><script src='b.js'></script></body>");
    ASSERT_EQ(4u, scripts.size());
    EXPECT_EQ("a.js", scripts[0].source);
    EXPECT_EQ("one();", scripts[1].code);
    EXPECT_EQ("two();", scripts[2].code);
    EXPECT_EQ("", scripts[2].source);
    EXPECT_EQ("b.js", scripts[3].source);
}

TEST_F(Pages, CallOnlyNamesOfTheTypeLibraryWithTheirArguments)
{
    MakeBar();
    ComPtr<IDispatch> external = As<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(external);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(S_OK, external->GetTypeInfo(0, 0, info.Out()));
    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        int calls = 0;
        for (const std::string& code : PageCode(page)) {
            for (const ExternalCall& call : ExternalCalls(code)) {
                SCOPED_TRACE(call.name);
                ++calls;
                EXPECT_TRUE(call.called);
                Bstr name = Bstr::FromAnsi(call.name.c_str());
                LPOLESTR names[] = { name.Get() };
                DISPID id = DISPID_UNKNOWN;
                ASSERT_EQ(S_OK, external->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
                EXPECT_EQ(DeclaredParameters(info.Get(), id), call.arguments);
            }
        }
        EXPECT_GT(calls, 5);
    }
}

TEST_F(Pages, MainPageShowsTheBodyPageInTheFrameTheBarReloads)
{
    const std::string main = Text("Data\\index.html");
    const size_t frame = main.find("name=\"gbody\"");
    ASSERT_NE(std::string::npos, frame);
    const size_t tagStart = main.rfind('<', frame);
    const std::string tag = main.substr(tagStart, main.find('>', frame) - tagStart);
    EXPECT_EQ(0u, tag.find("<iframe")) << tag;
    EXPECT_NE(std::string::npos, tag.find("src=\"body.html\"")) << tag;
    // The pages the settings name are those that ship.
    EXPECT_TRUE(FileExists(settings->GetMainPage())) << settings->GetMainPage();
    EXPECT_TRUE(FileExists(settings->GetBodyPage())) << settings->GetBodyPage();
}

TEST_F(Pages, LoadScriptsThatShipBesideThem)
{
    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        for (const PageScript& script : PageScripts(Text(page))) {
            if (script.source.empty())
                continue;
            EXPECT_TRUE(FileExists(install.File("Data\\" + script.source))) << script.source;
        }
    }
}

// What the browser's script engine of the time does not know.
TEST_F(Pages, UseNoScriptOfLaterBrowsers)
{
    const char* const kLater[] = { "let ", "const ", "=>", "`", "class ", ".forEach(", ".map(", ".filter(",
                                   ".trim(", "JSON.", "addEventListener", "querySelector",
                                   "textContent", "classList", "localStorage", "XMLHttpRequest" };
    for (const char* page : kPages) {
        for (const std::string& code : PageCode(page)) {
            for (const char* token : kLater) {
                SCOPED_TRACE(std::string(page) + ": " + token);
                EXPECT_EQ(std::string::npos, code.find(token));
            }
        }
    }
}

// The declarations of the style sheet's rule for exactly this selector
// ("" when there is none); a rule may list several selectors.
std::string StyleRule(const std::string& css, const std::string& selector)
{
    size_t start = 0;
    for (size_t open = css.find('{'); open != std::string::npos; open = css.find('{', start)) {
        const size_t close = css.find('}', open);
        if (close == std::string::npos)
            return "";
        std::string selectors = css.substr(start, open - start);
        const size_t comment = selectors.rfind("*/");
        if (comment != std::string::npos)
            selectors = selectors.substr(comment + 2);
        for (size_t from = 0; from <= selectors.size();) {
            size_t comma = selectors.find(',', from);
            if (comma == std::string::npos)
                comma = selectors.size();
            std::string one = selectors.substr(from, comma - from);
            one.erase(0, one.find_first_not_of(" \r\n\t"));
            one.erase(one.find_last_not_of(" \r\n\t") + 1);
            if (one == selector)
                return css.substr(open + 1, close - open - 1);
            from = comma + 1;
        }
        start = close + 1;
    }
    return "";
}

// The value of a property in a rule's declarations ("" when not set).
std::string StyleValue(const std::string& declarations, const std::string& property)
{
    for (size_t at = declarations.find(property + ":"); at != std::string::npos;
         at = declarations.find(property + ":", at + 1)) {
        if (at > 0 && declarations[at - 1] != ' ' && declarations[at - 1] != ';' && declarations[at - 1] != '{')
            continue;
        const size_t value = declarations.find_first_not_of(' ', at + property.size() + 1);
        return declarations.substr(value, declarations.find(';', value) - value);
    }
    return "";
}

// Right to left the bar opens the menus of the main page counting from its
// right edge; the page stands them there: each mirrored rule puts the
// element as far from the right edge as the page's own rule puts it from
// the left.
TEST_F(Pages, MainPageMirrorsItsMenusRightToLeft)
{
    const std::string main = Text("Data\\index.html");
    const size_t styleStart = main.find("<style");
    ASSERT_NE(std::string::npos, styleStart);
    const std::string css = main.substr(styleStart, main.find("</style>", styleStart) - styleStart);
    const char* const kPlaced[] = { "#menu1",  "#menu2", "#menu3",  "#menu4",   "#menu5",
                                    ".search", ".on",    ".engine", ".category" };
    for (const char* selector : kPlaced) {
        SCOPED_TRACE(selector);
        const std::string fromLeft = StyleValue(StyleRule(css, selector), "left");
        EXPECT_NE(std::string::npos, fromLeft.find("px")) << fromLeft;
        const std::string mirrored = StyleRule(css, std::string(".mirrored ") + selector);
        EXPECT_EQ("auto", StyleValue(mirrored, "left"));
        EXPECT_EQ(fromLeft, StyleValue(mirrored, "right"));
    }
    for (int button = 1; button <= 5; ++button) {
        SCOPED_TRACE(button);
        const std::string span = "<span class=\"menu\" id=\"menu" + std::to_string(button) +
                                 "\" onclick=\"buttonMenu(" + std::to_string(button) + ")\">";
        EXPECT_NE(std::string::npos, main.find(span));
    }
    // The page takes the mirrored places whenever the bar says so.
    EXPECT_NE(std::string::npos, main.find("document.body.className = mirrored ? \"mirrored\" : \"\";"));
    EXPECT_NE(std::string::npos, main.find("var mirrored = external.IsMirrored();"));
}

}  // namespace
