// The site form: the address rule, the edit dialog's normalisation, and the
// edit dialog driven through OK, a refused address and Cancel.
#include <gtest/gtest.h>

#include <string>

#include "CString.h"
#include "DialogFixture.h"
#include "res/DialogIds.h"
#include "dialogs/EditItemDlg.h"
#include "dialogs/SiteForm.h"

namespace {

// Marker written into the three out values before each run, so a test can tell a value the dialog
// wrote from one it never touched.
const char kPoison[] = "poison";

class EditItemDialogTest : public DialogFixture {
protected:
    // Runs the edit dialog over poisoned out values.
    int Run(const char* address, const char* name, const char* description)
    {
        // All three are reset on every call, so the checks after Run see only what this one dialog
        // run wrote.
        link = kPoison;
        title = kPoison;
        text = kPoison;
        // The caption "Edit" is the one the tests' ui.Dialog("Edit") scripts wait for; the tests
        // expect 1 back on OK and 0 on Cancel.
        return EditItemDialog("Edit", nullptr, address, name, description, link, title, text);
    }

    // Filled by the dialog only when it closes with OK.
    CString link, title, text;
};

}  // namespace

TEST(SiteAddress, RuleAcceptsSevenCharactersButNotTheBarePrefixes)
{
    static const struct {
        const char* address;
        int valid;
    } cases[] = {
        { nullptr, 0 },
        { "", 0 },
        { "abcdef", 0 },
        { "abcdefg", 1 },
        { "http://", 0 },
        { "http://www.", 0 },
        { "HTTP://", 1 },  // byte comparison: only the exact prefixes are refused
        { "http://www", 1 },
        { "http://www.a", 1 },
        { "http://a.example/", 1 },
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE needs a printable string, so a null address is labelled "(null)".
        SCOPED_TRACE(c.address ? c.address : "(null)");
        EXPECT_EQ(c.valid, IsValidSiteAddress(c.address));
    }
}

TEST(SiteAddress, NormalisationKeepsASchemeAndPrefixesAnythingElse)
{
    static const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        { "abc", "http://abc" },
        { "abc:def", "abc:def" },
        { "ftp://files.example/", "ftp://files.example/" },
        { "Mail2:x", "Mail2:x" },
        { ":def", "http://:def" },
        { "a-b:c", "http://a-b:c" },
        { "www.site.example", "http://www.site.example" },
        { "", "http://" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_STREQ(c.stored, NormalizeSiteAddress(c.typed).Text());
    }
}

TEST_F(EditItemDialogTest, ShowsThePresetsAndReturnsTheFieldsOnOk)
{
    ui.Dialog("Edit")
        .Do([](HWND dialog) {
            EXPECT_EQ("http://old.example/", ShownText(dialog, IDC_SITE_URL));
            EXPECT_EQ("Old name", ShownText(dialog, IDC_SITE_NAME));
            EXPECT_EQ("Old words", ShownText(dialog, IDC_SITE_DESCRIPTION));
        })
        .SetText(IDC_SITE_URL, "new.example/page")
        .SetText(IDC_SITE_NAME, "New name")
        .SetText(IDC_SITE_DESCRIPTION, "New words")
        .Press(IDOK);

    EXPECT_EQ(1, Run("http://old.example/", "Old name", "Old words"));
    EXPECT_STREQ("http://new.example/page", link.Text());
    EXPECT_STREQ("New name", title.Text());
    EXPECT_STREQ("New words", text.Text());
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(EditItemDialogTest, WithoutPresetsStartsWithTheBarePrefix)
{
    ui.Dialog("Edit").Do([](HWND dialog) {
        EXPECT_EQ("http://www.", ShownText(dialog, IDC_SITE_URL));
        EXPECT_EQ("", ShownText(dialog, IDC_SITE_NAME));
        EXPECT_EQ("", ShownText(dialog, IDC_SITE_DESCRIPTION));
    }).Press(IDOK).SetText(IDC_SITE_URL, "http://www.a.example").Press(IDOK);

    EXPECT_EQ(1, Run(nullptr, nullptr, nullptr));
    ASSERT_EQ(1u, ui.Boxes().size());  // the bare prefix is refused first
    EXPECT_STREQ("http://www.a.example", link.Text());
    EXPECT_STREQ("", title.Text());
}

TEST_F(EditItemDialogTest, RefusedAddressKeepsTheDialogOpenWithTheFocusOnTheAddress)
{
    ui.Dialog("Edit")
        .SetText(IDC_SITE_URL, "")
        .Press(IDOK)
        .Do([](HWND dialog) { EXPECT_EQ(GetDlgItem(dialog, IDC_SITE_URL), GetFocus()); })
        .SetText(IDC_SITE_URL, "abc")
        .Press(IDOK);

    EXPECT_EQ(1, Run("http://x.example", "Name", "Words"));
    ASSERT_EQ(1u, ui.Boxes().size());
    EXPECT_EQ("You must enter a URL", ui.Boxes()[0].text);
    EXPECT_EQ("Notice", ui.Boxes()[0].caption);
    EXPECT_EQ((UINT)MB_ICONWARNING, ui.Boxes()[0].icon);
    EXPECT_EQ("OK", ui.Boxes()[0].buttons);
    EXPECT_STREQ("http://abc", link.Text());
}

TEST_F(EditItemDialogTest, CancelLeavesTheOutValuesAlone)
{
    // The name field is edited, yet Cancel must leave all three out values poisoned.
    ui.Dialog("Edit").SetText(IDC_SITE_NAME, "Changed").Press(IDCANCEL);

    EXPECT_EQ(0, Run("http://x.example", "Name", "Words"));
    EXPECT_STREQ(kPoison, link.Text());
    EXPECT_STREQ(kPoison, title.Text());
    EXPECT_STREQ(kPoison, text.Text());
}

// Every field is read whole, however long: an edit must not cut a long
// description (or name, or address) short.
TEST_F(EditItemDialogTest, LongFieldsAreKeptWhole)
{
    const std::string description(1200, 'd');
    const std::string name(400, 'n');
    // This already carries a scheme, so normalisation leaves it unchanged and it can be compared
    // byte for byte.
    const std::string address = "http://long.example/" + std::string(600, 'p');
    ui.Dialog("Edit").SetText(IDC_SITE_NAME, name).Press(IDOK);

    // Only the name was retyped, so the 1200-byte description and the long address must come back
    // exactly as preset.
    EXPECT_EQ(1, Run(address.c_str(), "Name", description.c_str()));
    EXPECT_EQ(description, text.Text());
    EXPECT_EQ(name, title.Text());
    EXPECT_EQ(address, link.Text());
}
