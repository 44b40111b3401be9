// The saved-search name dialog: lists the collection files (".vlx") of one
// folder by name and asks for the name to save the current collection
// under, or of the saved search to open. It reads and writes no collection
// itself.
#pragma once

#include <windows.h>

#include "CString.h"

class CSavedSearchDialog {
public:
    enum Mode { SaveMode = 0, OpenMode = 1 };

    // folder ends in a backslash; module holds the template.
    CSavedSearchDialog(const char* folder, HINSTANCE module, HWND owner);

    // mode 0 saves, 1 opens. 1 when a name was chosen, else 0.
    int DoModal(int mode);
    // The folder, the chosen name and ".vlx"; NULL before a successful run.
    const char* GetFilePath() const;

    // 1 when a file-system search for the path finds an entry.
    static int FileExists(const char* path);

    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Start(HWND dialog);
    void ListFiles(HWND dialog);
    void TakeSelection(HWND dialog);
    void Accept(HWND dialog);
    bool NameRefused(HWND dialog, const CString& name);

    HWND m_owner;
    HINSTANCE m_module;
    CString m_folder;
    CString m_filePath;
    bool m_chosen;
    int m_mode;
};

// The rule for a saved search's name: -1 for NULL, empty or blanks-only
// text; 0 when it holds one of \ * : / ? ' < > | " or names a device
// (IsDeviceName) (tested first); else 1.
int ValidateFileName(const char* text);
