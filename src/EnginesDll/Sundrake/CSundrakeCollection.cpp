/*
 * Collects Sundrake results: ParseCollection hands every FONT of the page to the parser through
 * the labelled page walk, using the engine's previous and next labels, then moves the parser's
 * completed results into the members.
 */
#include "CSundrakeCollection.h"

#include "EngineData.h"
#include "LabelledPageWalk.h"
#include "PluginModule.h"

CSundrakeCollection::CSundrakeCollection() : CParseCollection("Sundrake", eSearch)
{
}

CSundrakeCollection::~CSundrakeCollection() = default;

void CSundrakeCollection::ParseElem(IHTMLElement*)
{
}

int CSundrakeCollection::ParseCollection(IHTMLElementCollection* all, const char* tag)
{
    if (!all || !tag)
        return 0;
    // The labels are used as the engine record holds them, not copied.
    CEngineData* engine = ModuleEngine();
    // Without an engine record both labels are built from null.
    CPageLabels labels = { PageLabel(engine ? engine->GetPrev() : nullptr),
                           PageLabel(engine ? engine->GetNext() : nullptr) };
    WalkLabelledPage(*this, all, "FONT", m_parser, labels);
    m_parser.TransferTo(GetMembers());
    return 1;
}
