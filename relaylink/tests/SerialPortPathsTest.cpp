#include "relaylink/SerialPortPaths.h"

#include <gtest/gtest.h>

using namespace relaylink;

TEST(SerialPortPaths, DefaultsAndSettings)
{
    platform::MemorySettingsStore settings;
    EXPECT_EQ(devicePathForPort(settings, 1), "/dev/ttyS0");
    EXPECT_EQ(devicePathForPort(settings, 4), "/dev/ttyS3");
    EXPECT_EQ(devicePathForPort(settings, 5), "/dev/ttyUSB0");
    EXPECT_EQ(devicePathForPort(settings, 8), "/dev/ttyUSB3");
    settings.setValue("SerialPorts/COM2", "/dev/ttyACM0");
    EXPECT_EQ(devicePathForPort(settings, 2), "/dev/ttyACM0");
    settings.setValue("SerialPorts/COM3", "");
    EXPECT_EQ(devicePathForPort(settings, 3), "/dev/ttyS2") << "an empty setting keeps the default";
    for (int bad : {0, 9, -1}) EXPECT_EQ(devicePathForPort(settings, bad), "") << bad;
    EXPECT_EQ(portSettingKey(7), "SerialPorts/COM7");
}
