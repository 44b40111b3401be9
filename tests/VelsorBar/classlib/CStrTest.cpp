// CStr: duplicate, join and cut to a display width.
#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>

#include <string>

#include "CStr.h"
#include "system/CodePageRows.h"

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

// Under a double-byte code page the cut falls before a whole character,
// never between a lead byte and its trail byte; every byte still counts as
// before. The program runs again under a locale of each of these code
// pages (tests/CMakeLists.txt); each run takes the rows of its own.
TEST(CStr, LimitStringLenCutsBeforeAWholeCharacter)
{
    static const struct Row {
        UINT codePage;
        const char* name;
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        // The same bytes are single characters here: cut between any two.
        { 1252, "bytes of 1252", "\x93\xFA\x96\x7B\x8C\xEA", 4, "\x93\xFA\x96..." },
        { 1252, "plain letters", "abcde", 4, "abc..." },
        // Japanese: budget reached at a trail byte, at a lead byte, at the
        // last byte; a trail byte that is a capital letter on its own.
        { 932, "budget at a trail byte", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC", 4, "\x93\xFA..." },
        { 932, "budget at the next trail byte", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC", 6, "\x93\xFA\x96\x7B..." },
        { 932, "budget at a lead byte", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC", 3, "\x93\xFA..." },
        { 932, "after a letter", "a\x93\xFA\x96\x7B", 3, "a..." },
        { 932, "budget at the last byte", "ab\x93\xFA", 4, "ab\x93\xFA" },
        { 932, "trail bytes that are capitals", "\x83\x41\x83\x41\x83\x41", 5, "\x83\x41..." },
        { 932, "no budget", "\x93\xFA\x96\x7B", 0, "..." },
        // Simplified Chinese, Korean, Traditional Chinese (its trail bytes
        // include the backslash).
        { 936, "budget at a trail byte", "\xD6\xD0\xCE\xC4\xD7\xD6\xB7\xFB", 4, "\xD6\xD0..." },
        { 936, "after a letter", "a\xD6\xD0\xCE\xC4", 3, "a..." },
        { 949, "budget at a trail byte", "\xC7\xD1\xB1\xB9\xBE\xEE\xB9\xAE", 4, "\xC7\xD1..." },
        { 949, "after a letter", "a\xC7\xD1\xB1\xB9", 3, "a..." },
        { 950, "budget at a trail byte", "\xA4\xA4\xA4\xE5\xA6\x72\xA6\xEA", 4, "\xA4\xA4..." },
        { 950, "backslash trail bytes", "\xB3\x5C\xA5\x5C\xBB\x5C", 4, "\xB3\x5C..." },
    };
    for (const auto* c : RowsOfThisCodePage(cases)) {
        SCOPED_TRACE(std::to_string(c->codePage) + ": " + c->name);
        char buffer[32];
        memset(buffer, 'Z', sizeof buffer);
        const size_t length = strlen(c->text);
        memcpy(buffer, c->text, length + 1);
        CStr::LimitStringLen(buffer, c->n);
        EXPECT_STREQ(c->expected, buffer);
        EXPECT_EQ('Z', buffer[length + 2]);
    }
}
