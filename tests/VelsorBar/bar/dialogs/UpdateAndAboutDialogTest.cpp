// The engines-update prompt (its answer and the "Auto" setting it writes)
// and the About box (its version line); both show a picture of the library
// and free it as they close.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "DialogFixture.h"
#include "contract/BarIdentity.h"
#include "res/DialogIds.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/EnginesUpdateDialog.h"

namespace {

class EnginesUpdate : public DialogFixture {
protected:
    std::string Auto()
    {
        std::string value = "<missing>";
        RegistrySandbox::GetString(HKEY_LOCAL_MACHINE, kProductKeyPath, "Auto", &value);
        return value;
    }
};

class About : public DialogFixture {
protected:
    // Settings read again after the registry's minor version changed.
    void SetMinorVersion(const std::string& minor)
    {
        settings.reset();
        ASSERT_TRUE(RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKeyPath, "VerUpdate",
                                               minor.c_str()));
        settings.reset(new SettingsStandIn(install.SysPath()));
    }

    // The version line the box showed.
    std::string ShownLine()
    {
        std::string line = "<not shown>";
        ui.Dialog("About Velsor").Do([&](HWND dialog) { line = ShownText(dialog, IDC_ABOUT_VERSION); }).Press(IDOK);
        CAboutDialog about(nullptr);
        EXPECT_EQ(1, about.DoModal());
        return line;
    }
};

// The picture a control shows; the test checks it is freed afterwards.
HGDIOBJ Picture(HWND dialog, int id)
{
    return (HGDIOBJ)SendDlgItemMessageA(dialog, id, STM_GETIMAGE, IMAGE_BITMAP, 0);
}

// Width and height of a bitmap, 0 by 0 for anything else.
std::pair<LONG, LONG> BitmapSize(HGDIOBJ picture)
{
    BITMAP bitmap = {};
    if (!GetObjectA(picture, sizeof bitmap, &bitmap))
        return { 0, 0 };
    return { bitmap.bmWidth, bitmap.bmHeight };
}

}  // namespace

// The box starts cleared whatever the setting, and decides "Auto" on OK
// and on Cancel alike; only OK agrees to the download.
TEST_F(EnginesUpdate, AnswerAndAutoForEveryButtonAndBox)
{
    static const struct {
        const char* setting;
        int button;
        bool ticked;
        int result;
        const char* autoValue;
    } cases[] = {
        { "Yes", IDOK, false, 1, "No" },  { "Yes", IDOK, true, 1, "Yes" },
        { "Yes", IDCANCEL, false, 0, "No" }, { "No", IDCANCEL, true, 0, "Yes" },
        { "No", IDOK, true, 1, "Yes" },   { "No", IDOK, false, 1, "No" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + (c.button == IDOK ? " OK" : " Cancel") + (c.ticked ? " ticked" : ""));
        (*settings)->SetAutoUpdate(std::string(c.setting) == "Yes");
        ASSERT_EQ(c.setting, Auto());
        UiScript& script = ui.Dialog("Velsor Engines update").Do([](HWND dialog) {
            EXPECT_FALSE(IsChecked(dialog, IDC_UPDATE_AUTO));
        });
        if (c.ticked)
            script.Tick(IDC_UPDATE_AUTO, true);
        script.Press(c.button);

        CEnginesUpdateDialog prompt(nullptr);
        EXPECT_EQ(c.result, prompt.DoModal());
        EXPECT_EQ(c.autoValue, Auto());
        EXPECT_EQ(c.ticked ? 1 : 0, (*settings)->GetAutoUpdate());
    }
}

// The prompt shows its own picture; another one set into the control
// frees the one it replaces, and the last is freed as the dialog closes.
TEST_F(EnginesUpdate, ShowsItsPictureAndFreesIt)
{
    HGDIOBJ shown = nullptr;
    HGDIOBJ replacing = nullptr;
    ui.Dialog("Velsor Engines update")
        .Do([&](HWND dialog) {
            shown = Picture(dialog, IDC_UPDATE_PICTURE);
            EXPECT_EQ(std::make_pair(96L, 72L), BitmapSize(shown));
            EXPECT_EQ(1, SetDialogBitmap(dialog, IDC_UPDATE_PICTURE, IDB_LOGO));
            replacing = Picture(dialog, IDC_UPDATE_PICTURE);
            EXPECT_EQ(std::make_pair(96L, 64L), BitmapSize(replacing));
            EXPECT_EQ(0u, GetObjectType(shown));
        })
        .Press(IDCANCEL);

    CEnginesUpdateDialog prompt(nullptr);
    prompt.DoModal();
    ASSERT_NE(nullptr, replacing);
    EXPECT_EQ(0u, GetObjectType(replacing));
}

TEST_F(About, VersionLineJoinsNameVersionAndMinorVersion)
{
    EXPECT_EQ("Velsor 2.08.00  ", ShownLine());
    SetMinorVersion("03");
    EXPECT_EQ("Velsor 2.08.03  ", ShownLine());
}

// However long the registry's minor version is, the line is cut to its
// 300-byte buffer.
TEST_F(About, OverlongMinorVersionIsCutToTheLine)
{
    SetMinorVersion(std::string(700, '7'));
    ASSERT_EQ(700, (*settings)->m_MinorVersion.GetLength());

    EXPECT_EQ("Velsor 2.08." + std::string(299 - 12, '7'), ShownLine());
}

TEST_F(About, ShowsTheLogoAndFreesIt)
{
    HGDIOBJ logo = nullptr;
    ui.Dialog("About Velsor").Do([&](HWND dialog) {
        logo = Picture(dialog, IDC_ABOUT_LOGO);
        BITMAP bitmap = {};
        ASSERT_TRUE(GetObjectA(logo, sizeof bitmap, &bitmap));
        EXPECT_EQ(96, bitmap.bmWidth);
        EXPECT_EQ(64, bitmap.bmHeight);
    }).Close();

    CAboutDialog about(nullptr);
    EXPECT_EQ(1, about.DoModal());
    EXPECT_EQ(0u, GetObjectType(logo));
}
