// Tag and attribute names match whatever their case; only ASCII letters fold.
#include <gtest/gtest.h>

#include "NoCase.h"

// The pairs "[" and "{", "@" and "`" differ by the same bit as a letter's two cases but are not
// letters, so they stay unequal; a null argument is unequal to everything, another null included.
TEST(NoCase, FoldsAsciiLettersOnly)
{
    const struct {
        const char* a;
        const char* b;
        int equal;
    } cases[] = {
        { "td", "TD", 1 }, { "Td", "tD", 1 }, { "TD", "TD", 1 }, { "", "", 1 },
        { "TD", "TH", 0 }, { "TD", "TDX", 0 }, { "TDX", "TD", 0 }, { "", "a", 0 },
        { "\xE9", "\xC9", 0 }, { "[", "{", 0 }, { "@", "`", 0 },
        { nullptr, "a", 0 }, { "a", nullptr, 0 }, { nullptr, nullptr, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
        EXPECT_EQ(c.equal, EqualsNoCase(c.a, c.b));
    }
}
