// The IUnknown of a COM double: AddRef and Release count on the object's
// pool (CountedObject), and QueryInterface answers from the double's table of
// interfaces (the kit's InterfaceRow), so IUnknown is always the first row's
// pointer. Base is the interface the double implements, or a stub class of
// it; a double that refuses an interface on a fault overrides
// QueryInterface, answers Refuse(object) for it and passes the rest on.
//
//     class FrameBrowserObject : public CountedUnknown<FrameBrowserObject, WebBrowserStub> {
//     public:
//         static const InterfaceRow<FrameBrowserObject> kInterfaces[2];
//         explicit FrameBrowserObject(ObjectPool& pool) : CountedUnknown(pool, "frame browser") {}
//     };
//     const InterfaceRow<FrameBrowserObject> FrameBrowserObject::kInterfaces[] = {
//         InterfaceOf<FrameBrowserObject, IWebBrowser2>(IID_IWebBrowser2),
//         InterfaceVia<FrameBrowserObject, IDispatch, IWebBrowser2>(IID_IDispatch),
//     };
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "com/CountedObject.h"
#include "kit/InterfaceTable.h"

template <class Self, class Base>
class CountedUnknown : public Base, public CountedObject {
public:
    CountedUnknown(ObjectPool& pool, std::string label) : CountedObject(pool, std::move(label)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return QueryFromTable(static_cast<Self*>(this), Self::kInterfaces, iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Ref(); }
    ULONG STDMETHODCALLTYPE Release() override { return Unref(); }

protected:
    // The answer for an interface refused on purpose.
    static HRESULT Refuse(void** object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return E_NOINTERFACE;
    }
};
