// One result item of the bar: a site or search result with its link,
// number text, title, page address and description.
#pragma once

#include "CString.h"
#include "VelsorApi.h"

class VELSOR_API CObjectURL {
public:
    CObjectURL();
    CObjectURL(const CString& link, const CString& headerTitle, const CString& URL,
               const CString& description, const CString& numTitle);
    explicit CObjectURL(const CObjectURL* other);
    CObjectURL(const CObjectURL& other);
    CObjectURL& operator=(const CObjectURL& other);
    virtual ~CObjectURL();

    // A new item with empty texts, or NULL when memory runs out.
    static CObjectURL* getNewObject();

    const CString& GetLink() const;
    const CString& GetNumTitle() const;
    const CString& GetHeaderTitle() const;
    const CString& GetURL() const;
    // Quotes of the description become blanks first, so that it fits into
    // quoted HTML or script.
    const CString& GetDescription();

    char* GetLinkStr();
    char* GetHeaderTitleStr();
    char* GetNumTitleStr();
    char* GetURLStr();
    // Blanks the quotes as GetDescription does; a description shorter than
    // two characters gives a text of one blank.
    char* GetDescriptionStr();

    void SetLink(const CString& link);
    void SetTitleNum(const CString& numTitle);
    void SetHeaderTitle(const CString& headerTitle);
    void SetURL(const CString& URL);
    void SetDescription(const CString& description);

    int isEmptyLink() const;

private:
    CString m_link;
    CString m_numTitle;
    CString m_headerTitle;
    CString m_URL;
    CString m_description;
};
