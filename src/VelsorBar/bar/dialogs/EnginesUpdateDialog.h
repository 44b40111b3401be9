// The engines-update prompt: asks before an engine-list update is
// downloaded and lets the user switch automatic updating on or off.
#pragma once

#include <windows.h>

class CEnginesUpdateDialog {
public:
    explicit CEnginesUpdateDialog(HWND owner);
    virtual ~CEnginesUpdateDialog() = default;

    // 1 when the user pressed OK, 0 for Cancel or closing. Either way the
    // check box decides the "Auto" setting; it starts cleared whatever the
    // setting is.
    virtual int DoModal();

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Close(HWND dialog, int result);

    HWND m_owner;
};
