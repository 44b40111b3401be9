/*
 * Implements the recording automation objects, using a static table of kinds. Each
 * RecordingDispatch is bound to one kind, and its DISPIDs are one-based positions in that kind's
 * member list. GetIDsOfNames maps names to those IDs unless the refuse variable lists them. Invoke
 * records the call with its arguments, then fails it if the fail variable names the member, or
 * else returns a new child object of the kind the member names. Each create, release, lookup and
 * invoke is appended as a record line to the record variable.
 */
#include "RecordingDispatch.h"

#include <string.h>

#include <string>

#include "automation/AutomationDouble.h"
#include "kit/ComBoundary.h"
#include "kit/ComText.h"
#include "kit/InterfaceTable.h"
#include "record/RecordWriter.h"

// Starts at zero and is handed to each RecordingDispatch's ModuleLock member.
RefCount AutomationModuleCount(0);

struct MemberSpec {
    const char* name;
    const char* returns;  // the kind of object the member hands out, or NULL
};

// A kind's name and its member table; a member's DISPID is its index in members plus one.
struct ObjectKind {
    const char* name;
    const MemberSpec* members;
    size_t count;
};

namespace {

const MemberSpec kBrowserMembers[] = {
    { "Navigate2", nullptr }, { "ShowBrowserBar", nullptr }, { "Visible", nullptr }, { "Quit", nullptr } };
const MemberSpec kOutlookMembers[] = { { "CreateItem", "item" } };
const MemberSpec kItemMembers[] = {
    { "Subject", nullptr }, { "HTMLBody", nullptr }, { "Attachments", "attachments" }, { "Display", nullptr } };
const MemberSpec kAttachmentsMembers[] = { { "Add", nullptr } };

// Takes count from the array's length, so a table and its count cannot disagree; kItemMembers
// gives 4.
template <size_t N>
constexpr ObjectKind Kind(const char* name, const MemberSpec (&members)[N])
{
    return { name, members, N };
}

// Create looks kinds up here by exact, case-sensitive name, so a member's returns text must match
// one of these names for Invoke to hand out a child.
const ObjectKind kKinds[] = {
    Kind("browser", kBrowserMembers),
    Kind("outlook", kOutlookMembers),
    Kind("item", kItemMembers),
    Kind("attachments", kAttachmentsMembers),
};

// Converts length UTF-16 units, with no terminator needed, in two passes: the first sizes the
// output and the second fills it. A null text or a non-positive length gives an empty string.
std::string Utf8(const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return "";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

// Names only the types the record expects; any other type is written as "other".
const char* TypeName(VARTYPE type)
{
    switch (type) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I2: return "VT_I2";
    case VT_I4: return "VT_I4";
    case VT_BSTR: return "VT_BSTR";
    case VT_DISPATCH: return "VT_DISPATCH";
    case VT_ERROR: return "VT_ERROR";
    case VT_BOOL: return "VT_BOOL";
    case VT_VARIANT | VT_BYREF: return "VT_VARIANT|VT_BYREF";
    default: return "other";
    }
}

// The value as text: a BSTR in UTF-8, numbers and booleans in decimal
// (VARIANT_TRUE is -1).
std::string ValueText(const VARIANT& value)
{
    if (V_VT(&value) == VT_BOOL)
        return std::to_string(V_BOOL(&value));
    if (V_VT(&value) == VT_BSTR)
        return Utf8(V_BSTR(&value), static_cast<int>(SysStringLen(V_BSTR(&value))));
    // Other types are converted through a BSTR copy; VT_EMPTY and failed conversions record as
    // empty text.
    Variant text;
    if (V_VT(&value) == VT_EMPTY || FAILED(text.CopyAs(value, VT_BSTR)))
        return "";
    return Utf8(V_BSTR(text.Get()), static_cast<int>(SysStringLen(V_BSTR(text.Get()))));
}

// Adds "args" with the count, then "argN.vt" and "argN" for each argument in call order, then
// "named" as comma-separated DISPIDs, empty when there are none.
void AddArguments(RecordLine& line, const DISPPARAMS* params)
{
    const UINT count = params ? params->cArgs : 0;
    line.Add("args", count);
    for (UINT i = 0; i < count; ++i) {
        // rgvarg holds arguments last-first, so with 3 arguments arg0 reads rgvarg[2] and arg2
        // reads rgvarg[0].
        const VARIANT& arg = params->rgvarg[count - 1 - i];
        const std::string key = "arg" + std::to_string(i);
        line.Add((key + ".vt").c_str(), TypeName(V_VT(&arg)));
        line.Add(key.c_str(), ValueText(arg));
    }
    std::string named;
    for (UINT i = 0; params && i < params->cNamedArgs; ++i)
        named += (i ? "," : "") + std::to_string(params->rgdispidNamedArgs[i]);
    line.Add("named", named);
}

}  // namespace

// Wrapping both the list and the name in commas lets only whole entries match: "Quit,Add" becomes
// ",Quit,Add,", which matches ",add," but not ",ad,".
bool ScriptNames(const char* variable, const char* name)
{
    const std::string list = "," + EnvironmentText(variable) + ",";
    const std::string wanted = "," + std::string(name) + ",";
    for (size_t at = 0; at + wanted.size() <= list.size(); ++at)
        if (_strnicmp(list.c_str() + at, wanted.c_str(), wanted.size()) == 0)
            return true;
    return false;
}

// A linear search of kKinds; an unknown kind records nothing and returns NULL.
RecordingDispatch* RecordingDispatch::Create(const char* kind)
{
    for (const ObjectKind& candidate : kKinds) {
        if (strcmp(candidate.name, kind) != 0)
            continue;
        RecordingDispatch* object = new (std::nothrow) RecordingDispatch(candidate);
        GuardedCall(0, [&] {
            RecordLine("create").Add("object", kind).AppendTo(kAutomationRecordVariable);
            return 0;
        });
        return object;
    }
    return nullptr;
}

RecordingDispatch::RecordingDispatch(const ObjectKind& kind) : m_kind(kind), m_moduleLock(AutomationModuleCount)
{
}

RecordingDispatch::~RecordingDispatch()
{
    GuardedCall(0, [&] {
        RecordLine("release").Add("object", m_kind.name).AppendTo(kAutomationRecordVariable);
        return 0;
    });
}

// Answers from a one-row table holding IDispatch.
STDMETHODIMP RecordingDispatch::QueryInterface(REFIID iid, void** out)
{
    static const InterfaceRow<RecordingDispatch> rows[] = {
        InterfaceOf<RecordingDispatch, IDispatch>(IID_IDispatch),
    };
    return QueryFromTable(this, rows, iid, out);
}

STDMETHODIMP_(ULONG) RecordingDispatch::AddRef()
{
    return m_references.Increment();
}

// Deletes the object when the count reaches zero, and the destructor then writes the release
// record.
STDMETHODIMP_(ULONG) RecordingDispatch::Release()
{
    const ULONG count = m_references.Decrement();
    if (count == 0)
        delete this;
    return count;
}

// Reports no type information, so clients bind by name through GetIDsOfNames.
STDMETHODIMP RecordingDispatch::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP RecordingDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP RecordingDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ComBoundary([&]() -> HRESULT {
        if (!names || !ids)
            return E_POINTER;
        HRESULT hr = S_OK;
        // Each name is matched case-insensitively against the kind's members. A name in the refuse
        // variable is reported unknown even if it is a member. Any unknown name makes the whole
        // call return DISP_E_UNKNOWNNAME, but the other ids are still filled and each name gets
        // its own lookup line.
        for (UINT i = 0; i < count; ++i) {
            const std::string name = Utf8(names[i], static_cast<int>(wcslen(names[i])));
            ids[i] = DISPID_UNKNOWN;
            for (size_t m = 0; m < m_kind.count; ++m)
                if (_stricmp(m_kind.members[m].name, name.c_str()) == 0)
                    ids[i] = static_cast<DISPID>(m + 1);
            if (ScriptNames(kAutomationRefuseVariable, name.c_str()))
                ids[i] = DISPID_UNKNOWN;
            if (ids[i] == DISPID_UNKNOWN)
                hr = DISP_E_UNKNOWNNAME;
            RecordLine("lookup")
                .Add("object", m_kind.name)
                .Add("member", name)
                .Add("known", ids[i] == DISPID_UNKNOWN ? 0ul : 1ul)
                .AppendTo(kAutomationRecordVariable);
        }
        return hr;
    });
}

STDMETHODIMP RecordingDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                       EXCEPINFO*, UINT*)
{
    return ComBoundary([&]() -> HRESULT {
        // IDs are one-based, so 0, negatives and anything past count are rejected; for item only 1
        // to 4 pass.
        if (id < 1 || static_cast<size_t>(id) > m_kind.count)
            return DISP_E_MEMBERNOTFOUND;
        const MemberSpec& member = m_kind.members[id - 1];
        const bool fails = ScriptNames(kAutomationFailVariable, member.name);
        RecordLine line("invoke");
        line.Add("object", m_kind.name).Add("member", member.name).Add("flags", flags);
        AddArguments(line, params);
        // Cleared before the fail check, so a failing call still leaves result VT_EMPTY.
        if (result)
            VariantInit(result);
        if (fails) {
            line.Add("failed", 1ul).AppendTo(kAutomationRecordVariable);
            return E_FAIL;
        }
        // The result field names the child kind only when a child will be returned; with no result
        // pointer, no child is created.
        line.Add("result", member.returns && result ? member.returns : "").AppendTo(kAutomationRecordVariable);
        if (!member.returns || !result)
            return S_OK;
        // The reference Create gives the child goes to the caller through result.
        RecordingDispatch* child = Create(member.returns);
        if (!child)
            return E_OUTOFMEMORY;
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = child;
        return S_OK;
    });
}
