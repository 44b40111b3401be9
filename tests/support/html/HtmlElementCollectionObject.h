// A collection of the document double: document.all or the all collection of
// an element. IHTMLElementCollection with length and item; every other
// method answers E_NOTIMPL.
#pragma once

#include "com/CountedUnknown.h"
#include "html/HtmlStubs.h"

#include <string>

class HtmlDocumentObject;

// One call of item(), as the collection received it.
struct HtmlItemCall {
    std::string collection;  // label of the collection
    VARTYPE nameType;
    LONG name;               // the integer value, when nameType is VT_I4 or VT_I2
    VARTYPE indexType;
};

class HtmlElementCollectionObject
    : public CountedUnknown<HtmlElementCollectionObject, HtmlElementCollectionStub> {
public:
    static const InterfaceRow<HtmlElementCollectionObject> kInterfaces[2];

    // The elements first .. first + count - 1 of document.all. answersQuery
    // false: QueryInterface refuses IHTMLElementCollection (it still answers
    // IUnknown and IDispatch).
    HtmlElementCollectionObject(ObjectPool& pool, std::string label, HtmlDocumentObject& document, int first,
                                int count, bool answersQuery);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

    HRESULT STDMETHODCALLTYPE get_length(LONG* p) override;
    HRESULT STDMETHODCALLTYPE item(VARIANT name, VARIANT index, IDispatch** element) override;

private:
    HtmlDocumentObject& m_document;
    int m_first;
    int m_count;
    bool m_answersQuery;
};
