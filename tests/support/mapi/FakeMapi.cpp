#include "mapi/FakeMapi.h"

std::string FakeMapiFolder(const char* variant)
{
    return BinPath(std::string("fakemapi\\") + variant + "\\");
}

MapiScript::MapiScript(ULONG logonResult, ULONG sendResult)
    : m_recordPath(m_folder.File("mapi.txt")), m_logonResult(logonResult), m_sendResult(sendResult)
{
}

EnvironmentList MapiScript::Environment() const
{
    return { { kMapiRecordVariable, m_recordPath },
             { kMapiLogonResultVariable, std::to_string(m_logonResult) },
             { kMapiSendResultVariable, std::to_string(m_sendResult) } };
}

std::vector<std::string> MapiScript::Calls() const
{
    std::vector<std::string> calls;
    for (const RecordEntry& entry : Record())
        calls.push_back(entry.event);
    return calls;
}

std::string Quoted(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "NULL";
}
