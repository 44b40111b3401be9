// The Preferences sheet: four pages (General: the view mode the bar starts
// in; Search Engines: which engines the engine menu offers, and automatic
// engine-list updates; Categories: restoring Visual Index categories from
// the installed stock copies; Skins). Apply writes the mode and the update
// flag to the settings and, when the engine selection was touched,
// rewrites "engines.lst"; category restores act on the files at once.
#pragma once

#include <windows.h>

#include "EngineList.h"
#include "StringArray.h"

class CPreferencesSheet {
public:
    // Reads the mode, the update flag and the engine list (from
    // "engines.cfg" and "engines.lst" of the installation folder).
    explicit CPreferencesSheet(HWND owner);
    virtual ~CPreferencesSheet() = default;

    // Shows the sheet; 1 when "engines.lst" was rewritten meanwhile, else 0.
    virtual int DoModal();

    // Run by the General and Search Engines pages as they apply, so once
    // for each of them that was shown (page: the one applying, whose sheet
    // owns what is told). Writes "Mode" and "Auto"; then, when a page
    // reported a change and the engine selection was touched since the last
    // write, writes the selected engines, sorted, to "engines.lst" (never
    // over one that could not be read when the sheet was built: the user is
    // told instead). False when that file could not be written.
    bool Apply(HWND page);
    // Copies stock categories over the Index and adds those the Index lacks
    // to "index.txt": the entries selected in the Categories page's list
    // (selectedOnly nonzero) or all.
    void RestoreCategories(HWND page, int selectedOnly);

    INT_PTR OnGeneral(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnEngines(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnCategories(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnSkins(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void ReportChange(HWND page);
    INT_PTR AnswerApply(HWND page);
    void ShowMode(HWND page);
    void StartEngines(HWND page);
    void AddEngines(HWND page);
    void AddAllEngines(HWND page);
    void RemoveEngines(HWND page);
    void RestoreDefaultEngines(HWND page);
    void StartCategories(HWND page);
    bool WriteEngineSelection();

    CStringArray m_selected;
    CStringArray m_available;
    CStringArray m_stockNames;
    HWND m_owner;
    int m_changed;
    int m_enginesTouched;
    int m_autoUpdate;
    int m_mode;
    CEngineList m_engines;
    int m_result;
    // "engines.lst" existed but could not be read when the sheet was built.
    bool m_selectionUnreadable;
};

// Shows the Preferences sheet for the owner; 1 when "engines.lst" was
// rewritten (the caller then reloads its engines and categories), else 0.
int ShowPreferences(HWND owner);

// The sheet's creation callback: before the sheet is made it takes the
// context-help style out of the sheet's template (the plain form's style at
// byte 0, the extended form's at byte 12), so the caption has no "?"
// button. Returns 1.
int CALLBACK PropSheetCallback(HWND window, UINT message, LPARAM data);
