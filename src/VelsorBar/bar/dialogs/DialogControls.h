// Small operations on the controls of a dialog, shared by the bar's dialogs.
#pragma once

#include <windows.h>

#include <vector>

#include "CString.h"
#include "StringArray.h"

// The control's whole text, however long it is.
CString ControlText(HWND dialog, int id);

// A control that has the keyboard focus when it is disabled hands it on
// first to the next control that takes it, as Tab would: a button that
// disables itself would otherwise leave the dialog without a focus, and a
// keyboard user without a way to OK.
void EnableControl(HWND dialog, int id, bool enable);
// The most characters the user can type into an edit field; a text set by
// the program is not cut.
void LimitText(HWND dialog, int id, int length);
void ShowControl(HWND dialog, int id, bool show);

// Lets an up-down control with the focus have the up and down keys, which
// the dialog manager would otherwise take to move the focus; the control
// then acts on them as on its arrows (UDS_ARROWKEYS).
void TakeArrowKeys(HWND dialog, int id);

// Gives the control the keyboard focus the way the dialog manager does; an
// edit field also gets its whole text selected.
void FocusControl(HWND dialog, int id);

// Replaces a list box's entries with the names, each at its own index. An
// empty name shows as one blank so that its entry can still be seen and
// picked.
void FillNameList(HWND dialog, int id, const CStringArray& names);
// A name as FillNameList shows it.
const char* ShownName(const CString& name);

// Replaces the text of one row of a list box; the other rows, and where the
// list is scrolled, stay as they are.
void SetListRow(HWND dialog, int id, int row, const char* text);

// Holds off a control's drawing while it lives, and has the whole control
// drawn once when it goes: a list refilled with its drawing on is drawn
// (and its scroll bar set) again for every row.
class RedrawHeldOff {
public:
    RedrawHeldOff(HWND dialog, int id);
    ~RedrawHeldOff();
    RedrawHeldOff(const RedrawHeldOff&) = delete;
    RedrawHeldOff& operator=(const RedrawHeldOff&) = delete;

private:
    HWND m_control;
};

// The list's selected index, -1 when none.
int SelectedIndex(HWND dialog, int id);
// The selected indexes of a multiple-selection list, first to last.
std::vector<int> SelectedIndexes(HWND dialog, int id);
// No entry of a multiple-selection list selected.
void ClearSelection(HWND dialog, int id);
