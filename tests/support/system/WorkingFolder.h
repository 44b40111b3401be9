// The process's working folder moved for a while, and moved back.
#pragma once

#include <windows.h>

#include <string>

class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder)
    {
        // The old folder is taken before the move. The destructor restores it even when the move
        // failed, which leaves the folder where it was.
        GetCurrentDirectoryA(sizeof m_previous, m_previous);
        m_moved = SetCurrentDirectoryA(folder.c_str()) != FALSE;
    }
    ~WorkingFolder() { SetCurrentDirectoryA(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    bool Moved() const { return m_moved; }

private:
    char m_previous[MAX_PATH] = "";
    bool m_moved = false;
};
