// Counts the menus this program makes and destroys while it lives, so a test
// can show that a run of menus leaves no menu handle behind (Wine's
// GetGuiResources counts nothing).
//
//     MenuCount menus;
//     ASSERT_TRUE(menus.Ok());
//     ... show and choose menus ...
//     EXPECT_LT(0u, menus.Made());
//     EXPECT_TRUE(menus.Alive().empty());
//
// It takes the places of CreatePopupMenu and DestroyMenu in the program's
// import table: the code linked into the test program (the bar's
// objects, the test support) is counted; other modules are not. One at a
// time.
#pragma once

#include <windows.h>

#include <vector>

class MenuCount {
public:
    MenuCount();
    ~MenuCount();
    MenuCount(const MenuCount&) = delete;
    MenuCount& operator=(const MenuCount&) = delete;

    // Every import was found and replaced.
    bool Ok() const { return m_ok; }
    // Menus made since the count began.
    size_t Made() const;
    // Menus made since the count began and not destroyed.
    std::vector<HMENU> Alive() const;

private:
    bool m_ok = false;
};
