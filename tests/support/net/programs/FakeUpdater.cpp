// Stands in for the updater program a patch download brings: records how it
// was started, may put a new engine file into its working folder, and ends
// with the exit code the test chose. It is told what to do through the
// environment it inherits from the test:
//   VELSOR_UPDATER_RECORD   record file (RecordWriter.h) for one "run" entry:
//                           commandLine, argc, arg0..., folder, mutex, engines
//   VELSOR_UPDATER_ENGINES  a file to copy to "engines.cfg" of the working folder
//   VELSOR_UPDATER_MUTEX    a mutex name: "held" when another process holds it,
//                           "free" when not, "none" when it does not exist
//   VELSOR_UPDATER_EXIT     the exit code, decimal (0 when unset)
#include <windows.h>

#include <stdlib.h>
#include <string>

#include "record/RecordWriter.h"

namespace {

std::string MutexState(const std::string& name)
{
    if (name.empty())
        return "none";
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (!mutex)
        return "none";
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        ReleaseMutex(mutex);
    CloseHandle(mutex);
    return waited == WAIT_TIMEOUT ? "held" : "free";
}

std::string PutEngines(const std::string& source)
{
    if (source.empty())
        return "kept";
    return CopyFileA(source.c_str(), "engines.cfg", FALSE) ? "written" : "failed";
}

}  // namespace

int main(int argc, char** argv)
{
    RecordLine line("run");
    line.Add("commandLine", GetCommandLineA());
    line.Add("argc", static_cast<unsigned long>(argc));
    for (int i = 0; i < argc; ++i)
        line.Add(("arg" + std::to_string(i)).c_str(), argv[i]);
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    line.Add("folder", folder);
    line.Add("mutex", MutexState(EnvironmentText("VELSOR_UPDATER_MUTEX")));
    line.Add("engines", PutEngines(EnvironmentText("VELSOR_UPDATER_ENGINES")));
    line.AppendTo("VELSOR_UPDATER_RECORD");
    return atoi(EnvironmentText("VELSOR_UPDATER_EXIT").c_str());
}
