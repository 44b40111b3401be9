// The tag-event parser: whole tags with up to ten attributes, text runs and
// comments, and the ownership of what it copies.
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

#include "CAdvancedParser.h"

namespace {

// Records every event as a line of text, and what the parser shows to a
// subclass during OnTag.
class RecordingParser : public CAdvancedParser {
public:
    std::vector<std::string> events;

    // parse takes a writable buffer and its length, so the const input is copied into a local
    // string that lives only for this call; each recorded event is its own std::string, so none
    // points into that buffer afterwards.
    void Parse(const std::string& html)
    {
        std::string copy = html;
        parse(&copy[0], static_cast<int>(copy.size()));
    }

    // The callbacks, reachable from the tests.
    using CAdvancedParser::dropTag;
    using CAdvancedParser::endTag;
    using CAdvancedParser::getAttr;
    using CAdvancedParser::getComment;
    using CAdvancedParser::getTag;
    using CAdvancedParser::getText;
    using CAdvancedParser::AttrIs;
    using CAdvancedParser::IsTag;

    // Reads m_tagName after parse has returned, when the attribute count and slots are already
    // reset but the last tag's name stays readable.
    const char* TagName() const { return m_tagName; }
    int AttrCount() const { return m_attrCount; }
    // True only if both the name and the value pointer of every one of the MaxAttributes slots are
    // null, which shows the copies were cleared and not just the count reset.
    bool SlotsEmpty() const
    {
        for (int i = 0; i < MaxAttributes; ++i) {
            if (m_attributes[i][0] || m_attributes[i][1])
                return false;
        }
        return true;
    }

protected:
    void OnTag() override
    {
        // Rebuilds the tag as the parser split it: "</" for a closing tag, then the name and each
        // attribute, with "=value" only when a value exists; "<B c=1 d='x y' e>" gives "<B c=1 d=x
        // y e>", quotes gone and e valueless, and null pointers print as "(null)".
        std::string line = std::string(m_closing ? "</" : "<") + (m_tagName ? m_tagName : "(null)");
        for (int i = 0; i < m_attrCount; ++i) {
            line += " " + std::string(m_attributes[i][0] ? m_attributes[i][0] : "(null)");
            if (m_attributes[i][1])
                line += "=" + std::string(m_attributes[i][1]);
        }
        events.push_back(line + ">");
    }
    void OnText(char* text) override { events.push_back(text ? "text:" + std::string(text) : "text:(null)"); }
    void OnComment(char* text) override
    {
        events.push_back(text ? "comment:" + std::string(text) : "comment:(null)");
    }
};

// Puts " | " between events; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& events)
{
    std::string joined;
    for (const std::string& e : events)
        joined += (joined.empty() ? "" : " | ") + e;
    return joined;
}

}  // namespace

TEST(AdvancedParser, TurnsTokensIntoTagTextAndCommentEvents)
{
    // A comment event runs from "<!--" up to but not including its closing ">"; a tag broken by
    // "<" before its ">" comes back as text and the new tag starts there; a tag cut off by the end
    // of input still raises its event but loses the attribute it was reading.
    const struct {
        const char* html;
        const char* events;
    } cases[] = {
        { "a<B c=1 d='x y' e>z", "text:a | <B c=1 d=x y e> | text:z" },
        { "<TD noWrap>cell</TD >", "<TD noWrap> | text:cell | </TD>" },
        { "x<!-- <b> -->y", "text:x | comment:<!-- <b> -- | text:y" },
        { "a<b x=1 y=2<c>", "text:a | text:<b x=1 y=2 | <c>" },
        { "<A href=\"http://h.example/?a=1&amp;b=2\">go</A>",
          "<A href=http://h.example/?a=1&amp;b=2> | text:go | </A>" },
        { "&nbsp;1.&nbsp;", "text:&nbsp;1.&nbsp;" },
        { "<a href=x", "<a>" },
        { "<!DOCTYPE html>", "<!DOCTYPE html>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        RecordingParser parser;
        parser.Parse(c.html);
        EXPECT_EQ(c.events, Join(parser.events));
    }
}

TEST(AdvancedParser, KeepsTheFirstTenAttributesOfATag)
{
    RecordingParser parser;
    // Twelve attributes: a11 and a12 are dropped, and the text t between the two tags is
    // events[1].
    parser.Parse("<P a1=1 a2=2 a3=3 a4=4 a5=5 a6=6 a7=7 a8=8 a9=9 a10=10 a11=11 a12=12>t<I k=v>");
    ASSERT_EQ(3u, parser.events.size());
    EXPECT_EQ("<P a1=1 a2=2 a3=3 a4=4 a5=5 a6=6 a7=7 a8=8 a9=9 a10=10>", parser.events[0]);
    // The dropped attributes leave nothing behind for the next tag.
    EXPECT_EQ("<I k=v>", parser.events[2]);
}

TEST(AdvancedParser, AfterATagOnlyItsNameStaysReadable)
{
    RecordingParser parser;
    parser.Parse("<TABLE border=0 width=100%>");
    EXPECT_STREQ("TABLE", parser.TagName());
    EXPECT_EQ(0, parser.AttrCount());
    EXPECT_TRUE(parser.SlotsEmpty());

    // SPAN is broken by "<B>", so it comes out as text with its attribute freed, and the name left
    // readable is B's.
    parser.Parse("<SPAN class=a<B>");
    EXPECT_STREQ("B", parser.TagName());
    EXPECT_EQ(0, parser.AttrCount());
    EXPECT_TRUE(parser.SlotsEmpty());
}

TEST(AdvancedParser, AbandonedTagRaisesNoTagEventAndFreesItsAttributes)
{
    RecordingParser parser;
    CCharSequence name((char*)"A", 1);
    CCharSequence attr((char*)"href", 4);
    CCharSequence value((char*)"x", 1);
    // The second argument of getTag marks a closing tag: 0 gives an opening tag here, and 1 gives
    // "</" in the next test.
    parser.getTag(name, 0);
    parser.getAttr(attr, &value);
    EXPECT_EQ(1, parser.AttrCount());
    parser.dropTag();
    EXPECT_TRUE(parser.events.empty());
    EXPECT_EQ(0, parser.AttrCount());
    EXPECT_TRUE(parser.SlotsEmpty());
    // Outside a tag, endTag, dropTag and getAttr do nothing.
    parser.endTag();
    parser.dropTag();
    parser.getAttr(attr, &value);
    EXPECT_TRUE(parser.events.empty());
    EXPECT_EQ(0, parser.AttrCount());
}

TEST(AdvancedParser, NullViewsArriveAsNullTexts)
{
    RecordingParser parser;
    CCharSequence null;
    parser.getText(null);
    parser.getComment(null);
    // A null view gives a null name, and a value that is a null view or nullptr leaves the
    // attribute valueless, so nowrap prints bare twice; endTag then raises the single tag event.
    parser.getTag(null, 1);
    CCharSequence attr((char*)"nowrap", 6);
    parser.getAttr(attr, &null);
    parser.getAttr(attr, nullptr);
    parser.endTag();
    EXPECT_EQ("text:(null) | comment:(null) | </(null) nowrap nowrap>", Join(parser.events));
}

TEST(AdvancedParser, AValuelessAttributeCountsAsAbsentForValueSearches)
{
    struct Probe : RecordingParser {
        std::vector<int> hrefs;
        std::vector<int> isAnchor;
        void OnTag() override
        {
            hrefs.push_back(AttrIs(0, "HREF"));
            isAnchor.push_back(IsTag("A"));
        }
    } probe;
    // HREF matches href in any case; "<a href>" has no value and the closing </A> has no
    // attributes, so both give 0, while an empty quoted value still counts; IsTag matches the
    // closing </A> too.
    probe.Parse("<a href>x</A><A HREF=y><a Href=\"\"><B href=z>");
    EXPECT_EQ((std::vector<int>{ 0, 0, 1, 1, 1 }), probe.hrefs);
    EXPECT_EQ((std::vector<int>{ 1, 1, 1, 1, 0 }), probe.isAnchor);
}

TEST(AdvancedParser, IsNotCopyable)
{
    EXPECT_FALSE(std::is_copy_constructible<CAdvancedParser>::value);
    EXPECT_FALSE(std::is_copy_assignable<CAdvancedParser>::value);
}
