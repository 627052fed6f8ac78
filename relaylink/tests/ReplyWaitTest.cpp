// How many more bytes a begun reply still owes: the count the line waits for before it
// wakes its reader. A count beyond what the reply still has would hold the reply to the
// end of its try, so it never asks for more; and once the mark has told an answer's
// length, it asks for all the rest in one go.
#include "relaylink/DeviceReply.h"
#include "relaylink/ReplyWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace relaylink;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);

struct Case {
    const char* name;
    Bytes reply;
    LengthSet lengths;   // the lengths an answer to the request can have
    bool oneGo;          // the rest is asked for in one go once the mark is in
};

} // namespace

TEST(BytesStillExpected, NeverMoreThanTheReplyStillOwesAndTheRestInOneGo)
{
    const std::vector<Case> cases = {
        {"an answer of the one length", DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040"), LengthSet{16}, true},
        {"a refusal", DeviceReply::buildRefusal(Station, '4'), LengthSet{16}, true},
        {"the short form of two", DeviceReply::build(Station, DeviceCommand::CmdValueRead, "123456"), LengthSet{16, 20}, true},
        {"the long form of two", DeviceReply::build(Station, DeviceCommand::CmdValueRead, "1234123456"), LengthSet{16, 20},
         false},
        {"an answer of any length", DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040"), LengthSet::any(),
         false},
        {"the longest reply", DeviceReply::build(Station, DeviceCommand::CmdParamRead, std::string(245, '0')),
         LengthSet{255}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t noise : {0, 3}) {
            SCOPED_TRACE(std::to_string(noise) + " bytes of noise before it");
            Bytes received(noise, 'x');
            EXPECT_EQ(bytesStillExpected(received, c.lengths), 0u) << "nothing begun: the reader waits for its head";
            for (const std::uint8_t byte : c.reply) {
                received.push_back(byte);
                const std::size_t begun = received.size() - noise;
                const std::size_t owed = bytesStillExpected(received, c.lengths);
                EXPECT_LE(owed, c.reply.size() - begun) << "after " << begun << " bytes";
                if (begun == 2 && c.oneGo) {
                    EXPECT_EQ(owed, c.reply.size() - begun) << "the rest in one go";
                }
                if (begun < c.reply.size() && begun >= 2 && !c.lengths.isAny()) {
                    EXPECT_GT(owed, 0u) << "after " << begun << " bytes";
                }
            }
            EXPECT_EQ(bytesStillExpected(received, c.lengths), 0u) << "the reply is whole";
        }
    }
}
