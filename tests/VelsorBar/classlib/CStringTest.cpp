// CString: buffer ownership and sizes, searches and case changes (also under
// a double-byte code page), formatting and the two debug boxes.
#include <gtest/gtest.h>
#include <windows.h>
#include <limits.h>
#include <malloc.h>
#include <mbctype.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "CStr.h"
#include "CString.h"
#include "system/MsgBoxCatcher.h"

namespace {

// Opens the protected parts, so a test sees whether a buffer exists and how
// many bytes the heap block holds.
class ProbeString : public CString {
public:
    using CString::CString;
    using CString::operator=;
    char* Data() { return GetData(); }
    int Alloc(int n) { return AllocBuffer(n); }
    // Returns 0 for a string without a buffer instead of handing a null pointer to _msize, so a
    // test can tell "no buffer" apart from a block of any size.
    size_t BlockBytes() { return GetData() != nullptr ? _msize(GetData()) : 0; }
};

// Copies the text into a std::string so that EXPECT_EQ compares contents, not pointers;
// GetBuffer(0) never gives null here, because a string without a buffer hands out a shared empty
// text.
std::string Text(CString& s)
{
    return s.GetBuffer(0);
}

// Switches the CRT multibyte code page to 932 for each test and puts back the one found before, so
// later tests in the program keep single-byte rules.
class DoubleByteCodePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = _getmbcp();
        // A failed ASSERT here skips the test body, but TearDown still runs and restores
        // m_previous.
        ASSERT_EQ(0, _setmbcp(932));
    }
    void TearDown() override { _setmbcp(m_previous); }

private:
    int m_previous = 0;
};

} // namespace

TEST(CString, EmptyInputsGiveNoBufferAndASharedEmptyText)
{
    // Three inputs that must all leave the string without a buffer; the third is a pointer value
    // small enough to be a resource id.
    static const struct {
        const char* name;
        const char* text;
    } cases[] = {
        { "NULL", nullptr },
        { "empty text", "" },
        { "resource id", reinterpret_cast<const char*>(0x1234) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeString constructed(c.text);
        EXPECT_EQ(nullptr, constructed.Data());
        EXPECT_EQ(0, constructed.GetLength());
        EXPECT_EQ(1, constructed.IsEmpty());
        ASSERT_NE(nullptr, constructed.GetBuffer(0));
        EXPECT_STREQ("", constructed.GetBuffer(0));

        // Assigning any of these inputs must also free an existing buffer, not just leave a
        // constructed string empty.
        ProbeString assigned("old text");
        assigned = c.text;
        EXPECT_EQ(nullptr, assigned.Data());
        EXPECT_EQ(0, assigned.GetLength());

        ProbeString copy(constructed);
        EXPECT_EQ(nullptr, copy.Data());
        // A copy of an empty string gets no buffer either, and both hand out the very same empty
        // text.
        EXPECT_EQ(constructed.GetBuffer(0), copy.GetBuffer(0)) << "one empty text shared by all";
    }
}

TEST(CString, BuffersCarryTerminatorAndFourSpareBytes)
{
    ProbeString s("hello");
    EXPECT_EQ(5, s.GetLength());
    EXPECT_EQ(0, s.IsEmpty());
    // Ten bytes are five characters, one terminator and four spare bytes.
    EXPECT_EQ(10u, s.BlockBytes());

    ProbeString copy(s);
    EXPECT_NE(s.Data(), copy.Data()) << "each string owns its buffer";
    EXPECT_EQ("hello", Text(copy));
    EXPECT_EQ(10u, copy.BlockBytes());

    // Writing into the copy must leave the original alone, which shows the two buffers are not
    // shared.
    copy.SetAt(0, 'j');
    EXPECT_EQ("hello", Text(s));
    EXPECT_EQ("jello", Text(copy));
}

TEST(CString, EmptyKeepsTheBufferWhileAssigningEmptyTextFreesIt)
{
    ProbeString s("text");
    char* buffer = s.Data();
    s.Empty();
    EXPECT_EQ(buffer, s.Data());
    EXPECT_EQ(0, s.GetLength());
    EXPECT_STREQ("", s.GetBuffer(0));

    ProbeString none;
    none.Empty();
    EXPECT_EQ(nullptr, none.Data());

    ProbeString t("text");
    t = "";
    EXPECT_EQ(nullptr, t.Data());
}

TEST(CString, AssigningItselfOrPartOfItsOwnBufferKeepsTheText)
{
    ProbeString s("hello");
    CString& same = s;
    s = same;
    EXPECT_EQ("hello", Text(s));
    EXPECT_EQ(5, s.GetLength());

    // The right-hand side points into the string's own buffer, so assignment must copy the new
    // text before it frees the old block; at offset 2 of "hello" the result is "llo" with length
    // 3.
    s = s.GetBuffer(0);
    EXPECT_EQ("hello", Text(s));

    s = s.GetBuffer(0) + 2;
    EXPECT_EQ("llo", Text(s));
    EXPECT_EQ(3, s.GetLength());
}

TEST(CString, AssignmentReplacesTextAndLength)
{
    ProbeString s("a rather long text");
    CString other("short");
    s = other;
    EXPECT_EQ("short", Text(s));
    EXPECT_EQ(5, s.GetLength());
    // The block shrinks with the text: 5 + 1 + 4 = 10, not the size of the earlier long text.
    EXPECT_EQ(10u, s.BlockBytes());
    // Assignment returns the string itself, so assignments can be chained.
    EXPECT_EQ(&s, &(s = "x"));
}

TEST(CString, AppendingNothingLeavesTheBufferUntouched)
{
    ProbeString s("abc");
    char* buffer = s.Data();
    s += static_cast<const char*>(nullptr);
    s += "";
    s += CString();
    s += '\0';
    // None of the four empty appends may reallocate, so the buffer pointer stays the same.
    EXPECT_EQ(buffer, s.Data());
    EXPECT_EQ("abc", Text(s));
    EXPECT_EQ(3, s.GetLength());

    ProbeString none;
    none += "";
    EXPECT_EQ(nullptr, none.Data());
}

TEST(CString, ConcatenationKeepsTheFourSpareBytes)
{
    ProbeString s;
    s += "abcd";
    EXPECT_EQ("abcd", Text(s));
    EXPECT_EQ(4, s.GetLength());
    // 4 characters + terminator + 4 spare = 9 bytes; after "e" and "fg" the 7 characters need 7 +
    // 1 + 4 = 12.
    EXPECT_EQ(9u, s.BlockBytes());

    s += 'e';
    s += CString("fg");
    EXPECT_EQ("abcdefg", Text(s));
    EXPECT_EQ(7, s.GetLength());
    EXPECT_EQ(12u, s.BlockBytes());

    // Cutting in place may lengthen the text by one byte: "abcdefg" at a
    // width of 6 becomes "abcde..." and needs the spare byte.
    CStr::LimitStringLen(s.GetBuffer(0), 6);
    EXPECT_STREQ("abcde...", s.GetBuffer(0));
    // "abcde..." is 8 bytes plus a terminator, 9 in all, which fits inside the 12-byte block only
    // because of the spare bytes.
    EXPECT_GE(s.BlockBytes(), strlen(s.GetBuffer(0)) + 1);
}

TEST(CString, AppendingItsOwnText)
{
    ProbeString s("ab");
    s += s;
    EXPECT_EQ("abab", Text(s));
    // s.GetBuffer(0) + 3 points at the last "b" of "abab" inside the string being grown, so the
    // source must be read before any reallocation; the result is "ababb".
    s += s.GetBuffer(0) + 3;
    EXPECT_EQ("ababb", Text(s));
    EXPECT_EQ(5, s.GetLength());
}

TEST(CString, SearchesOnSingleByteText)
{
    CString s("abcabc");
    static const struct {
        char c;
        int start;
        int expected;
    } finds[] = {
        { 'a', 0, 0 }, { 'b', 0, 1 }, { 'b', 2, 4 }, { 'c', 5, 5 },
        { 'a', 6, -1 }, { 'a', 100, -1 }, { 'z', 0, -1 }, { 'b', -5, 1 },
    };
    for (const auto& f : finds) {
        SCOPED_TRACE(std::string(1, f.c) + " from " + std::to_string(f.start));
        // A start past the end gives -1, and a negative start is read as 0, so ('b', -5) finds
        // index 1.
        EXPECT_EQ(f.expected, s.Find(f.c, f.start));
    }
    EXPECT_EQ(1, s.Find('b'));
    EXPECT_EQ(4, s.ReverseFind('b'));
    EXPECT_EQ(-1, s.ReverseFind('z'));
    EXPECT_EQ(1, s.FindOneOf("xcb"));
    EXPECT_EQ(-1, s.FindOneOf("xyz"));
    // An empty or NULL set of characters matches nothing.
    EXPECT_EQ(-1, s.FindOneOf(""));
    EXPECT_EQ(-1, s.FindOneOf(nullptr));

    CString high("x\xE9y");
    EXPECT_EQ(1, high.Find('\xE9')) << "the searched character is an unsigned byte";
}

TEST(CString, StringWithoutBufferBehavesAsEmptyText)
{
    CString s;
    EXPECT_EQ(-1, s.Find('a'));
    EXPECT_EQ(-1, s.Find('a', -1));
    EXPECT_EQ(-1, s.ReverseFind('a'));
    EXPECT_EQ(-1, s.FindOneOf("abc"));
    // Every call below must be harmless on a string without a buffer, and none of them may create
    // one.
    s.MakeUpper();
    s.MakeLower();
    s.MakeReverse();
    s.SetAt(0, 'x');
    EXPECT_STREQ("", s.GetBuffer(0));
    EXPECT_EQ(0, s.GetLength());
}

TEST(CString, SetAtWritesOnlyInsideTheText)
{
    ProbeString s("abc");
    s.SetAt(1, 'X');
    EXPECT_EQ("aXc", Text(s));
    // Index 3 is the terminator's place; it is refused like -1 and 1000, so the terminator stays
    // at Data()[3].
    s.SetAt(3, 'Y');
    s.SetAt(-1, 'Y');
    s.SetAt(1000, 'Y');
    EXPECT_EQ("aXc", Text(s));
    EXPECT_EQ(3, s.GetLength());
    EXPECT_EQ('\0', s.Data()[3]);
}

TEST(CString, CaseChangesAndReverseOnSingleByteText)
{
    CString s("Hello, World 42");
    s.MakeUpper();
    // Only letters change case; the comma, space and digits stay as they are.
    EXPECT_EQ("HELLO, WORLD 42", Text(s));
    s.MakeLower();
    EXPECT_EQ("hello, world 42", Text(s));
    s.MakeReverse();
    EXPECT_EQ("24 dlrow ,olleh", Text(s));
    EXPECT_EQ(15, s.GetLength());
}

TEST(CString, LengthStaysAfterTextIsChangedInPlace)
{
    CString s("abcdef");
    s.GetBuffer(0)[3] = '\0';
    // GetLength reports the stored length, not strlen, so a terminator written by hand goes unseen
    // until the text is assigned again.
    EXPECT_EQ(6, s.GetLength());
    s = s.GetBuffer(0);
    EXPECT_EQ(3, s.GetLength());
}

// Code page 932: 0x82 and 0x83 are lead bytes; "\x82\x61" and "\x83\x41" are
// double-byte characters whose trail bytes are the ASCII 'a' and 'A'.
TEST_F(DoubleByteCodePage, TrailBytesNeverMatchAlone)
{
    // Byte layout: pair 0–1, "a" at 2, pair 3–4, "A" at 5; the 0x61 at 1 and the 0x41 at 4 are
    // trail bytes.
    CString s("\x82\x61" "a" "\x83\x41" "A");
    EXPECT_EQ(2, s.Find('a'));
    EXPECT_EQ(2, s.Find('a', 1)) << "a start inside a character does not split it";
    EXPECT_EQ(5, s.Find('A'));
    EXPECT_EQ(5, s.ReverseFind('A'));
    EXPECT_EQ(2, s.ReverseFind('a'));
    EXPECT_EQ(-1, s.Find('\x82')) << "a lead byte is not a character";
    EXPECT_EQ(2, s.FindOneOf("Aa"));
    // The set "\x83\x41" is read as one double-byte character and matches at 3; read byte by byte,
    // its "A" would have matched at 5 instead.
    EXPECT_EQ(3, s.FindOneOf("\x83\x41"));
    EXPECT_EQ(-1, s.FindOneOf("\x83\x42"));

    CString onlyTrails("\x82\x61\x82\x61");
    // Every "a" in this text is a trail byte, so all three searches find nothing.
    EXPECT_EQ(-1, onlyTrails.Find('a'));
    EXPECT_EQ(-1, onlyTrails.ReverseFind('a'));
    EXPECT_EQ(-1, onlyTrails.FindOneOf("a"));
}

// Katakana "\x83\x61" and "\x83\x41" have no case; their trail bytes must not
// change. The full-width letters "\x82\x81" and "\x82\x60" change as a whole.
TEST_F(DoubleByteCodePage, CaseChangesTreatDoubleByteCharactersAsOne)
{
    CString s("a\x83\x61" "b\x83\x41" "\x82\x81");
    s.MakeUpper();
    // A byte-wise toupper would turn the trail byte 0x61 of "\x83\x61" into 0x41, making a
    // different katakana; only "a", "b" and the full-width letter change.
    EXPECT_EQ("A\x83\x61" "B\x83\x41" "\x82\x60", Text(s));
    s.MakeLower();
    EXPECT_EQ("a\x83\x61" "b\x83\x41" "\x82\x81", Text(s));
    EXPECT_EQ(8, s.GetLength());
}

TEST_F(DoubleByteCodePage, ReverseKeepsEachPairInOrder)
{
    static const struct {
        const char* text;
        const char* reversed;
    } cases[] = {
        { "a\x82\xA0" "b", "b\x82\xA0" "a" },
        { "\x82\x61\x83\x41", "\x83\x41\x82\x61" },
        { "xy\x82", "\x82yx" },  // a lead byte before the terminator stands alone
        { "\x82\x61", "\x82\x61" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CString s(c.text);
        s.MakeReverse();
        // Each lead/trail pair keeps its byte order while the characters swap places, so the byte
        // count stays the same.
        EXPECT_EQ(c.reversed, Text(s));
        EXPECT_EQ(static_cast<int>(strlen(c.text)), s.GetLength());
    }
}

TEST(CString, SingleByteCodePageTreatsEveryByteAlone)
{
    // Without the fixture "\x82\x61" is two separate bytes: Find('a') hits the 0x61 at index 1,
    // and reversing gives "a", 0x61, 0x82.
    CString s("\x82\x61" "a");
    EXPECT_EQ(1, s.Find('a'));
    s.MakeReverse();
    EXPECT_EQ("a\x61\x82", Text(s));
}

TEST(CString, WideTextIsConvertedWithTheSystemCodePage)
{
    static const struct {
        const char* name;
        const wchar_t* wide;
        const char* expected;
    } cases[] = {
        { "ASCII", L"plain", "plain" },
        { "Latin letter", L"caf\u00e9", "caf\xe9" },
        { "euro sign", L"\u20ac5", "\x80" "5" },
        { "no single-byte form", L"\u4e00x", "?x" },
    };
    // The expected bytes for é, the euro sign and "?" hold only for the system code page 1252.
    ASSERT_EQ(1252u, GetACP());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeString s("previous text");
        // The assignment takes 16-bit units as unsigned short; wchar_t has the same size on
        // Windows, so the cast keeps each code unit.
        s = reinterpret_cast<const unsigned short*>(c.wide);
        EXPECT_EQ(c.expected, Text(s));
        EXPECT_EQ(static_cast<int>(strlen(c.expected)), s.GetLength());
        // The block is the converted length plus terminator plus four spare bytes; "caf\xe9" gives
        // 4 + 5 = 9.
        EXPECT_EQ(strlen(c.expected) + 5, s.BlockBytes());
    }

    ProbeString s("x");
    // Both a NULL and an empty wide text free the earlier buffer.
    s = static_cast<const unsigned short*>(nullptr);
    EXPECT_EQ(nullptr, s.Data());
    s = reinterpret_cast<const unsigned short*>(L"");
    EXPECT_EQ(nullptr, s.Data());
    EXPECT_EQ(0, s.GetLength());
}

TEST(CString, FormatUsesTheEstimateWhenItIsLarger)
{
    ProbeString s;
    s.Format("%d items", 7);
    EXPECT_EQ("7 items", Text(s));
    EXPECT_EQ(7, s.GetLength());
    // The buffer is sized from the larger of estimate and result: "%d items" is estimated at 38
    // although only 7 bytes are written, so the block is 38 + 5.
    EXPECT_EQ(38u + 5, s.BlockBytes()) << "estimate: 32 for %d plus 6 ordinary bytes";

    s.Format("%s", static_cast<const char*>(nullptr));
    EXPECT_EQ(static_cast<int>(strlen(s.GetBuffer(0))), s.GetLength());
    EXPECT_EQ(6u + 5, s.BlockBytes()) << "a NULL text is estimated at 6";

    // The estimate for "%c%%" is 3, giving 3 + 5 = 8 bytes for the two written characters.
    s.Format("%c%%", 'q');
    EXPECT_EQ("q%", Text(s));
    EXPECT_EQ(3u + 5, s.BlockBytes());
}

TEST(CString, FormattedTextIsNeverLongerThanItsBuffer)
{
    char expected[2048];
    struct Row {
        const char* name;
        int (*format)(CString&, char*, size_t);
    };
    // Each row formats into the string and, for comparison, into a plain
    // buffer. The estimate is short for all of them.
    static const Row rows[] = {
        { "width on f", [](CString& s, char* b, size_t n) {
              // Each row writes more than the estimate, so Format must grow its buffer to the real
              // length.
              s.Format("%400f", 1.5);
              return _snprintf(b, n, "%400f", 1.5); } },
        { "E conversion", [](CString& s, char* b, size_t n) {
              s.Format("%300E|%s", 2.5, "tail");
              return _snprintf(b, n, "%300E|%s", 2.5, "tail"); } },
        { "large precision on d", [](CString& s, char* b, size_t n) {
              s.Format("%.100d", 3);
              return _snprintf(b, n, "%.100d", 3); } },
        { "64-bit then text", [](CString& s, char* b, size_t n) {
              s.Format("%I64d|%s", 1099511627776LL, "after");
              return _snprintf(b, n, "%I64d|%s", 1099511627776LL, "after"); } },
        { "star width then text", [](CString& s, char* b, size_t n) {
              s.Format("%*d|%s", 40, 5, "z");
              return _snprintf(b, n, "%*d|%s", 40, 5, "z"); } },
        { "wide text", [](CString& s, char* b, size_t n) {
              s.Format("%S and %ls", L"wide", L"more");
              return _snprintf(b, n, "%S and %ls", L"wide", L"more"); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProbeString s;
        // _snprintf returns a negative value when the text does not fit, so ASSERT_GT also proves
        // that the 2048-byte comparison buffer held the whole text.
        int written = row.format(s, expected, sizeof expected);
        ASSERT_GT(written, 0);
        EXPECT_EQ(expected, Text(s));
        EXPECT_EQ(written, s.GetLength());
        // The block must hold every written byte plus the terminator.
        EXPECT_GE(s.BlockBytes(), static_cast<size_t>(written) + 1);
    }
}

TEST(CString, FormatReadsEveryArgumentInStep)
{
    CString s;
    s.Format("%5.2s|%-4d|%#x|%hs|%c|%e|%s", "abcdef", 7, 255, "narrow", 'k', 1.0, "end");
    std::string text = Text(s);
    // Only the start of the %e output is pinned; the rest of the number is not compared.
    EXPECT_EQ(0u, text.find("   ab|7   |0xff|narrow|k|1.0"));
    // Finding "|end" as the last four bytes shows that the final %s read "end", which holds only
    // if every earlier conversion took the right number of arguments.
    EXPECT_EQ(text.size() - 4, text.rfind("|end"));
}

TEST(CString, FormatMayUseItsOwnText)
{
    CString s("abc");
    // Both arguments point into the buffer that Format replaces, so the text must be formatted
    // before the old block is freed.
    s.Format("%s-%s", s.GetBuffer(0), s.GetBuffer(0));
    EXPECT_EQ("abc-abc", Text(s));
    EXPECT_EQ(7, s.GetLength());
}

TEST(CString, EmptyFormatGivesAnEmptyString)
{
    ProbeString s("old");
    s.Format("");
    EXPECT_EQ(nullptr, s.Data());
    EXPECT_EQ(0, s.GetLength());
}

TEST(CString, NegativeAllocationShowsItsBoxAndGoesOn)
{
    // MsgBoxCatcher records each box instead of showing it, so the test can read its text,
    // caption, icon and owner.
    MsgBoxCatcher catcher;
    ProbeString s;
    EXPECT_EQ(3, s.Alloc(-3));
    ASSERT_EQ(1u, catcher.Count());
    const CaughtBox& box = catcher.Boxes()[0];
    EXPECT_TRUE(box.isMessageBox);
    EXPECT_EQ("10 - CString - Bad Allocation Nagative value", box.text);
    EXPECT_EQ("Velsor Debug Error Dialog", box.caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), box.icon);
    EXPECT_EQ(nullptr, box.owner);
    // The negative request goes on as if its absolute value were asked: Alloc returns 3 and the
    // block holds 3 + 1 + 4 = 8 bytes.
    EXPECT_EQ(8u, s.BlockBytes());
}

TEST(CString, LargestSizeShowsItsBoxAndLeavesTheStringAlone)
{
    MsgBoxCatcher catcher;
    ProbeString s("keep");
    char* buffer = s.Data();
    EXPECT_EQ(0, s.Alloc(INT_MAX));
    ASSERT_EQ(1u, catcher.Count());
    const CaughtBox& box = catcher.Boxes()[0];
    EXPECT_EQ("11 - CString - bad Allocation size", box.text);
    EXPECT_EQ("Velsor Debug Error Dialog", box.caption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), box.icon);
    EXPECT_EQ(nullptr, box.owner);
    // After the refused request the old buffer, text and length all stay as they were.
    EXPECT_EQ(buffer, s.Data());
    EXPECT_EQ("keep", Text(s));
    EXPECT_EQ(4, s.GetLength());
}

TEST(CString, ZeroAllocationEmptiesAnExistingBuffer)
{
    MsgBoxCatcher catcher;
    ProbeString s("text");
    char* buffer = s.Data();
    EXPECT_EQ(0, s.Alloc(0));
    // A zero request keeps the existing block, empties its text and shows no box.
    EXPECT_EQ(buffer, s.Data());
    EXPECT_STREQ("", s.GetBuffer(0));
    EXPECT_EQ(0u, catcher.Count());
}
