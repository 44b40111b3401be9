// The settings of a process whose installation is broken (no product key)
// are asked for again while the box that tells so is up: on the thread that
// shows it ("same"), as the browser asks for a second bar from the box's
// modal loop, or on another thread ("other").
//
//   velsor_broken_installation.exe same|other
//
// Exit code: 0 when the settings asked for again came at once (the same
// ones, with the problem) and the problem was told exactly once; otherwise
// the sum of 1 (they did not come within two seconds), 2 (other settings or
// none came) and 4 (the problem was not told exactly once); 64 and up when
// the program could not run. A program asked again on the same thread that
// never ends has frozen the browser for good.
#include <string.h>

#include "Settings.h"
#include "kit/UniqueHandle.h"
#include "system/MsgBoxCatcher.h"
#include "system/RegistrySandbox.h"

namespace {

const char kNotice[] = "Velsor system  registration in incorrect.";
const DWORD kAtOnceMs = 2000;

DWORD WINAPI AskForTheSettings(LPVOID settings)
{
    *static_cast<CSettings**>(settings) = CSettings::Instance();
    return 0;
}

// The settings another thread gets; NULL when it did not get them in time.
CSettings* AskedOnAnotherThread(bool& inTime)
{
    // Static: a thread that never got them may still write them later.
    static CSettings* asked = nullptr;
    KernelHandle thread(CreateThread(nullptr, 0, AskForTheSettings, &asked, 0, nullptr));
    inTime = thread && WaitForSingleObject(thread.Get(), kAtOnceMs) == WAIT_OBJECT_0;
    return inTime ? asked : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (strcmp(argv[1], "same") != 0 && strcmp(argv[1], "other") != 0))
        return 64;
    const bool sameThread = strcmp(argv[1], "same") == 0;
    RegistrySandbox registry;
    if (!registry.Ok())
        return 65;

    MsgBoxCatcher catcher;
    bool inTime = true;
    CSettings* again = nullptr;
    catcher.WhileNextBoxIsUp([&] {
        if (sameThread)
            again = CSettings::Instance();
        else
            again = AskedOnAnotherThread(inTime);
    });
    CSettings* settings = CSettings::Instance();

    int result = 0;
    if (!inTime)
        result |= 1;
    if (settings == nullptr || again != settings || !settings->GetInstallProblem())
        result |= 2;
    if (catcher.Count() != 1 || catcher.Boxes()[0].text != kNotice)
        result |= 4;
    return result;
}
