/*
 * MapiScript keeps the record file in its own temporary folder and passes the fake its script as
 * environment pairs. HoldSends makes an unset, manual-reset event with a unique name.
 * ReleaseSends, which the destructor also runs, sets that event so that a held MAPISendMail
 * returns.
 */
#include "mapi/FakeMapi.h"

#include "process/UniqueObjectName.h"

std::string FakeMapiFolder(const char* variant)
{
    return BinPath(std::string("fakemapi\\") + variant + "\\");
}

MapiScript::MapiScript(ULONG logonResult, ULONG sendResult)
    : m_recordPath(m_folder.File("mapi.txt")), m_logonResult(logonResult), m_sendResult(sendResult)
{
}

MapiScript::~MapiScript()
{
    ReleaseSends();
}

void MapiScript::HoldSends()
{
    m_holdName = UniqueObjectName("mapi-hold");
    m_hold.Attach(CreateEventA(nullptr, TRUE, FALSE, m_holdName.c_str()));
}

void MapiScript::ReleaseSends()
{
    if (m_hold)
        SetEvent(m_hold.Get());
}

EnvironmentList MapiScript::Environment() const
{
    // Without HoldSends the hold name is empty, and the fake then returns from MAPISendMail
    // without waiting.
    return { { kMapiRecordVariable, m_recordPath },
             { kMapiLogonResultVariable, std::to_string(m_logonResult) },
             { kMapiSendResultVariable, std::to_string(m_sendResult) },
             { kMapiSendHoldVariable, m_holdName } };
}

std::vector<std::string> MapiScript::Calls() const
{
    std::vector<std::string> calls;
    for (const RecordEntry& entry : Record())
        calls.push_back(entry.event);
    return calls;
}
