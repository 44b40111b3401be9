/*
 * Gives a test its own record file and script for the automation double, turns what the double
 * recorded into lists, and checks that the double is registered. An AutomationScript owns a
 * temporary folder whose automation.txt is the record; Environment hands that path and the refuse
 * and fail lists to the code under test. Calls, Created and Released read the file again at each
 * call, so they show what the server wrote up to that moment.
 */
#include "automation/AutomationRecord.h"

#include "automation/AutomationDouble.h"

#include <windows.h>
#include <objbase.h>

namespace {

std::vector<std::string> ObjectsOf(const std::vector<RecordEntry>& record, const char* event)
{
    // Failed create entries are left out; an entry without a failed field counts.
    std::vector<std::string> objects;
    for (const RecordEntry& entry : EntriesOf(record, event))
        if (!entry.Has("failed"))
            objects.push_back(entry.Get("object"));
    return objects;
}

bool ServerOf(const wchar_t* progId, std::string* why)
{
    CLSID found;
    // A ProgID with no class behind it counts as unregistered.
    if (FAILED(CLSIDFromProgID(progId, &found))) {
        *why = "no class for the ProgID";
        return false;
    }
    wchar_t wideClass[64];
    StringFromGUID2(found, wideClass, 64);
    char key[128];
    // The default value of CLSID\{...}\InprocServer32 is the server's path; a registered path
    // whose file is missing also fails.
    snprintf(key, sizeof(key), "CLSID\\%ls\\InprocServer32", wideClass);
    char path[MAX_PATH] = "";
    LONG size = sizeof(path);
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key, path, &size) != ERROR_SUCCESS || !FileExists(path)) {
        *why = std::string("no in-process server registered under ") + key;
        return false;
    }
    return true;
}

}  // namespace

// m_folder is declared before m_recordPath, so the folder exists when its file path is made.
AutomationScript::AutomationScript(const std::string& refuse, const std::string& fail)
    : m_recordPath(m_folder.File("automation.txt")), m_refuse(refuse), m_fail(fail)
{
}

EnvironmentList AutomationScript::Environment() const
{
    return { { kAutomationRecordVariable, m_recordPath },
             { kAutomationRefuseVariable, m_refuse },
             { kAutomationFailVariable, m_fail } };
}

std::vector<std::string> AutomationScript::Calls() const
{
    std::vector<std::string> calls;
    for (const RecordEntry& entry : Invokes())
        calls.push_back(entry.Get("object") + "." + entry.Get("member"));
    return calls;
}

std::vector<std::string> AutomationScript::Created() const
{
    return ObjectsOf(Record(), "create");
}

std::vector<std::string> AutomationScript::Released() const
{
    return ObjectsOf(Record(), "release");
}

bool AutomationDoubleRegistered(std::string* why)
{
    std::string reason;
    // The Outlook ProgID is checked only when the browser's passes; the reason given is from
    // whichever fails first.
    const bool registered = ServerOf(L"InternetExplorer.Application", &reason) &&
                            ServerOf(L"OutLook.Application", &reason);
    if (!registered)
        *why = reason + " (run the tests through CTest: its fixture automation_double registers the server)";
    return registered;
}
