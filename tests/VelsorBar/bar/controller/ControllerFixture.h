// The view controller over an installation of the test's own: the default
// installation plus scripted engines (results given by the engine record,
// see install/plugins/ScriptedPlugin.cpp) and their libraries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CString.h"
#include "controller/CollectionManager.h"
#include "html/HtmlDocument.h"
#include "install/InstallFolder.h"

class ControllerFixture : public InstallFixture {
protected:
    // Engine indexes: the default installation's three, then the scripted.
    enum {
        kPelton = 0,
        kTamsel = 1,
        kOrvik = 2,
        kThree = 3,       // Scripted.dll: three items with result pages
        kZero = 4,        // Scripted.dll: no item
        kFails = 5,       // Scripted.dll: Collect answers 0
        kNull = 6,        // Scripted.dll: Collect hands out NULL
        kNoRelease = 7,   // NoRelease.dll: no Release export
        kGeneric = 8,     // "CollectGeneric": Generic.dll (a copy of Scripted.dll), four items
        kOtherCase = 9,   // "collectGeneric": its own Scripted.dll, five items
        kMissing = 10,    // Missing.dll does not exist
        kNoName = 11,     // a record without engine name
    };

    static constexpr const char* kPeltonPage = "http://search.pelton.example/pelton/query?p=red+car&b=10";
    static constexpr const char* kLinksPage = "http://www.site.example/a/page.html";

    void SetUp() override;

    // A result page of a scripted engine: "http://find.scripted.test/<path>?q=<query>".
    static std::string ScriptedPage(const std::string& path, const std::string& query);

    // CollectSearchResults over a small page with that address; the page's
    // references must all come back.
    int Search(CCollectionManager& manager, int engine, const std::string& url);

    // The links of a selection of two sites on kLinksPage become the links
    // view: CollectVisualLinks's result.
    int CollectLinks(CCollectionManager& manager, const std::string& second = "http://www.other.example/");

    // The entries of a menu: "text id", and " checked" when checked.
    static std::vector<std::string> MenuEntries(HMENU menu);

    // The text of GetItemText.
    static std::string ItemText(CCollectionManager& manager, int field, int i);
    static std::string Text(const char* text) { return text ? text : "(null)"; }
};
