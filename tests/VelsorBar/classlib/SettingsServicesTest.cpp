// Settings services: mode letters, choices written back at once, help URLs,
// the right-to-left decision and the clock of automatic checks.
#include <gtest/gtest.h>
#include <windows.h>
#include <limits.h>
#include <string>

#include "SettingsFixture.h"

// Adds nothing to SettingsFixture; each test gets a fresh sandboxed product key holding only
// SysPath, a clock set to 1000000000 and the English interface library.
class SettingsServices : public SettingsFixture {};

TEST_F(SettingsServices, ModeLettersAndNumbers)
{
    // Modes 0 to 4 each have their own letter. Any number outside that range, whether negative,
    // too large or INT_MIN, gets "S", which is the letter of mode 1.
    static const struct {
        int mode;
        const char* letter;
    } letters[] = { { 0, "V" }, { 1, "S" }, { 2, "I" }, { 3, "H" }, { 4, "L" }, { -1, "S" }, { 5, "S" }, { INT_MIN, "S" } };
    for (const auto& c : letters) {
        SCOPED_TRACE(c.mode);
        EXPECT_STREQ(c.letter, CSettings::GetModeLetter(c.mode));
    }

    // Going the other way, each stored letter gives its index. Lowercase "l", an unknown letter or
    // no value at all gives 1, so matching is case-sensitive and mode 1 is the fallback.
    static const struct {
        const char* stored;  // NULL: no "Mode" value
        int index;
    } indexes[] = { { "V", 0 }, { "S", 1 }, { "I", 2 }, { "H", 3 }, { "L", 4 }, { "l", 1 }, { "Q", 1 }, { NULL, 1 } };
    for (const auto& c : indexes) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Deleting the value first keeps the previous case's letter from showing up in the "none"
        // case.
        DeleteProduct("Mode");
        if (c.stored) {
            ASSERT_TRUE(SetProduct("Mode", c.stored));
        }
        // A new object is loaded each time because the mode is read from the product key when
        // loading, not when GetModeIndex is asked.
        EXPECT_EQ(c.index, Load()->GetModeIndex());
    }
}

TEST_F(SettingsServices, SetModeStoresTheLetterAndAlwaysWritesIt)
{
    ASSERT_TRUE(SetProduct("Mode", "H"));
    auto settings = Load();
    static const struct {
        int mode;
        const char* letter;
    } cases[] = { { 4, "L" }, { 7, "L" }, { 0, "V" }, { -1, "V" }, { 2, "I" }, { 1, "S" }, { 3, "H" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The stored value is overwritten with "poison" before each call. A matching letter
        // afterwards can only come from a write made by that call.
        SetProduct("Mode", "poison");
        settings->SetMode(c.mode);
        EXPECT_STREQ(c.letter, settings->GetMode());
        EXPECT_EQ(c.letter, Product("Mode"));
    }
    // Without the product key the choice is kept in memory only.
    RemoveProductKey();
    settings->SetMode(4);
    EXPECT_STREQ("L", settings->GetMode());
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kProductKey));
}

// The toolbar flag is stored as the text "Yes" or "No". ToggleToolbar flips 1 and 0 and writes
// each new state straight away.
TEST_F(SettingsServices, ToolbarAndEngineAreWrittenAtOnce)
{
    auto settings = Load();
    settings->SetToolbar(1);
    EXPECT_EQ(1, settings->GetToolbar());
    EXPECT_EQ("Yes", Product("Toolbar"));
    settings->ToggleToolbar();
    EXPECT_EQ(0, settings->GetToolbar());
    EXPECT_EQ("No", Product("Toolbar"));
    settings->ToggleToolbar();
    EXPECT_EQ(1, settings->GetToolbar());
    EXPECT_EQ("Yes", Product("Toolbar"));

    // "Pelton" is the engine name a load gives when the product key has no "Engine" value.
    EXPECT_STREQ("Pelton", settings->GetEngine());
    settings->SetEngine("Dravel");
    EXPECT_STREQ("Dravel", settings->GetEngine());
    EXPECT_EQ("Dravel", Product("Engine"));
    // A later start reads back what was written.
    auto reloaded = Load();
    // Only a new load, which reads the registry again, shows that the two setters really persisted
    // their values.
    EXPECT_EQ(1, reloaded->GetToolbar());
    EXPECT_STREQ("Dravel", reloaded->GetEngine());

    // As with SetMode, both setters still update memory without the key, and neither creates it.
    RemoveProductKey();
    settings->SetToolbar(0);
    settings->SetEngine("Zeb");
    EXPECT_EQ(0, settings->GetToolbar());
    EXPECT_STREQ("Zeb", settings->GetEngine());
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kProductKey));
}

TEST_F(SettingsServices, HelpUrlByKind)
{
    // The ini names map onto kinds: FAQ is 0, tour 1, feedback 2, content 3 and verHP 4. Any other
    // kind, including -1 and 99, falls back to the verHP URL.
    ASSERT_TRUE(WriteFileBytes(install.File("Velsor.ini"), "FAQ=faq\ntour=tour\nfeedback=feedback\ncontent=contents\nverHP=home\n"));
    auto settings = Load();
    static const struct {
        int kind;
        const char* url;
    } cases[] = { { 0, "faq" }, { 1, "tour" }, { 2, "feedback" }, { 3, "contents" }, { 4, "home" }, { -1, "home" }, { 99, "home" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(c.url, settings->GetHelpURL(c.kind));
    }
}

TEST_F(SettingsServices, RightToLeftByLanguageAndVerLst)
{
    // A named null, so that "no ver.lst" reads clearly in the table below.
    const char* const noFile = nullptr;
    static const char kWindowsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
    const struct {
        const char* name;
        const char* library;    // module of the bin folder standing in for user.exe
        const char* verLst;     // NULL: no file
        const char* windows;    // NULL: no "Version" value
        int expected;
    } cases[] = {
        { "Hebrew without list", "velsor_ui_hebrew.dll", noFile, nullptr, 1 },
        { "Arabic without list", "velsor_ui_arabic.dll", noFile, nullptr, 1 },
        { "English without list", "velsor_ui_english.dll", noFile, nullptr, 0 },
        { "Hebrew, list of Arabic only", "velsor_ui_hebrew.dll", "1025\n", nullptr, 0 },
        { "Arabic, list of Arabic", "velsor_ui_arabic.dll", "1025\n", nullptr, 1 },
        { "English listed", "velsor_ui_english.dll", "1025\n1033\n", nullptr, 1 },
        { "Hebrew, empty list", "velsor_ui_hebrew.dll", "", nullptr, 0 },
        { "Hebrew last line without line feed", "velsor_ui_hebrew.dll", "1025\n1037", nullptr, 1 },
        { "Hebrew, CRLF list", "velsor_ui_hebrew.dll", "1037\r\n", nullptr, 1 },
        { "Hebrew on Windows 95", "velsor_ui_hebrew.dll", noFile, "Windows 95", 0 },
        { "Hebrew on WINDOWS 95", "velsor_ui_hebrew.dll", noFile, "WINDOWS 95", 0 },
        { "Hebrew on Windows 98", "velsor_ui_hebrew.dll", noFile, "Windows 98", 1 },
        { "no translation entry", "velsor_ui_notranslation.dll", noFile, nullptr, 0 },
        { "no version information", "velsor_longtexts.dll", noFile, nullptr, 0 },
        { "no such library", "velsor_ui_missing.dll", noFile, nullptr, 0 },
    };
    // Each case starts with no ver.lst and no "Version" value, so no state carries over. Without a
    // list, the library's language decides. With a list, the library's number must appear on one
    // of its lines, ending in LF, CRLF or nothing. "Windows 95" in either case turns the result
    // off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(install.File("ver.lst").c_str());
        if (c.verLst) {
            ASSERT_TRUE(WriteFileBytes(install.File("ver.lst"), c.verLst));
        }
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kWindowsKey);
        if (c.windows) {
            ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kWindowsKey, "Version", c.windows));
        }
        // Load passes uiLibrary to the settings, so it must be set before loading.
        uiLibrary = BinPath(c.library);
        auto settings = Load();
        EXPECT_EQ(c.expected, settings->GetRightToLeft());
        // Detection can be asked again and decides the same.
        settings->m_nRightToLeft = 7;
        settings->DetectRightToLeft();
        EXPECT_EQ(c.expected, settings->GetRightToLeft());
    }
}

TEST_F(SettingsServices, RightToLeftWithoutInstallationFolderUsesTheBuiltInLanguages)
{
    // Without the product key there is no SysPath, so no installation folder is known.
    RemoveProductKey();
    // A "ver.lst" in the working folder must not be taken for the installation's.
    char previous[MAX_PATH];
    // The working folder is saved and restored right after Load, because the change matters only
    // while the settings are made.
    ASSERT_NE(0u, GetCurrentDirectoryA(sizeof previous, previous));
    // This list lacks the Hebrew library's number, so reading it would give 0, as in "Hebrew, list
    // of Arabic only". The expected 1 shows it was not read.
    ASSERT_TRUE(WriteFileBytes(install.File("ver.lst"), "1025\n"));
    ASSERT_TRUE(SetCurrentDirectoryA(install.Path().c_str()));
    uiLibrary = BinPath("velsor_ui_hebrew.dll");
    auto settings = Load();
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(1, settings->GetInstallProblem());
    EXPECT_EQ(1, settings->GetRightToLeft());
}

TEST_F(SettingsServices, IntervalElapsedOnlyAfterMoreThanTheInterval)
{
    auto settings = Load();
    // Before any start time the whole current time has passed.
    EXPECT_EQ(1, settings->IntervalElapsed(3600));
    // RecordStartTime returns the time it stores, taken from the fake clock.
    EXPECT_EQ(s_now, settings->RecordStartTime());
    // The result is 1 only when strictly more than the given seconds have passed. With 3600, the
    // values 3600 gives 0 and 3601 gives 1; with 0 seconds, 0 gives 0 and 1 gives 1. A negative
    // interval counts as passed, and INT_MAX never does.
    static const struct {
        long after;
        int seconds;
        int elapsed;
    } cases[] = { { 0, 0, 0 }, { 1, 0, 1 }, { 3599, 3600, 0 }, { 3600, 3600, 0 }, { 3601, 3600, 1 }, { 10, -5, 1 },
                  { 3601, INT_MAX, 0 } };
    const long start = s_now;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.after) + " after, interval " + std::to_string(c.seconds));
        s_now = start + c.after;
        EXPECT_EQ(c.elapsed, settings->IntervalElapsed(c.seconds));
    }
    // A new start begins a full interval again.
    s_now = start + 5000;
    // Recording again moves the start to now, so the following check sees 0 seconds passed.
    EXPECT_EQ(start + 5000, settings->RecordStartTime());
    EXPECT_EQ(0, settings->IntervalElapsed(3600));
}

TEST_F(SettingsServices, UpdateTimeIsDecimalSecondsInTheProductKey)
{
    auto settings = Load();
    // A marker value: it stays unchanged only if a failed read leaves the argument untouched.
    int time = 0x0badf00d;
    // There is no "Update" value yet, so the read reports 0.
    EXPECT_EQ(0, settings->ReadUpdateTime(time));
    EXPECT_EQ(0x0badf00d, time);

    s_now = 1234567890;
    // The fake clock is written as decimal text, not as a registry number.
    settings->WriteUpdateTime();
    EXPECT_EQ("1234567890", Product("Update"));
    EXPECT_EQ(1, settings->ReadUpdateTime(time));
    EXPECT_EQ(1234567890, time);

    // "42abc" still reads as success with 42, so parsing stops at the first non-digit.
    ASSERT_TRUE(SetProduct("Update", "42abc"));
    EXPECT_EQ(1, settings->ReadUpdateTime(time));
    EXPECT_EQ(42, time);

    RemoveProductKey();
    time = 0x0badf00d;
    EXPECT_EQ(0, settings->ReadUpdateTime(time));
    EXPECT_EQ(0x0badf00d, time);
    settings->WriteUpdateTime();
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, kProductKey));
}

TEST_F(SettingsServices, DaysSinceUpdateCountsWholeDaysAfterUpdate)
{
    auto settings = Load();
    // No "Update" yet: the count starts now.
    s_now = 1100000000;
    // The first call, with no "Update" value stored, writes the current time and counts 0 days
    // from it.
    EXPECT_EQ(0, settings->DaysSinceUpdate(7));
    EXPECT_EQ("1100000000", Product("Update"));

    // The result is 1 only when more than days × 86400 seconds have passed. For 7 days, exactly
    // 604800 seconds gives 0 and one more second gives 1. For 0 days, any positive second counts.
    // INT_MAX days never passes.
    static const struct {
        long after;
        int days;
        int passed;
    } cases[] = { { 7 * 86400, 7, 0 }, { 7 * 86400 + 1, 7, 1 }, { 86400, 1, 0 }, { 86401, 1, 1 }, { 0, 0, 0 },
                  { 1, 0, 1 }, { 86401, INT_MAX, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.after) + " after, " + std::to_string(c.days) + " days");
        s_now = 1100000000 + c.after;
        EXPECT_EQ(c.passed, settings->DaysSinceUpdate(c.days));
        // Asking does not move the update time.
        EXPECT_EQ("1100000000", Product("Update"));
    }
}
