// A view of bytes that it does not own: a base pointer and a length. The
// tokenizer hands out ranges of the caller's text this way; such views are
// not NUL-terminated.
#pragma once

#include "VelsorApi.h"

class VELSOR_API CCharSequence {
public:
    // base NULL gives the null view (length -1); a length of -1 means the
    // length of base as a NUL-terminated text; any other length is kept.
    CCharSequence(char* base = 0, int len = -1);

    void set(char* base, int len);
    // The range base..end; end - base == -1 means the NUL-terminated length.
    void set(char* base, char* end);

    char* getBase() const { return m_base; }
    int getLen() const { return m_len; }
    // base + len, or NULL for the null view.
    char* getEnd() const;

    // A new NUL-terminated copy of the bytes, made with new[]: the caller
    // frees it with delete[]. NULL when the length is negative or memory is
    // short.
    char* toString() const;

private:
    char* m_base;
    int m_len;
};
