// Runs JScript the way the bar's page does: Wine's script engine with a
// named item "external" bound to the object given (the bar's IDispatch), so
// that a script reaches it by name (GetIDsOfNames through its type library)
// with the arguments, types and invoke flags a page passes.
//
//     ScriptHost page(external);
//     Variant count;
//     ASSERT_EQ(S_OK, page.Evaluate(L"external.GetCount()", count.Out()));
//     EXPECT_EQ(S_OK, page.Run(L"external.OpenItem(-3);"));
//     EXPECT_EQ("", page.LastError());
//
// More objects may be bound by name beside it, as a page's "document":
//
//     ScriptHost page(external, { { L"document", document } });
#pragma once

#include <windows.h>
#include <activscp.h>

#include <string>
#include <vector>

#include "com/CountedObject.h"
#include "kit/ComPtr.h"

class ScriptSite;

// An object a script reaches by its name (borrowed: it must outlive the host).
struct NamedItem {
    std::wstring name;
    IDispatch* object;
};

class ScriptHost {
public:
    explicit ScriptHost(IDispatch* external, std::vector<NamedItem> items = {});
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // The engine was made and given its site and the named item.
    bool Ready() const { return m_ready; }
    // An expression's value.
    HRESULT Evaluate(const std::wstring& expression, VARIANT* result);
    // Statements, for their effect.
    HRESULT Run(const std::wstring& statements);
    // The description of the last script error ("" when none came), as the
    // engine reported it to its site.
    std::string LastError() const;
    // Closes the engine: after this every reference the engine held is
    // given back.
    void Close();
    ::testing::AssertionResult AllReleased() const { return m_pool.AllReleased(); }

private:
    HRESULT Parse(const std::wstring& code, DWORD flags, VARIANT* result);

    ObjectPool m_pool;
    ScriptSite* m_site = nullptr;
    ComPtr<IActiveScript> m_engine;
    ComPtr<IActiveScriptParse> m_parse;
    bool m_ready = false;
};
