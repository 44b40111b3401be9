// The bar's IDispatch: window.external of its pages and the sink of the main
// browser's events.
#include "band/ExplorerBar.h"

#include "kit/ComBoundary.h"

HRESULT STDMETHODCALLTYPE CExplorerBar::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExplorerBar::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    if (!m_typeInfo)
        return E_FAIL;
    return m_typeInfo.CopyTo(info);
}

// Without type information no name can be bound: every id is unknown.
HRESULT STDMETHODCALLTYPE CExplorerBar::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!m_typeInfo) {
        for (UINT i = 0; ids && i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    return m_typeInfo->GetIDsOfNames(names, count, ids);
}

HRESULT STDMETHODCALLTYPE CExplorerBar::Invoke(DISPID, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                               EXCEPINFO*, UINT*)
{
    if (!IsEqualIID(riid, IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!params)
        return DISP_E_PARAMNOTOPTIONAL;
    return DISP_E_MEMBERNOTFOUND;
}
