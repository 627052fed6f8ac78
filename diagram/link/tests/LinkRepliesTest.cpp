// Replies read from the relay: every field range-checked, a bad one named.
#include "diagram/link/LinkReplies.h"

#include <gtest/gtest.h>

using namespace dorvik;
using relaylink::DeviceCommand;
using relaylink::DeviceReply;

namespace {

// Dereferenced during static initialization, which is sound only because 1 is a valid station
// number.
const relaylink::IdNumber Station = *relaylink::IdNumber::fromInt(1);

// Builds a whole reply frame and parses it again, so the decoders get what a real exchange would
// hand them. parameters repeats what the request carried after its command letters, such as "1"
// for an analog channel or "R01" for the clock.
DeviceReply reply(DeviceCommand c, const std::string& data, const std::string& parameters = {})
{
    return DeviceReply::parse(DeviceReply::build(Station, c, data), c, parameters);
}

} // namespace

TEST(LinkReplies, GoodRepliesDecode)
{
    // Read as 1, 2 and 1, 1C, 1: running, version 2.1, model code 0x1C in hex, password set.
    const auto m = DecodeModelReply(reply(DeviceCommand::CmdModelRead, "1211C1"));
    // ASSERT, not EXPECT: the lines below dereference the result and must not run on an empty one.
    ASSERT_TRUE(m) << m.problem;
    EXPECT_TRUE(m->running);
    EXPECT_EQ(m->VersionText(), "2.1");
    EXPECT_EQ(m->modelCode, 0x1C);
    EXPECT_TRUE(m->passwordSet);

    // The first digit is the language and the second the edit mode, which stays a character; the
    // last four fill the settings in order.
    const auto s = DecodeSystemReply(reply(DeviceCommand::CmdSystemRead, "710231"));
    ASSERT_TRUE(s) << s.problem;
    EXPECT_EQ(s->language, 7);
    EXPECT_EQ(s->editMode, '1');
    EXPECT_EQ(s->settings, (SystemSettings{0, 2, 3, 1}));

    const auto a = DecodeAnalogReply(reply(DeviceCommand::CmdAnalogRead, "250-07", "1"));
    ASSERT_TRUE(a) << a.problem;
    EXPECT_EQ(*a, (AnalogChannel{250, -7, 0}));

    // Read as 1, 6, 23, 59, 30, 24, 12, 31. The 30 between minute and year matches none of the
    // fields checked below.
    const auto f = DecodeClockFields(reply(DeviceCommand::CmdValueRead, "16235930241231", "R01"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Complete());
    DeviceClock c;
    // Set beforehand, so that the check after ApplyTo proves the flag was cleared and not merely
    // left at its default.
    c.g_bRtcNotRunning = true;
    f->ApplyTo(c);
    EXPECT_FALSE(c.g_bRtcNotRunning);
    EXPECT_EQ(c.g_nRtcWeekday, 6);
    EXPECT_EQ(c.g_nRtcHour, 23);
    EXPECT_EQ(c.g_nRtcMinute, 59);
    EXPECT_EQ(c.g_nRtcYear, 24);
    EXPECT_EQ(c.g_nRtcMonth, 12);
    EXPECT_EQ(c.g_nRtcDay, 31);

    // The number is in the first two digits of the four, so "4200" gives 42.
    EXPECT_EQ(*DecodeIdReply(reply(DeviceCommand::CmdIdRead, "4200")), 42);
    // The digit is the reverse of the result: "0" decodes to true and "1" to false. The star takes
    // the decoded value, not whether there is one.
    EXPECT_TRUE(*DecodePasswordReply(reply(DeviceCommand::CmdPassword, "0")));
    EXPECT_FALSE(*DecodePasswordReply(reply(DeviceCommand::CmdPassword, "1")));
    EXPECT_EQ(*DecodeExpansionReply(reply(DeviceCommand::CmdExpansionRead, "31")), (ExpansionSettings{3, 1}));
}

TEST(LinkReplies, FieldsOutOfRangeAreProtocolErrors)
{
    struct Case {
        DeviceCommand command;
        std::string data, parameters, problem;
    };
    // Each row spoils one field, so the named problem can come from that field alone. Some limits
    // show here: languages 0 and 8 fail on both sides of the range, four expansion units are one
    // more than the good reply above, and lower-case "1c" is no valid model code.
    const Case cases[] = {
        {DeviceCommand::CmdModelRead, "2211C1", "", "run state"},
        {DeviceCommand::CmdModelRead, "1x11C1", "", "firmware version"},
        {DeviceCommand::CmdModelRead, "1211c1", "", "model code"},
        {DeviceCommand::CmdModelRead, "1211C2", "", "password flag"},
        {DeviceCommand::CmdSystemRead, "010231", "", "menu language"},
        {DeviceCommand::CmdSystemRead, "810231", "", "menu language"},
        {DeviceCommand::CmdSystemRead, "71023 ", "", "system setting"},
        {DeviceCommand::CmdExpansionRead, "41", "", "expansion units"},
        {DeviceCommand::CmdExpansionRead, "12", "", "expansion option"},
        {DeviceCommand::CmdAnalogRead, "25A+07", "1", "analog gain"},
        {DeviceCommand::CmdAnalogRead, "250*07", "1", "analog offset sign"},
        {DeviceCommand::CmdAnalogRead, "250+51", "1", "analog offset"},
        {DeviceCommand::CmdIdRead, "9A00", "", "station number"},
        {DeviceCommand::CmdPassword, "2", "", "password result"},
    };
    for (const Case& c : cases) {
        const DeviceReply r = reply(c.command, c.data, c.parameters);
        // The frame itself has to be accepted first; otherwise the decoder would fail for another
        // reason than the field under test.
        ASSERT_TRUE(r.accepted()) << c.data;
        std::string problem;
        // The decoders return different types, so only the problem text is carried out of the
        // switch. A command without a case leaves it empty, and the comparison below then fails.
        switch (c.command) {
        case DeviceCommand::CmdModelRead: problem = DecodeModelReply(r).problem; break;
        case DeviceCommand::CmdSystemRead: problem = DecodeSystemReply(r).problem; break;
        case DeviceCommand::CmdExpansionRead: problem = DecodeExpansionReply(r).problem; break;
        case DeviceCommand::CmdAnalogRead: problem = DecodeAnalogReply(r).problem; break;
        case DeviceCommand::CmdIdRead: problem = DecodeIdReply(r).problem; break;
        case DeviceCommand::CmdPassword: problem = DecodePasswordReply(r).problem; break;
        default: break;
        }
        EXPECT_EQ(problem, c.problem) << c.data;
    }
}

TEST(LinkReplies, ARefusalOrAMissingReplyGivesNoValue)
{
    const DeviceReply refused = DeviceReply::parse(DeviceReply::buildRefusal(Station, '3'),
                                                   DeviceCommand::CmdModelRead, std::string_view{});
    EXPECT_FALSE(DecodeModelReply(refused));
    // A default-built reply stands for no reply at all and must give no value, just as a refusal
    // does.
    EXPECT_FALSE(DecodeModelReply(DeviceReply{}));
}

TEST(LinkReplies, TheClockIsTakenFieldByField)
{
    // What the stored clock holds before each reply: 7 May 2023, Sunday 08:15.
    DeviceClock stored;
    stored.g_nRtcYear = 23;
    stored.g_nRtcMonth = 5;
    stored.g_nRtcDay = 7;
    stored.g_nRtcWeekday = 0;
    stored.g_nRtcHour = 8;
    stored.g_nRtcMinute = 15;
    struct Case {
        std::string data;
        DeviceClock expected;   // the stored clock after the reply
        bool complete;
    };
    // Starts from a copy of the stored clock and overwrites every field, so each row below spells
    // out the full result, kept values included.
    const auto with = [&stored](int y, int mo, int d, int wd, int h, int mi, bool stopped = false) {
        DeviceClock c = stored;
        c.g_nRtcYear = y;
        c.g_nRtcMonth = mo;
        c.g_nRtcDay = d;
        c.g_nRtcWeekday = wd;
        c.g_nRtcHour = h;
        c.g_nRtcMinute = mi;
        c.g_bRtcNotRunning = stopped;
        return c;
    };
    // A field out of range keeps its stored value while the others are taken: hour 24 leaves 8,
    // minute 60 leaves 15, weekday 7 leaves 0, year "2A" leaves 23. One such field makes the reply
    // incomplete. So does a leading 0, as in the last row, where every field is good but the clock
    // stands still.
    const Case cases[] = {
        {"16235930241231", with(24, 12, 31, 6, 23, 59), true},
        // A clock never set: month 00 and day 00 leave the stored month and day.
        {"00000000000000", with(0, 5, 7, 0, 0, 0, true), false},
        {"10000000000000", with(0, 5, 7, 0, 0, 0), false},
        {"17235930241231", with(24, 12, 31, 0, 23, 59), false},
        {"16245930241231", with(24, 12, 31, 6, 8, 59), false},
        {"16236030241231", with(24, 12, 31, 6, 23, 15), false},
        {"162359302A1231", with(23, 12, 31, 6, 23, 59), false},
        {"16235930241331", with(24, 5, 31, 6, 23, 59), false},
        {"16235930241232", with(24, 12, 7, 6, 23, 59), false},
        {"06235930241231", with(24, 12, 31, 6, 23, 59, true), false},
    };
    for (const Case& c : cases) {
        const auto f = DecodeClockFields(reply(DeviceCommand::CmdValueRead, c.data, "R01"));
        ASSERT_TRUE(f) << c.data;
        EXPECT_EQ(f->Complete(), c.complete) << c.data;
        // A fresh copy for each row, so that fields taken from one reply don't show up as kept
        // values in the next.
        DeviceClock clock = stored;
        f->ApplyTo(clock);
        EXPECT_EQ(clock, c.expected) << c.data;
    }
    // A refusal is no clock reply at all.
    EXPECT_FALSE(DecodeClockFields(DeviceReply::parse(DeviceReply::buildRefusal(Station, '6'),
                                                      DeviceCommand::CmdValueRead, std::string_view{})));
}
