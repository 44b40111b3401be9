// Two bars in a process of their own without an installation folder: the
// product key's "SysPath" is empty ("empty") or missing ("missing"). The
// program starts in a folder of the test's that holds files of the user's
// own under the names the bar's files have; the bars start, show their
// collections, add the page to the Homepage, create a category in the
// Index organiser, try to mail an item and go.
//
//   velsor_bare_bar.exe empty|missing
//
// Exit code: 0 when the user was told once that the installation is
// incomplete and every collection showed empty; otherwise the sum of
// 1 (the notice did not come exactly once), 2 (a collection showed sites)
// and 4 (a mail page was built); 64 and up when the program could not run.
#include <string.h>

#include <memory>

#include "ParseCollection.h"
#include "contract/BarIdentity.h"
#include "controller/CollectionManager.h"
#include "res/DialogIds.h"
#include "system/RegistrySandbox.h"
#include "system/TestSettings.h"
#include "ui/UiDriver.h"

namespace {

const char kNotice[] = "Velsor system  registration in incorrect.";

int Shown(CCollectionManager& bar, int kind)
{
    CParseCollection* collection = bar.GetCollection(kind);
    return collection != nullptr ? collection->GetCount() : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (strcmp(argv[1], "empty") != 0 && strcmp(argv[1], "missing") != 0))
        return 64;
    RegistrySandbox registry;
    if (!registry.Ok())
        return 65;
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail", "", "Tern Mail");
    UiDriver ui;
    // Without "SysPath" the process's own settings are made, and tell it.
    std::unique_ptr<SettingsStandIn> standIn;
    if (strcmp(argv[1], "empty") == 0)
        standIn.reset(new SettingsStandIn(""));
    else
        RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, kProductKeyPath, "Patch", "0");

    int result = 0;
    {
        CCollectionManager first;
        CCollectionManager second;
        for (CCollectionManager* bar : { &first, &second }) {
            bar->SetModeHomepage();
            if (Shown(*bar, CCollectionManager::kHomepage) + Shown(*bar, CCollectionManager::kIndex) != 0)
                result |= 2;
        }
        ui.Dialog("Add to Homepage Collection").Press(IDOK);
        first.AddSite(CCollectionManager::kHomepage, "http://www.added.example/", "Added");
        ui.Dialog("Organize Index").Press(IDC_INDEX_CREATE).Press(IDOK);
        ui.Dialog("Create New Category").SetText(IDC_CATEGORY_NAME, "Cars").Press(IDOK);
        first.OrganizeIndex(nullptr);
        if (first.BuildMailPage(CCollectionManager::kHomepage, 0) != 0)
            result |= 4;
        second.SendItemByMail(CCollectionManager::kHomepage, 0, "");
    }
    int notices = 0;
    for (const CaughtBox& box : ui.Boxes())
        notices += box.text == kNotice ? 1 : 0;
    if (notices != 1)
        result |= 1;
    return result;
}
