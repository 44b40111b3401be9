/*
 * Implements one element of the document double's IHTMLElement, answering reads from its parsed
 * HtmlNode and from the owning document's source text and URL. Each property first checks the
 * faults injected through Inject, then answers from test overrides when they are set, and
 * otherwise from the node. getAttribute decodes entities and resolves an A element's href against
 * the document URL. get_all asks the document for a collection over the descendants, which follow
 * the element in document.all. The override VARIANTs are owned here and cleared in the destructor.
 */
#include "HtmlElementObject.h"

#include "HtmlDocumentObject.h"
#include "HtmlText.h"

namespace {

bool SameName(const std::wstring& a, const std::wstring& b)
{
    // _wcsicmp compares without regard to case, so "HREF" matches "href" in both the override and
    // the written-attribute lookups.
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// The label reads, for index 3 and tag DIV, "element 3 <DIV>". m_node is kept as a reference, so
// the node must outlive this object.
HtmlElementObject::HtmlElementObject(ObjectPool& pool, HtmlDocumentObject& document, const HtmlNode& node,
                                     int index, int descendants)
    : CountedUnknown(pool, "element " + std::to_string(index) + " <" + HtmlAnsi(node.tag.c_str()) + ">"),
      m_document(document), m_node(node), m_index(index), m_descendants(descendants)
{
}

HtmlElementObject::~HtmlElementObject()
{
    // Every override was copied into the vector, so each one is cleared exactly once here.
    for (auto& entry : m_attributeOverrides)
        VariantClear(&entry.second);
}

const InterfaceRow<HtmlElementObject> HtmlElementObject::kInterfaces[] = {
    InterfaceOf<HtmlElementObject, IHTMLElement>(IID_IHTMLElement),
    InterfaceVia<HtmlElementObject, IDispatch, IHTMLElement>(IID_IDispatch),
};

HRESULT HtmlElementObject::QueryInterface(REFIID riid, void** object)
{
    // Only IHTMLElement is refused this way; IDispatch still goes through the interface table.
    if (riid == IID_IHTMLElement && Has(HtmlFault::QueryFails))
        return Refuse(object);
    return CountedUnknown::QueryInterface(riid, object);
}

HRESULT HtmlElementObject::get_tagName(BSTR* p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    // An empty tag is answered as S_OK with a NULL BSTR, because HtmlAnswerText does that for
    // empty text.
    return Has(HtmlFault::TagNameFails) ? E_FAIL : HtmlAnswerText(m_node.tag, p);
}

HRESULT HtmlElementObject::get_innerHTML(BSTR* p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    if (Has(HtmlFault::InnerHtmlFails))
        return E_FAIL;
    // The answer is the source slice [innerBegin, innerEnd). For "<b>x</b>" at offset 0,
    // innerBegin is 3 and innerEnd is 4, which gives "x".
    return HtmlAnswerText(m_document.Source().substr(m_node.innerBegin, m_node.innerEnd - m_node.innerBegin), p);
}

HRESULT HtmlElementObject::get_innerText(BSTR* p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    if (Has(HtmlFault::InnerTextFails))
        return E_FAIL;
    if (m_textOverridden)
        return m_textNull ? S_OK : HtmlAnswerText(m_text, p);
    return HtmlAnswerText(HtmlInnerText(m_node), p);
}

HRESULT HtmlElementObject::getAttribute(BSTR name, LONG flags, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // The VARIANT is initialised before any check, so every failing return leaves it VT_EMPTY.
    VariantInit(value);
    if (Has(HtmlFault::GetAttributeFails))
        return E_FAIL;
    // Only flags 0 is accepted; any other value answers E_INVALIDARG.
    if (!name || flags != 0)
        return E_INVALIDARG;
    // Overrides take precedence over attributes written in the source.
    if (const VARIANT* override = FindOverride(name)) {
        if (FAILED(VariantCopy(value, const_cast<VARIANT*>(override))))
            *value = *override;  // a type the platform refuses: answered as it is
        return S_OK;
    }
    const std::wstring* written = FindAttribute(name);
    if (!written) {
        // A missing attribute is not an error. It answers S_OK with VT_NULL.
        V_VT(value) = VT_NULL;
        return S_OK;
    }
    std::wstring text = HtmlDecodeEntities(*written);
    if (m_node.tag == L"A" && SameName(name, L"href"))
        text = HtmlResolveUrl(m_document.Url(), text);
    // Unlike HtmlAnswerText, an empty value still gets an allocated, empty BSTR.
    V_BSTR(value) = HtmlBstr(text);
    if (!V_BSTR(value))
        return E_OUTOFMEMORY;
    V_VT(value) = VT_BSTR;
    return S_OK;
}

HRESULT HtmlElementObject::get_all(IDispatch** p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    if (Has(HtmlFault::AllFails))
        return E_FAIL;
    // The descendants come right after the element in document.all. Index 2 with 3 descendants
    // therefore covers positions 3 to 5.
    HtmlElementCollectionObject* all =
        m_document.MakeCollection("all of " + Label(), m_index + 1, m_descendants, !Has(HtmlFault::AllQueryFails));
    *p = static_cast<IHTMLElementCollection*>(all);
    // The reference taken here is the caller's to release.
    all->Ref();
    return S_OK;
}

HRESULT HtmlElementObject::get_sourceIndex(LONG* p)
{
    if (!p)
        return E_POINTER;
    *p = 0;
    if (Has(HtmlFault::SourceIndexFails))
        return E_FAIL;
    *p = m_index;
    return S_OK;
}

void HtmlElementObject::OverrideInnerText(const wchar_t* text)
{
    m_textOverridden = true;
    // NULL is recorded apart from m_text, because a wstring cannot hold it.
    m_textNull = text == nullptr;
    m_text = text ? text : L"";
}

void HtmlElementObject::OverrideAttribute(const std::wstring& name, const VARIANT& value)
{
    VARIANT copy;
    VariantInit(&copy);
    // A value that VariantCopy refuses is kept as a plain struct copy, the same way getAttribute
    // answers it.
    if (FAILED(VariantCopy(&copy, const_cast<VARIANT*>(&value))))
        copy = value;
    // Entries are appended, and FindOverride returns the first match. A second override of the
    // same name is therefore never seen.
    m_attributeOverrides.emplace_back(name, copy);
}

const VARIANT* HtmlElementObject::FindOverride(const std::wstring& name) const
{
    // Linear search in insertion order, matching without regard to case.
    for (const auto& entry : m_attributeOverrides)
        if (SameName(entry.first, name))
            return &entry.second;
    return nullptr;
}

const std::wstring* HtmlElementObject::FindAttribute(const std::wstring& name) const
{
    // When a name is written twice, the first attribute written wins.
    for (const auto& attribute : m_node.attributes)
        if (SameName(attribute.first, name))
            return &attribute.second;
    return nullptr;
}
