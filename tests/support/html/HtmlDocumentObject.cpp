/*
 * Implements the document. The constructor walks the parsed tree once and makes one element object
 * per element node, in document.all order. Each get_all call makes a new collection over all of
 * those elements. The fault flags are checked on every call, so a fault injected after
 * construction still takes effect. QueryInterface falls back to the objects added with
 * AddInterface.
 */
#include "HtmlDocumentObject.h"

#include "HtmlText.h"

HtmlDocumentObject::HtmlDocumentObject(ObjectPool& pool, HtmlTree tree, std::wstring url)
    : CountedUnknown(pool, "document"), m_tree(std::move(tree)), m_url(std::move(url))
{
    AddElements(*m_tree.root);
}

// Makes the element objects of node's subtree in document.all order; answers
// how many elements the subtree holds.
int HtmlDocumentObject::AddElements(const HtmlNode& node)
{
    // Nodes of any other kind get no object and are not counted.
    if (node.kind != HtmlNode::Element)
        return 0;
    int index = static_cast<int>(m_elements.size());
    // The slot is reserved before recursing, so a parent comes before its descendants. The element
    // is made only after its children, so it knows below, the number of its descendants. For
    // example, <div><p></p><a></a></div> gives div 0, p 1 and a 2; div's below is 2, and the call
    // returns 3.
    m_elements.push_back(nullptr);
    int below = 0;
    for (const auto& child : node.children)
        below += AddElements(*child);
    m_elements[index] = Pool().Make<HtmlElementObject>(*this, node, index, below);
    return below + 1;
}

const InterfaceRow<HtmlDocumentObject> HtmlDocumentObject::kInterfaces[] = {
    InterfaceOf<HtmlDocumentObject, IHTMLDocument2>(IID_IHTMLDocument2),
    InterfaceVia<HtmlDocumentObject, IHTMLDocument, IHTMLDocument2>(IID_IHTMLDocument),
    InterfaceVia<HtmlDocumentObject, IDispatch, IHTMLDocument2>(IID_IDispatch),
};

// The document's own interfaces, then those injected with AddInterface.
HRESULT HtmlDocumentObject::QueryInterface(REFIID riid, void** object)
{
    // Only E_NOINTERFACE falls through to the added interfaces. For a duplicate iid, the first one
    // added wins.
    const HRESULT hr = CountedUnknown::QueryInterface(riid, object);
    if (hr != E_NOINTERFACE)
        return hr;
    for (const auto& entry : m_interfaces) {
        if (entry.first == riid) {
            entry.second->AddRef();
            *object = entry.second;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

HRESULT HtmlDocumentObject::get_all(IHTMLElementCollection** p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    // The output is cleared before the fault check, so a failure leaves NULL.
    if (Has(HtmlDocumentFault::AllFails))
        return E_FAIL;
    *p = MakeCollection("document.all", 0, static_cast<int>(m_elements.size()), true);
    (*p)->AddRef();
    return S_OK;
}

HRESULT HtmlDocumentObject::get_URL(BSTR* p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    if (Has(HtmlDocumentFault::UrlFails))
        return E_FAIL;
    return HtmlAnswerText(m_url, p);
}

HRESULT HtmlDocumentObject::get_selection(IHTMLSelectionObject** p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    // E_NOTIMPL is answered until SetSelection supplies an object.
    if (!m_selection)
        return E_NOTIMPL;
    *p = m_selection;
    m_selection->AddRef();
    return S_OK;
}

HRESULT HtmlDocumentObject::get_frames(IHTMLFramesCollection2** p)
{
    if (!p)
        return E_POINTER;
    *p = nullptr;
    if (!m_frames)
        return E_NOTIMPL;
    *p = m_frames;
    m_frames->AddRef();
    return S_OK;
}

// The label names the collection in its debug name and in every recorded item call.
HtmlElementCollectionObject* HtmlDocumentObject::MakeCollection(std::string label, int first, int count,
                                                                bool answersQuery)
{
    return Pool().Make<HtmlElementCollectionObject>(std::move(label), *this, first, count, answersQuery);
}
