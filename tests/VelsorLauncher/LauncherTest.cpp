// VelsorLauncher runs as a child process against the recording automation
// server, registered in the prefix for "InternetExplorer.Application". The
// browser's start page is the prefix's own value (a child process is outside
// any registry sandbox): each case saves it and puts it back, and CTest runs
// these cases one at a time.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "automation/AutomationRecord.h"
#include "process/ChildProcess.h"
#include "system/TestFiles.h"

namespace {

const char kMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
const char kStartPage[] = "Start Page";
const char kDefaultAddress[] = "velsor.example";
const char kBarClassText[] = "{A83F2D61-4C7B-4e95-8D1C-2B6E90F3A714}";

// The browser's start page as the case found it, put back as it goes.
class StartPageValue {
public:
    StartPageValue()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kMainKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return;
        DWORD size = 0;
        m_existed = RegQueryValueExA(key, kStartPage, nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS;
        m_bytes.resize(size);
        if (m_existed && size)
            RegQueryValueExA(key, kStartPage, nullptr, &m_type, reinterpret_cast<BYTE*>(&m_bytes[0]), &size);
        RegCloseKey(key);
    }
    ~StartPageValue()
    {
        if (m_existed)
            Set(m_type, m_bytes);
        else
            Remove();
    }

    // The value as raw bytes. The registry adds a zero the caller "forgot"
    // when the byte after the data is one: a non-zero byte follows them here,
    // so a text without its zero is stored so.
    static void Set(DWORD type, const std::string& bytes)
    {
        const std::string guarded = bytes + '#';
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kMainKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                                 &key, nullptr));
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, kStartPage, 0, type,
                                                reinterpret_cast<const BYTE*>(guarded.data()),
                                                static_cast<DWORD>(bytes.size())));
        RegCloseKey(key);
    }
    static void Remove()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kMainKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        RegDeleteValueA(key, kStartPage);
        RegCloseKey(key);
    }

private:
    bool m_existed = false;
    DWORD m_type = REG_NONE;
    std::string m_bytes;
};

std::string Text(const char* text)
{
    return std::string(text, strlen(text) + 1);
}

class LauncherTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(AutomationDoubleRegistered(&why)) << why;
    }

    // Runs the launcher to its end; its exit code is 0 whatever happened.
    static void Launch(const char* tail, const AutomationScript& script)
    {
        EXPECT_EQ(0u, RunChild(BinPath("VelsorLauncher.exe"), tail, script.Environment()));
    }

    // The address Navigate2 was given; "" when it was not called.
    static std::string NavigatedAddress(const AutomationScript& script)
    {
        for (const RecordEntry& call : script.Invokes())
            if (call.Get("member") == "Navigate2")
                return call.Get("arg0");
        return "";
    }

    StartPageValue m_startPage;
};

struct ExpectedArg {
    const char* type;
    std::string value;
};

struct ExpectedCall {
    const char* member;
    const char* flags;
    const char* named;
    std::vector<ExpectedArg> args;
};

TEST_F(LauncherTest, NavigatesShowsTheBarAndMakesTheBrowserVisibleInOrder)
{
    StartPageValue::Set(REG_SZ, Text("http://start.test/"));
    AutomationScript script;
    Launch("http://www.garden.example/find?q=a b", script);

    const std::vector<ExpectedCall> expected = {
        { "Navigate2", "1", "", { { "VT_BSTR", "http://www.garden.example/find?q=a b" } } },
        { "ShowBrowserBar", "1", "", { { "VT_BSTR", kBarClassText }, { "VT_EMPTY", "" } } },
        { "Visible", "4", "-3", { { "VT_BOOL", "-1" } } },
    };
    const std::vector<RecordEntry> calls = script.Invokes();
    ASSERT_EQ(expected.size(), calls.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].member);
        EXPECT_EQ("browser", calls[i].Get("object"));
        EXPECT_EQ(expected[i].member, calls[i].Get("member"));
        EXPECT_EQ(expected[i].flags, calls[i].Get("flags"));
        EXPECT_EQ(expected[i].named, calls[i].Get("named"));
        ASSERT_EQ(std::to_string(expected[i].args.size()), calls[i].Get("args"));
        for (size_t a = 0; a < expected[i].args.size(); ++a) {
            const std::string key = "arg" + std::to_string(a);
            EXPECT_EQ(expected[i].args[a].type, calls[i].Get(key + ".vt")) << key;
            EXPECT_EQ(expected[i].args[a].value, calls[i].Get(key)) << key;
        }
    }
    EXPECT_EQ(std::vector<std::string>{ "browser" }, script.Created());
    EXPECT_EQ(std::vector<std::string>{ "browser" }, script.Released());
}

TEST_F(LauncherTest, ChoosesTheAddressFromTheCommandLineTheStartPageOrTheDefault)
{
    const std::string filling(259, 'a');
    struct Row {
        const char* name;
        const char* tail;
        bool hasStartPage;
        DWORD type;
        std::string stored;
        std::string expected;
    } rows[] = {
        { "command line over the start page", "velsor.example/x \"y\"", true, REG_SZ, Text("http://start.test/"),
          "velsor.example/x \"y\"" },
        { "start page", nullptr, true, REG_SZ, Text("http://start.test/home"), "http://start.test/home" },
        { "expandable start page", nullptr, true, REG_EXPAND_SZ, Text("http://start.test/%x%"),
          "http://start.test/%x%" },
        { "no start page", nullptr, false, REG_NONE, "", kDefaultAddress },
        { "start page not text", nullptr, true, REG_BINARY, "http://binary.test/", kDefaultAddress },
        { "start page a number", nullptr, true, REG_DWORD, std::string("\x01\x02\x03\x04", 4), kDefaultAddress },
        { "start page without its zero", nullptr, true, REG_SZ, "http://bare.test/", "http://bare.test/" },
        { "start page with its zero filling the buffer", nullptr, true, REG_SZ, Text(filling.c_str()), filling },
        { "unterminated start page filling the buffer", nullptr, true, REG_SZ, filling, filling },
        { "start page longer than the buffer", nullptr, true, REG_SZ, filling + "b", kDefaultAddress },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.hasStartPage)
            StartPageValue::Set(row.type, row.stored);
        else
            StartPageValue::Remove();
        AutomationScript script;
        Launch(row.tail, script);
        EXPECT_EQ(row.expected, NavigatedAddress(script));
    }
}

// A browser the sequence stops with is still hidden: nobody could close it,
// so the launcher asks it to quit, and still ends with 0. That holds for a
// browser that refuses to be made visible as for one that lacks a member.
TEST_F(LauncherTest, AStoppedSequenceAsksTheHiddenBrowserToQuit)
{
    struct Row {
        const char* refuse;
        const char* fail;
        std::vector<std::string> calls;
        std::vector<std::string> created;
    } rows[] = {
        { "Navigate2", "", { "browser.Quit" }, { "browser" } },
        { "ShowBrowserBar", "", { "browser.Navigate2", "browser.Quit" }, { "browser" } },
        { "Visible", "", { "browser.Navigate2", "browser.ShowBrowserBar", "browser.Quit" }, { "browser" } },
        { "ShowBrowserBar,Quit", "", { "browser.Navigate2" }, { "browser" } },
        { "", "Visible",
          { "browser.Navigate2", "browser.ShowBrowserBar", "browser.Visible", "browser.Quit" },
          { "browser" } },
        { "", "create", {}, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("refused: ") + row.refuse + ", failing: " + row.fail);
        AutomationScript script(row.refuse, row.fail);
        Launch("http://www.garden.example/", script);
        EXPECT_EQ(row.calls, script.Calls());
        EXPECT_EQ(row.created, script.Created());
        EXPECT_EQ(row.created, script.Released());
    }
}

// The address buffer holds 1999 characters: a longer command line opens
// nothing rather than a cut address.
TEST_F(LauncherTest, ACommandLineLongerThanTheAddressBufferOpensNothing)
{
    const std::string fits = "http://long.test/" + std::string(1999 - 17, 'q');
    const std::string overlong = fits + "r";

    AutomationScript fitting;
    Launch(fits.c_str(), fitting);
    EXPECT_EQ(fits, NavigatedAddress(fitting));

    AutomationScript refused;
    Launch(overlong.c_str(), refused);
    EXPECT_TRUE(refused.Record().empty()) << "the browser was created";
}

}  // namespace
