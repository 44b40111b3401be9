// Late-bound calls through IDispatch: a member is looked up by name, then
// invoked by its DISPID. Arguments are given in call order (the first
// argument first); IDispatch::Invoke takes them last first, which these
// helpers do for the caller.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include "ComBoundary.h"
#include "ComPtr.h"

// A new object of the class a ProgID names, in-process or in a server
// process of its own, asked for IUnknown and then for IDispatch.
inline HRESULT CreateAutomationObject(const wchar_t* progId, ComPtr<IDispatch>* object) noexcept
{
    CLSID objectClass;
    VELSOR_RETURN_IF_FAILED(CLSIDFromProgID(progId, &objectClass));
    ComPtr<IUnknown> instance;
    VELSOR_RETURN_IF_FAILED(CoCreateInstance(objectClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                             IID_IUnknown, instance.OutVoid()));
    return object->QueryFrom(instance.Get(), IID_IDispatch);
}

// A VT_BSTR argument that borrows text: the caller keeps and frees it.
inline VARIANT TextArgument(BSTR text) noexcept
{
    VARIANT arg;
    V_VT(&arg) = VT_BSTR;
    V_BSTR(&arg) = text;
    return arg;
}

// The DISPID of one member name; the failure of GetIDsOfNames (a name the
// object does not know gives DISP_E_UNKNOWNNAME).
inline HRESULT DispatchIdOf(IDispatch* object, const wchar_t* name, LCID locale, DISPID* id) noexcept
{
    *id = DISPID_UNKNOWN;
    LPOLESTR names[] = { const_cast<LPOLESTR>(name) };
    return object->GetIDsOfNames(IID_NULL, names, 1, locale, id);
}

// A method call with up to four positional arguments; result may be NULL.
inline HRESULT DispatchCall(IDispatch* object, DISPID id, LCID locale, VARIANT* args, UINT count,
                            VARIANT* result) noexcept
{
    constexpr UINT kMaxArgs = 4;
    if (count > kMaxArgs)
        return E_INVALIDARG;
    VARIANT reversed[kMaxArgs];
    for (UINT i = 0; i < count; ++i)
        reversed[i] = args[count - 1 - i];
    DISPPARAMS params = { count ? reversed : nullptr, nullptr, count, 0 };
    return object->Invoke(id, IID_NULL, locale, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

// A property assignment: the value as the named argument DISPID_PROPERTYPUT.
inline HRESULT DispatchPut(IDispatch* object, DISPID id, LCID locale, VARIANT* value) noexcept
{
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = { value, &named, 1, 1 };
    return object->Invoke(id, IID_NULL, locale, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}
