// A plug-in's own copy of one engine setting in a 100-byte buffer. A longer
// setting keeps its first 99 characters; a setting that is not set reads as
// the empty text, so the copy is always a valid text.
#pragma once

class CSettingCopy {
public:
    enum { Size = 100 };

    explicit CSettingCopy(const char* value = nullptr);
    CSettingCopy(const CSettingCopy&) = delete;
    CSettingCopy& operator=(const CSettingCopy&) = delete;

    void Assign(const char* value);
    const char* Get() const { return m_text; }
    char* Buffer() { return m_text; }

private:
    char m_text[Size];
};
