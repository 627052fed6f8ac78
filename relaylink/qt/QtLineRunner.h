#pragma once
// Runs line tasks on a QtSerialLine from the event loop: a task is woken when a reply has
// come whole (its end is in, whatever its length) or when its time is up, never at every
// byte of a reply, so that the window goes on taking the user's input while the relay is
// waited for and costs little while it monitors. A task's writes do not wait for the line: a line that
// holds the program's output back holds up nothing.
#include "relaylink/LineRunner.h"
#include "relaylink/qt/QtSerialLine.h"

#include <QObject>
#include <QTimer>

namespace relaylink {

class QtLineRunner final : public QObject, public LineRunner {
public:
    explicit QtLineRunner(QtSerialLine& line, QObject* parent = nullptr);
    ~QtLineRunner() override;

protected:
    void wakeAt(const LineWait& wait) override;
    void stopWaiting() override;
    void stepping(bool on) override;

private:
    QtSerialLine& line_;
    QTimer timer_;
};

} // namespace relaylink
