#include "CTessalyCollection.h"

#include "EngineData.h"
#include "PluginModule.h"

// Tessaly pages are collected under the collection name of Holvane pages;
// the bar keeps only the items.
CTessalyCollection::CTessalyCollection() : CParseCollection("Holvane", eSearch)
{
}

CTessalyCollection::~CTessalyCollection() = default;

void CTessalyCollection::ParseElem(IHTMLElement*)
{
}

int CTessalyCollection::ParseCollection(IHTMLElementCollection* all, const char* tag)
{
    if (!all || !tag)
        return 0;
    CEngineData* engine = ModuleEngine();
    ParseListPage(*this, all, m_parser, engine ? engine->GetPrev() : nullptr, engine ? engine->GetNext() : nullptr);
    return 1;
}
