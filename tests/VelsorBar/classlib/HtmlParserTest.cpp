// The HTML tokenizer: the event traces of hand-checked pages, and the same
// traces as the plain row walk of ReferenceTokenizer on every short string
// over the bytes that matter, on every byte in every state, and on random
// pages. CCharSequence, the view it hands out, comes first.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CharSequence.h"
#include "HtmlParser.h"
#include "HtmlTrace.h"
#include "ReferenceTokenizer.h"

namespace {

// Eight bytes with a NUL at index 3, so strlen sees only "abc" while an explicit length of 7
// reaches "def".
char g_text[] = "abc\0def";

// Each case goes through both the constructor and set, which must agree. With a non-null base, -1
// becomes strlen (3 for g_text), and other lengths, including other negatives, are kept. A null
// base gives -1 whatever length is passed.
TEST(CharSequence, ConstructorAndSetFollowTheLengthRules)
{
    static const struct {
        const char* name;
        char* base;
        int len;
        int expectLen;
    } cases[] = {
        { "null base", nullptr, -1, -1 },
        { "null base with a length", nullptr, 5, -1 },
        { "NUL-terminated length", g_text, -1, 3 },
        { "explicit length past a NUL", g_text, 7, 7 },
        { "explicit zero", g_text, 0, 0 },
        { "other negative kept", g_text, -4, -4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCharSequence made(c.base, c.len);
        EXPECT_EQ(c.base, made.getBase());
        EXPECT_EQ(c.expectLen, made.getLen());
        // The view starts with a different base and length, so each case checks that set
        // overwrites both fields.
        CCharSequence reset(g_text + 1, 2);
        reset.set(c.base, c.len);
        EXPECT_EQ(c.base, reset.getBase());
        EXPECT_EQ(c.expectLen, reset.getLen());
        // getEnd is base plus length, or null when the base is null.
        EXPECT_EQ(c.base ? c.base + c.expectLen : nullptr, made.getEnd());
    }
    // A default view has a null base and length -1, the same as a null base passed explicitly.
    CCharSequence byDefault;
    EXPECT_EQ(nullptr, byDefault.getBase());
    EXPECT_EQ(-1, byDefault.getLen());
    EXPECT_EQ(nullptr, byDefault.getEnd());
}

// set(base, end) takes end minus base as the length. An end one byte before base means
// NUL-terminated: from g_text + 1, strlen of "bc" gives 2.
TEST(CharSequence, SetWithEndPointer)
{
    static const struct {
        const char* name;
        char* base;
        char* end;
        char* expectBase;
        int expectLen;
    } cases[] = {
        { "range", g_text + 1, g_text + 6, g_text + 1, 5 },
        { "empty range", g_text + 2, g_text + 2, g_text + 2, 0 },
        { "end one before base: NUL-terminated", g_text + 1, g_text, g_text + 1, 2 },
        { "null base", nullptr, g_text + 3, nullptr, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The view starts non-empty so that each case must replace both fields.
        CCharSequence view(g_text, 1);
        view.set(c.base, c.end);
        EXPECT_EQ(c.expectBase, view.getBase());
        EXPECT_EQ(c.expectLen, view.getLen());
    }
}

TEST(CharSequence, ToStringCopiesTheBytesAndAssignmentCopiesBothFields)
{
    // toString copies len bytes and adds a terminator, so 7 bytes plus the NUL make the 8 bytes
    // compared below, embedded NUL included.
    CCharSequence whole(g_text, 7);
    char* copy = whole.toString();
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(g_text, copy);
    EXPECT_EQ(0, memcmp(copy, "abc\0def", 8));
    // The copy comes from new[], so the caller frees it with delete[].
    delete[] copy;

    CCharSequence empty(g_text, 0);
    copy = empty.toString();
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("", copy);
    delete[] copy;

    // A null base or a negative length gives no copy at all, while length 0 gives an empty string.
    EXPECT_EQ(nullptr, CCharSequence().toString());
    EXPECT_EQ(nullptr, CCharSequence(g_text, -4).toString());

    // Assignment replaces both base and length, not just one of them.
    CCharSequence target(g_text + 2, 1);
    target = whole;
    EXPECT_EQ(g_text, target.getBase());
    EXPECT_EQ(7, target.getLen());
}

// Hand-checked traces: the text, a length for parse (-1: NUL-terminated;
// -2: the whole string, NUL bytes included) and the expected lines between
// the init and endParse lines.
struct PageCase {
    const char* name;
    std::string text;
    int len;
    // Each event line ends in a newline. The number after '@' is the byte offset from the start of
    // the text, and bytes such as 0xE9 and NUL are written as \xHH.
    const char* events;
};

// len -2 is resolved to text.size(), which counts NUL bytes, and -1 to strlen. Any other value,
// such as -5, reaches Init unchanged, so the init line shows the length the parser itself sees.
std::string FullTrace(std::string text, int len, const char* events)
{
    std::string expected;
    TraceWriter writer(text.c_str(), expected);
    int viewLen = len == -2 ? static_cast<int>(text.size()) : len == -1 ? static_cast<int>(strlen(text.c_str())) : len;
    writer.Init(text.c_str(), viewLen);
    expected += events;
    writer.EndParse();
    return expected;
}

// Offsets are positions in the text. In "a<b c=1 d='x y' e>z", 'd' is at 8, its quote at 10 and
// its value at 11. An abandoned tag is reported as dropTag followed by text from its '<'. A tag
// cut by the end still reports its name and endTag but drops the unfinished attribute.
const PageCase kPages[] = {
    { "attributes in every form", "a<b c=1 d='x y' e>z", -1,
      "text @0'a'\ntag @2'b' open\nattr @4'c' = @6'1'\nattr @8'd' = @11'x y'\nattr @16'e'\nendTag\ntext @18'z'\n" },
    { "closing tag with a blank", "</A >", -1, "tag @2'A' close\nendTag\n" },
    { "comment hides a tag", "x<!-- <b> -->y", -1, "text @0'x'\ncomment @1'<!-- <b> --'\ntext @13'y'\n" },
    { "new '<' abandons a tag", "a<b<c>", -1, "text @0'a'\ndropTag\ntext @1'<b'\ntag @4'c' open\nendTag\n" },
    { "attribute cut by the end", "<a href=x", -1, "tag @1'a' open\nendTag\n" },
    { "0xE9 is an ordinary byte", std::string("\xE9<a\xE9 b=\xE9\xE9 c='\xE9'>\xE9"), -2,
      "text @0'\\xE9'\ntag @2'a\\xE9' open\nattr @5'b' = @7'\\xE9\\xE9'\nattr @10'c' = @13'\\xE9'\nendTag\ntext @16'\\xE9'\n" },
    { "NUL bytes in a view of known length", std::string("a\0b<t\0g x\0=\0>\0", 14), -2,
      "text @0'a\\x00b'\ntag @4't\\x00g' open\nattr @8'x\\x00' = @11'\\x00'\nendTag\ntext @13'\\x00'\n" },
    { "length shorter than the text", "ab<c>de", 4, "text @0'ab'\ntag @3'c' open\nendTag\n" },
    { "empty text", "", -1, "" },
    { "NUL ends a text of unknown length", std::string("a<b>c\0<d>", 9), -1, "text @0'a'\ntag @2'b' open\nendTag\ntext @4'c'\n" },
    { "negative length reads nothing", "<a>", -5, "" },
    { "document type is a tag named with '!'", "<!DOCTYPE html>", -1, "tag @1'!DOCTYPE' open\nattr @10'html'\nendTag\n" },
    { "blanks before the name", "< \ta>", -1, "tag @3'a' open\nendTag\n" },
    { "empty tags report nothing", "<>x</>", -1, "text @2'x'\n" },
    { "'<' as the last byte", "a<", -1, "text @0'a'\n" },
    { "unterminated comment", "a<!-- x", -1, "text @0'a'\n" },
    { "'=' then '>' has no value", "<a b=>", -1, "tag @1'a' open\nattr @3'b'\nendTag\n" },
    { "blanks around '='", "<a b = \"q\">", -1, "tag @1'a' open\nattr @3'b' = @8'q'\nendTag\n" },
    { "attributes without values", "<a b c>", -1, "tag @1'a' open\nattr @3'b'\nattr @5'c'\nendTag\n" },
    { "quoted value runs into the next", "<a b='x'c=d>", -1, "tag @1'a' open\nattr @3'b' = @6'x'\nattr @8'c' = @10'd'\nendTag\n" },
    { "quoted value keeps '>' and '<'", "<a b='x>y' c=\"<\">", -1, "tag @1'a' open\nattr @3'b' = @6'x>y'\nattr @11'c' = @14'<'\nendTag\n" },
    { "unquoted value abandoned", "<a b=c<d>", -1, "tag @1'a' open\ndropTag\ntext @0'<a b=c'\ntag @7'd' open\nendTag\n" },
    { "quoted value cut by the end", "<a b=\"x", -1, "tag @1'a' open\nendTag\n" },
    { "end inside a name", "<a", -1, "tag @1'a' open\nendTag\n" },
    { "end after the name", "<a ", -1, "tag @1'a' open\nendTag\n" },
    { "end after '<'", "<", -1, "" },
    { "end after '</'", "</", -1, "" },
    { "end after '<!-'", "<!-", -1, "" },
    { "'<!>'", "<!>", -1, "tag @1'!' open\nendTag\n" },
    { "'<!-' then a name", "<!-x>", -1, "tag @1'!-x' open\nendTag\n" },
    { "shortest comment", "<!---->", -1, "comment @0'<!----'\n" },
    { "comment with '-->' inside '<!-->'", "<!-->x-->", -1, "comment @0'<!-->x--'\n" },
    { "two '<'", "<<", -1, "dropTag\ntext @0'<'\n" },
    { "slashes", "</a/b><//c><d/><br />", -1,
      "tag @2'a/b' close\nendTag\ntag @9'c' close\nendTag\ntag @12'd/' open\nendTag\ntag @16'br' open\nattr @19'/'\nendTag\n" },
    { "no case folding", "<TD NoWrap>", -1, "tag @1'TD' open\nattr @4'NoWrap'\nendTag\n" },
};

TEST(HtmlParser, PagesGiveTheirTraces)
{
    for (const auto& page : kPages) {
        SCOPED_TRACE(page.name);
        std::string text = page.text;
        std::string expected = FullTrace(text, page.len, page.events);
        // The parser gets -1 unchanged so it measures the text itself, while the reference is
        // given the measured length on the next lines.
        int len = page.len == -2 ? static_cast<int>(text.size()) : page.len;
        std::string product;
        // The recorder is given the start of the same string, so its offsets are counted from
        // there.
        TraceRecorder recorder(text.c_str(), product);
        recorder.parse(&text[0], len);
        EXPECT_EQ(expected, product);
        int viewLen = len == -1 ? static_cast<int>(strlen(text.c_str())) : len;
        // Each hand-checked trace is checked against both the parser and the reference, so the
        // reference walk is itself pinned down by these pages.
        EXPECT_EQ(expected, ReferenceTrace(&text[0], viewLen));
    }
}

TEST(HtmlParser, NullTextCallsNothing)
{
    // The preset content shows that neither form of parse writes anything, not even an init or
    // endParse line, when the text is null.
    std::string trace = "poison";
    TraceRecorder recorder(nullptr, trace);
    recorder.parse(nullptr, 5);
    CCharSequence nullView;
    recorder.parse(nullView);
    EXPECT_EQ("poison", trace);
}

TEST(HtmlParser, EachParseStartsInText)
{
    // The walk's state is its own: a tag cut by the end of one text does not
    // continue into the next one given to the same parser.
    char first[] = "<a b='x";
    // The recorder's base is first, so offsets in second come out as the distance between the two
    // arrays. The quote in second opens text, not a quoted value.
    char second[] = "y'>z";
    std::string trace;
    TraceRecorder recorder(first, trace);
    recorder.parse(first, -1);
    recorder.parse(second, -1);
    std::string offset = std::to_string(second - first);
    EXPECT_EQ("init @0'<a b=\'x'\ntag @1'a' open\nendTag\nendParse\n"
              "init @" + offset + "'y\'>z'\ntext @" + offset + "'y\'>z'\nendParse\n",
              trace);
}

TEST(HtmlParser, OnlyTheSixWhiteSpaceBytesSeparate)
{
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        // Only space and 0x09 to 0x0D count as white.
        bool white = c == ' ' || (c >= 0x09 && c <= 0x0D);
        // In "<a?b?=?v>", 'a' sits at 1, 'b' at 3 and 'v' at 7, which are the offsets in the
        // expected trace.
        std::string text = std::string("<a") + char(c) + "b" + char(c) + "=" + char(c) + "v>";
        std::string trace = ProductTrace(text);
        if (white) {
            EXPECT_EQ(FullTrace(text, -2, "tag @1'a' open\nattr @3'b' = @7'v'\nendTag\n"), trace);
        } else if (c != '<' && c != '>') {
            // The byte stays inside the name; the '=' after it too.
            EXPECT_NE(std::string::npos, trace.find("tag @1'a")) << trace;
            EXPECT_EQ(std::string::npos, trace.find("attr")) << trace;
        }
        // Every byte, including '<' and '>', is also compared with the reference.
        EXPECT_EQ(ReferenceTrace(text), trace);
    }
}

// --- Differential checks against the reference walk ---

void ExpectSameAsReference(std::string& text)
{
    std::string product = ProductTrace(text);
    std::string reference = ReferenceTrace(text);
    // The init line of each trace shows the text.
    if (product != reference)
        ADD_FAILURE() << "product:\n" << product << "reference:\n" << reference;
}

// Every string over the bytes that steer the table, up to a length that runs
// in seconds. One test per first byte, so CTest runs them side by side.
const char kAlphabet[] = { '<', '>', '/', '!', '-', '=', '"', '\'', ' ', 'a', '\0' };
// The array has no implicit terminator, so the count is 11, with '\0' as an ordinary byte because
// parse is given explicit lengths.
const int kAlphabetSize = sizeof kAlphabet;
// At length 7, each first byte has 11^6 (1,771,561) strings.
const int kLongest = 7;

// The parameter is the index in kAlphabet of the string's first byte.
class EveryShortString : public testing::TestWithParam<int> {};

TEST_P(EveryShortString, MatchesTheReference)
{
    int first = GetParam();
    int failures = 0;
    std::string product;
    std::string reference;
    // Longer lengths are skipped once five mismatches are found, and only the first five are
    // printed.
    for (int len = 1; len <= kLongest && failures < 5; ++len) {
        // The digits act as an odometer in base 11: digits[0] stays fixed and the last digit turns
        // fastest.
        std::vector<int> digits(len, 0);
        digits[0] = first;
        std::string text(len, kAlphabet[0]);
        for (;;) {
            for (int i = 0; i < len; ++i)
                text[i] = kAlphabet[digits[i]];
            // The trace strings are reused across iterations and cleared before each string.
            product.clear();
            TraceRecorder recorder(text.data(), product);
            recorder.parse(&text[0], len);
            reference.clear();
            TraceWriter writer(text.data(), reference);
            ReferenceParse(&text[0], len, writer);
            if (product != reference && ++failures <= 5)
                ADD_FAILURE() << "product:\n" << product << "reference:\n" << reference;
            // Carry moves left while a digit wraps. For length 3, {f,10,10} wraps positions 2 and
            // 1 and ends at i = 0, which means every combination has been visited. A length of 1
            // stops after one string.
            int i = len - 1;
            while (i > 0 && ++digits[i] == kAlphabetSize)
                digits[i--] = 0;
            if (i == 0)
                break;
        }
    }
}

// One instance per alphabet byte, 11 in all.
INSTANTIATE_TEST_SUITE_P(FirstByte, EveryShortString, testing::Range(0, kAlphabetSize));

// Prefixes that leave the walk in each of the states 0 to 15.
const char* const kStatePrefixes[] = {
    "x", "<", "<!", "<!-", "<!--", "<!-- -", "<!-- --", "</", "<a", "<a ", "<a b", "<a b ",
    "<a b=", "<a b=c", "<a b='", "<a b=\"",
};

TEST(HtmlParser, EveryByteInEveryStateMatchesTheReference)
{
    // The empty suffix ends the text right after the byte. The others close a tag, comment or
    // quote, or abandon the tag with '<'.
    static const char* const suffixes[] = { "", "x", ">", " >", "-->", "'>", "\">", "<", "=y>" };
    for (const char* prefix : kStatePrefixes) {
        for (int c = 0; c < 256; ++c) {
            for (const char* suffix : suffixes) {
                SCOPED_TRACE(testing::Message() << "prefix " << prefix << " byte " << c << " suffix " << suffix);
                std::string text = std::string(prefix) + char(c) + suffix;
                ExpectSameAsReference(text);
                // With 16 × 256 × 9 combinations, stopping at the first failure keeps the output
                // readable.
                if (HasFailure())
                    return;
            }
        }
    }
}

// Pieces of a results page, well formed and broken, with long runs so that
// the searches over text, quoted values and comments meet their targets at
// every distance and alignment.
const char* const kPieces[] = {
    "<table width=\"100%\" border=0 cellpadding=2>", "<tr>", "<td class=r nowrap>", "</td>", "</tr>\n",
    "<a href=\"http://www.example.com/search?q=visual+search&amp;start=10&amp;hl=en\" "
    "onmousedown=\"return clk(this.href,'','','res','1','')\">",
    "</a>", "<br>", "<br/>", "<b>Visual</b> search", "&nbsp;&middot;&nbsp;", "&lt;tag&gt; &#233;t&#xE9;",
    "<!-- result 1 -->", "<!--[if IE]><p>old</p><![endif]-->", "<img src='/i/dot.gif' alt=\"a b\" width=1>",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", "<script>if (a < b && c > d) x = '<';</script>",
    "Some ordinary text of a snippet, with a few words in it and no markup at all... ",
    "<a href=x onclick='go(\"y\")'>", "<", ">", "</", "<!", "<!-", "-->", "\"", "'", "=", " ", "\t", "\r\n",
};

// The page grows until it reaches size, so it can overrun by up to one piece.
std::string RandomPage(std::mt19937& random, size_t size)
{
    const int pieceCount = sizeof kPieces / sizeof kPieces[0];
    // pieceCount picks a run of 1 to 40 copies of one lowercase letter. The three values above it
    // each add a single random byte.
    std::uniform_int_distribution<int> pick(0, pieceCount + 3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string page;
    while (page.size() < size) {
        int which = pick(random);
        if (which < pieceCount) {
            page += kPieces[which];
        } else if (which == pieceCount) {
            page += std::string(1 + byte(random) % 40, char('a' + byte(random) % 26));
        } else {
            page += char(byte(random));
        }
    }
    return page;
}

TEST(HtmlParser, RandomPagesMatchTheReference)
{
    // A fixed seed makes any failing round repeat.
    std::mt19937 random(20261212);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Pages are 64 to 8255 bytes long before the last piece.
        std::string page = RandomPage(random, 64 + random() % 8192);
        // Shift the start so the four-byte steps meet every alignment.
        std::string shifted = std::string(round % 4, 'q') + page;
        // The 'q' bytes lie before the view and are never passed to either walk.
        std::string product = ProductTrace(&shifted[round % 4], static_cast<int>(page.size()));
        std::string reference = ReferenceTrace(&shifted[round % 4], static_cast<int>(page.size()));
        // ASSERT stops at the first round that differs.
        ASSERT_EQ(reference, product);
    }
}

// The searches never read past the view: each text ends at the last byte of
// a page whose next page cannot be read.
TEST(HtmlParser, NeverReadsPastTheView)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const DWORD page = info.dwPageSize;
    // Two pages are committed. The second is then made inaccessible, so any read past the end of
    // the first faults.
    char* block = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, block);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(block + page, page, PAGE_NOACCESS, &old));
    // Each head leaves the walk inside a quoted value, a comment, a name, or after '<' or '</'.
    // Runs of 0 to 39 'z' bytes then lengthen the search that must stop at the view's end.
    static const char* const heads[] = { "", "<a b=\"", "<a b='", "<!--", "<a", "<a b=", "<a b", "<a ", "</" };
    for (const char* head : heads) {
        for (int run = 0; run < 40; ++run) {
            SCOPED_TRACE(testing::Message() << "head " << head << " run " << run);
            std::string text = std::string(head) + std::string(run, 'z');
            // The text is copied so that its last byte is the last byte of the readable page.
            char* at = block + page - text.size();
            memcpy(at, text.data(), text.size());
            std::string product = ProductTrace(at, static_cast<int>(text.size()));
            EXPECT_EQ(ReferenceTrace(at, static_cast<int>(text.size())), product);
        }
    }
    // MEM_RELEASE requires size 0 and frees both pages.
    VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace
