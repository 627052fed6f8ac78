#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"

#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace selvan;

TEST(MainWindow, BuildsShowsAndClosesOffscreen)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    SelvanApplication app;
    MainWindow& frame = app.InitMainWindow();
    frame.show();
    EXPECT_TRUE(frame.isVisible());
    ASSERT_NE(frame.client(), nullptr);
    EXPECT_TRUE(frame.client()->subWindowList().isEmpty()); // no editor before New or Open
    EXPECT_TRUE(frame.close());
}
