/*
 * Collects Tamsel results: ParseCollection copies the engine's prv and nxt labels, walks every
 * element, gives the BODY to the parser in one piece and judges each anchor as a paging link by
 * the labels, then transfers the results.
 */
#include "CTamselCollection.h"

#include "CSettingCopy.h"
#include "EngineData.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "PluginModule.h"
#include "ResultTransfer.h"

namespace {

// An empty label would match the text of every anchor on the page, so an
// engine without a label for the next or previous page offers none.
const char* LabelOrNull(const CSettingCopy& label)
{
    return *label.Get() ? label.Get() : nullptr;
}

}  // namespace

CTamselCollection::CTamselCollection() : CParseCollection("Tamsel", eSearch)
{
}

CTamselCollection::~CTamselCollection() = default;

int CTamselCollection::ParseCollection(IHTMLElementCollection* all, const char* tag)
{
    if (!all || !tag)
        return 0;
    CEngineData* engine = ModuleEngine();
    CSettingCopy prevLabel(engine ? engine->GetPrev() : nullptr);
    CSettingCopy nextLabel(engine ? engine->GetNext() : nullptr);
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, LabelOrNull(prevLabel), LabelOrNull(nextLabel));
    });
    // The link table fills both the link and the address field, since the parser keeps no separate
    // address.
    CResultFields fields = { &m_parser.m_link, &m_parser.m_link, &m_parser.m_headerTitle,
                             &m_parser.m_description, &m_parser.m_numTitle };
    // Count is the index being read plus one, so one less leaves out the result still open: count
    // 4 transfers 3.
    TransferResults(GetMembers(), fields, m_parser.Count() - 1);
    return 1;
}

void CTamselCollection::OnElement(IHTMLElement* element, const char* tagName, const char* prevLabel,
                                  const char* nextLabel)
{
    if (EqualsNoCase(tagName, "body"))
        ParseInnerHtml(element, m_parser);
    else if (EqualsNoCase(tagName, "A"))
        ParsePrevNext(element, prevLabel, nextLabel, nullptr);
}
