#include "CHolvaneCollection.h"

#include "CSettingCopy.h"
#include "EngineData.h"
#include "LabelledPageWalk.h"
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
    const char* nextRule = engine ? engine->GetNext() : nullptr;
    CSettingCopy next(nextRule);
    // An engine without a next-page label has no next-page link; an empty
    // label would make every anchor one.
    CPageLabels labels = { nullptr, nextRule ? next.Get() : nullptr };
    WalkLabelledPage(*this, all, "OL", m_parser, labels);
    m_parser.TransferTo(GetMembers());
    return 1;
}
