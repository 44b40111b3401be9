#include "CNivraCollection.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CAnsiText.h"
#include "NoCase.h"
#include "PageWalker.h"
#include "ResultTransfer.h"

namespace {

const char kEngineListMark[] = "Search engine:";
const char kStartArg[] = "&start=";

// A form of input fields alone has no text and must still be read.
int HasReadableText(IHTMLElement* element)
{
    CAnsiText text;
    return text.ReadInnerTextOrEmpty(element);
}

}  // namespace

CNivraCollection::CNivraCollection() : CParseCollection("Nivra", eSearch), m_afterTable(0)
{
}

CNivraCollection::~CNivraCollection() = default;

void CNivraCollection::ParseElem(IHTMLElement*)
{
}

int CNivraCollection::ParseResultElements(IHTMLElementCollection* all, const char*, const char* pageURL)
{
    if (!all)
        return 0;
    WalkElements(*this, all, [&](IHTMLElement* element, const char* tagName) {
        OnElement(element, tagName, pageURL);
    });
    CResultFields fields = { &m_parser.m_link, &m_parser.m_url, &m_parser.m_headerTitle,
                             &m_parser.m_description, nullptr };
    TransferResults(GetMembers(), fields, m_parser.Count());
    return 1;
}

void CNivraCollection::OnElement(IHTMLElement* element, const char* tagName, const char* pageURL)
{
    if (EqualsNoCase(tagName, "TR"))
        OnRow(element);
    else if (EqualsNoCase(tagName, "table"))
        OnTable(element);
    else if (EqualsNoCase(tagName, "FORM") && HasReadableText(element))
        ParsePagingForm(element, pageURL);
}

// Only the first row after a table is read. A row of a table nested in a
// row already read was read with it: it counts as that first row, but is
// not read again.
void CNivraCollection::OnRow(IHTMLElement* row)
{
    if (!m_afterTable || m_parser.Stopped())
        return;
    if (m_parsedMarkup.Covers(row)) {
        m_afterTable = 0;
        return;
    }
    if (!HasReadableText(row))
        return;
    m_parsedMarkup.Parse(*this, row, m_parser);
    m_afterTable = 0;
}

// A table inside a row already read is not searched for the engine list
// again; the texts of nested tables would make the walk grow with the
// square of their depth.
void CNivraCollection::OnTable(IHTMLElement* table)
{
    if (m_parsedMarkup.Covers(table)) {
        m_afterTable = 1;
        return;
    }
    CAnsiText text;
    if (!text.ReadInnerTextOrEmpty(table))
        return;
    if (strstr(text.Get(), kEngineListMark))
        m_parser.SetEngineList();
    m_afterTable = 1;
}

void CNivraCollection::ParsePagingForm(IHTMLElement* form, const char* pageURL)
{
    if (!form)
        return;
    CAnsiText action;
    if (!action.ReadAttribute(form, "Action"))
        return;
    ComPtr<IHTMLElementCollection> fields;
    fields.Attach(GetCollection(form));
    if (!fields)
        return;
    const char* base = pageURL ? pageURL : "";
    const char* cut = strstr(base, kStartArg);
    std::string next(base, cut ? static_cast<size_t>(cut - base) : strlen(base));
    int start = AppendInputs(fields.Get(), next);
    if (start > 0)
        GetMembers().SetNextURL(next.c_str());
}

// Appends the form's input fields to next; returns the value of the last
// field named "start" (0 when there is none). The fields are read in order
// up to the first that cannot be had or whose tag name cannot be read.
int CNivraCollection::AppendInputs(IHTMLElementCollection* fields, std::string& next)
{
    long count = 0;
    if (FAILED(fields->get_length(&count)))
        count = 0;
    int start = 0;
    for (long i = 0; i < count; ++i) {
        ComPtr<IHTMLElement> field = ElementAt(*this, fields, i);
        if (!field)
            break;
        CAnsiText tagName;
        int readable = tagName.ReadTagName(field.Get());
        if (readable && EqualsNoCase(tagName.Get(), "input"))
            AppendInput(field.Get(), next, &start);
        if (!readable)
            break;
    }
    return start;
}

// "&name=value" as the field gives them; a field without a name is left out
// and a field without a value has an empty one.
void CNivraCollection::AppendInput(IHTMLElement* input, std::string& next, int* start)
{
    CAnsiText name;
    CAnsiText value;
    if (!name.ReadAttribute(input, "name"))
        return;
    const char* text = value.ReadAttribute(input, "value") ? value.Get() : "";
    next.append("&").append(name.Get()).append("=").append(text);
    if (EqualsNoCase(name.Get(), "start"))
        *start = atoi(text);
}
