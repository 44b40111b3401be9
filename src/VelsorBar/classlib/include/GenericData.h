// The parsing rules of one search engine, as the engine file gives them.
// The plug-ins read them through these accessors and give the texts their
// meaning; Root also marks an engine that may be offered in the menus.
#pragma once

#include "VelsorApi.h"

class VELSOR_API CGenericData {
public:
    CGenericData();
    CGenericData(const CGenericData& other);
    CGenericData& operator=(const CGenericData& other);
    ~CGenericData();

    // Each setter keeps its own copy of the text; NULL clears the field.
    void SetElem(const char* text);
    void SetSec(const char* text);
    void SetNext(const char* text);
    void SetPrev(const char* text);
    void SetHref(const char* text);
    void SetIgnor(const char* text);
    void SetElemLink(const char* text);
    void SetElemTitle(const char* text);
    void SetRoot(int root);
    void SetMainElemDescription(int flag);

    // The stored texts, NULL when unset.
    const char* GetElem() const { return m_Elem; }
    const char* GetSec() const { return m_Sec; }
    const char* GetNext() const { return m_Next; }
    const char* GetPrev() const { return m_Prev; }
    const char* GetHref() const { return m_Href; }
    const char* GetIgnor() const { return m_Ignor; }
    const char* GetElemLink() const { return m_ElemLink; }
    const char* GetElemTitle() const { return m_ElemTitle; }

    // 0 or 1.
    int IsSec() const { return m_Sec != 0; }
    int IsRoot() const { return m_Root != 0; }
    int IsMainElemDescription() const { return m_MainElemDescription != 0; }

private:
    void FreeTexts();
    void CopyFrom(const CGenericData& other);

    char* m_Elem = nullptr;
    char* m_Sec = nullptr;
    char* m_Next = nullptr;
    char* m_Prev = nullptr;
    char* m_Href = nullptr;
    char* m_Ignor = nullptr;
    char* m_ElemLink = nullptr;
    char* m_ElemTitle = nullptr;
    int m_Root = 0;
    int m_MainElemDescription = 0;
};
