// CParseQuery: splitting into arguments, the argument limit and its box,
// escaping for query values, site home addresses and quote blanking.
#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "CString.h"
#include "system/MsgBoxCatcher.h"
#include "ParseQuery.h"

namespace {

// Expected (name, value) pairs; in the lists of names that must not be found, only the first
// member is read.
typedef std::vector<std::pair<const char*, const char*>> Args;

std::string Numbered(int n, const char* tail = "")
{
    std::string text = "http://h/p?";
    for (int i = 1; i <= n; ++i)
        text += (i > 1 ? "&a" : "a") + std::to_string(i) + "=" + std::to_string(i);
    return text + tail;
}

} // namespace

TEST(ParseQuery, SplitsNamesAndDecodedValues)
{
    // A '\0' start separator means the text has no path, so getPath is "", and the cases show the
    // parser then skipping the text's first character: "a=1" yields "1" under the empty name,
    // which is why the engine record starts with a blank. Values are unescaped (%XX in either
    // letter case, '+' as a blank), names are not, and a bad escape is kept as written.
    static const struct {
        const char* name;
        const char* text;
        char startSep;
        char argSep;
        const char* path;
        Args args;       // expected through getArg
        Args absent;     // names that getArg must not find
    } cases[] = {
        { "address", "http://h/p?a=1&&b=x+y%41&c", '?', '&', "http://h/p",
          { { "a", "1" }, { "b", "x yA" }, { "c", "" } }, { { "B", nullptr }, { "", nullptr } } },
        { "engine record", " url=x q=y", '\0', ' ', "",
          { { "url", "x" }, { "q", "y" } }, { { "", nullptr } } },
        { "record drops its first character", "a=1", '\0', ' ', "",
          { { "", "1" } }, { { "a", nullptr } } },
        { "trailing separator", "http://h/?a=1&", '?', '&', "http://h/",
          { { "a", "1" }, { "", "" } }, {} },
        { "bad escapes stay", "x?v=%4G&w=%4&z=%", '?', '&', "x",
          { { "v", "%4G" }, { "w", "%4" }, { "z", "%" } }, {} },
        { "lower-case hex and plus", "x?v=%41%6a%2b+", '?', '&', "x",
          { { "v", "Aj+ " } }, {} },
        { "leading separators", "x?&&a", '?', '&', "x",
          { { "a", "" } }, { { "", nullptr } } },
        { "equals inside a value", "x?a=1=2&b==", '?', '&', "x",
          { { "a", "1=2" }, { "b", "=" } }, {} },
        { "names are not decoded", "x?a%41=1&a+b=2", '?', '&', "x",
          { { "a%41", "1" }, { "a+b", "2" } }, { { "aA", nullptr } } },
        { "first of two equal names", "x?a=1&a=2", '?', '&', "x",
          { { "a", "1" } }, {} },
        { "no start separator", "http://h/p", '?', '&', "http://h/p",
          {}, { { "", nullptr } } },
        { "empty text", "", '?', '&', "", {}, { { "", nullptr } } },
        { "empty record", "", '\0', ' ', "", {}, { { "", nullptr } } },
        { "same start and argument separator", "x&a=1&b=2", '&', '&', "x",
          { { "a", "1" }, { "b", "2" } }, {} },
        { "decoded byte equal to the separator", "x?a=%26b&c=3", '?', '&', "x",
          { { "a", "&b" }, { "c", "3" } }, { { "b", nullptr } } },
    };
    // Collects any message box shown while the cases run; the check after the loop demands none.
    MsgBoxCatcher catcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CParseQuery query(c.text, c.startSep, c.argSep);
        EXPECT_STREQ(c.path, query.getPath());
        for (const auto& arg : c.args) {
            SCOPED_TRACE(arg.first);
            const char* value = query.getArg(arg.first);
            // ASSERT ends this case before EXPECT_STREQ could read a null value.
            ASSERT_NE(nullptr, value);
            EXPECT_STREQ(arg.second, value);
        }
        // Empty pieces between separators yield nothing, so "" is found only where a separator
        // ends the text, as in the trailing-separator case.
        for (const auto& arg : c.absent)
            EXPECT_EQ(nullptr, query.getArg(arg.first)) << arg.first;
        // A null name finds nothing, even when an empty-named argument exists.
        EXPECT_EQ(nullptr, query.getArg(nullptr));
    }
    EXPECT_EQ(0u, catcher.Count());
}

TEST(ParseQuery, TheCallersTextIsNotChanged)
{
    // A writable array, so that any decoding in place would show here.
    char text[] = "http://h/p?a=x+y%41";
    CParseQuery query(text, '?', '&');
    EXPECT_STREQ("http://h/p?a=x+y%41", text);
    EXPECT_STREQ("x yA", query.getArg("a"));
}

// Fifty arguments fit without truncation and without a box; each name ai maps to the value i.
TEST(ParseQuery, FiftyArgumentsAreNotAnError)
{
    MsgBoxCatcher catcher;
    std::string text = Numbered(50);
    CParseQuery query(text.c_str(), '?', '&');
    EXPECT_EQ(0u, catcher.Count());
    for (int i = 1; i <= 50; ++i) {
        const char* value = query.getArg(("a" + std::to_string(i)).c_str());
        ASSERT_NE(nullptr, value) << i;
        EXPECT_EQ(std::to_string(i), value);
    }
}

// Text after the fiftieth argument is dropped without a box (a web page's
// address or link must never raise one); the caller learns it was.
TEST(ParseQuery, TextAfterTheFiftiethArgumentIsDropped)
{
    // truncated is what Truncated() must report: exactly fifty arguments give false, while any
    // text past the fiftieth, even a single '&', gives true.
    static const struct {
        const char* name;
        std::string text;
        bool truncated;
    } cases[] = {
        { "fifty arguments", Numbered(50), false },
        { "a fifty-first argument", Numbered(51), true },
        { "a separator after the fiftieth", Numbered(50, "&"), true },
        { "many more", Numbered(80), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxCatcher catcher;
        CParseQuery query(c.text.c_str(), '?', '&');
        EXPECT_STREQ("1", query.getArg("a1"));
        EXPECT_STREQ("50", query.getArg("a50")) << "the fiftieth value ends at its separator";
        EXPECT_EQ(nullptr, query.getArg("a51"));
        // Unlike the trailing-separator case, the '&' after the fiftieth argument yields no
        // empty-named argument, since everything past the limit is dropped.
        EXPECT_EQ(nullptr, query.getArg(""));
        EXPECT_EQ(c.truncated, query.Truncated());
        EXPECT_EQ(0u, catcher.Count());
    }
}

TEST(ParseQuery, GetCorrectUrlEscapesForAQueryValue)
{
    static const struct {
        const char* url;
        const char* escaped;
        size_t trimmedLength;
    } cases[] = {
        { "see http://a.b/c?d=e f", "http://a.b%2Fc%3Fd%3De+f", 22 },
        { "a b", "a+b", 3 },
        { "abc  ", "abc", 3 },
        { "   ", "+", 1 },
        { "", "", 0 },
        { "+:%&/?=#'\"", "%2B%3A%25%26%2F%3F%3D%23%27%22", 10 },
        { "HTTP://x/y", "HTTP%3A%2F%2Fx%2Fy", 10 },
        { "http://x/http://y", "http://x%2Fhttp%3A%2F%2Fy", 17 },
        { "caf\xE9~!*()", "caf\xE9~!*()", 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<char> url(c.url, c.url + strlen(c.url) + 1);
        // A non-null marker, so the test can tell whether getCorrectURL wrote out.
        char* out = reinterpret_cast<char*>(0xdeadbeef);
        // 1 is success; the result is a new heap buffer that releaseURL frees.
        EXPECT_EQ(1, CParseQuery::getCorrectURL(url.data(), &out));
        ASSERT_NE(reinterpret_cast<char*>(0xdeadbeef), out);
        EXPECT_STREQ(c.escaped, out);
        EXPECT_EQ(3 * c.trimmedLength + 1, _msize(out));
        EXPECT_STREQ(c.url, url.data()) << "the caller's text stays as it was";
        // releaseURL frees the buffer and sets the caller's pointer to null.
        CParseQuery::releaseURL(&out);
        EXPECT_EQ(nullptr, out);
    }
}

TEST(ParseQuery, GetCorrectUrlOfNullLeavesTheOutputAlone)
{
    char* out = reinterpret_cast<char*>(0xdeadbeef);
    // A null input returns 0 and leaves out as it was.
    EXPECT_EQ(0, CParseQuery::getCorrectURL(nullptr, &out));
    EXPECT_EQ(reinterpret_cast<char*>(0xdeadbeef), out);

    char* none = nullptr;
    // Both a null pointer and a null pointer-to-pointer are accepted.
    CParseQuery::releaseURL(&none);
    EXPECT_EQ(nullptr, none);
    CParseQuery::releaseURL(nullptr);
}

TEST(ParseQuery, GetCorrectUrlLeavesAStringsLengthTrue)
{
    // Trailing blanks are trimmed from the result, and GetBuffer(0) hands the CString's own buffer
    // to getCorrectURL.
    CString link("http://a.example/x  ");
    char* out = nullptr;
    ASSERT_EQ(1, CParseQuery::getCorrectURL(link.GetBuffer(0), &out));
    EXPECT_STREQ("http://a.example%2Fx", out);
    // Trimming must not write a NUL into the CString's buffer, or GetLength would count past
    // strlen.
    EXPECT_EQ(static_cast<int>(strlen(link.GetBuffer(0))), link.GetLength()) << "no NUL inside the string's length";
    CParseQuery::releaseURL(&out);
}

TEST(ParseQuery, GetHomeUrlKeepsTheSitePart)
{
    // The cases expect at most two path segments after the host, a cut at ';', '&' or '?', a
    // trailing slash kept only after a single segment, either case of scheme, and other schemes
    // kept whole. Under the free-hosting prefix a four-digit segment within the first three ends
    // the site there, and a '~' segment cuts back to the host.
    static const struct {
        const char* url;
        const char* home;
    } cases[] = {
        { "http://host/a/b/c.html?x=1", "http://host/a/b" },
        { "http://host/~me/pages/x", "http://host/~me" },
        { "http://host/a/", "http://host/a/" },
        { "http://host/", "http://host/" },
        { "http://host", "http://host" },
        { "http://host/a/b/", "http://host/a/b" },
        { "http://host/a/b", "http://host/a/b" },
        { "ftp://host/a/b/c", "ftp://host/a/b/c" },
        { "HTTP://host/a/b/c", "HTTP://host/a/b" },
        { "http://host/a;b/c", "http://host/a" },
        { "http://host/a&b/c/d", "http://host/a" },
        { "http://host?q=/a/b/c", "http://host" },
        { "http://host/a/b/1234/x", "http://host/a/b" },
        // Under the free-hosting prefix.
        { "http://www.freehost.test/Area/Sub/1234/page.html", "http://www.freehost.test/Area/Sub/1234" },
        { "http://www.freehost.test/a/b/c/d", "http://www.freehost.test/a/b" },
        { "http://www.freehost.test/a/b/c/1234/x", "http://www.freehost.test/a/b" },
        { "http://www.freehost.test/a/12345/x", "http://www.freehost.test/a/12345/x" },
        { "http://www.freehost.test/~me/x", "http://www.freehost.test" },
        { "http://www.freehost.test/1234/x", "http://www.freehost.test/1234" },
        { "http://www.freehost.test/a/1234", "http://www.freehost.test/a/1234" },
        { "http://www.freehost.test/a/b/1234/x", "http://www.freehost.test/a/b/1234" },
        { "HTTP://WWW.FREEHOST.TEST/a/b/1234/x?y=1", "HTTP://WWW.FREEHOST.TEST/a/b/1234" },
        { "http://www.freehost.test/a/b", "http://www.freehost.test/a/b" },
        { "http://www.freehost.test/", "http://www.freehost.test/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::vector<char> url(c.url, c.url + strlen(c.url) + 1);
        // The address is cut in place in the test's own writable copy.
        CParseQuery::getHomeUrl(url.data());
        EXPECT_STREQ(c.home, url.data());
    }
}

TEST(ParseQuery, CorrectUrlTextBlanksQuotesInPlace)
{
    // Each apostrophe and double quote becomes a blank in place; the length never changes.
    static const struct {
        const char* text;
        const char* blanked;
    } cases[] = {
        { "it's \"x\"", "it s  x " },
        { "''\"\"", "    " },
        { "plain", "plain" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> text(c.text, c.text + strlen(c.text) + 1);
        CParseQuery::CorrectURLtext(text.data());
        EXPECT_STREQ(c.blanked, text.data());
    }
}
