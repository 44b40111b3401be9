// UniqueHandle: one owner, closed exactly once; the traits of the real handle
// kinds close what they hold.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "kit/UniqueHandle.h"
#include "system/RegistrySandbox.h"

namespace {

// Handles are numbers; every close is recorded.
std::vector<int> g_closed;

// Handles here are plain ints with -1 as the empty value, and every close is appended to g_closed,
// so a case can compare the exact order of closes.
struct RecordingTraits {
    using Type = int;
    static Type Invalid() { return -1; }
    static void Close(Type h) { g_closed.push_back(h); }
};
using Recorded = UniqueHandle<RecordingTraits>;

// GetHandleInformation fails for a handle value that is no longer open, so this turns false once
// the handle has been closed.
bool HandleIsOpen(HANDLE h)
{
    DWORD flags;
    return GetHandleInformation(h, &flags) != 0;
}

}  // namespace

TEST(UniqueHandle, EveryWayOfOwningAHandleClosesItOnce)
{
    static const struct {
        const char* name;
        void (*use)();  // owns handle 7 and gives it up
        // The handles closed while use ran, in the order they were closed.
        std::vector<int> closed;
    } cases[] = {
        { "go", [] { Recorded h(7); EXPECT_TRUE(h); } , { 7 } },
        { "reset", [] { Recorded h(7); h.Reset(); EXPECT_FALSE(h); }, { 7 } },
        { "attach over", [] { Recorded h(7); h.Attach(8); }, { 7, 8 } },
        { "attach again", [] { Recorded h(7); h.Attach(7); EXPECT_EQ(7, h.Get()); }, { 7 } },
        { "out over", [] { Recorded h(7); EXPECT_EQ(-1, *h.Out()); }, { 7 } },
        { "move", [] {
              // Both moves leave the source empty, and f starts empty, so 7 is closed once, by f.
              Recorded h(7);
              Recorded g(std::move(h));
              EXPECT_FALSE(h);
              Recorded f;
              f = std::move(g);
              EXPECT_EQ(7, f.Get());
          }, { 7 } },
        { "detach", [] { Recorded h(7); EXPECT_EQ(7, h.Detach()); EXPECT_FALSE(h); }, {} },
        { "none", [] { Recorded h; EXPECT_FALSE(h); h.Reset(); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so only this case's closes are compared; use returns after every
        // handle in it is destroyed.
        g_closed.clear();
        c.use();
        EXPECT_EQ(c.closed, g_closed);
    }
}

TEST(UniqueHandle, KernelAndFileHandlesAreClosed)
{
    HANDLE event = CreateEventA(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, event);
    { KernelHandle h(event); }
    EXPECT_FALSE(HandleIsOpen(event));

    char path[MAX_PATH];
    char folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathA(sizeof folder, folder));
    // With 0 as the unique number, this creates an empty file and writes its name into path.
    ASSERT_NE(0u, GetTempFileNameA(folder, "kit", 0, path));
    // Delete-on-close makes the file's absence below a second proof that the handle was really
    // closed.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    {
        FileHandle h(file);
        EXPECT_TRUE(h);
    }
    EXPECT_FALSE(HandleIsOpen(file));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path));
    // A FileHandle holding INVALID_HANDLE_VALUE tests as empty.
    EXPECT_FALSE(FileHandle(INVALID_HANDLE_VALUE));
}

TEST(UniqueHandle, ARegistryKeyIsClosed)
{
    RegistrySandbox sandbox;
    ASSERT_TRUE(sandbox.Ok());
    ASSERT_TRUE(RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\KitTest", "v", "1"));
    HKEY raw = NULL;
    {
        RegKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KitTest", 0, KEY_READ, key.Out()));
        // The raw value is kept so it can be tried again after key has closed it.
        raw = key.Get();
        DWORD type = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key.Get(), "v", NULL, &type, NULL, NULL));
    }
    DWORD type = 0;
    // The query must fail now that the key is closed.
    EXPECT_NE(ERROR_SUCCESS, RegQueryValueExA(raw, "v", NULL, &type, NULL, NULL));
}
