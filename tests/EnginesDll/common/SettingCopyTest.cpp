// Engine settings copied into 100-byte buffers keep at most 99 characters.
#include <gtest/gtest.h>
#include <cstring>
#include <new>
#include <string>

#include "CSettingCopy.h"

namespace {

// The copy between two guard areas, so that a write past the buffer shows.
struct Guarded {
    // Sixteen guard bytes on each side of the copy.
    unsigned char before[16];
    CSettingCopy copy;
    unsigned char after[16];
};

}  // namespace

// Null and empty give "". 100 or 250 characters are cut to the first 99, and 99 fit whole.
TEST(SettingCopy, KeepsAtMostNinetyNineCharacters)
{
    const std::string ninetyNine(99, 'n');
    const std::string hundred(100, 'h');
    const std::string long250(250, 'l');
    const struct {
        const char* name;
        const char* value;
        std::string expected;
    } cases[] = {
        { "not set", nullptr, "" },
        { "empty", "", "" },
        { "short", "start", "start" },
        { "99 characters", ninetyNine.c_str(), ninetyNine },
        { "100 characters", hundred.c_str(), std::string(99, 'h') },
        { "250 characters", long250.c_str(), std::string(99, 'l') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The storage is filled with 0xEF before the copy is built in place by placement new. A
        // byte written outside the copy then changes a guard byte.
        alignas(Guarded) unsigned char storage[sizeof(Guarded)];
        memset(storage, 0xEF, sizeof storage);
        Guarded& guarded = *reinterpret_cast<Guarded*>(storage);
        new (&guarded.copy) CSettingCopy(c.value);
        EXPECT_EQ(c.expected, guarded.copy.Get());
        for (unsigned char byte : guarded.before)
            EXPECT_EQ(0xEF, byte);
        for (unsigned char byte : guarded.after)
            EXPECT_EQ(0xEF, byte);
        // Assign overwrites the earlier value, and Assign with null gives "", as the constructor
        // does.
        guarded.copy.Assign("again");
        EXPECT_STREQ("again", guarded.copy.Get());
        guarded.copy.Assign(nullptr);
        EXPECT_STREQ("", guarded.copy.Get());
    }
    // 100 bytes: 99 characters and the terminating zero.
    EXPECT_EQ(100u, sizeof(CSettingCopy));
}
