// A small table-driven tokenizer for HTML text. parse walks a byte range once
// and reports what it finds through the protected callbacks below: text runs,
// comments, tag names, attributes, the end of each tag, tags abandoned by a
// new '<', and the start and end of the input. It builds no tree and does not
// validate; derived classes collect what they need.
//
// Views handed to the callbacks point into the caller's text, are not
// NUL-terminated and are valid only during the call. A NUL byte inside the
// range is an ordinary byte. Callbacks must not throw: an exception cannot
// unwind through the library's frames from another module.
//
// There is no virtual destructor: derived classes are destroyed through their
// own type.
#pragma once

#include "CharSequence.h"
#include "VelsorApi.h"

class VELSOR_API CHtmlParser {
public:
    CHtmlParser();
    CHtmlParser(const CHtmlParser& other);
    CHtmlParser& operator=(const CHtmlParser& other);

    // Runs the tokenizer over the view. A null view calls no callback at all.
    void parse(CCharSequence& input);
    // The same over text..text+len; len -1 means the NUL-terminated length.
    void parse(char* text, int len);

protected:
    // Once before the first byte.
    virtual void initParse(CCharSequence& input);
    // Each non-empty run of text between tags, and the text of an abandoned
    // tag (from its '<' up to the '<' that abandoned it).
    virtual void getText(CCharSequence& text);
    // Each complete comment, from its '<' up to, not including, the '>'.
    virtual void getComment(CCharSequence& comment);
    // A tag's name as written; isEndTag is 1 after "</", else 0.
    virtual void getTag(CCharSequence& name, int isEndTag);
    // The '>' that closes a tag, or the end of input inside one.
    virtual void endTag();
    // A '<' abandoned the unfinished tag; getText with its text follows.
    virtual void dropTag();
    // One attribute; value is NULL for an attribute without a value.
    virtual void getAttr(CCharSequence& name, CCharSequence* value);
    // Once at the end.
    virtual void endParse();

private:
    struct Cursor;
    void walk(CCharSequence& input);
    void perform(unsigned actions, Cursor& cursor, char* p);
};
