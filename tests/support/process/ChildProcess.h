// Starts a program of the build as a child process of the test and reads
// its real exit code (GetExitCodeProcess: all 32 bits, so -1 is 0xFFFFFFFF),
// with time-outs on every wait. A child still running when the object goes
// is ended, so no test leaves a process behind.
#pragma once

#include <windows.h>

#include <string>

#include "kit/UniqueHandle.h"
#include "process/Environment.h"

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program (a full path). Without a tail its command line is the
    // quoted path alone; with one, the quoted path, one blank and the tail
    // exactly as given. The child gets this process's environment with the
    // given variables added or replaced, and starts in folder (this
    // process's own when empty).
    bool Start(const std::string& program, const char* tail, const EnvironmentList& environment = {},
               const std::string& folder = "");

    // True once the child has ended, waiting up to timeoutMs.
    bool WaitForExit(DWORD timeoutMs);
    // The exit code; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;
    bool Running() const;

    // A visible top-level window of the child with this class and caption,
    // other than skip; waits up to timeoutMs, NULL when none comes.
    HWND WaitForWindow(const char* className, const char* caption, DWORD timeoutMs, HWND skip = nullptr) const;

private:
    KernelHandle m_process;
    DWORD m_id = 0;
};

// A visible top-level window of the process (this one's own too: a box a
// worker thread shows) with this class and caption, other than skip; waits
// up to timeoutMs, NULL when none comes. This thread's messages are pumped
// meanwhile: a box owned by a window of this thread waits for it to answer.
HWND WaitForWindowOf(DWORD processId, const char* className, const char* caption, DWORD timeoutMs,
                     HWND skip = nullptr);

// Starts program as above and waits for its end: its exit code, or
// STILL_ACTIVE when it did not start or did not end in time (it is ended).
DWORD RunChild(const std::string& program, const char* tail, const EnvironmentList& environment = {},
               DWORD timeoutMs = 30000);
