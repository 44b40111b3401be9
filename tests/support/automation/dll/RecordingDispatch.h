// One object of the recording automation server: an IDispatch of a fixed
// kind (browser, outlook, item, attachments) that knows its kind's member
// names, records every lookup and call, and hands out the child objects its
// kind's members return. See AutomationDouble.h for the script and record.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "kit/RefCount.h"

struct ObjectKind;

// Live objects and server locks: DllCanUnloadNow answers S_OK at 0.
extern RefCount AutomationModuleCount;

class RecordingDispatch final : public IDispatch {
public:
    // A new object of the named kind with one reference; NULL for an
    // unknown kind or when memory runs out.
    static RecordingDispatch* Create(const char* kind);

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    explicit RecordingDispatch(const ObjectKind& kind);
    ~RecordingDispatch();

    const ObjectKind& m_kind;
    RefCount m_references;
    ModuleLock m_moduleLock;
};

// Whether the comma-separated list in the environment variable holds name
// (compared without case).
bool ScriptNames(const char* variable, const char* name);
