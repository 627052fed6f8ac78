/*
 * Checks how a relay's one-character refusal code becomes a message, and that reporting one holds
 * the program's Busy flag for exactly as long as the message is shown.
 */
#include "ladder/link/RefusalMessage.h"
#include "LinkTestPrograms.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(RefusalMessage, EveryCodeIsShown)
{
    struct Case { char code; int text; const char* arg; };
    // Codes without a text of their own share 3027 and pass the code as its argument; an
    // unprintable one is spelled in hex, so 5 gives 0x05.
    const Case cases[] = {{'1', 3002, nullptr}, {'7', 3008, nullptr}, {'8', 3023, nullptr},
                          {'9', 3024, nullptr}, {'A', 3027, "A"},      {'Z', 3027, "Z"},
                          {'\x05', 3027, "0x05"}};
    for (const Case& c : cases) {
        const platform::Message m = RefusalMessage(c.code);
        EXPECT_EQ(m.textId, c.text) << c.code;
        EXPECT_EQ(m.captionId, 3001);
        EXPECT_TRUE(m.beep);
        EXPECT_EQ(m.icon, platform::MessageIcon::Information);
        const std::vector<std::string> args = c.arg ? std::vector<std::string>{c.arg} : std::vector<std::string>{};
        EXPECT_EQ(m.args, args) << c.code;
    }
}

TEST(RefusalMessage, ShownWhileBusy)
{
    // Busy is sampled inside show, because after ReportRefusal returns it is already cleared.
    struct BusySink : platform::MessageSink {
        ProgramTables* t = nullptr;
        bool busyWhileShown = false;
        platform::MessageAnswer show(const platform::Message&) override
        {
            busyWhileShown = t->Mode.Busy;
            return platform::MessageAnswer::Ok;
        }
    } sink;
    auto t = linktest::NewProgram();
    sink.t = t.get();
    ReportRefusal(*t, sink, '3');
    EXPECT_TRUE(sink.busyWhileShown);
    EXPECT_FALSE(t->Mode.Busy);
}
