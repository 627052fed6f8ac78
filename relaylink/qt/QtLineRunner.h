#pragma once
// Runs line tasks on a QtSerialLine from the event loop: a task is woken when the port
// has input or when its time is up, so that the window goes on taking the user's input
// while the relay is waited for.
#include "relaylink/LineRunner.h"
#include "relaylink/qt/QtSerialLine.h"

#include <QObject>
#include <QTimer>

namespace relaylink {

class QtLineRunner final : public QObject, public LineRunner {
public:
    explicit QtLineRunner(QtSerialLine& line, QObject* parent = nullptr);

protected:
    void wakeAt(const LineWait& wait) override;
    void stopWaiting() override;

private:
    QtSerialLine& line_;
    QTimer timer_;
};

} // namespace relaylink
