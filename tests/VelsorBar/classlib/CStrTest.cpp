// CStr: duplicate, join and cut to a display width.
#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>

#include <string>

#include "CStr.h"

TEST(CStr, DuplicateCopiesIntoAFreshBuffer)
{
    const char text[] = "hello";
    char* copy = CStr::StrDup(text);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(text, copy);
    EXPECT_STREQ("hello", copy);
    EXPECT_EQ(strlen(text) + 2, _msize(copy));
    delete[] copy;

    char* global = str_dup("");
    ASSERT_NE(nullptr, global);
    EXPECT_STREQ("", global);
    EXPECT_EQ(2u, _msize(global));
    delete[] global;

    EXPECT_EQ(nullptr, CStr::StrDup(nullptr));
    EXPECT_EQ(nullptr, str_dup(nullptr));
}

TEST(CStr, JoinNeedsBothTexts)
{
    static const struct {
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {
        { "abc", "de", "abcde" },
        { "", "de", "de" },
        { "abc", "", "abc" },
        { nullptr, "de", nullptr },
        { "abc", nullptr, nullptr },
        { nullptr, nullptr, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first ? c.first : "NULL") + " + " + (c.second ? c.second : "NULL"));
        char* joined = CStr::StrCat(c.first, c.second);
        if (c.expected == nullptr) {
            EXPECT_EQ(nullptr, joined);
            continue;
        }
        ASSERT_NE(nullptr, joined);
        EXPECT_STREQ(c.expected, joined);
        EXPECT_EQ(strlen(c.first) + strlen(c.second) + 4, _msize(joined));
        delete[] joined;
    }
}

TEST(CStr, LimitStringLenCutsAtTheWidthBudget)
{
    static const struct {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        { "abcde", 4, "abc..." },
        { "abcde", 5, "abcde" },     // budget reached exactly at the last character
        { "abcde", 9, "abcde" },     // budget never reached
        { "ABCDEFGH", 4, "AB..." },  // capitals count 3
        { "IJIJIJ", 3, "IJ..." },    // but not I and J
        { "@@@@", 3, "@..." },
        { "GGGGGG", 6, "GGG..." },
        { "x", 0, "x" },
        { "xy", 0, "..." },
        { "xy", -3, "..." },
        { "", 0, "" },
        { "abcd", 3, "ab..." },      // one byte longer than before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.n));
        char buffer[32];
        memset(buffer, 'Z', sizeof buffer);
        size_t length = strlen(c.text);
        memcpy(buffer, c.text, length + 1);
        CStr::LimitStringLen(buffer, c.n);
        EXPECT_STREQ(c.expected, buffer);
        // Nothing beyond the terminator plus one spare byte is touched.
        EXPECT_EQ('Z', buffer[length + 2]);
    }
    CStr::LimitStringLen(nullptr, 3);
}
