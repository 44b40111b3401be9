/*
 * Turns each callback of the product HTML tokenizer into one line of text so that tests can
 * compare whole parses as strings. TraceRecorder overrides the parser's callbacks and passes each
 * view's pointer and length to its TraceWriter, which appends a keyword and the escaped view to
 * the string the caller owns. ProductTrace builds a recorder over the same pointer it then parses,
 * so every offset counts from the first byte of the text.
 */
#include "HtmlTrace.h"

#include <cstdio>

// Writes "@offset'bytes'", for example base = input + 2, len 1 over 'b' gives "@2'b'", and a line
// feed byte gives "\x0A".
void TraceWriter::View(const char* base, int len)
{
    if (!base) {
        m_out += "null";
        return;
    }
    char buffer[16];
    snprintf(buffer, sizeof buffer, "@%ld'", static_cast<long>(base - m_input));
    m_out += buffer;
    for (int i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(base[i]);
        // The backslash is escaped as well, so every backslash in a trace begins an \xNN escape
        // and never stands for itself.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            m_out += static_cast<char>(c);
            continue;
        }
        snprintf(buffer, sizeof buffer, "\\x%02X", c);
        m_out += buffer;
    }
    // With a negative length the loop writes no bytes; the length is added so such a view is not
    // mistaken for an empty one, e.g. "@5'(len -3)'".
    if (len < 0) {
        snprintf(buffer, sizeof buffer, "(len %d)", len);
        m_out += buffer;
    }
    m_out += '\'';
}

void TraceWriter::Init(const char* base, int len)
{
    m_out += "init ";
    View(base, len);
    m_out += '\n';
}

void TraceWriter::Text(const char* base, int len)
{
    m_out += "text ";
    View(base, len);
    m_out += '\n';
}

void TraceWriter::Comment(const char* base, int len)
{
    m_out += "comment ";
    View(base, len);
    m_out += '\n';
}

void TraceWriter::Tag(const char* base, int len, int isEndTag)
{
    m_out += "tag ";
    View(base, len);
    // Any flag other than 0 or 1 is written as "bad-flag" rather than being counted as open or
    // close.
    m_out += isEndTag == 0 ? " open\n" : isEndTag == 1 ? " close\n" : " bad-flag\n";
}

void TraceWriter::EndTag()
{
    m_out += "endTag\n";
}

void TraceWriter::DropTag()
{
    m_out += "dropTag\n";
}

void TraceWriter::Attr(const char* nameBase, int nameLen, bool hasValue, const char* valueBase, int valueLen)
{
    m_out += "attr ";
    View(nameBase, nameLen);
    if (hasValue) {
        m_out += " = ";
        View(valueBase, valueLen);
    }
    m_out += '\n';
}

void TraceWriter::EndParse()
{
    m_out += "endParse\n";
}

void TraceRecorder::initParse(CCharSequence& input)
{
    m_writer.Init(input.getBase(), input.getLen());
}

void TraceRecorder::getText(CCharSequence& text)
{
    m_writer.Text(text.getBase(), text.getLen());
}

void TraceRecorder::getComment(CCharSequence& comment)
{
    m_writer.Comment(comment.getBase(), comment.getLen());
}

void TraceRecorder::getTag(CCharSequence& name, int isEndTag)
{
    m_writer.Tag(name.getBase(), name.getLen(), isEndTag);
}

void TraceRecorder::endTag()
{
    m_writer.EndTag();
}

void TraceRecorder::dropTag()
{
    m_writer.DropTag();
}

// A null value pointer is an attribute without a value; Attr then writes the name alone, with no "
// = ".
void TraceRecorder::getAttr(CCharSequence& name, CCharSequence* value)
{
    if (value)
        m_writer.Attr(name.getBase(), name.getLen(), true, value->getBase(), value->getLen());
    else
        m_writer.Attr(name.getBase(), name.getLen(), false, 0, 0);
}

void TraceRecorder::endParse()
{
    m_writer.EndParse();
}

// The recorder holds a reference to trace, so trace must stay alive until parse returns; it is
// returned only after that.
std::string ProductTrace(char* text, int len)
{
    std::string trace;
    TraceRecorder recorder(text, trace);
    recorder.parse(text, len);
    return trace;
}

std::string ProductTrace(std::string& text)
{
    // The length comes from size(), so NUL bytes inside the string are parsed too; &text[0]
    // supplies the writable char* that parse takes.
    return ProductTrace(&text[0], static_cast<int>(text.size()));
}
