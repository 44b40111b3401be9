/*
 * Hosts a script engine in-process for tests. The constructor puts "external" ahead of the given
 * items, makes a ScriptSite holding them, and creates the engine. It then initializes the engine's
 * parser, attaches the site, registers each name as visible and starts the engine. Any failed step
 * leaves Ready false, and Parse then answers E_UNEXPECTED. While scripts run, the engine resolves
 * names through the site's GetItemInfo and reports errors through OnScriptError, whose text
 * LastError returns.
 */
#include "host/ScriptHost.h"

#include "com/CountedUnknown.h"
#include "html/HtmlText.h"
#include "kit/ComText.h"

namespace {

// Wine's JScript engine.
const CLSID kJScript = { 0xF414C260, 0x6AC0, 0x11CF, { 0xB6, 0xD1, 0x00, 0xAA, 0x00, 0xBB, 0xBB, 0x58 } };

}  // namespace

class ScriptSite : public CountedUnknown<ScriptSite, IActiveScriptSite> {
public:
    static const InterfaceRow<ScriptSite> kInterfaces[1];

    ScriptSite(ObjectPool& pool, std::vector<NamedItem> items)
        : CountedUnknown(pool, "script site"), m_items(std::move(items))
    {
    }

    HRESULT STDMETHODCALLTYPE GetLCID(LCID* lcid) override
    {
        if (!lcid)
            return E_POINTER;
        *lcid = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    // Both outputs are cleared first, so an unknown name leaves no stale pointer. Only the
    // IUnknown is handed out, with a reference. No ITypeInfo is ever supplied, even when the mask
    // asks for one.
    HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) override
    {
        if (item)
            *item = nullptr;
        if (info)
            *info = nullptr;
        IDispatch* object = Find(name);
        // TYPE_E_ELEMENTNOTFOUND tells the engine the name is not one of this site's items.
        if (!object)
            return TYPE_E_ELEMENTNOTFOUND;
        if ((mask & SCRIPTINFO_IUNKNOWN) && item) {
            object->AddRef();
            *item = object;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
    // Each error overwrites the previous one, so only the last error is kept. The text falls back
    // to "script error" when no exception info or description comes. The three BSTRs of the
    // EXCEPINFO belong to this caller and are freed.
    HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError* error) override
    {
        EXCEPINFO info = {};
        m_lastError = "script error";
        if (error && SUCCEEDED(error->GetExceptionInfo(&info))) {
            if (info.bstrDescription)
                m_lastError = HtmlAnsi(info.bstrDescription);
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrDescription);
            SysFreeString(info.bstrHelpFile);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }

    const std::string& LastError() const { return m_lastError; }

private:
    // The comparison is exact and case-sensitive, and a NULL name matches nothing. The first match
    // wins, so the "external" inserted first shadows a later item of the same name.
    IDispatch* Find(LPCOLESTR name) const
    {
        for (const NamedItem& item : m_items) {
            if (name && item.name == name)
                return item.object;
        }
        return nullptr;
    }

    std::vector<NamedItem> m_items;
    std::string m_lastError;
};

const InterfaceRow<ScriptSite> ScriptSite::kInterfaces[] = {
    InterfaceOf<ScriptSite, IActiveScriptSite>(IID_IActiveScriptSite),
};

ScriptHost::ScriptHost(IDispatch* external, std::vector<NamedItem> items)
{
    // Inserting "external" into the vector means the loop below registers it together with the
    // caller's items.
    items.insert(items.begin(), { L"external", external });
    m_site = m_pool.Make<ScriptSite>(items);
    // The site is made before any step that can fail, so LastError always has a site to read.
    if (FAILED(CoCreateInstance(kJScript, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, m_engine.OutVoid())))
        return;
    // InitNew must succeed before ParseScriptText can be used.
    if (FAILED(m_parse.QueryFrom(m_engine.Get(), __uuidof(IActiveScriptParse))) || FAILED(m_parse->InitNew()))
        return;
    if (FAILED(m_engine->SetScriptSite(m_site)))
        return;
    for (const NamedItem& item : items) {
        if (FAILED(m_engine->AddNamedItem(item.name.c_str(), SCRIPTITEM_ISVISIBLE)))
            return;
    }
    // In the started state, parsed code runs at once instead of waiting.
    if (FAILED(m_engine->SetScriptState(SCRIPTSTATE_STARTED)))
        return;
    m_ready = true;
}

ScriptHost::~ScriptHost()
{
    Close();
}

HRESULT ScriptHost::Parse(const std::wstring& code, DWORD flags, VARIANT* result)
{
    if (!m_ready)
        return E_UNEXPECTED;
    // The exception text returned here is discarded. Script errors reach the caller through the
    // site's OnScriptError and LastError.
    EXCEPINFO exception = {};
    const HRESULT hr = m_parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0, flags, result, &exception);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
}

HRESULT ScriptHost::Evaluate(const std::wstring& expression, VARIANT* result)
{
    // SCRIPTTEXT_ISEXPRESSION makes the engine store the expression's value in result.
    return Parse(expression, SCRIPTTEXT_ISEXPRESSION, result);
}

HRESULT ScriptHost::Run(const std::wstring& statements)
{
    return Parse(statements, 0, nullptr);
}

std::string ScriptHost::LastError() const
{
    return m_site->LastError();
}

// The engine is closed before the pointers are dropped. A second call finds m_engine empty and
// only resets the state again, which is why the destructor can call Close after an explicit one.
void ScriptHost::Close()
{
    if (m_engine)
        m_engine->Close();
    m_parse.Reset();
    m_engine.Reset();
    m_ready = false;
}
