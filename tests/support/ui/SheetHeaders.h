// Records the header of every property sheet the code linked into the test
// program shows, then shows the sheet as the system would: a test can then
// check how a sheet was asked for (its flags, its creation callback), which
// the sheet on screen does not always tell.
//
//     SheetHeaders sheets;
//     ASSERT_TRUE(sheets.Ok());
//     ... show the sheet ...
//     EXPECT_EQ(PSH_USECALLBACK, sheets.Shown().at(0).dwFlags & PSH_USECALLBACK);
//
// It takes the place of PropertySheetA in the program's import table, as
// MenuCount does for menus. One at a time.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

class SheetHeaders {
public:
    SheetHeaders();
    ~SheetHeaders();
    SheetHeaders(const SheetHeaders&) = delete;
    SheetHeaders& operator=(const SheetHeaders&) = delete;

    // The import was found and replaced.
    bool Ok() const { return !m_slots.empty(); }
    // The headers given, in order (their pointers are the caller's and may
    // be gone: read the plain fields).
    const std::vector<PROPSHEETHEADERA>& Shown() const;

private:
    std::vector<void**> m_slots;
};
