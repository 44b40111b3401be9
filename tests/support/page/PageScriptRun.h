// The scripts of one of the bar's pages run as the browser runs them while
// the page loads: every <script> block in order (a file named by src read
// from the page's folder), in Wine's JScript engine, with the bar as
// window.external and a "document" that records what the page writes.
// Handlers of events (onload, onclick) are not run by themselves: a test
// gives the code of one to run after the page's blocks, and code to run
// before them that makes what the handler reads (a "window" with its event).
//
//     PageScriptRun body(install.File("Data\\body.html"), external.Get());
//     EXPECT_EQ("", body.Error());
//     EXPECT_NE(std::string::npos, body.Written().find("<img name=\"img_0\""));
//     EXPECT_TRUE(body.AllReleased());
//
//     PageScriptRun clicked(path, external.Get(), "var window = { event: { clientX: 5 } };", "itemMenu(2);");
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <gtest/gtest.h>

#include <string>

#include "com/CountedObject.h"

class ScriptHost;

class PageScriptRun {
public:
    PageScriptRun(const std::string& pagePath, IDispatch* external, const std::string& before = "",
                  const std::string& after = "");

    // What the page wrote into its document.
    const std::string& Written() const { return m_written; }
    // "" when every block ran; else the block and the engine's description.
    const std::string& Error() const { return m_error; }
    // The number of the page's blocks run.
    int Blocks() const { return m_blocks; }
    // The script engine closed, its document and site hold no reference.
    ::testing::AssertionResult AllReleased() const;

private:
    void Run(const std::string& pagePath, IDispatch* external, const std::string& before, const std::string& after);
    // Runs code in the host; false (with the error kept) when it fails.
    bool RunCode(ScriptHost& host, const std::string& code, const std::string& name);

    ObjectPool m_pool;
    std::string m_written;
    std::string m_error;
    int m_blocks = 0;
    bool m_hostReleased = false;
};
