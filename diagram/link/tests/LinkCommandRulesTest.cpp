// When the Relay menu offers each command.
#include "diagram/link/LinkCommandRules.h"
#include "diagram/model/Commands.h"

#include <gtest/gtest.h>

using namespace dorvik;

TEST(LinkCommandRules, EachCommandByTheViewsState)
{
    // Flags left out of an initializer keep their defaults, so each state differs from idle in
    // just the flags it names.
    const DiagramModes idle{};
    const DiagramModes connected{.connected = true};
    // Monitoring and uploading come with connected set, so their columns show what each mode
    // changes on top of a plain link.
    const DiagramModes monitoring{.monitoring = true, .connected = true};
    const DiagramModes uploading{.connected = true, .uploading = true};
    const DiagramModes simulating{.simulating = true};
    struct Case {
        int command;
        bool idle, connected, monitoring, uploading, simulating;
    };
    // The columns follow the five states above. DeviceRun is offered without a link, but not while
    // monitoring or uploading. DeviceClock is the one command offered in both of those modes, and
    // DeviceStop is offered in none of the five states.
    const Case cases[] = {
        {cmd::DeviceConnect, true, true, false, true, true},
        {cmd::DeviceWrite, false, true, false, false, false},
        {cmd::DeviceRead, false, true, false, false, false},
        {cmd::DeviceLanguage, false, true, false, false, false},
        {cmd::DeviceRun, true, true, false, false, true},
        {cmd::DeviceClock, false, true, true, true, false},
        {cmd::DevicePassword, false, true, true, false, false},
        {cmd::DeviceMonitor, false, true, true, false, false},
        {cmd::DeviceSettings, true, true, false, true, false},
        {cmd::DeviceStop, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkCommandEnabled(c.command, idle), c.idle) << c.command;
        EXPECT_EQ(LinkCommandEnabled(c.command, connected), c.connected) << c.command;
        EXPECT_EQ(LinkCommandEnabled(c.command, monitoring), c.monitoring) << c.command;
        EXPECT_EQ(LinkCommandEnabled(c.command, uploading), c.uploading) << c.command;
        EXPECT_EQ(LinkCommandEnabled(c.command, simulating), c.simulating) << c.command;
    }
}
