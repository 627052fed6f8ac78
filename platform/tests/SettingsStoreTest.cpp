#include "platform/QtSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A value that is not UTF-8 (a file name in another encoding, in a recent list) comes
// back as the same bytes; UTF-8 values stay plain texts in the file.
TEST(SettingsStore, IniFileKeepsValuesThatAreNotUtf8)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("test.ini");
    const std::string name = "/work/pr\xfc\xe9" "fung \xff.vfx";
    {
        QtSettingsStore s(file, "Dorvik");
        s.setValue("Recent File List/File1", name);
        s.setValue("Recent File List/File2", "/work/Prüfung.vfx");
        s.sync();
    }
    QtSettingsStore again(file, "Dorvik");
    EXPECT_EQ(again.value("Recent File List/File1"), name);
    EXPECT_EQ(again.value("Recent File List/File2"), "/work/Prüfung.vfx");
}

// Dorvik sets its recent list at every diagram opened, mostly to what the file holds: a
// value set to what it already is leaves the file as it was (not written again).
TEST(SettingsStore, IniFileIsRewrittenOnlyForAChangedValue)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("test.ini");
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    {
        QtSettingsStore s(file, "Tarvel");
        s.setValue("Recent File List/File1", "/work/plant.vfx");
        s.setValue("Recent File List/File2", "/work/press.vfx");
        s.sync();
    }
    const ino_t written = inode();
    ASSERT_NE(written, ino_t{0});
    {
        QtSettingsStore s(file, "Tarvel");
        s.setValue("Recent File List/File1", "/work/plant.vfx");
        s.setValue("Recent File List/File2", "/work/press.vfx");
        s.remove("Recent File List/File3");   // not there
        s.sync();
    }
    EXPECT_EQ(inode(), written);
    {
        QtSettingsStore s(file, "Tarvel");
        s.setValue("Recent File List/File1", "/work/press.vfx");
        s.setValue("Recent File List/File2", "/work/plant.vfx");
        s.sync();
    }
    EXPECT_NE(inode(), written);
    QtSettingsStore again(file, "Tarvel");
    EXPECT_EQ(again.valueOr("Recent File List/File1", ""), "/work/press.vfx");
    EXPECT_EQ(again.valueOr("Recent File List/File2", ""), "/work/plant.vfx");
}

// The file is edited by hand (or by the other program) while a program runs: reload takes
// the edit in, and keeps what the program itself has set meanwhile.
TEST(SettingsStore, ReloadTakesInTheFileAsEditedBesideTheProgram)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("test.ini");
    QtSettingsStore s(file, "Selvan");
    s.setValue("LanguageName", "Hurvel.dll");
    s.sync();
    s.setValue("Port", "2");
    {
        QFile edit(file);
        ASSERT_TRUE(edit.open(QIODevice::Append));
        edit.write("\n[SerialPorts]\nCOM1=/dev/ttyACM0\n");
    }
    EXPECT_FALSE(s.shared().value("SerialPorts/COM1").has_value());   // read at start only
    s.reload();
    EXPECT_EQ(s.shared().value("SerialPorts/COM1"), "/dev/ttyACM0");
    EXPECT_EQ(s.value("Port"), "2");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    for (const char* line : {"LanguageName=Hurvel.dll", "Port=2", "COM1=/dev/ttyACM0"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();

    MemorySettingsStore memory;   // nothing stored elsewhere to take in
    memory.setValue("Port", "3");
    memory.reload();
    EXPECT_EQ(memory.value("Port"), "3");
}

TEST(SettingsStore, BadIntegerFallsBack)
{
    MemorySettingsStore s;
    s.setValue("n", "12abc");
    EXPECT_EQ(s.intValueOr("n", 4), 4);
    s.setValue("n", "-2");
    EXPECT_EQ(s.intValueOr("n", 4), -2);
}
