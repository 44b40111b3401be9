// Writes the installation's data files from their readable sources, through
// the class library's own writers, so that what ships is exactly what the bar
// reads:
//   engines.txt              -> engines.cfg (scrambled records) and engines.lst
//   db\homepage.txt          -> db\homepage.vlx
//   db\index\<name>.txt      -> db\index\<name>.vlx and db\oindex\<name>.vlx
//                               for each name of db\index\index.txt
//
//     MakeInstallFiles <source folder> <installation folder>
//
// Run under Wine by the build. Exit code 0 when every file was written; a
// source it cannot read or a record it cannot carry fails the build with a
// message naming the file and line.
#include <windows.h>
#include <shlwapi.h>

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineList.h"
#include "Messages.h"
#include "ParseCollection.h"

namespace {

// One problem in a source file, with where it is.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + (line > 0 ? "(" + std::to_string(line) + ")" : "") + ": " + what)
    {
    }
};

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The lines of a source file, comments ('#' first) dropped; blank lines stay,
// as they end a record. Each line keeps its number.
struct SourceLine {
    int number;
    std::string text;
};

std::vector<SourceLine> ReadSource(const std::string& path)
{
    std::ifstream in(path.c_str());
    if (!in)
        throw SourceError(path, 0, "cannot be read");
    std::vector<SourceLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        text = Trimmed(text);
        if (!text.empty() && text[0] == '#')
            continue;
        lines.push_back({ number, text });
    }
    return lines;
}

// The class library reads the settings when it builds the engine menu: while
// the tool runs, HKEY_LOCAL_MACHINE is a volatile key of its own whose
// product key names the installation folder, so that the settings neither
// read the machine's registry nor report a missing installation in a box.
class ProductKeyOfOwn {
public:
    explicit ProductKeyOfOwn(const std::string& installFolder)
        : m_name("Software\\Velsor-Build\\" + std::to_string(GetCurrentProcessId()))
    {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, m_name.c_str(), 0, NULL, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, NULL,
                            &m_root, NULL) != ERROR_SUCCESS ||
            RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_root) != ERROR_SUCCESS)
            throw std::runtime_error("cannot make a registry of the tool's own");
        HKEY product = NULL;
        const bool written =
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Velsor-Com\\Velsor", 0, NULL, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, NULL, &product, NULL) == ERROR_SUCCESS &&
            RegSetValueExA(product, "SysPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(installFolder.c_str()),
                           static_cast<DWORD>(installFolder.size() + 1)) == ERROR_SUCCESS;
        if (product)
            RegCloseKey(product);
        if (!written)
            throw std::runtime_error("cannot write the tool's product key");
    }
    ~ProductKeyOfOwn()
    {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, NULL);
        RegCloseKey(m_root);
        SHDeleteKeyA(HKEY_CURRENT_USER, m_name.c_str());
    }
    ProductKeyOfOwn(const ProductKeyOfOwn&) = delete;
    ProductKeyOfOwn& operator=(const ProductKeyOfOwn&) = delete;

private:
    std::string m_name;
    HKEY m_root = NULL;
};

// Fields of an engine record by the keys "engines.cfg" uses.
struct EngineKey {
    const char* key;
    void (CEngineData::*set)(const char*);
};

const EngineKey kEngineKeys[] = {
    { "url", &CEngineData::SetURL },           { "q", &CEngineData::SetTitleQuery },
    { "name", &CEngineData::SetEngineName },   { "ele", &CEngineData::SetElem },
    { "sec", &CEngineData::SetSec },           { "nxt", &CEngineData::SetNext },
    { "prv", &CEngineData::SetPrev },          { "fnc", &CEngineData::SetFunc },
    { "href", &CEngineData::SetHref },         { "ig", &CEngineData::SetIgnor },
    { "elemLink", &CEngineData::SetElemLink }, { "elemTitle", &CEngineData::SetElemTitle },
    { "arg", &CEngineData::SetArgName },       { "argValue", &CEngineData::SetArgValue },
    { "rtURL", &CEngineData::SetRootURL },
};

bool SetFlag(CEngineData& record, const std::string& key, const std::string& value)
{
    const int flag = value == "1";
    if (value != "0" && value != "1")
        return false;
    if (key == "root")
        record.SetRoot(flag);
    else if (key == "mainDesc")
        record.SetMainElemDescription(flag);
    else if (key == "actv")
        record.SetActive(flag);
    else
        return false;
    return true;
}

void SetField(CEngineData& record, const std::string& path, const SourceLine& line)
{
    const size_t equals = line.text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw SourceError(path, line.number, "expected key=value");
    const std::string key = line.text.substr(0, equals);
    const std::string value = line.text.substr(equals + 1);
    for (const EngineKey& field : kEngineKeys) {
        if (key == field.key) {
            (record.*field.set)(value.c_str());
            return;
        }
    }
    if (!SetFlag(record, key, value))
        throw SourceError(path, line.number, "unknown key or flag value: " + line.text);
}

// Records are blocks of key=value lines, separated by blank lines.
std::vector<CEngineData> ReadEngineRecords(const std::string& path)
{
    std::vector<CEngineData> records;
    bool inRecord = false;
    for (const SourceLine& line : ReadSource(path)) {
        if (line.text.empty()) {
            inRecord = false;
            continue;
        }
        if (!inRecord)
            records.emplace_back();
        inRecord = true;
        SetField(records.back(), path, line);
    }
    if (records.empty())
        throw SourceError(path, 0, "holds no engine");
    return records;
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
    if (!out.flush())
        throw SourceError(path, 0, "cannot be written");
}

// The class library makes records only by reading an engine file: a file of
// as many records as needed, each without keys (any two characters read as
// an empty record), gives the slots that SetData then fills.
void MakeSlots(CEngineList& list, int count, const std::string& scratch)
{
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += "--\n";
    WriteTextFile(scratch, text);
    const int loaded = list.Load(scratch.c_str());
    DeleteFileA(scratch.c_str());
    if (!loaded || list.GetSize() != count)
        throw SourceError(scratch, 0, "the class library did not read the record slots");
}

// "engines.lst": the engines of the menu, in the order of the records.
std::string MenuEngines(const std::vector<CEngineData>& records)
{
    std::string text;
    for (const CEngineData& record : records) {
        if (record.GetRoot() && record.Active() && record.EngineName())
            text += std::string(record.EngineName()) + "\n";
    }
    return text;
}

void WriteEngines(const std::string& source, const std::string& target)
{
    const std::string recordsPath = source + "engines.txt";
    const std::vector<CEngineData> records = ReadEngineRecords(recordsPath);
    CEngineList list;
    MakeSlots(list, static_cast<int>(records.size()), target + "engines.cfg.slots");
    for (size_t i = 0; i < records.size(); ++i)
        list.SetData(static_cast<int>(i), records[i]);
    if (!list.Save((target + "engines.cfg").c_str()))
        throw SourceError(recordsPath, 0, "a record is beyond what engines.cfg can carry");
    WriteTextFile(target + "engines.lst", MenuEngines(records));
}

// A site a line: address | title | description.
std::vector<std::string> Fields(const std::string& path, const SourceLine& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t bar = line.text.find('|', start);
        fields.push_back(Trimmed(line.text.substr(start, bar - start)));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (fields.size() != 3 || fields[0].empty())
        throw SourceError(path, line.number, "expected address | title | description");
    return fields;
}

const char* ProgramVersion()
{
    CMessages* messages = CMessages::Instance(NULL);
    const char* version = messages ? messages->GetMessageA(5) : NULL;
    if (!version || !*version)
        throw std::runtime_error("VelsorBar.dll gives no program version");
    return version;
}

// The collection is saved under its path relative to the installation
// folder, the current folder: the path a file stores is then the same on
// every build machine.
void WriteCollection(const std::string& sourcePath, const std::string& relativeTarget, const char* name,
                     eCollectionType type)
{
    CParseCollection collection(name, type);
    for (const SourceLine& line : ReadSource(sourcePath)) {
        if (line.text.empty())
            continue;
        const std::vector<std::string> site = Fields(sourcePath, line);
        collection.GetMembers().AddTail(new CObjectURL(site[0].c_str(), site[1].c_str(), site[0].c_str(),
                                                       site[2].c_str(), ""));
    }
    if (!collection.Save(relativeTarget.c_str(), ProgramVersion()))
        throw SourceError(relativeTarget, 0, "cannot be written");
}

std::vector<std::string> CategoryNames(const std::string& path)
{
    std::vector<std::string> names;
    for (const SourceLine& line : ReadSource(path)) {
        if (!line.text.empty())
            names.push_back(line.text);
    }
    return names;
}

void WriteCollections(const std::string& source)
{
    WriteCollection(source + "db\\homepage.txt", "db\\homepage.vlx", "Homepage", eHomepage);
    for (const std::string& name : CategoryNames(source + "db\\index\\index.txt")) {
        const std::string categorySource = source + "db\\index\\" + name + ".txt";
        WriteCollection(categorySource, "db\\index\\" + name + ".vlx", "Index", eIndex);
        WriteCollection(categorySource, "db\\oindex\\" + name + ".vlx", "Index", eIndex);
    }
}

std::string AsFolder(std::string path)
{
    if (!path.empty() && path[path.size() - 1] != '\\' && path[path.size() - 1] != '/')
        path += '\\';
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeInstallFiles <source folder> <installation folder>\n";
        return 2;
    }
    try {
        const std::string source = AsFolder(argv[1]);
        const std::string target = AsFolder(argv[2]);
        CreateDirectoryA((target + "db").c_str(), NULL);
        CreateDirectoryA((target + "db\\index").c_str(), NULL);
        CreateDirectoryA((target + "db\\oindex").c_str(), NULL);
        ProductKeyOfOwn productKey(target);
        WriteEngines(source, target);
        if (!SetCurrentDirectoryA(target.c_str()))
            throw SourceError(target, 0, "is not a folder");
        WriteCollections(source);
    } catch (const std::exception& error) {
        std::cerr << "MakeInstallFiles: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
