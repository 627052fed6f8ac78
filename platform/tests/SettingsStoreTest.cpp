#include "platform/QtSettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(SettingsStore, IniFileKeepsValuesAcrossInstances)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("test.ini");
    {
        QtSettingsStore s(file, "Selvan");
        EXPECT_FALSE(s.value("Path").has_value());
        s.setValue("Path", "/opt/selvan dir");
        s.setValue("Port", "3");
        s.sync();
    }
    QtSettingsStore again(file, "Selvan");
    EXPECT_EQ(again.valueOr("Path", ""), "/opt/selvan dir");
    EXPECT_EQ(again.intValueOr("Port", 1), 3);
    again.remove("Port");
    EXPECT_EQ(again.intValueOr("Port", 1), 1);
}

TEST(SettingsStore, BadIntegerFallsBack)
{
    MemorySettingsStore s;
    s.setValue("n", "12abc");
    EXPECT_EQ(s.intValueOr("n", 4), 4);
    s.setValue("n", "-2");
    EXPECT_EQ(s.intValueOr("n", 4), -2);
}
