/*
 * Supplies a PanelHost that answers from public members, with helpers to put blocks into a diagram
 * and to compare LCD cells. Queries read the members at the moment of the call, so a test can
 * change the surroundings between two key presses. Commands add to lists, counters or maps that
 * the test looks at afterwards. GlyphsOf turns the expected text into glyph codes and Cells cuts a
 * stretch out of the panel state, so both sides compare as vectors.
 */
#pragma once
// A panel host for tests: run states set by the test, a fixed clock, and a record of
// the actions the panel asked for.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Diagram.h"
#include "diagram/panel/PanelMachine.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dorvik::test {

class TestPanelHost : public PanelHost {
public:
    bool simulating = false;
    bool monitoring = false;
    bool deviceRun = false;
    bool connected = false;
    int modelCode = 16;
    // Thirteen entries let points 1 to 12 be used as indexes directly; entry 0 is not reached
    // through IoState or ToggleInput.
    std::map<char, std::array<int, 13>> io;
    PanelClock local{24, 3, 1, 5, 13, 45};
    PanelClock device{23, 12, 31, 0, 23, 59};
    std::string deviceText = "2.1";

    std::vector<std::string> actions;
    std::vector<int> messages;
    std::vector<PanelClock> clocksWritten;
    // Holds the interval of each running timer. KillTimer erases the entry, so a timer that is
    // present is running.
    std::map<PanelTimer, int> timers;
    // Replies by command; a command without one fails. Every exchange is recorded as
    // the command followed by its data.
    std::map<std::string, std::string> replies;
    std::vector<std::string> frames;
    // Stays at -1 until the panel moves the link to another station.
    int linkStation = -1;
    int xInputs = 12;
    int analogInputs = 4;
    int modified = 0;
    // The run-time table the screens read and the text-display editing writes.
    DiagramRunState run;

    DiagramRunState& RunState() override { return run; }
    bool IsSimulating() const override { return simulating; }
    bool IsMonitoring() const override { return monitoring; }
    bool IsDeviceRun() const override { return deviceRun; }
    bool IsConnected() const override { return connected; }
    int ModelCode() const override { return modelCode; }
    int IoState(char kind, int n) const override
    {
        // Uses find, since a query on a const host cannot add an entry. Unknown kinds and numbers
        // outside 1 to 12 read as 0.
        const auto it = io.find(kind);
        return it == io.end() || n < 1 || n > 12 ? 0 : it->second[static_cast<std::size_t>(n)];
    }
    std::map<char, int> counts{{'Q', 8}, {'Y', 12}, {'M', 15}, {'N', 15}, {'H', 15}, {'L', 8}, {'P', 2}, {'S', 1}};
    int ModelItemCount(char kind) const override
    {
        // X and A have members of their own, which tests change to play other models; the
        // remaining kinds come from the table, and an unlisted one counts 0.
        if (kind == 'X') return xInputs;
        if (kind == 'A') return analogInputs;
        const auto it = counts.find(kind);
        return it == counts.end() ? 0 : it->second;
    }
    std::optional<std::string> Exchange(std::string_view command, std::string_view data) override
    {
        // Recorded before the lookup, so failed exchanges appear in frames too. An empty reply is
        // a success without data; nullopt is the failure.
        frames.push_back(std::string(command) + std::string(data));
        const auto it = replies.find(std::string(command));
        if (it == replies.end()) return std::nullopt;
        return it->second;
    }
    void SetLinkStation(int station) override { linkStation = station; }
    PanelClock LocalTime() const override { return local; }
    PanelClock DeviceClock() const override { return device; }
    std::string DeviceText() const override { return connected ? deviceText : std::string(); }
    void RunOrStop() override { actions.push_back("run/stop"); }
    void WriteToDevice() override { actions.push_back("write"); }
    void ReadFromDevice() override { actions.push_back("read"); }
    void WriteDeviceClock(const PanelClock& c) override { clocksWritten.push_back(c); }
    void ClearProgram() override { actions.push_back("clear"); }
    void MarkModified() override { ++modified; }
    void ShowMessage(int id) override { messages.push_back(id); }
    void SetTimer(PanelTimer t, int ms) override { timers[t] = ms; }
    void KillTimer(PanelTimer t) override { timers.erase(t); }
    int workingRefreshes = 0;
    void RefreshWorkingParameters() override { ++workingRefreshes; }
    void ToggleInput(char kind, int n) override
    {
        // The index operator creates an all-zero entry for a kind not seen before, so the first
        // toggle gives 1.
        auto& a = io[kind];
        if (n >= 1 && n <= 12) a[static_cast<std::size_t>(n)] ^= 1;
    }
};

// The reference is taken before the pointer moves into the list. The block itself stays where it
// is on the heap, so the reference holds until the block leaves the list, for example through
// Clear.
template <class T>
T& AddBlock(Diagram& d, const std::string& label)
{
    auto block = std::make_unique<T>();
    block->m_strLabel = label;
    T& ref = *block;
    d.m_blockList.Append(std::move(block));
    return ref;
}

// The glyphs of a text as the panel writes them (blank for a space).
inline std::vector<int> GlyphsOf(const std::string& text)
{
    // The cast keeps codes above 127 from turning negative where char is signed.
    std::vector<int> g;
    for (char c : text) g.push_back(c == ' ' ? Glyph::Blank : c == '#' ? Glyph::Hash : LcdGlyphFromCharCode(static_cast<std::uint8_t>(c)));
    return g;
}

inline std::vector<int> Cells(const PanelState& s, int first, int count)
{
    return {s.m_lcd.begin() + first, s.m_lcd.begin() + first + count};
}

} // namespace dorvik::test
