// The writing half of a record file, for doubles that run in another module
// or another process than the test (a DLL loaded by the code under test, a
// server in a child process). Each event is one line appended to the file
// that an environment variable names: the event's name, then key=value
// fields, separated by tabs. RecordFile.h reads it back. Header-only: a
// double needs no more than the kit (velsor_kit).
#pragma once

#include <windows.h>

#include <stdio.h>
#include <string>

#include "kit/MutexTurn.h"
#include "kit/UniqueHandle.h"

// The value of an environment variable of this process; "" when unset.
inline std::string EnvironmentText(const char* name)
{
    char small[512];
    DWORD length = GetEnvironmentVariableA(name, small, sizeof(small));
    if (length < sizeof(small))
        return std::string(small, length);
    std::string text(length, '\0');
    length = GetEnvironmentVariableA(name, &text[0], length);
    text.resize(length);
    return text;
}

class RecordLine {
public:
    explicit RecordLine(const char* event) : m_text(event) {}

    RecordLine& Add(const char* key, const std::string& value)
    {
        m_text += '\t';
        m_text += key;
        m_text += '=';
        for (unsigned char c : value)
            AppendEscaped(c);
        return *this;
    }
    RecordLine& Add(const char* key, unsigned long value) { return Add(key, std::to_string(value)); }

    // Appends the line to the file the variable names; nothing when it is
    // unset. Writers of one file, threads and processes alike, take turns
    // on a mutex named after it: under Wine an append is not whole by
    // itself, two writers at once may land on one offset and one line is
    // lost.
    void AppendTo(const char* variable) const
    {
        const std::string path = EnvironmentText(variable);
        if (path.empty())
            return;
        const KernelHandle mutex(CreateMutexA(nullptr, FALSE, TurnName(path).c_str()));
        const MutexTurn turn(mutex.Get(), kTurnWaitMs);
        Append(path);
    }

private:
    // A writer that keeps its turn longer than this has hung: the others go on.
    static constexpr DWORD kTurnWaitMs = 10000;

    // Object names may not hold a backslash.
    static std::string TurnName(const std::string& path)
    {
        std::string name = "velsor-record-" + path;
        for (char& c : name) {
            if (c == '\\')
                c = '/';
        }
        return name;
    }

    void Append(const std::string& path) const
    {
        const FileHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return;
        const std::string line = m_text + "\n";
        DWORD written = 0;
        WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }

    // Backslash, tab, line ends and other control characters are escaped;
    // everything else is written as it is.
    void AppendEscaped(unsigned char c)
    {
        switch (c) {
        case '\\': m_text += "\\\\"; return;
        case '\t': m_text += "\\t"; return;
        case '\n': m_text += "\\n"; return;
        case '\r': m_text += "\\r"; return;
        default: break;
        }
        if (c >= 0x20) {
            m_text += static_cast<char>(c);
            return;
        }
        char hex[8];
        snprintf(hex, sizeof(hex), "\\x%02X", c);
        m_text += hex;
    }

    std::string m_text;
};
