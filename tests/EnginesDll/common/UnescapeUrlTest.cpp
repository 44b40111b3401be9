// Decoding of address texts in place, in both forms.
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "UnescapeUrl.h"

namespace {

// canonical is the expected result of UnescapeUrl and keepAmp that of UnescapeUrlKeepAmp.
struct UnescapeCase {
    const char* input;
    const char* canonical;  // with the "&amp;" rule
    const char* keepAmp;    // without it
};

// In "%%41" the first "%" is not followed by two hex digits and stays, then "%41" gives "A"; an
// unfinished "%4" or a "&amp" without its semicolon stays as written, and "&amp;amp;" loses only
// one "amp;".
const UnescapeCase kCases[] = {
    { "a%20b+c", "a b c", "a b c" },
    { "100%", "100%", "100%" },
    { "%G1", "%G1", "%G1" },
    { "x&amp;y", "x&y", "x&amp;y" },
    { "a&b&amp;c", "a&b&c", "a&b&amp;c" },
    { "", "", "" },
    { "%4", "%4", "%4" },
    { "%41%62%7e", "Ab~", "Ab~" },
    { "%2F%2f", "//", "//" },
    { "&amp", "&amp", "&amp" },
    { "&amp;amp;", "&amp;", "&amp;amp;" },
    { "%%41", "%A", "%A" },
    { "++", "  ", "  " },
    { "q=%E9t%E9", "q=\xE9t\xE9", "q=\xE9t\xE9" },
};

std::string Decode(void (*unescape)(char*), const char* input)
{
    // The text sits in a larger buffer: nothing after its terminator may change.
    char buffer[64];
    // The 0x5A fill shows any byte written past the terminator, and decoding may only shorten the
    // text.
    memset(buffer, 0x5A, sizeof buffer);
    strcpy(buffer, input);
    size_t length = strlen(input);
    unescape(buffer);
    for (size_t i = length + 1; i < sizeof buffer; ++i)
        EXPECT_EQ(0x5A, buffer[i]) << "byte " << i << " written after the text";
    EXPECT_LE(strlen(buffer), length);
    return buffer;
}

}  // namespace

TEST(UnescapeUrl, DecodesInPlaceInBothForms)
{
    for (const UnescapeCase& c : kCases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(c.canonical, Decode(UnescapeUrl, c.input));
        EXPECT_EQ(c.keepAmp, Decode(UnescapeUrlKeepAmp, c.input));
    }
}

TEST(UnescapeUrl, NullTextIsLeftAlone)
{
    // Passes when neither call crashes on a null text.
    UnescapeUrl(nullptr);
    UnescapeUrlKeepAmp(nullptr);
}
