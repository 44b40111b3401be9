// The About box: the product logo and a version line.
#pragma once

#include <windows.h>

class CAboutDialog {
public:
    explicit CAboutDialog(HWND owner);
    virtual ~CAboutDialog() = default;

    // Always 1.
    virtual int DoModal();

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum { VersionLineSize = 300 };

    void BuildVersionLine();

    HWND m_owner;
    char m_versionLine[VersionLineSize];
};
