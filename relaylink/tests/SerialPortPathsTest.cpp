#include "relaylink/SerialPortPaths.h"

#include "platform/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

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

// Both programs keep a store of their own group ("[Selvan]") on the one settings file; the
// device paths live outside it, in "[SerialPorts]", where a user sets them by hand too.
TEST(SerialPortPaths, OneKeyInTheSettingsFileForBothPrograms)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("logicrelay.ini");
    const auto fileText = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    };
    const auto write = [&](const char* text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    struct Case {
        const char* name;
        const char* file;
        const char* com3;
    };
    const Case cases[] = {
        {"set by hand", "[SerialPorts]\nCOM3=/dev/ttyUSB0\n", "/dev/ttyUSB0"},
        {"an earlier version's key", "[Selvan]\nSerialPorts\\COM3=/dev/ttyACM0\n", "/dev/ttyACM0"},
        {"the shared key over the earlier one", "[SerialPorts]\nCOM3=/dev/ttyUSB0\n\n[Selvan]\nSerialPorts\\COM3=/dev/ttyACM0\n",
         "/dev/ttyUSB0"},
        {"none", "[Selvan]\nPath=/opt\n", "/dev/ttyS2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file);
        const platform::QtSettingsStore program(file, "Selvan");
        EXPECT_EQ(devicePathForPort(program, 3), c.com3);
    }

    // What Dorvik's port dialog sets is what Selvan opens, and the file says it as a user would.
    write("");
    {
        platform::QtSettingsStore dorvik(file, "Selvan");
        setDevicePathForPort(dorvik, 5, "/dev/ttyUSB7");
        dorvik.sync();
    }
    EXPECT_NE(fileText().find("[SerialPorts]\nCOM5=/dev/ttyUSB7\n"), std::string::npos) << fileText();
    EXPECT_EQ(devicePathForPort(platform::QtSettingsStore(file, "Selvan"), 5), "/dev/ttyUSB7");
}
