/*
 * A base for collections of parsed search results. It holds an engine name, a collection address,
 * the last loaded file name, a type, a new flag and a CObjectsList of results. Load and Save pass
 * the list through CDb with a program version; Load empties the list first and takes the engine
 * name from the file when the file gives one. ParsePrevNext and ParseSearchTitle fill the list's
 * page addresses and search title, and the static helpers fetch MSHTML element collections and
 * items.
 */
#include "ParseCollection.h"

#include <string.h>

#include "Db.h"
#include "ParseQuery.h"
#include "kit/ComPtr.h"
#include "kit/ComText.h"

namespace {

// The text of a BSTR in the system code page.
void AssignText(BSTR text, CString& out)
{
    out = reinterpret_cast<const unsigned short*>(text);
}

// The anchor's innerText; false when it cannot be read or has no text.
bool ReadInnerText(IHTMLElement* anchor, CString& out)
{
    Bstr text;
    if (FAILED(anchor->get_innerText(text.Out())) || text.Get() == NULL)
        return false;
    AssignText(text.Get(), out);
    return true;
}

// The anchor's href as text; false when it is absent (VT_NULL) or cannot be
// read, converted or cleared.
bool ReadHref(IHTMLElement* anchor, CString& out)
{
    Bstr name(L"href");
    if (name.Get() == NULL)
        return false;
    Variant value;
    if (FAILED(anchor->getAttribute(name.Get(), 0, value.Out())))
        return false;
    // VT_NULL means the anchor has no href; any other non-string type is converted to a BSTR in
    // place.
    bool read = value.Type() != VT_NULL;
    if (read && value.Type() != VT_BSTR)
        read = SUCCEEDED(value.ChangeType(VT_BSTR));
    if (read)
        AssignText(V_BSTR(value.Get()), out);
    // The variant is cleared whether or not reading worked, and a failed clear also reports false.
    return SUCCEEDED(value.Reset()) && read;
}

bool StartsWith(const char* text, const char* label)
{
    // A NULL label never matches, so callers may leave labels unset.
    return label != NULL && strncmp(text, label, strlen(label)) == 0;
}

}  // namespace

// A new collection stays flagged new until SetNew changes the flag.
CParseCollection::CParseCollection(const char* name, eCollectionType type) : m_type(type), m_new(1)
{
    m_engineName = name;
}

// Unlike assignment, the copy also takes the loaded file name and the new flag.
CParseCollection::CParseCollection(const CParseCollection& other) : m_type(other.m_type), m_new(other.m_new)
{
    m_engineName = other.m_engineName;
    m_collectionURL = other.m_collectionURL;
    m_loadedName = other.m_loadedName;
    m_members = other.m_members;
    // The list's assignment copies the page addresses only along with items;
    // a copy carries them in any case.
    if (other.m_members.GetPrevURL() != NULL)
        m_members.SetPrevURL(other.m_members.GetPrevURL());
    if (other.m_members.GetNextURL() != NULL)
        m_members.SetNextURL(other.m_members.GetNextURL());
    m_members.SetSearchTitle(other.m_members.GetSearchTitle());
}

CParseCollection::~CParseCollection()
{
    CleanMemberList();
}

int CParseCollection::ParseCollection(IHTMLElementCollection* all, const char* text)
{
    // Returns 1 when both arguments are present; it parses nothing itself.
    return all != NULL && text != NULL ? 1 : 0;
}

void CParseCollection::ParseElem(IHTMLElement* /*element*/)
{
}

void CParseCollection::ParseSearchTitle(const char* url, const char* argName)
{
    if (url == NULL || argName == NULL) {
        m_members.SetSearchTitle("");
        return;
    }
    CParseQuery query(url, '?', '&');
    // An argument absent from the query gives an empty title.
    const char* value = query.getArg(argName);
    m_members.SetSearchTitle(value != NULL ? value : "");
}

void CParseCollection::ParsePrevNext(IHTMLElement* anchor, const char* prevLabel, const char* nextLabel,
                                     const char* nextLabel2)
{
    if (anchor == NULL)
        return;
    CString text;
    // Texts shorter than two characters are ignored, so skipping a leading CR LF below stays
    // inside the text.
    if (!ReadInnerText(anchor, text) || text.GetLength() < 2)
        return;
    CString href;
    if (!ReadHref(anchor, href))
        return;
    const char* compared = text.GetBuffer(0);
    if (compared[0] == '\r')
        compared += 2;  // a leading CR LF
    // The next labels are tried first, so a text that starts with both a next label and the
    // previous label sets the next address. Example: with labels "Next" and "Prev", an anchor
    // reading "\r\nNext page" sets the next address to its href.
    if (StartsWith(compared, nextLabel) || StartsWith(compared, nextLabel2))
        m_members.SetNextURL(href.GetBuffer(0));
    else if (StartsWith(compared, prevLabel))
        m_members.SetPrevURL(href.GetBuffer(0));
}

int CParseCollection::Load(const char* path, const char* programVersion)
{
    CleanMemberList();
    // The result is CDb's own code, returned unchanged; the loaded name is recorded even when
    // loading fails.
    CDb db(programVersion);
    CString engineName;
    int result = db.Load(path, m_members, engineName, m_collectionURL);
    m_loadedName = path;
    if (!engineName.IsEmpty())
        m_engineName = engineName;
    return result;
}

int CParseCollection::Save(const char* path, const char* programVersion)
{
    CDb db(programVersion);
    return db.Save(path, m_members, m_engineName.GetBuffer(0), m_collectionURL.GetBuffer(0));
}

CParseCollection& CParseCollection::operator=(const CParseCollection& source)
{
    if (this == &source)
        return *this;  // appending a collection to itself would copy it twice
    m_type = source.m_type;
    m_engineName = source.m_engineName;
    m_collectionURL = source.m_collectionURL;
    // CObjectsList assignment appends, so this collection keeps its own items ahead of the copies,
    // and its page addresses change only when source has items.
    m_members = source.m_members;
    return *this;
}

eCollectionType CParseCollection::GetType() const
{
    return m_type;
}

CObjectsList& CParseCollection::GetMembers()
{
    return m_members;
}

int CParseCollection::GetCount()
{
    return m_members.GetCount();
}

void CParseCollection::CleanMemberList()
{
    m_members.Empty();
}

char* CParseCollection::GetEngineName()
{
    return m_engineName.GetBuffer(0);
}

char* CParseCollection::GetCollectionURL()
{
    return m_collectionURL.GetBuffer(0);
}

char* CParseCollection::GetLoadedName()
{
    return m_loadedName.GetBuffer(0);
}

void CParseCollection::SetEngineName(CString name)
{
    m_engineName = name;
}

void CParseCollection::SetCollectionURL(const CString& url)
{
    m_collectionURL = url;
}

int CParseCollection::IsNew() const
{
    return m_new;
}

void CParseCollection::SetNew(int isNew)
{
    m_new = isNew;
}

// The caller owns the returned reference. The result is NULL when all is NULL or the call fails.
IDispatch* CParseCollection::GetNextElemItem(IHTMLElementCollection* all, int i)
{
    if (all == NULL)
        return NULL;
    // The position goes in the first argument while the second stays VT_EMPTY, which asks for the
    // single element at that position.
    VARIANT name;
    VARIANT index;
    VariantInit(&name);
    VariantInit(&index);
    V_VT(&name) = VT_I4;
    V_I4(&name) = i;
    // A failed call hands over no reference.
    IDispatch* item = NULL;
    if (FAILED(all->item(name, index, &item)))
        return NULL;
    return item;
}

IHTMLElementCollection* CParseCollection::GetCollection(IHTMLDocument2* doc)
{
    if (doc == NULL)
        return NULL;
    IHTMLElementCollection* all = NULL;
    if (FAILED(doc->get_all(&all)))
        return NULL;
    return all;
}

IHTMLElementCollection* CParseCollection::GetCollection(IHTMLElement* element)
{
    if (element == NULL)
        return NULL;
    ComPtr<IDispatch> dispatch;
    if (FAILED(element->get_all(dispatch.Out())) || !dispatch)
        return NULL;
    ComPtr<IHTMLElementCollection> all;
    all.QueryFrom(dispatch.Get(), __uuidof(IHTMLElementCollection));
    return all.Detach();
}
