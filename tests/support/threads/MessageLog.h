// A message-only window of the test's thread that notes every message of
// one kind it handles, with the tick it was handled at: when a posted
// completion or probe came through the thread's loop, and with what.
//
//     MessageLog completions(WM_COMMAND);
//     ... a job posts to completions.Window() ...
//     PumpUntil(5000, [&] { return !completions.Entries().empty(); });
#pragma once

#include <windows.h>

#include <vector>

class MessageLog {
public:
    struct Entry {
        WPARAM wParam;
        LPARAM lParam;
        DWORD handledAt;  // GetTickCount when it was handled
    };

    explicit MessageLog(UINT message);
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    HWND Window() const { return m_window; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_message;
    HWND m_window;
    std::vector<Entry> m_entries;
};
