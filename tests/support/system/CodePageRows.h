// Tables of cases by ANSI code page, for programs that CTest runs again
// under other locales (velsor_code_page_runs in tests/CMakeLists.txt): each
// run takes the rows of the code page Wine gave the process.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <stddef.h>

#include <vector>

// The rows whose member codePage is the process's ANSI code page. The test
// fails when there is none, so that a run under a code page nobody wrote
// rows for does not pass unseen.
template <class Row, size_t N>
std::vector<const Row*> RowsOfThisCodePage(const Row (&rows)[N])
{
    const UINT codePage = GetACP();
    std::vector<const Row*> chosen;
    for (const Row& row : rows) {
        if (row.codePage == codePage)
            chosen.push_back(&row);
    }
    EXPECT_FALSE(chosen.empty()) << "no case for code page " << codePage;
    return chosen;
}
