/*
 * Checks the text of the desktop entry and MIME package, above all how a program path is quoted
 * for the Exec line and which input gives no text.
 */
#include "diagram/app/ShellRegistration.h"

#include <gtest/gtest.h>

using namespace dorvik;

TEST(ShellRegistration, ExecLineQuotesThePath)
{
    EXPECT_EQ(DesktopExecLine("/opt/relay tools/bin/dorvik"), "\"/opt/relay tools/bin/dorvik\" %f");
    // '$' takes a backslash inside quotes, which the string value doubles.
    EXPECT_EQ(DesktopExecLine("/home/a$b/dorvik"), "\"/home/a\\\\$b/dorvik\" %f");
    EXPECT_EQ(DesktopExecLine("/x/\"q\"/d"), "\"/x/\\\\\"q\\\\\"/d\" %f");
    EXPECT_EQ(DesktopExecLine("/x/100%/d"), "\"/x/100%%/d\" %f");
    // One backslash becomes two inside the quotes, and the string value doubles both, so four
    // stand in the line.
    EXPECT_EQ(DesktopExecLine("/x/a\\b"), "\"/x/a\\\\\\\\b\" %f");
    // A line break would end the value early, so no line is built.
    EXPECT_EQ(DesktopExecLine("/x/a\nExec=rm"), std::nullopt);
}

TEST(ShellRegistration, EntryNamesTheDiagramType)
{
    const auto entry = DesktopEntryText("/usr/bin/dorvik", "/icons/dorvik.png");
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->find("Exec=\"/usr/bin/dorvik\" %f\n"), std::string::npos);
    EXPECT_NE(entry->find("MimeType=application/x-kdv-diagram;\n"), std::string::npos);
    EXPECT_NE(entry->find("Icon=/icons/dorvik.png\n"), std::string::npos);
    EXPECT_EQ(DesktopEntryText("/usr/bin/dorvik", "/i\n"), std::nullopt);
    EXPECT_NE(MimePackageText().find("<glob pattern=\"*.vfx\"/>"), std::string::npos);
}
