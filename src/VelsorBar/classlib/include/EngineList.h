// Every search engine the bar knows, read from "engines.cfg" in the
// installation folder, and the three lists derived from it and from the
// user's selection file "engines.lst": the active engines, the user's
// engines and the engine menu (with the current menu engine).
//
// "engines.cfg" is a text file: the record count on the first line, then
// one line per engine whose bytes are scrambled with a one-byte key. A
// record reads " key=value key=value ... d=d " once descrambled.
#pragma once

#include "DataList.h"
#include "EngineData.h"
#include "VelsorApi.h"

class VELSOR_API CEngineList {
public:
    CEngineList();
    CEngineList(const CEngineList& other);
    CEngineList& operator=(const CEngineList& other);
    ~CEngineList();

    // Destroys the records and empties the three lists.
    void Release();
    // Replaces the records with those of an engine file and rebuilds the
    // lists; 1 when records were read, else 0 (and the list is empty). What
    // is wrong with the file is told at once, as TellFileProblems tells it.
    int Load(const char* path);
    // Load without a word to the user, for a caller that reads under a lock:
    // what is wrong with the file is kept for TellFileProblems, to be told
    // once the lock is let go.
    int LoadUntold(const char* path);
    // Tells what the last load found wrong with its file (more records than
    // its first line announces, a record of more arguments than a record
    // holds), then forgets it. The user hears of a file once: read again as
    // it was, by this list or another of the process, it is not told again.
    void TellFileProblems();
    // Writes the records as an engine file; 1 when written. A record the
    // format cannot carry makes it fail and leaves the file as it was.
    int Save(const char* path) const;

    // The engine whose result pages include pageURL: 1 and its index, else
    // 0 (index 0). The first engine whose URL matches decides: an inactive
    // one ends the search.
    int InList(const char* pageURL, int& index) const;

    // Both answer 0 and touch nothing for an index outside 0 to count-1.
    int GetData(int index, CEngineData& data) const;
    int SetData(int index, const CEngineData& data);

    // Rebuilds the three lists and the current engine from the records and
    // the selection file of the installation folder; 0 without records or
    // selection file.
    int GetAllEnginesList();
    // The same with the selection file of folder (ending in a backslash)
    // and currentEngine as the engine the settings name.
    int GetAllEnginesList(const char* folder, const char* currentEngine);

    int GetSize() const { return m_count; }
    int GetActiveEnginesCount() const { return m_active.GetCount(); }
    int GetUserEnginesCount() const { return m_user.GetCount(); }
    int GetMenuEnginesCount() const { return m_menu.GetCount(); }
    int GetCurrent() const { return m_current; }
    void SetCurrent(int current) { m_current = current; }
    const CDataList& GetActiveList() const { return m_active; }
    const CDataList& GetUserList() const { return m_user; }
    const CDataList& GetMenuList() const { return m_menu; }

    // By position in a list: the engine's name, its index and its search URL
    // prefix. A position outside the list gives an empty text or 0.
    const char* GetActiveEngine(int position) const { return m_active.GetString(position); }
    const char* GetUserEngine(int position) const { return m_user.GetString(position); }
    const char* GetMenuEngine(int position) const { return m_menu.GetString(position); }
    int GetActiveEngineData(int position) const { return m_active.GetValue(position); }
    int GetUserEngineData(int position) const { return m_user.GetValue(position); }
    int GetMenuEngineData(int position) const { return m_menu.GetValue(position); }
    const char* GetActiveEngineURL(int position) const { return EngineURL(m_active, position); }
    const char* GetUserEngineURL(int position) const { return EngineURL(m_user, position); }
    const char* GetMenuEngineURL(int position) const { return EngineURL(m_menu, position); }

private:
    bool Holds(int index) const { return index >= 0 && index < m_count; }
    const char* EngineURL(const CDataList& list, int position) const;
    void CopyFrom(const CEngineList& other);
    int LoadFile(const char* path);
    int SaveFile(const char* path) const;
    int BuildLists(const char* folder, const char* currentEngine);
    void SelectEngine(const char* name, const char* currentEngine);

    int m_count;
    CEngineData* m_records;
    CDataList m_active;
    CDataList m_user;
    CDataList m_menu;
    int m_current;
    // What the last load found wrong with its file, and a mark of that file
    // as it was read (path, size, time of its last write).
    int m_fileProblems;
    unsigned long long m_problemFile;
};
