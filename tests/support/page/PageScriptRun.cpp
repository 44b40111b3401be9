#include "page/PageScriptRun.h"

#include "host/ScriptHost.h"
#include "html/HtmlText.h"
#include "page/PageScripts.h"
#include "page/WrittenDocument.h"
#include "system/TestFiles.h"

PageScriptRun::PageScriptRun(const std::string& pagePath, IDispatch* external)
{
    Run(pagePath, external);
}

void PageScriptRun::Run(const std::string& pagePath, IDispatch* external)
{
    std::string page;
    if (!ReadFileBytes(pagePath, &page)) {
        m_error = pagePath + " cannot be read";
        return;
    }
    const std::string folder = pagePath.substr(0, pagePath.find_last_of('\\') + 1);
    WrittenDocument* document = m_pool.Make<WrittenDocument>();
    ScriptHost host(external, { { L"document", document } });
    if (!host.Ready()) {
        m_error = "no script engine";
        return;
    }
    for (const PageScript& script : PageScripts(page)) {
        std::string code = script.code;
        if (!script.source.empty() && !ReadFileBytes(folder + script.source, &code)) {
            m_error = script.source + " cannot be read";
            break;
        }
        ++m_blocks;
        if (FAILED(host.Run(HtmlWiden(code)))) {
            m_error = "script " + std::to_string(m_blocks) + ": " + host.LastError();
            break;
        }
    }
    host.Close();
    m_hostReleased = host.AllReleased();
    m_written = document->Written();
}

::testing::AssertionResult PageScriptRun::AllReleased() const
{
    if (!m_hostReleased)
        return ::testing::AssertionFailure() << "the script host still holds references";
    return m_pool.AllReleased();
}
