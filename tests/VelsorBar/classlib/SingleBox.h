// The one message box an operation showed. Under heavy parallel load Wine
// now and then activates a box under two window handles and the catcher
// records it twice; such a repeat (same text and caption) is accepted, any
// other box fails the test.
#pragma once

#include <gtest/gtest.h>

#include "MsgBoxCatcher.h"

inline const CaughtBox* SingleBox(const MsgBoxCatcher& catcher)
{
    if (catcher.Count() == 0) {
        ADD_FAILURE() << "no message box was shown";
        return nullptr;
    }
    const CaughtBox& first = catcher.Boxes()[0];
    for (const CaughtBox& box : catcher.Boxes()) {
        EXPECT_EQ(first.text, box.text) << "a second, different box";
        EXPECT_EQ(first.caption, box.caption) << "a second, different box";
    }
    return &first;
}
