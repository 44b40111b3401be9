// The scripted browser run over the installed system: the bar made by COM
// from the registry and sited in the browser doubles, a main browser that
// loads saved result pages of several engines, the bar's own pages read
// through window.external by name (and the body page's script run), menus
// answered, and the bar closed with everything released. Each step prints
// its part of the transcript and checks what it prints.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "InstalledSystem.h"
#include "Transcript.h"
#include "host/BrowserHost.h"
#include "host/ScriptHost.h"
#include "html/HtmlDocument.h"
#include "kit/ComPtr.h"
#include "net/LoopbackServer.h"
#include "ui/UiDriver.h"

// What the bar's pages see of the view shown.
struct View {
    std::string mode;       // "Search", "VisualLinks", "Index", "Homepage" or "Load"
    std::string title;      // the search title, or the category name
    std::vector<std::string> items;  // the item titles
};

class ScriptedRun : public ::testing::Test {
protected:
    void TearDown() override;

    // The installation the product key names.
    void FindInstallation();
    // The loopback server answers the service's requests; the installation
    // names it, and every request of the process goes through it.
    void StartService();
    // The bar from the registry, sited and shown; its first update check.
    void OpenBar();
    // The main browser loads a saved result page of the engine.
    View Search(const std::string& engine, const std::string& address);
    // Back (toolbar button 1) or Forward (button 7), as the page presses them.
    View PressHistoryButton(int button);
    // The toolbar shown through the View menu.
    void ShowToolbar();
    // The view of a mode, in full or by its titles alone.
    View ShowMode(const std::string& mode, bool inFull = true);
    // A category chosen in the Index's category menu.
    View ChooseCategory(const std::string& category);
    // A thumbnail's popup menu answered with "Open in New Window".
    void OpenThumbnailInNewWindow(int item);
    // A thumbnail's popup menu answered with "Add to Homepage Collection",
    // and its dialog with OK.
    void AddThumbnailToHomepage(int item);
    // The search shown saved under a name (toolbar Save) and opened again
    // (toolbar Open): the saved search's view.
    View SaveAndOpenSearch(const std::string& name);
    // Close from the bar's menu; the browser closes the band and lets it go.
    void CloseBar();
    // Every request the process made went to the loopback server.
    void CheckTraffic();

    // The view as the bar's pages read it, printed (in full: each item's
    // addresses and description, and the paging links; else the titles);
    // the body page's script writes its thumbnails.
    View ReadView(bool inFull = true);

    Transcript out;
    InstalledSystem installed;

private:
    std::string Text(const std::wstring& expression);
    int Number(const std::wstring& expression);
    void Run(const std::wstring& statements);
    // The thumbnail menu of an item, answered with the command.
    std::string ThumbnailMenu(int item, UINT command);
    // What the main browser was last told to open.
    std::string LastNavigation();
    // The items of a menu the bar showed, as one line; its handle kept to
    // check that it is gone at the end.
    std::string MenuLine(const std::vector<MenuItem>& items, HMENU menu);
    HWND BarWindow();

    LoopbackServer server;
    BrowserHost host;
    UiDriver ui;
    ComPtr<IDeskBand> band;
    ComPtr<IDispatch> external;
    std::unique_ptr<ScriptHost> page;
    std::vector<std::unique_ptr<HtmlDocument>> resultPages;
    std::vector<HMENU> menus;
    std::string serverAddress;
};
