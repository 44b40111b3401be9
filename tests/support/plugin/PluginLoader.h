// Runs an engine plug-in the way the bar does: the real DLL is loaded by
// path, Collect and Release are bound by name, the engine record is built
// from a small table of engine-file keys and the page from fixture HTML
// (the document double). After the call the items and page addresses are
// copied out, Release is called, the library is unloaded, and every
// reference the plug-in took on the page must have been given back.
//
//     PluginRun run;
//     ASSERT_TRUE(RunPlugin("Pelton", PluginSettings{ { "q", "p" }, { "prv", "b" } },
//                           HtmlFixture("EnginesDll/Pelton/fixtures/results.html"),
//                           "http://search.pelton.example/pelton/query?p=red+car&b=10", &run));
//     EXPECT_EQ(3u, run.items.size());
#pragma once

#include <windows.h>
#include <mshtml.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "kit/ComPtr.h"
#include "system/ProcessFootprint.h"

class CEngineData;
class CParseCollection;
class HtmlDocument;

// What Collect's out argument holds before a call, so that an untouched one
// shows.
extern CParseCollection* const kPoisonCollection;

// The two exports as the bar binds them.
typedef int (__cdecl* CollectProc)(IHTMLElementCollection* all, CEngineData* engine, int ieVersion,
                                   CParseCollection** out, const char* pageURL);
typedef int (__cdecl* ReleaseProc)();

// One line of the engine file: a key ("ele", "nxt", "prv", "q", "name",
// "url", "rtURL", "fnc", "arg", "argValue", "sec", "href", "ig",
// "elemLink", "elemTitle") and its value.
struct PluginSetting {
    std::string key;
    std::string value;
};
using PluginSettings = std::vector<PluginSetting>;

// Fills the record; an unknown key fails the test.
void FillEngine(CEngineData& engine, const PluginSettings& settings);

struct PluginItem {
    std::string link;
    std::string url;
    std::string headerTitle;
    std::string description;
    std::string numTitle;

    bool operator==(const PluginItem& other) const
    {
        return link == other.link && url == other.url && headerTitle == other.headerTitle &&
               description == other.description && numTitle == other.numTitle;
    }
};

// For GoogleTest's messages: every field.
void PrintTo(const PluginItem& item, std::ostream* out);

struct PluginRun {
    int result = -1;             // what Collect answered
    bool outWritten = false;     // Collect wrote its out argument
    bool outNull = true;         // ... and wrote NULL
    std::vector<PluginItem> items;
    bool hasNext = false;
    bool hasPrev = false;
    std::string nextURL;
    std::string prevURL;
};

// A plug-in library loaded from the binary folder (<name>.dll), unloaded
// when the object goes.
class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& name);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // True when the library loaded and exports both Collect and Release.
    bool Ok() const { return m_collect && m_release; }
    HMODULE Module() const { return m_module; }
    CollectProc Collect() const { return m_collect; }
    ReleaseProc Release() const { return m_release; }
    void Unload();

private:
    HMODULE m_module = nullptr;
    CollectProc m_collect = nullptr;
    ReleaseProc m_release = nullptr;
};

// A plug-in library loaded with a page's element collection at hand, for
// tests that call Collect themselves. The collection is given back when the
// object goes; whether the page got every reference back is the caller's to
// check after that.
//
//     HtmlDocument page(html, pageURL);
//     {
//         PluginOnPage plugin("Zorvic", page);
//         ASSERT_TRUE(plugin.Ready());
//         plugin.Library().Collect()(plugin.All(), &engine, 5, &out, pageURL);
//     }
//     EXPECT_TRUE(page.AllReleased());
class PluginOnPage {
public:
    PluginOnPage(const std::string& name, HtmlDocument& page);

    // Fails when the library cannot be used or the page gives no element
    // collection.
    ::testing::AssertionResult Ready() const;
    const PluginLibrary& Library() const { return m_library; }
    IHTMLElementCollection* All() const { return m_all.Get(); }

private:
    std::string m_name;
    PluginLibrary m_library;
    ComPtr<IHTMLElementCollection> m_all;
};

// Calls Collect with *out poisoned first, and copies what the collection
// it handed out holds into run.
void CollectInto(const PluginLibrary& library, IHTMLElementCollection* all, CEngineData* engine,
                 const char* pageURL, PluginRun* run);

// One round with a fresh library over page: body makes the calls, with the
// page's element collection and the engine record settings give (NULL for
// settings NULL); then Release must answer 1 and every reference taken on
// the page must have been given back exactly once. Fails as soon as the
// library cannot be used or body fails.
using RoundBody = std::function<::testing::AssertionResult(const PluginLibrary& library, IHTMLElementCollection* all,
                                                           CEngineData* engine)>;
::testing::AssertionResult RoundOnPage(const std::string& name, const PluginSettings* settings, HtmlDocument& page,
                                       const RoundBody& body);

// The whole round with a fresh library over a page the caller prepared
// (faults, overrides). settings NULL passes a NULL engine record. Fails when
// the library cannot be used, Release does not answer 1 or a reference
// taken on the page is not given back exactly once.
::testing::AssertionResult RunPluginOnPage(const std::string& name, const PluginSettings* settings,
                                           HtmlDocument& page, const std::string& pageURL, PluginRun* run);

// The same round over a fresh page made of html.
::testing::AssertionResult RunPlugin(const std::string& name, const PluginSettings* settings,
                                     const std::string& html, const std::string& pageURL, PluginRun* run);
inline ::testing::AssertionResult RunPlugin(const std::string& name, const PluginSettings& settings,
                                            const std::string& html, const std::string& pageURL, PluginRun* run)
{
    return RunPlugin(name, &settings, html, pageURL, run);
}
