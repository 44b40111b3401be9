// Checks of the test environment itself: the code pages, the message-box
// catcher, the registry sandbox and the per-test folders behave as every
// other test assumes.
#include <gtest/gtest.h>
#include <windows.h>
#include <mbctype.h>

#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"
#include "system/TestFiles.h"

// Other tests rely on the process running under code page 1252, where every character is one byte.
TEST(Harness, AnsiCodePageIsSingleByte)
{
    EXPECT_EQ(1252u, GetACP());
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    // A MaxCharSize of 1 means the ANSI code page has no lead bytes.
    EXPECT_EQ(1u, info.MaxCharSize);
}

// _setmbcp changes only the runtime's multibyte code page, in this process, while GetACP stays as
// the system set it.
TEST(Harness, MultibyteCodePageSwitchesInProcess)
{
    int previous = _getmbcp();
    ASSERT_EQ(0, _setmbcp(932));
    EXPECT_EQ(932, _getmbcp());
    // Under 932, 0x82 opens a two-byte character and 'A' does not.
    EXPECT_TRUE(_ismbblead(0x82));
    EXPECT_FALSE(_ismbblead('A'));
    // The previous code page is restored, so later tests see no lead bytes again.
    _setmbcp(previous);
    EXPECT_FALSE(_ismbblead(0x82));
}

TEST(Harness, CatcherRecordsBoxesAndPressesTheChosenButton)
{
    static const struct {
        const char* text;
        const char* caption;
        UINT style;
        int button;
        UINT icon;
        // The box's button captions, joined by '|'.
        const char* buttons;
    } cases[] = {
        { "first", "Caption one", MB_OK | MB_ICONERROR, IDOK, MB_ICONERROR, "OK" },
        { "second", "Caption two", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDNO, MB_ICONWARNING, "Yes|No" },
        { "third", "Caption three", MB_YESNO | MB_ICONQUESTION, IDYES, MB_ICONQUESTION, "Yes|No" },
        { "fourth", "", MB_OKCANCEL | MB_ICONINFORMATION, IDCANCEL, MB_ICONINFORMATION, "OK|Cancel" },
    };
    MsgBoxCatcher catcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared before each case, so the single caught box is this case's.
        catcher.Clear();
        catcher.SetButton(c.button);
        // MessageBoxA returns the button the catcher pressed instead of waiting for a user.
        EXPECT_EQ(c.button, MessageBoxA(nullptr, c.text, c.caption, c.style));
        ASSERT_EQ(1u, catcher.Count());
        const CaughtBox& box = catcher.Boxes()[0];
        EXPECT_TRUE(box.isMessageBox);
        EXPECT_EQ(c.text, box.text);
        EXPECT_EQ(c.caption, box.caption);
        // MB_ICONEXCLAMATION and MB_ICONWARNING have the same value, so the second case reads back
        // as a warning.
        EXPECT_EQ(c.icon, box.icon);
        EXPECT_EQ(c.buttons, box.buttons);
    }
}

TEST(Harness, CatcherQueuesButtonsInOrder)
{
    // IDOK answers every box once the queued buttons have run out, as the third box shows.
    MsgBoxCatcher catcher(IDOK);
    catcher.QueueButtons({ IDNO, IDYES });
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "a", "c", MB_YESNO));
    EXPECT_EQ(IDYES, MessageBoxA(nullptr, "b", "c", MB_YESNO));
    EXPECT_EQ(IDOK, MessageBoxA(nullptr, "c", "c", MB_OKCANCEL));
    EXPECT_EQ(3u, catcher.Count());
}

TEST(Harness, RegistrySandboxRedirectsAndCleansUp)
{
    const char* path = "Software\\VelsorHarnessProbe";
    {
        RegistrySandbox sandbox;
        ASSERT_TRUE(sandbox.Ok());
        ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, path, "v", "inside"));
        // Seeded with another text, so the check below proves GetString wrote the value.
        std::string value = "poison";
        EXPECT_TRUE(RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, path, "v", &value));
        EXPECT_EQ("inside", value);
    }
    // Once the sandbox is gone, the key written inside it no longer exists.
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, path));
}

TEST(Harness, TempDirIsFreshAndRemoved)
{
    std::string folder;
    {
        TempDir dir;
        folder = dir.Path();
        ASSERT_TRUE(FileExists(folder));
        ASSERT_TRUE(WriteFileBytes(dir.File("a.txt"), "abc"));
        // Seeded with other bytes, so the read has to overwrite them.
        std::string bytes = "poison";
        EXPECT_TRUE(ReadFileBytes(dir.File("a.txt"), &bytes));
        EXPECT_EQ("abc", bytes);
    }
    // The folder is removed with the file still in it.
    EXPECT_FALSE(FileExists(folder));
}
