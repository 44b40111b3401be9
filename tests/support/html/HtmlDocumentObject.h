// The document of the double: IHTMLDocument2 with all and URL; selection and
// frames answer injected objects (E_NOTIMPL while none is set); every other
// method answers E_NOTIMPL. Derived documents may override any method.
#pragma once

#include "HtmlElementCollectionObject.h"
#include "HtmlElementObject.h"
#include "HtmlNode.h"
#include "com/CountedUnknown.h"
#include "html/HtmlStubs.h"

#include <string>
#include <utility>
#include <vector>

// Faults injected into the document.
enum class HtmlDocumentFault : unsigned {
    AllFails = 1 << 0,     // get_all answers E_FAIL
    UrlFails = 1 << 1,     // get_URL answers E_FAIL
    LengthFails = 1 << 2,  // get_length of every collection answers E_FAIL
};

class HtmlDocumentObject : public CountedUnknown<HtmlDocumentObject, HtmlDocumentStub> {
public:
    static const InterfaceRow<HtmlDocumentObject> kInterfaces[3];

    HtmlDocumentObject(ObjectPool& pool, HtmlTree tree, std::wstring url);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

    HRESULT STDMETHODCALLTYPE get_all(IHTMLElementCollection** p) override;
    HRESULT STDMETHODCALLTYPE get_URL(BSTR* p) override;
    HRESULT STDMETHODCALLTYPE get_selection(IHTMLSelectionObject** p) override;
    HRESULT STDMETHODCALLTYPE get_frames(IHTMLFramesCollection2** p) override;

    const std::wstring& Url() const { return m_url; }
    const std::wstring& Source() const { return m_tree.source; }
    const std::vector<HtmlElementObject*>& Elements() const { return m_elements; }
    // A new collection over document.all's elements first .. first + count - 1.
    HtmlElementCollectionObject* MakeCollection(std::string label, int first, int count, bool answersQuery);

    void Inject(HtmlDocumentFault fault) { m_faults |= static_cast<unsigned>(fault); }
    bool Has(HtmlDocumentFault fault) const { return (m_faults & static_cast<unsigned>(fault)) != 0; }
    std::vector<HtmlItemCall>& ItemCalls() { return m_itemCalls; }

    // Objects answered by get_selection, get_frames and QueryInterface (iid).
    // The document does not hold references to them: they must live as long
    // as it (make them in its pool).
    void SetSelection(IHTMLSelectionObject* selection) { m_selection = selection; }
    void SetFrames(IHTMLFramesCollection2* frames) { m_frames = frames; }
    void AddInterface(REFIID iid, IUnknown* object) { m_interfaces.emplace_back(iid, object); }

private:
    int AddElements(const HtmlNode& node);

    HtmlTree m_tree;
    std::wstring m_url;
    std::vector<HtmlElementObject*> m_elements;
    unsigned m_faults = 0;
    std::vector<HtmlItemCall> m_itemCalls;
    IHTMLSelectionObject* m_selection = nullptr;
    IHTMLFramesCollection2* m_frames = nullptr;
    std::vector<std::pair<IID, IUnknown*>> m_interfaces;
};
