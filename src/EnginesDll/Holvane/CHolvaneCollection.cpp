/*
 * The Holvane collection reads the whole page through ParseListPage with its result parser, giving
 * it no previous-page label and the engine's next-page label.
 */
#include "CHolvaneCollection.h"

#include "EngineData.h"
#include "PluginModule.h"

CHolvaneCollection::CHolvaneCollection() : CParseCollection("Holvane", eSearch)
{
}

CHolvaneCollection::~CHolvaneCollection() = default;

void CHolvaneCollection::ParseElem(IHTMLElement*)
{
}

int CHolvaneCollection::ParseCollection(IHTMLElementCollection* all, const char* tag)
{
    if (!all || !tag)
        return 0;
    CEngineData* engine = ModuleEngine();
    // Without an engine, the next label passed is NULL.
    ParseListPage(*this, all, m_parser, nullptr, engine ? engine->GetNext() : nullptr);
    return 1;
}
