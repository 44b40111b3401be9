// One element of the document double: IHTMLElement with tagName, innerHTML,
// innerText, getAttribute, all and sourceIndex; every other method answers
// E_NOTIMPL.
#pragma once

#include "HtmlNode.h"
#include "com/CountedUnknown.h"
#include "html/HtmlStubs.h"

#include <string>
#include <utility>
#include <vector>

// Faults injected into one element (any combination).
enum class HtmlFault : unsigned {
    ItemFails = 1 << 0,        // item() of a collection answers E_FAIL and NULL for it
    ItemNull = 1 << 1,         // item() answers S_OK and NULL for it
    QueryFails = 1 << 2,       // QueryInterface for IHTMLElement answers E_NOINTERFACE
    TagNameFails = 1 << 3,     // the property read answers E_FAIL
    InnerHtmlFails = 1 << 4,
    InnerTextFails = 1 << 5,
    GetAttributeFails = 1 << 6,
    AllFails = 1 << 7,
    AllQueryFails = 1 << 8,    // its all collection does not answer IHTMLElementCollection
    SourceIndexFails = 1 << 9,
};

class HtmlDocumentObject;

class HtmlElementObject : public CountedUnknown<HtmlElementObject, HtmlElementStub> {
public:
    static const InterfaceRow<HtmlElementObject> kInterfaces[2];

    // index: the element's position in document.all; descendants: the number
    // of elements below it (they follow it in document.all).
    HtmlElementObject(ObjectPool& pool, HtmlDocumentObject& document, const HtmlNode& node, int index,
                      int descendants);
    ~HtmlElementObject() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

    HRESULT STDMETHODCALLTYPE get_tagName(BSTR* p) override;
    HRESULT STDMETHODCALLTYPE get_innerHTML(BSTR* p) override;
    HRESULT STDMETHODCALLTYPE get_innerText(BSTR* p) override;
    HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, LONG flags, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_all(IDispatch** p) override;
    HRESULT STDMETHODCALLTYPE get_sourceIndex(LONG* p) override;

    const HtmlNode& Node() const { return m_node; }
    int Index() const { return m_index; }
    void Inject(HtmlFault fault) { m_faults |= static_cast<unsigned>(fault); }
    bool Has(HtmlFault fault) const { return (m_faults & static_cast<unsigned>(fault)) != 0; }
    // innerText answers this text instead; NULL makes it answer a NULL BSTR.
    void OverrideInnerText(const wchar_t* text);
    // getAttribute answers a copy of this value for the name (any case).
    void OverrideAttribute(const std::wstring& name, const VARIANT& value);

private:
    const VARIANT* FindOverride(const std::wstring& name) const;
    const std::wstring* FindAttribute(const std::wstring& name) const;

    HtmlDocumentObject& m_document;
    const HtmlNode& m_node;
    int m_index;
    int m_descendants;
    unsigned m_faults = 0;
    bool m_textOverridden = false;
    bool m_textNull = false;
    std::wstring m_text;
    std::vector<std::pair<std::wstring, VARIANT>> m_attributeOverrides;
};
