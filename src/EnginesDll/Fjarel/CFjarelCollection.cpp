#include "CFjarelCollection.h"

#include <cstring>
#include <memory>
#include <vector>

#include "CAnsiText.h"
#include "FirstLink.h"
#include "CSettingCopy.h"
#include "EngineData.h"
#include "IsResultNumber.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "PluginModule.h"

namespace {

// The number text ("12.") of the row being read, carried from the walk to
// ParseElem; it lives as long as the library.
CString g_resultNumber;

// The item rule: the engine's Elem rule, the row tag when it has none.
const char* ItemRule(const char* rowTag)
{
    CEngineData* engine = ModuleEngine();
    const char* rule = engine ? engine->GetElem() : nullptr;
    return rule && *rule ? rule : rowTag;
}

// Where the description begins: after the line that holds the title, or
// right after the title when no line break follows it.
const char* AfterTitle(const char* rest)
{
    const char* lineBreak = strchr(rest, '\n');
    return lineBreak ? lineBreak + 1 : rest;
}

}  // namespace

CFjarelCollection::CFjarelCollection() : CParseCollection("Brisco", eSearch)
{
}

CFjarelCollection::~CFjarelCollection() = default;

int CFjarelCollection::ParseCollection(IHTMLElementCollection* all, const char* rowTag)
{
    if (!all || !rowTag)
        return 0;
    int readRows = EqualsNoCase(rowTag, ItemRule(rowTag));
    CEngineData* engine = ModuleEngine();
    CSettingCopy prevLabel(engine ? engine->GetPrev() : nullptr);
    CSettingCopy nextLabel(engine ? engine->GetNext() : nullptr);
    int numberSeen = 0;
    // Only rows and anchors are read; one whose text cannot be read is
    // passed over. A row that holds a result row is layout around results
    // (its text begins with its first result's number), not a result: rows
    // are read innermost first, each once the walk has left it, and a row
    // whose inner rows gave a result is not read at all. Nested layout thus
    // costs no more than the page, and a result row that holds rows of its
    // own (no results) is read as before.
    std::vector<OpenRow> open;
    auto leaveRowsBefore = [&](long index) {
        while (!open.empty() && (index < 0 || index > open.back().last)) {
            OpenRow row = std::move(open.back());
            open.pop_back();
            if (row.holdsResult)
                continue;
            CAnsiText text;
            if (!text.ReadInnerTextOrEmpty(row.element.Get()) ||
                !OnRow(row.element.Get(), text.Get(), readRows, numberSeen))
                continue;
            for (OpenRow& around : open)
                around.holdsResult = 1;
        }
    };
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        if (EqualsNoCase(tagName, rowTag)) {
            leaveRowsBefore(SourceIndex(element));
            open.emplace_back();
            open.back().element.Retain(element);
            open.back().last = LastInside(*this, element);
            return;
        }
        CAnsiText text;
        if (EqualsNoCase(tagName, "A") && text.ReadInnerTextOrEmpty(element))
            ParsePrevNext(element, prevLabel.Get(), nextLabel.Get(), nullptr);
    });
    leaveRowsBefore(-1);
    return 1;
}

// A row whose text begins with a number marks a result; the number, cut at
// the first blank, is its number title. 1 for such a row.
int CFjarelCollection::OnRow(IHTMLElement* row, char* text, int readRows, int& numberSeen)
{
    int numbered = IsResultNumber(text);
    if (numbered) {
        numberSeen = 1;
        char* blank = strchr(text, ' ');
        if (blank)
            *blank = '\0';
        g_resultNumber = text;
    }
    if (!readRows || !numberSeen)
        return numbered;
    ParseElem(row);
    numberSeen = 0;
    g_resultNumber = " ";
    return numbered;
}

void CFjarelCollection::ParseElem(IHTMLElement* row)
{
    CAnsiText text;
    CAnsiText href;
    CAnsiText title;
    if (!text.ReadInnerText(row) || !ReadFirstLink(*this, row, href, title) || !*href.Get())
        return;
    std::unique_ptr<CObjectURL> item(new CObjectURL);
    item->SetLink(href.Get());
    item->SetURL(href.Get());
    const char* headerTitle = title.Get() ? title.Get() : "";
    item->SetHeaderTitle(headerTitle);
    char* more = strstr(text.Get(), "More results");
    if (more)
        *more = '\0';
    const char* found = strstr(text.Get(), headerTitle);
    if (found) {
        item->SetDescription(AfterTitle(found + strlen(headerTitle)));
        item->SetTitleNum(g_resultNumber);
    } else {
        item->SetDescription(text.Get());
    }
    // The list owns what it is given, even when it cannot hold it.
    GetMembers().AddTail(item.release());
}

void CFjarelCollection::ParsePrevNext(IHTMLElement* anchor, const char* prevLabel, const char* nextLabel,
                                      const char*)
{
    CAnsiText html;
    if (!html.ReadInnerHtml(anchor) || html.Length() < 2)
        return;
    CAnsiText href;
    if (nextLabel && strstr(html.Get(), "nextten.gif")) {
        if (href.ReadAttribute(anchor, "href"))
            GetMembers().SetNextURL(href.Get());
        return;
    }
    if (prevLabel && strstr(html.Get(), "prev10.gif") && href.ReadAttribute(anchor, "href"))
        GetMembers().SetPrevURL(href.Get());
}
