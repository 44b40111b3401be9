// A shown bar whose page scripts reach it as window.external, with the
// Pelton plug-in's results of a fixture page one event away.
#pragma once

#include <memory>
#include <string>

#include "BandFixture.h"
#include "html/HtmlDocument.h"
#include "host/ScriptHost.h"
#include "kit/ComText.h"

class ExternalFixture : public BandFixture {
protected:
    static constexpr const char* kPeltonPage = "http://search.pelton.example/pelton/query?p=red+car&b=10";
    static constexpr const char* kPeltonQuery = "http://search.pelton.example/pelton/query?p=";

    void SetUp() override;
    void TearDown() override;

    // The main browser completes the Pelton fixture page: its three results
    // become the search view.
    void ShowPeltonResults();

    // A command to the bar window, as a menu or a button of the page sends it.
    void Send(int id, LPARAM lParam = 0) { SendMessageA(BarWindow(), WM_COMMAND, id, lParam); }
    // The page's SetMode with the view's name.
    void Mode(const wchar_t* name) { ASSERT_EQ("", Run(std::wstring(L"external.SetMode('") + name + L"');")); }
    // The saved search of that name opened through its dialog: the view
    // shows it.
    void OpenSavedSearch(const char* name);
    // The addresses the main browser was sent to since the records were
    // last cleared, which they are then.
    std::vector<std::string> Navigated();

    // The value of a script expression, as text ("undefined" for VT_EMPTY,
    // "<type N>" for what else it cannot show), or "error: <description>".
    std::string Eval(const std::wstring& expression);
    // Statements run for their effect; "" or "error: <description>".
    std::string Run(const std::wstring& statements);
    // Invoke by id with arguments in the page's order; the result VARIANT
    // starts poisoned (VT_ERROR), the argument error at 0x5A5A.
    HRESULT Call(DISPID id, std::vector<VARIANT> args, VARIANT* result = nullptr, UINT* argError = nullptr);

    // engines.cfg and engines.lst written anew as a patch writes them: the
    // bar reads them again with the next page completed or location check.
    void PatchEngines(const std::vector<PluginSettings>& engines, const std::vector<std::string>& menuEngines);

    // The page last completed, as Ctrl+N in the bar page opens it.
    std::string LastURL();

    // The frame "gbody" of the bar page: the times it was reloaded.
    size_t BodyRefreshes() { return host.Page().FrameNavigations(1).size(); }

    ComPtr<IDispatch> external;
    std::unique_ptr<ScriptHost> page;
    std::unique_ptr<HtmlDocument> results;
};

VARIANT IntArg(int value);
VARIANT TextArg(const wchar_t* text);
VARIANT DoubleArg(double value);
