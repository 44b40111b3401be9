// Fields of the service's check reply, and the success test on "Velsor_id".
#include <gtest/gtest.h>

#include <string>

#include "net/ReplyFields.h"

namespace {

// The field's value, or "<none>" for NULL.
std::string Field(const char* reply, const char* name)
{
    char* value = FindReplyField(reply, name);
    std::string result = value ? value : "<none>";
    delete[] value;
    return result;
}

}  // namespace

TEST(FindReplyField, Table)
{
    const struct {
        const char* reply;
        const char* name;
        const char* expected;
    } cases[] = {
        { "Velsor_id: 0\n", "Velsor_id", "0" },
        { "velsor_ID:0\n", "Velsor_id", "0" },
        { "VELSOR_ID: 0", "velsor_id", "0" },                        // last line without a line feed
        { "Velsor_id : 0\n", "Velsor_id", "<none>" },                // blank before the colon
        { " Velsor_id: 0\n", "Velsor_id", "<none>" },                // the name must start the line
        { "Velsor_idx: 0\n", "Velsor_id", "<none>" },
        { "Velsor_i: 0\n", "Velsor_id", "<none>" },
        { "Vvid: \t 2.09@1002 \t\r\n", "Vvid", "2.09@1002" },        // trimmed at both ends
        { "Vvid:\r\n", "Vvid", "" },                                 // empty value
        { "Vvid:", "Vvid", "" },
        { "A: 1\r\nB: 2\r\n\r\nVvid: 2.09\r\n", "Vvid", "<none>" },  // after the first empty line (CR LF)
        { "A: 1\n\nVvid: 2.09\n", "Vvid", "<none>" },                // after the first empty line (LF)
        { "A: 1\n\r", "Vvid", "<none>" },                            // a lone CR at the end ends the block
        { "A: 1\r\nB: 2\r\nVvid: 2.09\r\n", "Vvid", "2.09" },        // CR LF lines
        { "A: 1\nB: 2\nVvid: 2.09\n", "Vvid", "2.09" },              // LF lines
        { "A: x\rVvid: 2.09\n", "Vvid", "<none>" },                  // a lone CR does not end a line
        { "HTTP/1.0 200 OK\r\nVisrv: img.test@8080\r\n\r\n", "visrv", "img.test@8080" },
        { "Vvid: 1\nVvid: 2\n", "Vvid", "1" },                       // the first one counts
        { "", "Vvid", "<none>" },
        { "\nVvid: 2.09\n", "Vvid", "<none>" },
        { NULL, "Vvid", "<none>" },
        { "Vvid: 2.09\n", NULL, "<none>" },
        { ": 2.09\n", "", "<none>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply ? c.reply : "<null>") + " / " + (c.name ? c.name : "<null>"));
        EXPECT_EQ(c.expected, Field(c.reply, c.name));
    }
}

TEST(IsReplyOk, Table)
{
    const struct {
        const char* reply;
        int expected;
    } cases[] = {
        { "Velsor_id: 0\n", 1 },
        { "Velsor_id: 0042\n", 1 },
        { "velsor_id:   0 \r\n", 1 },
        { "Velsor_id: 1\n", 0 },
        { "Velsor_id: \n", 0 },
        { "Velsor_id: x0\n", 0 },
        { "Visrv: a@1\n", 0 },
        { "\nVelsor_id: 0\n", 0 },
        { "", 0 },
        { NULL, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "<null>");
        EXPECT_EQ(c.expected, IsReplyOk(c.reply));
    }
}
