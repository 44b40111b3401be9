/*
 * Runs a page's scripts once, from the constructor, in a single ScriptHost whose "document" is a
 * WrittenDocument made in m_pool. The order is the before code, each script block in turn, then
 * the after code, stopping at the first failure with its error kept. The accessors only read what
 * Run left behind.
 */
#include "page/PageScriptRun.h"

#include "host/ScriptHost.h"
#include "html/HtmlText.h"
#include "page/PageScripts.h"
#include "page/WrittenDocument.h"
#include "system/TestFiles.h"

PageScriptRun::PageScriptRun(const std::string& pagePath, IDispatch* external, const std::string& before,
                             const std::string& after)
{
    Run(pagePath, external, before, after);
}

bool PageScriptRun::RunCode(ScriptHost& host, const std::string& code, const std::string& name)
{
    // Empty code counts as run without reaching the engine, so the default before and after do
    // nothing.
    if (code.empty() || SUCCEEDED(host.Run(HtmlWiden(code))))
        return true;
    m_error = name + ": " + host.LastError();
    return false;
}

void PageScriptRun::Run(const std::string& pagePath, IDispatch* external, const std::string& before,
                        const std::string& after)
{
    std::string page;
    if (!ReadFileBytes(pagePath, &page)) {
        m_error = pagePath + " cannot be read";
        return;
    }
    // Keeps the trailing backslash so that a src name can be appended; a path without one gives ""
    // (npos + 1 wraps to 0).
    const std::string folder = pagePath.substr(0, pagePath.find_last_of('\\') + 1);
    WrittenDocument* document = m_pool.Make<WrittenDocument>();
    ScriptHost host(external, { { L"document", document } });
    if (!host.Ready()) {
        m_error = "no script engine";
        return;
    }
    bool ran = RunCode(host, before, "before the page");
    const std::vector<PageScript> scripts = PageScripts(page);
    for (size_t i = 0; ran && i < scripts.size(); ++i) {
        std::string code = scripts[i].code;
        if (!scripts[i].source.empty() && !ReadFileBytes(folder + scripts[i].source, &code)) {
            m_error = scripts[i].source + " cannot be read";
            ran = false;
            break;
        }
        ++m_blocks;
        ran = RunCode(host, code, "script " + std::to_string(m_blocks));
    }
    if (ran)
        RunCode(host, after, "after the page");
    host.Close();
    // Read after Close, so AllReleased reflects the closed engine; the document's own references
    // are checked through m_pool.
    m_hostReleased = host.AllReleased();
    m_written = document->Written();
}

::testing::AssertionResult PageScriptRun::AllReleased() const
{
    if (!m_hostReleased)
        return ::testing::AssertionFailure() << "the script host still holds references";
    return m_pool.AllReleased();
}
