/*
 * A late-bound object with two members and no type information. GetIDsOfNames maps write and
 * writeln to fixed DISPIDs, and Invoke turns every argument into text and appends it to m_written.
 */
#include "page/WrittenDocument.h"

#include "html/HtmlText.h"
#include "kit/ComText.h"

namespace {

const DISPID kWrite = 1;
const DISPID kWriteLine = 2;

}  // namespace

const InterfaceRow<WrittenDocument> WrittenDocument::kInterfaces[] = {
    InterfaceOf<WrittenDocument, IDispatch>(IID_IDispatch),
};

HRESULT STDMETHODCALLTYPE WrittenDocument::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WrittenDocument::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    // Only names[0] is resolved; with named arguments (count > 1), ids[0] is still filled but the
    // call fails.
    if (lstrcmpW(names[0], L"write") == 0)
        ids[0] = kWrite;
    else if (lstrcmpW(names[0], L"writeln") == 0)
        ids[0] = kWriteLine;
    else
        return DISP_E_UNKNOWNNAME;
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

// Each argument as text, in the script's order (they arrive reversed).
HRESULT STDMETHODCALLTYPE WrittenDocument::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                                  EXCEPINFO*, UINT* argError)
{
    if (id != kWrite && id != kWriteLine)
        return DISP_E_MEMBERNOTFOUND;
    if (!params)
        return DISP_E_PARAMNOTOPTIONAL;
    // Counting down gives script order: write("a", "b") arrives as rgvarg[0] = "b" and rgvarg[1] =
    // "a", and writes "ab".
    for (UINT i = params->cArgs; i-- > 0;) {
        Variant text;
        // Arguments before the failing one are already appended.
        if (FAILED(text.CopyAs(params->rgvarg[i], VT_BSTR))) {
            if (argError)
                *argError = i;
            return DISP_E_TYPEMISMATCH;
        }
        m_written += HtmlAnsi(V_BSTR(text.Get()));
    }
    if (id == kWriteLine)
        m_written += "\n";
    // Counts calls, not arguments; writeln() alone adds just "\n".
    ++m_writes;
    return S_OK;
}
