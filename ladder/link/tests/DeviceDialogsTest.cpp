// The device dialogs on Qt's offscreen platform.
#include "ladder/app/SelvanApplication.h"
#include "ladder/link/DeviceDialogs.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/ProgressDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace selvan;

namespace {

// Builds each dialog directly, works its controls with click and setText, and checks what reaches
// the program tables, the returned entries or the simulated clock. No dialog runs a modal loop:
// the tests call CmOk, EvTimer or Step themselves and then read result() or the control states.
// Refused entries are read from a recording message sink. The last test instead compares grabbed
// pixels of the progress box.
platform::StringTable strings()
{
    platform::StringTable s;
    LoadSelvanStrings(s);
    return s;
}

template <class W>
W* control(QWidget& dialog, int id)
{
    // Id 102 looks up the object name Control102. findChild gives null when the name or the widget
    // class does not match, so id and W must both fit before a caller dereferences the result.
    return dialog.findChild<W*>(QStringLiteral("Control%1").arg(id));
}

struct FixedClock : LocalClock {
    LocalDateTime Now() const override { return {4, 9, 37, 12, 6, 2025}; }
};

} // namespace

TEST(COMMDialog, PortChoiceAndTheLinkedForm)
{
    const auto s = strings();
    ProgramTables t;
    InitStartValues(t);
    {
        COMMDialog d(t, s);
        EXPECT_TRUE(control<QRadioButton>(d, 102)->isChecked());
        // The click alone stores the port: 7 is in the tables before any button closes the dialog.
        control<QRadioButton>(d, 109)->click();
        EXPECT_EQ(t.setting(Setting::PortNumber), 7);
        EXPECT_FALSE(control<QRadioButton>(d, 102)->isChecked());
        EXPECT_TRUE(control<QRadioButton>(d, 109)->isChecked());
        control<QPushButton>(d, COMMDialog::Disconnect)->click();
        EXPECT_EQ(d.result(), COMMDialog::Disconnect);
    }
    // With the link up, port button 107 and button 1 are off, while Disconnect stays available to
    // end the link.
    t.Mode.Linked = true;
    COMMDialog d(t, s);
    EXPECT_FALSE(control<QRadioButton>(d, 107)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(d, 1)->isEnabled());
    EXPECT_TRUE(control<QPushButton>(d, COMMDialog::Disconnect)->isEnabled());
}

TEST(IDNumDialog, RefusesNumbersOutsideTheRangeAndReturnsTheOptions)
{
    const auto s = strings();
    platform::RecordingMessageSink messages;
    IdDialogSetup setup;
    setup.currentStation = 5;
    setup.options = {1, 1, 0, 0, 1, 2};
    setup.roleEnabled = false;
    IDNumDialog d(setup, s, messages);
    EXPECT_EQ(control<QLineEdit>(d, 104)->text(), "05");
    EXPECT_FALSE(control<QPushButton>(d, IDNumDialog::Search)->isEnabled());
    EXPECT_FALSE(control<QRadioButton>(d, 109)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(d, 111)->isChecked());   // option [1] = 1
    EXPECT_FALSE(control<QCheckBox>(d, 114)->isChecked());   // option [2] = 0

    d.newNumber()->setText("-1");                            // typed text passes a validator; this does not
    // The refused OK empties the field but leaves the dialog in use, so the valid number below
    // goes through the same object.
    d.CmOk();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::BadStationNumber);
    EXPECT_TRUE(messages.shown[0].beep);
    EXPECT_TRUE(d.newNumber()->text().isEmpty());

    d.newNumber()->setText("7");
    control<QCheckBox>(d, 111)->click();
    control<QCheckBox>(d, 113)->click();
    control<QComboBox>(d, 116)->setCurrentIndex(3);
    d.CmOk();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.chosen().newStation, 7);
    // From {1, 1, 0, 0, 1, 2}, box 111 turns [1] from 1 to 0 (it is ticked on 0), box 113 turns
    // [3] from 0 to 1, and list 116 puts its index 3 in [5]. The rest passes through.
    EXPECT_EQ(d.chosen().options, (std::array<int, 6>{1, 0, 0, 1, 1, 3}));
}

TEST(PasswordDialogs, EntriesAreHiddenAndTheEraseChoiceDisablesTheField)
{
    const auto s = strings();
    PASSDialog read(false, s);
    EXPECT_EQ(read.password()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(read.clearInstead()->isEnabled());
    PASSDialog write(true, s);
    write.password()->setText("0815");
    // Choosing to erase keeps the typed number, so entry() returns 815 as well (the leading zero
    // is lost) and the flag tells the two cases apart.
    write.clearInstead()->click();
    EXPECT_FALSE(write.password()->isEnabled());
    EXPECT_TRUE(write.entry().clearInstead);
    EXPECT_EQ(write.entry().password, 815);

    WRITEPASSDialog none(false, s);
    EXPECT_EQ(none.current(), nullptr);
    none.fresh()->setText("12345");
    EXPECT_EQ(none.entry().fresh, 1234);                     // four digits at most
    WRITEPASSDialog change(true, s);
    EXPECT_EQ(change.current()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(change.fresh()->echoMode(), QLineEdit::Password);
}

TEST(RTCSetDialog, OfflineFollowsTheComputerClockOnlineChecksTheEntry)
{
    const auto s = strings();
    platform::RecordingMessageSink messages;
    FixedClock pc;
    SimClock clock;
    {
        RTCSetDialog offline(clock, false, pc, s, messages);
        EXPECT_TRUE(offline.timerRunning());
        EXPECT_FALSE(offline.field(ClockField::Year)->isEnabled());
        // The tick is called by hand, so no time has to pass. It copies the computer's time into
        // the clock, with 2025 stored as 25, and refreshes the fields.
        offline.EvTimer();
        EXPECT_EQ(clock.Year, 25);
        EXPECT_EQ(clock.Hour, 9);
        EXPECT_EQ(offline.field(ClockField::Minute)->text(), "37");
        offline.CmOk();
        EXPECT_EQ(offline.result(), 1);
        EXPECT_FALSE(offline.timerRunning());
    }
    RTCSetDialog online(clock, true, pc, s, messages);
    EXPECT_FALSE(online.timerRunning());
    online.field(ClockField::Year)->setText("23");
    online.field(ClockField::Month)->setText("02");
    // 2023 is no leap year, so day 29 is refused and the message carries February's last day, 28.
    // The single message also shows that the offline part raised none.
    online.field(ClockField::Day)->setText("29");
    online.CmOk();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::BadDay);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"28"});
    EXPECT_NE(online.result(), 1);

    // Month 02 and day 29 stand from the refused try. With year 24 the date is valid, so the check
    // now stops at hour 24.
    online.field(ClockField::Year)->setText("24");
    online.field(ClockField::Hour)->setText("24");
    online.CmOk();
    EXPECT_EQ(messages.shown.back().textId, DeviceText::HourMinute);

    online.field(ClockField::Hour)->setText("18");
    online.field(ClockField::Minute)->setText("05");
    online.CmOk();
    EXPECT_EQ(online.result(), 1);
    EXPECT_EQ(clock.Day, 29);
    EXPECT_EQ(clock.Weekday, 4);                             // 29.02.2024 was a Thursday
    EXPECT_EQ(clock.MinuteUnits, 5);
}

TEST(LangSetDialog, OpensOnTheLanguageAndReturnsTheClickedOne)
{
    const auto s = strings();
    LangSetDialog d(3, s);
    EXPECT_TRUE(d.button(3)->isChecked());
    // button() takes the language number itself, and the click alone changes chosen(), without OK.
    d.button(6)->click();
    EXPECT_EQ(d.chosen(), 6);
}

TEST(ProgressBoxes, GaugeStepsAndTheSearchBoxCancels)
{
    SPEEDDialog box;
    box.Open("Reading", 3);
    for (int i = 0; i < 5; ++i) box.Step();
    EXPECT_EQ(box.gauge()->value(), 3);                     // never past the end
    box.Open("Again", 50);
    EXPECT_EQ(box.gauge()->value(), 0);
    bool cancelled = false;
    SPEED2Dialog search([&] { cancelled = true; }, "Cancel");
    search.findChild<QPushButton*>(QStringLiteral("Control2"))->click();
    EXPECT_TRUE(cancelled);
}

// A drawn step paints the gauge once, as setting its value does: what the window shows
// after each step is what a whole repaint draws, through the phases of a transfer (the
// box reopened with a new caption, starting at 0, after it was closed or while it is
// still up) and whatever the count. A caption wider than the box widens it in place.
TEST(ProgressBoxes, EveryDrawnStepShowsTheWholeGauge)
{
    QWidget window;
    window.show();
    SPEEDDialog box(&window);
    // With no interval between repaints each step is drawn at once; a step held back would leave
    // the screen behind the gauge's value and fail the comparison.
    box.setRepaintInterval(std::chrono::milliseconds{0});
    struct ShowsAndHides : QObject {
        int shows = 0;
        int hides = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            shows += e->type() == QEvent::Show;
            hides += e->type() == QEvent::Hide;
            return false;
        }
    } counted;
    box.installEventFilter(&counted);
    // Takes the pixels shown in the window after pending events have run. Both images are
    // converted to RGB32 so that a different format or alpha does not make them unequal.
    const auto onScreen = [&] {
        QCoreApplication::processEvents();
        return box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // grab() renders the box afresh into a pixmap, which gives the reference for a complete
    // repaint.
    const auto drawnWhole = [&] { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (const bool closedBetween : {true, false}) {
        SCOPED_TRACE(closedBetween ? "closed between the phases" : "up through the phases");
        counted.shows = counted.hides = 0;
        for (const int steps : {7, 100, 260}) {
            QString caption = QStringLiteral("Phase of %1").arg(steps);
            if (steps == 260) caption += QStringLiteral(": a caption that is longer than the gauge of the box is wide");
            box.Open(caption, steps);
            EXPECT_EQ(box.text()->text(), caption);
            EXPECT_EQ(box.gauge()->value(), 0);
            ASSERT_EQ(onScreen(), drawnWhole()) << steps << " steps, opened";
            EXPECT_GE(box.text()->width(), box.text()->sizeHint().width()) << steps << " steps, opened";
            for (int n = 1; n <= steps; ++n) {
                EXPECT_TRUE(box.Step());
                // Thins out the image comparisons: for 260 steps they fall on step 1, the 28
                // multiples of 9 up to 252, and step 260, 30 in all. For 7 steps each one is
                // compared.
                if (steps < 100 || n == 1 || n % 9 == 0 || n == steps) {
                    ASSERT_EQ(onScreen(), drawnWhole()) << steps << " steps, at " << n;
                }
            }
            EXPECT_EQ(box.gauge()->value(), steps);
            if (closedBetween) box.hide();
        }
        // After the closed pass the box is already hidden and this sends no further event, hence 3
        // hides, not 4. In the other pass it gives the single hide, and reopening the visible box
        // adds no show.
        box.hide();
        EXPECT_EQ(counted.shows, closedBetween ? 3 : 1);
        EXPECT_EQ(counted.hides, closedBetween ? 3 : 1);
    }
}
