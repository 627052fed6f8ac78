/*
 * Plays the windows for the device operations under test and gives them tables and a relay that
 * agree on station and model. A test fills in the answers beforehand, runs an operation, then
 * reads back the recorded calls, message ids and frames. The user interface stub reaches the link
 * state through a pointer set in the fixture's constructor, which lets a pump cancel a search. The
 * fixture starts unlinked until link() is called.
 */
#include "DeviceTestFixture.h"

#include "relaylink/DeviceFrame.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace selvan::linktest {

PortOpenResult RecordingDeviceUi::OpenPort(int port, std::string& detail)
{
    // A success leaves the caller's detail untouched; a failed attempt is still recorded below.
    if (openResult != PortOpenResult::Opened) detail = openDetail;
    portsOpened.push_back(port);
    portOpen = openResult == PortOpenResult::Opened;
    return openResult;
}

std::optional<PasswordEntry> RecordingDeviceUi::RunPasswordDialog(bool clearOffered)
{
    passwordClearOffered.push_back(clearOffered);
    // An empty queue and a queued nullopt both come back as a cancelled dialog.
    if (passwords.empty()) return std::nullopt;
    auto entry = passwords.front();
    passwords.pop_front();
    return entry;
}

void RecordingDeviceUi::PumpMessages()
{
    ++pumps;
    // A negative count turns this off. With 3, the third pump clears ScanContinue, and so does
    // each later one, even if a new search has set it again.
    if (cancelSearchAfterPumps >= 0 && pumps >= cancelSearchAfterPumps && link) link->ScanContinue = false;
    if (onPump) onPump();
}

bool RecordingDeviceUi::sent(EditorCode code) const
{
    return std::find(editorCodes.begin(), editorCodes.end(), code) != editorCodes.end();
}

const std::vector<CodeFailure>& CodeFailures()
{
    // Static, so the returned reference outlives the call.
    static const std::vector<CodeFailure> failures = {
        {"OutOfRange", [] { throw std::out_of_range("a table index"); }, DetailText::text(DetailId::ValueOutOfRange)},
        {"OutOfRangeWithItsDetail",
         [] { throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::StateKind)})); },
         DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::StateKind)})},
        {"RuntimeError", [] { throw std::runtime_error("a failure"); }, DetailText::text(DetailId::Unexpected)},
        {"NotAnExceptionClass", [] { throw 42; }, DetailText::text(DetailId::Unexpected)},
        {"StationNumberOfNoDigits", nullptr, DetailText::text(DetailId::Unexpected)},
    };
    return failures;
}

void PrintTo(const CodeFailure& failure, std::ostream* out) { *out << failure.name; }

std::string CodeFailureCaseName(const ::testing::TestParamInfo<CodeFailureCase>& info)
{
    return std::get<0>(info.param).name + (std::get<1>(info.param) ? "OnARunner" : "Blocking");
}

DeviceTest::DeviceTest()
{
    ui.link = &state;
    t.Mode.ProgramOpen = true;
    // Station and model must match the relay's below: a write to a relay of another model stops.
    t.StationId = {'0', '1'};
    relay.state.station = 1;
    relay.state.modelCode = "04";
    relay.state.settings = "01100";     // ladder mode, the options of a new program
    t.setting(Setting::ModelCode) = 4;
}

void DeviceTest::link()
{
    t.Mode.Linked = true;
    ui.portOpen = true;
}

std::vector<int> DeviceTest::shownTexts() const
{
    std::vector<int> ids;
    for (const platform::Message& m : messages.shown) ids.push_back(m.textId);
    return ids;
}

std::string DeviceTest::lastParameters(std::string_view letters) const
{
    const auto& frames = relay.receivedFrames();
    // Searches from the newest frame back. A 14-byte frame yields the four bytes 7 to 10; no match
    // gives an empty string, just like a frame without parameters.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->size() >= relaylink::EnvelopeBytes && static_cast<char>((*it)[5]) == letters[0]
            && static_cast<char>((*it)[6]) == letters[1])
            return std::string(it->begin() + 7, it->end() - 3);
    }
    return {};
}

} // namespace selvan::linktest
