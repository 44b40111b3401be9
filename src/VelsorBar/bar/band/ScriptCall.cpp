/*
 * Reads a dispatch call's arguments in script order and writes its result. Int and Text convert
 * one argument through Converted, which rejects an index past the count and reports a failed
 * conversion's position through SetArgError. The Return methods fill the result only when the
 * caller gave a place for it.
 */
#include "band/ScriptCall.h"

#include "kit/ComText.h"

HRESULT ScriptCall::Converted(UINT i, VARTYPE type, VARIANT& converted)
{
    if (i >= m_params->cArgs)
        return DISP_E_BADPARAMCOUNT;
    // Arguments are stored last first: with 3 arguments, argument 0 is rgvarg[2].
    VARIANT* source = &m_params->rgvarg[m_params->cArgs - 1 - i];
    // The browser passes its events' arguments by reference.
    if (V_VT(source) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(source))
        source = V_VARIANTREF(source);
    if (FAILED(VariantChangeType(&converted, source, 0, type))) {
        SetArgError(i);
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

HRESULT ScriptCall::Int(UINT i, int& value)
{
    Variant converted;
    const HRESULT hr = Converted(i, VT_I4, *converted.Out());
    if (SUCCEEDED(hr))
        value = V_I4(converted.Get());
    return hr;
}

HRESULT ScriptCall::Text(UINT i, CString& value)
{
    Variant converted;
    const HRESULT hr = Converted(i, VT_BSTR, *converted.Out());
    if (FAILED(hr))
        return hr;
    BSTR text = V_BSTR(converted.Get());
    // A null BSTR is an empty string, so it gives "".
    if (text)
        value = reinterpret_cast<const unsigned short*>(text);
    else
        value = "";
    return S_OK;
}

void ScriptCall::SetArgError(UINT i)
{
    // The position is reported in rgvarg order, so argument 0 of 3 gives 2.
    if (m_argError)
        *m_argError = m_params->cArgs - 1 - i;
}

void ScriptCall::ReturnInt(int value)
{
    if (!m_result)
        return;
    VariantInit(m_result);
    V_VT(m_result) = VT_I4;
    V_I4(m_result) = value;
}

void ScriptCall::ReturnText(const char* text)
{
    if (!m_result)
        return;
    VariantInit(m_result);
    V_VT(m_result) = VT_BSTR;
    V_BSTR(m_result) = Bstr::FromAnsi(text).Detach();
}

void ScriptCall::ReturnEmpty()
{
    if (m_result)
        VariantInit(m_result);
}
