#pragma once
// The main window on the virtual relay with a realistic diagram of the sample model open,
// connected through the port dialog: the set-up of the transfer tests.
#include "ShellFixture.h"

#include "diagram/link/tests/TransferSamples.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include <QTest>

#include <string>
#include <vector>

namespace dorvik {

// Waits, the event loop running, until a frame whose letters (bytes 5 on) start with
// `letters` came to the relay.
inline bool untilRelayGets(relaytest::VirtualRelay& relay, const std::string& letters, int ms)
{
    const std::size_t before = relay.receivedFrames().size();
    return QTest::qWaitFor([&] {
        const std::vector<relaylink::Bytes> f = relay.receivedFrames();
        for (std::size_t i = before; i < f.size(); ++i)
            if (f[i].size() > 7 && std::string(f[i].begin() + 5, f[i].end()).starts_with(letters)) return true;
        return false;
    }, ms);
}

class RealisticDiagramOnRelay : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    std::string written;   // the diagram's program, as a write gives it to the relay

    void SetUp() override
    {
        ShellFixture::SetUp();
        relay.with([](relaytest::RelayDevice& d) {
            relaytest::makeDiagramRelay(d.state, 1, transfertest::SampleModelCode);
        });
        PrepareRelay();
        settings.setValue(relaylink::portSettingKey(1), relay.devicePath());
        app->setModelChooser([](const ModelChoice&) -> std::optional<int> { return transfertest::SampleModel; });
        ASSERT_TRUE(app->InitInstance({}));
        app->frame()->show();
        DiagramWindow& c = child();
        auto sample = transfertest::RealisticDocument();
        ASSERT_EQ(c.Document().m_nModelIndex, transfertest::SampleModel);
        c.Document().m_diagram = std::move(sample->m_diagram);
        c.Document().ResetUndoHistory();
        c.View().OnDiagramReplaced();
        written = transfertest::ProgramText(c.Document());
        ConnectThroughPortDialog();
        ASSERT_TRUE(c.Modes().connected);
    }
    // What the relay holds before Dorvik starts, beyond the sample model's relay.
    virtual void PrepareRelay() {}

    DiagramWindow& child() { return *app->frame()->Children().front(); }
    // The text numbers of the messages shown, in order.
    std::vector<int> texts() const
    {
        std::vector<int> out;
        for (const auto& m : messages.shown) out.push_back(m.textId);
        return out;
    }
    // Chooses a transfer command and waits until the transfer it started is over.
    void runTransfer(int command)
    {
        messages.shown.clear();
        relay.clearRecording();
        trigger(command);
        DiagramView& v = child().View();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.Modes().uploading && !v.Modes().downloading; }, 60000));
    }
};

} // namespace dorvik
