// A second bar in a process of its own, over the installation folder named
// by VELSOR_OTHER_BAR_FOLDER (ending in a backslash): it adds the page given
// to its Homepage, as the user of another browser window would, answering
// its dialog with OK. Exit code 0 when the page was added.
//
//   velsor_other_bar.exe <address> <title>
#include <stdlib.h>

#include "controller/CollectionManager.h"
#include "system/RegistrySandbox.h"
#include "system/TestSettings.h"
#include "ui/UiDriver.h"

int main(int argc, char** argv)
{
    const char* folder = getenv("VELSOR_OTHER_BAR_FOLDER");
    if (argc != 3 || folder == nullptr)
        return 2;
    RegistrySandbox registry;
    if (!registry.Ok())
        return 3;
    SettingsStandIn settings(folder);
    CCollectionManager bar;
    bar.SetModeHomepage();
    UiDriver ui;
    ui.Dialog("Add to Homepage Collection").Press(IDOK);
    return bar.AddSite(CCollectionManager::kHomepage, argv[1], argv[2]) == 1 && ui.Boxes().empty() ? 0 : 1;
}
