/*
 * Presents a contiguous run of document.all, where first and count index the document's element
 * list. get_length and item consult the document's fault flags. item also consults the target
 * element's faults. Each item call is recorded in the document's ItemCalls before it is checked,
 * so rejected calls are recorded too.
 */
#include "HtmlElementCollectionObject.h"

#include "HtmlDocumentObject.h"

HtmlElementCollectionObject::HtmlElementCollectionObject(ObjectPool& pool, std::string label,
                                                         HtmlDocumentObject& document, int first, int count,
                                                         bool answersQuery)
    : CountedUnknown(pool, "collection " + label), m_document(document), m_first(first), m_count(count),
      m_answersQuery(answersQuery)
{
}

const InterfaceRow<HtmlElementCollectionObject> HtmlElementCollectionObject::kInterfaces[] = {
    InterfaceOf<HtmlElementCollectionObject, IHTMLElementCollection>(IID_IHTMLElementCollection),
    InterfaceVia<HtmlElementCollectionObject, IDispatch, IHTMLElementCollection>(IID_IDispatch),
};

HRESULT HtmlElementCollectionObject::QueryInterface(REFIID riid, void** object)
{
    // A collection made with answersQuery false refuses only IHTMLElementCollection. All other
    // interfaces go to the table.
    if (riid == IID_IHTMLElementCollection && !m_answersQuery)
        return Refuse(object);
    return CountedUnknown::QueryInterface(riid, object);
}

HRESULT HtmlElementCollectionObject::get_length(LONG* p)
{
    if (!p)
        return E_POINTER;
    // LengthFails is set on the document, so it hits every collection of the page.
    if (m_document.Has(HtmlDocumentFault::LengthFails))
        return E_FAIL;
    *p = m_count;
    return S_OK;
}

HRESULT HtmlElementCollectionObject::item(VARIANT name, VARIANT index, IDispatch** element)
{
    if (!element)
        return E_POINTER;
    *element = nullptr;
    VARTYPE type = V_VT(&name);
    // A VT_I2 name is widened to a LONG. A name of any other type is recorded as 0.
    LONG i = type == VT_I4 ? V_I4(&name) : type == VT_I2 ? V_I2(&name) : 0;
    m_document.ItemCalls().push_back({ Label(), type, i, V_VT(&index) });
    // Only numeric names are supported; the index selects among elements of
    // one name and must be left out.
    if ((type != VT_I4 && type != VT_I2) || (V_VT(&index) != VT_EMPTY && V_VT(&index) != VT_ERROR))
        return E_INVALIDARG;
    // An out-of-range index answers S_OK with a NULL element. For example, item(5) on a collection
    // of 5 does this.
    if (i < 0 || i >= m_count)
        return S_OK;
    // The index is relative to the collection: with first 3, item(1) answers document.all element
    // 4.
    HtmlElementObject* target = m_document.Elements()[m_first + i];
    // ItemFails is checked before ItemNull, so an element with both faults answers E_FAIL.
    if (target->Has(HtmlFault::ItemFails))
        return E_FAIL;
    if (target->Has(HtmlFault::ItemNull))
        return S_OK;
    *element = static_cast<IHTMLElement*>(target);
    target->Ref();
    return S_OK;
}
