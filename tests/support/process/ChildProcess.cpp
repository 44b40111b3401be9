/*
 * Builds a child's command line and environment block, hands both to CreateProcessA and keeps only
 * the process handle and id. Waits, the exit code and Running all go through that one handle. A
 * child still running when the object goes is terminated and waited on for up to five seconds.
 * Window searches enumerate every top-level window and filter by owner process, class and caption,
 * while PumpUntil keeps this thread's messages moving between tries.
 */
#include "process/ChildProcess.h"

#include <string.h>

#include <vector>

#include "threads/CommandWindow.h"

namespace {

// Compares names without regard to case and requires '=' right after the name, so "PATH" matches
// "Path=..." but not "PATHEXT=...".
bool SameName(const char* entry, const std::string& name)
{
    return _strnicmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

// This process's environment block with the variables added or replaced.
std::vector<char> EnvironmentBlock(const EnvironmentList& environment)
{
    std::vector<char> block;
    LPCH current = GetEnvironmentStringsA();
    // The block is a run of NUL-terminated strings ended by an empty one, so the walk steps past
    // each terminator and stops at that empty string.
    for (const char* entry = current; *entry; entry += strlen(entry) + 1) {
        bool replaced = false;
        for (const EnvironmentVariable& variable : environment)
            replaced = replaced || SameName(entry, variable.name);
        // Entries the caller sets are dropped here and written once below, so each such variable
        // appears only once, with the given value.
        if (!replaced)
            block.insert(block.end(), entry, entry + strlen(entry) + 1);
    }
    FreeEnvironmentStringsA(current);
    for (const EnvironmentVariable& variable : environment) {
        const std::string entry = variable.name + "=" + variable.value;
        block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    }
    // This extra NUL after the last entry's own terminator ends the block.
    block.push_back('\0');
    return block;
}

struct WindowSearch {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND skip;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param)
{
    // param carries the WindowSearch that WaitForWindowOf keeps on its stack; found is written
    // only on a match.
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "", caption[256] = "";
    GetClassNameA(window, className, sizeof(className));
    GetWindowTextA(window, caption, sizeof(caption));
    // Returning TRUE goes on to the next window; FALSE stops EnumWindows at the first match.
    if (owner != search->processId || window == search->skip || !IsWindowVisible(window) ||
        strcmp(className, search->className) != 0 || strcmp(caption, search->caption) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

ChildProcess::~ChildProcess()
{
    if (!Running())
        return;
    // Exit code 1 marks the forced end; the wait of at most five seconds lets the termination
    // finish.
    TerminateProcess(m_process.Get(), 1);
    WaitForSingleObject(m_process.Get(), 5000);
}

bool ChildProcess::Start(const std::string& program, const char* tail, const EnvironmentList& environment,
                         const std::string& folder)
{
    // Quoting keeps a path with blanks as one argument: C:\Program Files\a.exe becomes "C:\Program
    // Files\a.exe" with the quotes.
    std::string commandLine = "\"" + program + "\"";
    if (tail)
        commandLine += std::string(" ") + tail;
    // CreateProcessA may write into the command line, so it gets a writable, NUL-terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // No CREATE_UNICODE_ENVIRONMENT flag is passed, so the block is read as ANSI, matching
    // GetEnvironmentStringsA.
    std::vector<char> block = EnvironmentBlock(environment);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, block.data(),
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return false;
    CloseHandle(info.hThread);
    m_process.Attach(info.hProcess);
    m_id = info.dwProcessId;
    return true;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs)
{
    // False both when nothing was started and when the wait timed out or failed.
    return m_process && WaitForSingleObject(m_process.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const
{
    // With no child started the result is STILL_ACTIVE too, the same as for a running child.
    DWORD code = STILL_ACTIVE;
    if (m_process)
        GetExitCodeProcess(m_process.Get(), &code);
    return code;
}

bool ChildProcess::Running() const
{
    // A zero wait only polls: WAIT_TIMEOUT means the handle is not signalled, so the process has
    // not ended.
    return m_process && WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT;
}

HWND ChildProcess::WaitForWindow(const char* className, const char* caption, DWORD timeoutMs, HWND skip) const
{
    return WaitForWindowOf(m_id, className, caption, timeoutMs, skip);
}

HWND WaitForWindowOf(DWORD processId, const char* className, const char* caption, DWORD timeoutMs, HWND skip)
{
    // found starts null; each check PumpUntil makes runs the whole enumeration again.
    WindowSearch search = { processId, className, caption, skip, nullptr };
    PumpUntil(timeoutMs, [&] {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

DWORD RunChild(const std::string& program, const char* tail, const EnvironmentList& environment, DWORD timeoutMs)
{
    ChildProcess child;
    // On a timeout the child still runs, so child's destructor terminates it as RunChild returns.
    if (!child.Start(program, tail, environment) || !child.WaitForExit(timeoutMs))
        return STILL_ACTIVE;
    return child.ExitCode();
}
