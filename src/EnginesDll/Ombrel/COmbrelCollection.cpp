/*
 * Walks every element of an Ombrel page, handing each TABLE's markup to the result parser and
 * testing each anchor as a paging link against the engine's previous and next labels, then moves
 * the parsed results into the collection's members. The labels are copied from the engine settings
 * once, before the walk; without an engine both are NULL and no paging URL is set.
 */
#include "COmbrelCollection.h"

#include <cstring>

#include "CAnsiText.h"
#include "CSettingCopy.h"
#include "EngineData.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "PluginModule.h"
#include "ResultTransfer.h"

namespace {

int Contains(const char* text, const char* label)
{
    // A NULL label matches nothing.
    return label && strstr(text, label) != nullptr;
}

}  // namespace

COmbrelCollection::COmbrelCollection() : CParseCollection("Ombrel", eSearch)
{
}

COmbrelCollection::~COmbrelCollection() = default;

void COmbrelCollection::ParseElem(IHTMLElement*)
{
}

int COmbrelCollection::ParseCollection(IHTMLElementCollection* all, const char* text)
{
    if (!all || !text)
        return 0;
    CEngineData* engine = ModuleEngine();
    CSettingCopy prevLabel(engine ? engine->GetPrev() : nullptr);
    CSettingCopy nextLabel(engine ? engine->GetNext() : nullptr);
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        if (EqualsNoCase(tagName, "TABLE"))
            m_parsedMarkup.Parse(*this, element, m_parser);
        else if (EqualsNoCase(tagName, "A"))
            ParsePrevNext(element, prevLabel.Get(), nextLabel.Get(), nullptr);
    });
    CResultFields fields = { &m_parser.m_links, &m_parser.m_links, &m_parser.m_titles,
                             &m_parser.m_descriptions, &m_parser.m_numbers };
    // Count() starts at 1, so one less is the number of completed results.
    TransferResults(GetMembers(), fields, m_parser.Count() - 1);
    return 1;
}

void COmbrelCollection::ParsePrevNext(IHTMLElement* anchor, const char* prevLabel, const char* nextLabel,
                                      const char*)
{
    CAnsiText text;
    // At least two characters, so skipping a leading CR LF stays inside the text.
    if (!text.ReadInnerText(anchor) || text.Length() < 2)
        return;
    // A label on a line of its own follows a CR LF.
    const char* searched = text.Get()[0] == '\r' ? text.Get() + 2 : text.Get();
    CAnsiText href;
    if (!href.ReadAttribute(anchor, "href"))
        return;
    if (Contains(searched, nextLabel))
        GetMembers().SetNextURL(href.Get());
    else if (Contains(searched, prevLabel))
        GetMembers().SetPrevURL(href.Get());
}
