// Event traces of the HTML tokenizer: one line per callback, every view
// written as its offset from the start of the input and its bytes, so that
// two traces are equal only when the same callbacks saw the same ranges of
// the same text in the same order.
//
//   init @0'a<b>'   text @0'a'   tag @2'b' open   attr @4'c' = @6'1'
//   attr @9'e'   endTag   dropTag   comment @1'<!-- x --'   endParse
//
// A null view is written "null"; bytes outside printable ASCII as \xNN.
#pragma once

#include <string>

#include "HtmlParser.h"

class TraceWriter {
public:
    // Offsets are counted from input; lines are appended to out.
    TraceWriter(const char* input, std::string& out) : m_input(input), m_out(out) {}

    void Init(const char* base, int len);
    void Text(const char* base, int len);
    void Comment(const char* base, int len);
    void Tag(const char* base, int len, int isEndTag);
    void EndTag();
    void DropTag();
    // valueBase is ignored when hasValue is false (an attribute without value).
    void Attr(const char* nameBase, int nameLen, bool hasValue, const char* valueBase, int valueLen);
    void EndParse();

private:
    void View(const char* base, int len);

    const char* m_input;
    std::string& m_out;
};

// The product tokenizer writing each callback into a trace.
class TraceRecorder : public CHtmlParser {
public:
    TraceRecorder(const char* input, std::string& out) : m_writer(input, out) {}

protected:
    void initParse(CCharSequence& input) override;
    void getText(CCharSequence& text) override;
    void getComment(CCharSequence& comment) override;
    void getTag(CCharSequence& name, int isEndTag) override;
    void endTag() override;
    void dropTag() override;
    void getAttr(CCharSequence& name, CCharSequence* value) override;
    void endParse() override;

private:
    TraceWriter m_writer;
};

// The trace of the product tokenizer's parse (text, len).
std::string ProductTrace(char* text, int len);
// The same text given as a string of known length (NUL bytes included).
std::string ProductTrace(std::string& text);
