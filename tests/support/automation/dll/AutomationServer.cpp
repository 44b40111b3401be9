// The server's entry points: one class factory per class it stands in for,
// and its own registration (run once by the CTest fixture through regsvr32).

#include <windows.h>
#include <objbase.h>
#include <shlwapi.h>

#include <string>

#include "RecordingDispatch.h"
#include "automation/AutomationDouble.h"
#include "kit/ComBoundary.h"
#include "kit/InterfaceTable.h"
#include "record/RecordWriter.h"

namespace {

// Set on process attach and used to write this DLL's path during registration.
HMODULE g_module;

// The text form of kBrowserApplicationClass; the two must name the same class.
const char kBrowserClassKey[] = "CLSID\\{0002DF01-0000-0000-C000-000000000046}";
const char kOutlookProgId[] = "OutLook.Application";

class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(const char* kind) : m_kind(kind) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        static const InterfaceRow<ClassFactory> rows[] = {
            InterfaceOf<ClassFactory, IClassFactory>(IID_IClassFactory),
        };
        return QueryFromTable(this, rows, iid, out);
    }
    // Static objects: references only keep the module loaded.
    STDMETHODIMP_(ULONG) AddRef() override { return AutomationModuleCount.Increment(); }
    STDMETHODIMP_(ULONG) Release() override { return AutomationModuleCount.Decrement(); }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        return ComBoundary([&]() -> HRESULT {
            if (!out)
                return E_POINTER;
            *out = nullptr;
            if (outer)
                return CLASS_E_NOAGGREGATION;
            // The fail list is read at each creation; naming "create" there records a failed
            // creation and refuses it.
            if (ScriptNames(kAutomationFailVariable, "create")) {
                RecordLine("create").Add("object", m_kind).Add("failed", 1ul).AppendTo(kAutomationRecordVariable);
                return E_FAIL;
            }
            RecordingDispatch* object = RecordingDispatch::Create(m_kind);
            if (!object)
                return E_OUTOFMEMORY;
            const HRESULT hr = object->QueryInterface(iid, out);
            // The creation reference is dropped once QueryInterface has taken its own; if
            // QueryInterface fails, the object is let go here.
            object->Release();
            return hr;
        });
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        // Locks share the module count with references, so DllCanUnloadNow answers S_FALSE while
        // any lock is held.
        if (lock)
            AutomationModuleCount.Increment();
        else
            AutomationModuleCount.Decrement();
        return S_OK;
    }

private:
    const char* m_kind;
};

// One static factory per class; DllGetClassObject chooses by CLSID, and each factory's kind names
// the objects it makes in the record.
ClassFactory g_browserFactory("browser");
ClassFactory g_outlookFactory("outlook");

std::string ClassText(const CLSID& id)
{
    wchar_t wide[64];
    StringFromGUID2(id, wide, 64);
    char text[64];
    // The GUID text is plain ASCII, so the ANSI code page keeps it unchanged.
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

bool SetText(const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = nullptr;
    // Creates any missing keys along the path, or opens the key if it exists.
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size counts the terminator, as REG_SZ needs.
    const LONG rc = RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return rc == ERROR_SUCCESS;
}

bool RegisterInprocServer(const std::string& classKey)
{
    char path[MAX_PATH];
    GetModuleFileNameA(g_module, path, MAX_PATH);
    // The default value is this DLL's path; ThreadingModel "Both" lets the object be created in
    // any apartment.
    return SetText(classKey + "\\InprocServer32", nullptr, path) &&
           SetText(classKey + "\\InprocServer32", "ThreadingModel", "Both");
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        // No thread attach or detach notifications are needed.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID id, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualCLSID(id, kBrowserApplicationClass))
        return g_browserFactory.QueryInterface(iid, out);
    if (IsEqualCLSID(id, kOutlookDoubleClass))
        return g_outlookFactory.QueryInterface(iid, out);
    // Any other class is refused.
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return AutomationModuleCount.Value() == 0 ? S_OK : S_FALSE;
}

// Writing the same values again changes nothing, so registering twice is
// harmless. The browser's class keeps Wine's local server beside ours.
extern "C" HRESULT WINAPI DllRegisterServer()
{
    return GuardedCall(E_FAIL, [] {
        const std::string outlookClass = ClassText(kOutlookDoubleClass);
        // Stops at the first failed write and answers E_FAIL; the ProgID's CLSID points at the
        // double's own class.
        const bool ok = RegisterInprocServer(kBrowserClassKey) &&
                        RegisterInprocServer("CLSID\\" + outlookClass) &&
                        SetText(std::string(kOutlookProgId) + "\\CLSID", nullptr, outlookClass);
        return ok ? S_OK : E_FAIL;
    });
}

// Removes only what registration added.
extern "C" HRESULT WINAPI DllUnregisterServer()
{
    return GuardedCall(E_FAIL, [] {
        // Only the browser class's InprocServer32 subkey is deleted, keeping Wine's key; the
        // double's whole class key and the ProgID go. Failed deletions are ignored and S_OK is
        // returned regardless.
        SHDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(kBrowserClassKey) + "\\InprocServer32").c_str());
        SHDeleteKeyA(HKEY_CLASSES_ROOT, ("CLSID\\" + ClassText(kOutlookDoubleClass)).c_str());
        SHDeleteKeyA(HKEY_CLASSES_ROOT, kOutlookProgId);
        return S_OK;
    });
}
