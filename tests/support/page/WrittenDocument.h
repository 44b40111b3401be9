// The "document" a page's script sees while the page loads, as far as the
// bar's pages use it: write and writeln, recorded in order. Any other member
// is unknown (DISP_E_UNKNOWNNAME), so a script that reaches further fails
// visibly. Counted in the pool of its maker.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "com/CountedUnknown.h"

class WrittenDocument : public CountedUnknown<WrittenDocument, IDispatch> {
public:
    static const InterfaceRow<WrittenDocument> kInterfaces[1];

    explicit WrittenDocument(ObjectPool& pool) : CountedUnknown(pool, "written document") {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

    // Everything written, in order (writeln adds a line feed).
    const std::string& Written() const { return m_written; }
    int Writes() const { return m_writes; }

private:
    std::string m_written;
    int m_writes = 0;
};
