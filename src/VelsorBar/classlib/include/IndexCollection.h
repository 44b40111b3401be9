// CIndexCollection: the Visual Index. It holds the category names listed in
// "index.txt" of the index folder and shows one category at a time by
// loading that category's collection file (the folder, the name and ".vlx")
// into its own result list.
#pragma once

#include "ParseCollection.h"
#include "StringArray.h"
#include "CString.h"
#include "VelsorApi.h"

class VELSOR_API CIndexCollection : public CParseCollection {
public:
    // indexFolder ends in a backslash. Reads "index.txt" at once.
    explicit CIndexCollection(const char* indexFolder);
    CIndexCollection(const CIndexCollection& other);
    virtual ~CIndexCollection();
    CIndexCollection& operator=(const CIndexCollection& other);

    // Rereads "index.txt" and shows the first category. Without the file
    // there are no categories, and the category shown stays as it was.
    void Init();
    // Shows category index; nothing for an index outside 0 to count - 1.
    void SetCurrentIndex(int index);
    // The category name, or NULL for an index outside 0 to count - 1.
    const char* GetStr(int index);
    int GetSize();
    // -1 before the first category was shown.
    int GetCurrentIdx();
    // The path of the category file shown; "" before the first one.
    const char* GetCurrentIndexFile();

private:
    CStringArray m_names;
    CString m_folder;
    CString m_currentFile;
    int m_currentIndex;
};
