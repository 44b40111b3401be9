/*
 * Loads an engine plug-in DLL from the binary folder, binds its Collect and Release exports, fills
 * a CEngineData record from key/value settings and runs one round over a test page. RoundOnPage
 * drives each round: PluginOnPage loads the library and takes the page's element collection, the
 * body calls Collect, and Release must then answer 1. CollectInto is the usual body step: it
 * presets Collect's out argument, calls it and copies the handed-out list into a PluginRun. The
 * page's reference count is checked only after the library and collection are gone.
 */
#include "PluginLoader.h"

#include <cstdint>
#include <map>
#include <ostream>

#include "EngineData.h"
#include "html/HtmlDocument.h"
#include "ObjectURL.h"
#include "ObjectsList.h"
#include "ParseCollection.h"
#include "system/TestFiles.h"

void PrintTo(const PluginItem& item, std::ostream* out)
{
    *out << "{link \"" << item.link << "\", url \"" << item.url << "\", title \"" << item.headerTitle
         << "\", description \"" << item.description << "\", number \"" << item.numTitle << "\"}";
}

// Collect's out argument is preset to this value and compared with it afterwards to tell whether
// Collect wrote it at all.
CParseCollection* const kPoisonCollection = reinterpret_cast<CParseCollection*>(static_cast<uintptr_t>(0xdeadbeef));

namespace {

using Setter = void (CEngineData::*)(const char*);

const std::map<std::string, Setter>& Setters()
{
    // Built once on first use; keys must match exactly, so "Ele" is reported as unknown.
    static const std::map<std::string, Setter> setters = {
        { "ele", &CEngineData::SetElem },         { "sec", &CEngineData::SetSec },
        { "nxt", &CEngineData::SetNext },         { "prv", &CEngineData::SetPrev },
        { "href", &CEngineData::SetHref },        { "ig", &CEngineData::SetIgnor },
        { "elemLink", &CEngineData::SetElemLink }, { "elemTitle", &CEngineData::SetElemTitle },
        { "url", &CEngineData::SetURL },          { "rtURL", &CEngineData::SetRootURL },
        { "q", &CEngineData::SetTitleQuery },     { "name", &CEngineData::SetEngineName },
        { "fnc", &CEngineData::SetFunc },         { "arg", &CEngineData::SetArgName },
        { "argValue", &CEngineData::SetArgValue },
    };
    return setters;
}

std::string Text(const char* text)
{
    // Null fields become empty strings, so an item with no title compares equal to an expected "".
    return text ? text : "";
}

void ReadCollection(CParseCollection* collection, PluginRun* run)
{
    CObjectsList& list = collection->GetMembers();
    // Walks the list in its own order, so run->items keeps the plug-in's result order; null
    // entries are skipped.
    for (CMemberURL* node = list.GetFirst(); node; node = list.GetNext(node)) {
        CObjectURL* item = static_cast<CObjectURL*>(list.GetAt(node));
        if (!item)
            continue;
        PluginItem copy;
        copy.link = Text(item->GetLinkStr());
        copy.url = Text(item->GetURLStr());
        copy.headerTitle = Text(item->GetHeaderTitleStr());
        copy.numTitle = Text(item->GetNumTitleStr());
        // GetDescription gives a const CString, while GetBuffer is non-const, hence the cast;
        // GetBuffer(0) asks for no extra room.
        copy.description = Text(const_cast<CString&>(item->GetDescription()).GetBuffer(0));
        run->items.push_back(copy);
    }
    // hasNext comes from the pointer, not the text, so a non-null but empty address still counts
    // as a next page.
    run->hasNext = list.GetNextURL() != nullptr;
    run->hasPrev = list.GetPrevURL() != nullptr;
    run->nextURL = Text(list.GetNextURL());
    run->prevURL = Text(list.GetPrevURL());
}

}  // namespace

void FillEngine(CEngineData& engine, const PluginSettings& settings)
{
    for (const PluginSetting& setting : settings) {
        // An unknown key records a non-fatal failure and is skipped, so the remaining keys are
        // still applied.
        auto found = Setters().find(setting.key);
        if (found == Setters().end()) {
            ADD_FAILURE() << "unknown engine key " << setting.key;
            continue;
        }
        (engine.*found->second)(setting.value.c_str());
    }
}

PluginLibrary::PluginLibrary(const std::string& name)
{
    // On a failed load the pointers stay null and Ok() answers false.
    m_module = LoadLibraryA(BinPath(name + ".dll").c_str());
    if (!m_module)
        return;
    // The cast through void* turns GetProcAddress's result into the typed pointer; a missing
    // export stays null.
    m_collect = reinterpret_cast<CollectProc>(reinterpret_cast<void*>(GetProcAddress(m_module, "Collect")));
    m_release = reinterpret_cast<ReleaseProc>(reinterpret_cast<void*>(GetProcAddress(m_module, "Release")));
}

PluginLibrary::~PluginLibrary()
{
    Unload();
}

void PluginLibrary::Unload()
{
    // Can be called repeatedly; the destructor calls it again after any explicit Unload.
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
    m_collect = nullptr;
    m_release = nullptr;
}

PluginOnPage::PluginOnPage(const std::string& name, HtmlDocument& page) : m_name(name), m_library(name)
{
    // The collection is fetched only for a usable library, so Ready reports a library failure
    // before a missing collection.
    if (m_library.Ok())
        page.Document()->get_all(m_all.Out());
}

::testing::AssertionResult PluginOnPage::Ready() const
{
    if (!m_library.Ok())
        return ::testing::AssertionFailure() << m_name << ".dll cannot be loaded or lacks Collect/Release";
    if (!m_all)
        return ::testing::AssertionFailure() << "the page has no element collection";
    return ::testing::AssertionSuccess();
}

void CollectInto(const PluginLibrary& library, IHTMLElementCollection* all, CEngineData* engine,
                 const char* pageURL, PluginRun* run)
{
    // Example: Collect returns without touching out, so outWritten is false and outNull false; if
    // it writes NULL, both are true and no items are read.
    CParseCollection* out = kPoisonCollection;
    run->result = library.Collect()(all, engine, 5, &out, pageURL);
    run->outWritten = out != kPoisonCollection;
    run->outNull = out == nullptr;
    if (run->outWritten && out)
        ReadCollection(out, run);
}

::testing::AssertionResult RoundOnPage(const std::string& name, const PluginSettings* settings, HtmlDocument& page,
                                       const RoundBody& body)
{
    {
        // The inner scope ends PluginOnPage before AllReleased: m_all is released first, then the
        // library unloads, in reverse member order.
        PluginOnPage plugin(name, page);
        ::testing::AssertionResult ready = plugin.Ready();
        if (!ready)
            return ready;
        CEngineData engine;
        // The record exists either way, but the body gets NULL when settings is NULL.
        if (settings)
            FillEngine(engine, *settings);
        ::testing::AssertionResult done = body(plugin.Library(), plugin.All(), settings ? &engine : nullptr);
        if (!done)
            return done;
        // Reached only when the body succeeded; on an earlier return Release is not called, though
        // the library is still unloaded.
        if (plugin.Library().Release()() != 1)
            return ::testing::AssertionFailure() << "Release did not answer 1";
    }
    return page.AllReleased();
}

::testing::AssertionResult RunPluginOnPage(const std::string& name, const PluginSettings* settings,
                                           HtmlDocument& page, const std::string& pageURL, PluginRun* run)
{
    *run = PluginRun();
    // The run is reset first, so a failed round leaves defaults such as result -1 rather than
    // earlier values.
    return RoundOnPage(name, settings, page,
                       [&](const PluginLibrary& library, IHTMLElementCollection* all, CEngineData* engine) {
                           CollectInto(library, all, engine, pageURL.c_str(), run);
                           return ::testing::AssertionSuccess();
                       });
}

::testing::AssertionResult RunPlugin(const std::string& name, const PluginSettings* settings,
                                     const std::string& html, const std::string& pageURL, PluginRun* run)
{
    HtmlDocument page(html, pageURL);
    return RunPluginOnPage(name, settings, page, pageURL, run);
}
