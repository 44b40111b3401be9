// Reading what a dialog shows, for the checks inside a UiScript's Do step.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::string ShownText(HWND dialog, int id);
// The rows of a list box, in order.
std::vector<std::string> ListRows(HWND dialog, int id);
// The selected row of a single-selection list box, -1 for none.
int SelectedRow(HWND dialog, int id);
// The selected rows of a multiple-selection list box.
std::vector<int> SelectedRows(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);
bool IsEnabled(HWND dialog, int id);
bool IsShown(HWND dialog, int id);
