// One call that reaches the bar's IDispatch::Invoke: its arguments, read in
// the order the caller wrote them (they arrive reversed), each converted as
// the platform converts VARIANTs, and its result, written only when the
// caller asked for one.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "CString.h"

class ScriptCall {
public:
    ScriptCall(DISPPARAMS* params, VARIANT* result, UINT* argError) noexcept
        : m_params(params), m_result(result), m_argError(argError)
    {
    }

    UINT Count() const { return m_params->cArgs; }
    // Argument i (0 is the first the caller wrote) as a 32-bit integer or
    // as text. DISP_E_BADPARAMCOUNT when the call has no argument i;
    // DISP_E_TYPEMISMATCH, with the argument's place in the array as the
    // argument error, when it does not convert.
    HRESULT Int(UINT i, int& value);
    HRESULT Text(UINT i, CString& value);
    // Argument i as it came.
    const VARIANT& At(UINT i) const { return m_params->rgvarg[m_params->cArgs - 1 - i]; }
    void SetArgError(UINT i);

    void ReturnInt(int value);
    // text NULL gives a NULL BSTR.
    void ReturnText(const char* text);
    void ReturnEmpty();

private:
    HRESULT Converted(UINT i, VARTYPE type, VARIANT& converted);

    DISPPARAMS* m_params;
    VARIANT* m_result;
    UINT* m_argError;
};
