// Splits a text into name=value arguments (the query of a page address, or a
// record of the engine file) and prepares address text for other uses.
#pragma once

#include "VelsorApi.h"

class VELSOR_API CParseQuery {
public:
    enum { MaxArgs = 50 };

    // Addresses split with startSep '?' and argSep '&'; engine-file records
    // with startSep 0 (the first character is dropped) and argSep ' '.
    // Text after the 50th argument is dropped, silently: a web page's address
    // must never raise a box. Truncated tells the caller, for whom so long a
    // text may be a fault to report (a record of the engine file).
    CParseQuery(const char* text, char startSep, char argSep);
    // Names and values point into the private copy.
    CParseQuery(const CParseQuery&) = delete;
    CParseQuery& operator=(const CParseQuery&) = delete;
    ~CParseQuery();

    // The decoded value of the first argument called name (case-sensitive);
    // "" for an argument without '='; NULL when there is none.
    const char* getArg(const char* name) const;
    // The text before the start separator ("" with startSep 0).
    const char* getPath() const;
    // Whether text after the 50th argument was dropped.
    bool Truncated() const { return m_truncated; }

    // Escapes url (trailing blanks left out) into a new buffer for use as a
    // query value; url itself is not changed. Free *out with releaseURL.
    // 0 (and *out untouched) when url is NULL.
    static int getCorrectURL(char* url, char** out);
    static void releaseURL(char** p);
    // In place: every '"' and '\'' becomes a blank.
    static void CorrectURLtext(char* text);
    // In place: reduces a page address to the home address of its site.
    static void getHomeUrl(char* url);
    // The value of a hexadecimal digit of a percent escape; -1 for any other
    // character.
    static int HexDigit(char c);

private:
    struct Argument {
        char* name;
        char* value;
    };

    void Split(char* p, char argSep);

    char* m_text;
    int m_count;
    bool m_truncated;
    Argument m_args[MaxArgs];
};
