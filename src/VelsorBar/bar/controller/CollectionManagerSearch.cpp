// Search results through the engine plug-ins: the plug-in named after the
// engine (or the generic one) reads the result page, the bar keeps copies
// of its items as the newest search.
#include "controller/CollectionManager.h"

#include <string.h>

#include <new>
#include <utility>

#include "CollectionList.h"
#include "EngineData.h"
#include "ParseCollection.h"
#include "Settings.h"
#include "controller/EnginePlugin.h"
#include "kit/ComPtr.h"

namespace {

int BrowserVersion()
{
    CSettings* settings = CSettings::Instance();
    return settings != NULL ? settings->GetIEVersion() : 0;
}

}  // namespace

int CCollectionManager::CollectSearchResults(IHTMLDocument2* doc, int engineIndex, const char* url)
{
    m_pageURL = url;
    // A refresh or a frame completes the same page again: it is not
    // collected twice in a row.
    if (m_search != NULL && strcmp(m_search->GetCollectionURL(), m_pageURL.Text()) == 0) {
        m_mode = kSearch;
        return 1;
    }
    ComPtr<IHTMLElementCollection> all;
    all.Attach(CParseCollection::GetCollection(doc));
    CEngineData engine;
    if (!m_engines.GetData(engineIndex, engine) || !all)
        return 0;
    const char* function = engine.GetFunc();
    int result = function != NULL && strcmp(function, "CollectGeneric") == 0
                     ? CollectWithGenericPlugin(all.Get(), engineIndex)
                     : CollectWithEnginePlugin(all.Get(), engine.EngineName(), engineIndex);
    if (result == 0)
        return 0;
    m_mode = kSearch;
    return 1;
}

int CCollectionManager::CollectWithEnginePlugin(IHTMLElementCollection* all, const char* engineName,
                                                int engineIndex)
{
    if (engineName == NULL || engineName[0] == '\0')
        return 0;
    CString library;
    library.Format("%s.dll", engineName);
    return CollectWithPlugin(library.Text(), all, engineIndex);
}

int CCollectionManager::CollectWithGenericPlugin(IHTMLElementCollection* all, int engineIndex)
{
    return CollectWithPlugin("Generic.dll", all, engineIndex);
}

int CCollectionManager::CollectWithPlugin(const char* libraryName, IHTMLElementCollection* all,
                                          int engineIndex)
{
    CEngineData engine;
    if (!m_engines.GetData(engineIndex, engine))
        return 0;
    std::unique_ptr<CParseCollection> results;
    {
        EnginePlugin plugin(libraryName);
        if (!plugin.Bound())
            return 0;
        results.reset(new (std::nothrow) CParseCollection(engine.EngineName(), eSearch));
        if (!results)
            return 0;
        if (plugin.CollectInto(all, engine, BrowserVersion(), m_pageURL.Text(), *results) == 0)
            return 0;
    }
    TakeSearchResults(std::move(results), engine);
    return 1;
}

void CCollectionManager::TakeSearchResults(std::unique_ptr<CParseCollection> results, const CEngineData& engine)
{
    results->ParseSearchTitle(m_pageURL.Text(), engine.TitleQuery());
    m_searchTitle = results->GetMembers().GetSearchTitle();
    // A page without results changes the title only; the search shown
    // before stays.
    if (results->GetCount() < 1)
        return;
    results->SetCollectionURL(m_pageURL);
    CParseCollection* shown = results.get();
    if (AppendToHistory(*m_searchHistory, results))
        m_search = shown;
}
