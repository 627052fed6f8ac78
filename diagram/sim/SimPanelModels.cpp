/*
 * Turns clicks, slider moves and typed values into changes of the simulated state. A change lands
 * in the table the simulation keeps (the I/O states, the analog levels, the frequencies or the
 * link bits), and for all but the link bits also in the matching block, looked up by label, class
 * or index. Slider input runs through SetChannelValue, EditChange and Commit, so rounding,
 * hysteresis and writing happen in that order. A click on an analog input takes the opposite way,
 * from a digital state to a level, and carries an open slider panel along.
 */
#include "diagram/sim/SimPanelModels.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/Overloaded.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace dorvik {

namespace {

CItemBase* FindBlock(Diagram& diagram, const std::string& label)
{
    const int at = diagram.m_blockList.FindLabel(label);
    return at < 0 ? nullptr : diagram.m_blockList.At(at);
}

// A label of a prefix and a number text.
std::string Label(std::string_view prefix, const std::string& number)
{
    std::string label(prefix);
    label += number;
    return label;
}

std::string Hex2(int n)
{
    // Two upper-case digits, as the labels have them: 9 gives "09" and 12 gives "0C". The mask
    // keeps larger numbers to two digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", n & 0xFF);
    return buf;
}

void RaiseUserSet(const CItemBase& block, BlockRunState& run)
{
    // Inputs, expansion inputs, markers and N markers.
    VisitBlock(block, Overloaded{[&]<ItemType T>(const CUserSetBlock<T>&) { run.m_bUserSet = 1; }, [](const auto&) {}});
}

} // namespace

bool CanToggleSimulation(const SimPanelContext& c)
{
    return !c.modes.monitoring && !c.modes.uploading && !c.modes.downloading;
}
bool CanOpenIoPanel(const SimPanelContext& c) { return c.modes.Running() && !c.modes.panelView; }
bool CanOpenAnalogPanel(const SimPanelContext& c) { return c.modes.simulating; }
bool CanOpenAnalogSliders(const SimPanelContext& c)
{
    return c.modes.simulating && !c.modes.panelView && (c.modelCode & ModelNoBaseAnalog) == 0;
}
bool CanOpenHsFreqPanel(const SimPanelContext& c) { return (c.modelCode & ModelNoBaseAnalog) == 0; }
bool CanOpenLinkPanel(const SimPanelContext& c)
{
    // Whole codes are compared, not bits: all four contain ModelWidePanel, but a code of that bit
    // alone (16) is refused.
    return c.modelCode == 48 || c.modelCode == 52 || c.modelCode == 112 || c.modelCode == 116;
}

bool SetBlockFromPanel(DiagramSimulation& sim, const std::string& label, int state, bool evenHeld)
{
    CItemBase* block = FindBlock(sim.diagram(), label);
    if (!block) return false;
    BlockRunState& run = sim.Run().Of(*block);
    // The block was found, so the answer is true although nothing is written; a caller cannot tell
    // a held block from a changed one.
    if (run.m_bHeld && !evenHeld) return true;
    // The old value must be saved before the new one overwrites it.
    run.m_nPrevValue = run.m_nValue;
    run.m_nValue = state;
    RaiseUserSet(*block, run);
    return true;
}

// ---------------------------------------------------------------------------------

void AnalogSliderModel::UpdateDigitalState(int k, int hundredths)
{
    // Between 500 and 997 the state stays as it was: a channel that is on at 7.00 stays on, one
    // that is off stays off. Only 4.99 and below switches off, only 9.98 and above switches on.
    int& state = state_[Index(k)];
    if (state && hundredths < 500) state = 0;
    else if (!state && hundredths > 997) state = 1;
}

void AnalogSliderModel::EditChange(int k, float value)
{
    // The added 0.1 keeps a product that falls a hair under its whole hundredth from being cut to
    // the one below. The state is worked out from this number before Commit, which writes it to
    // the digital input.
    const int position = static_cast<int>(value * 100.0f + 0.1f);
    value_[Index(k)] = static_cast<float>(position) * 0.01f;
    UpdateDigitalState(k, position);
    if (onShown) onShown(k);
    Commit(k);
}

void AnalogSliderModel::SetChannelValue(int k, float value)
{
    // The edit takes the value with two decimals; its change carries it on.
    char text[16];
    // Going through text rounds to two decimals, so 1.234 becomes 1.23 before it is stored.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    float shown = 0.0f;
    std::from_chars(text, text + std::char_traits<char>::length(text), shown);
    EditChange(k, shown);
}

void AnalogSliderModel::Slider(int k, SliderAction action, int position)
{
    // A page step is 1.0 and stops at the ends: 9.50 goes up to 9.99, 0.40 goes down to 0. Tracked
    // positions are hundredths, so 523 means 5.23. Any other action commits the present value
    // again.
    float value = value_[Index(k)];
    switch (action) {
    case SliderAction::PageDown: value = std::max(0.0f, value - 1.0f); break;
    case SliderAction::PageUp: value = std::min(9.99f, value + 1.0f); break;
    case SliderAction::Track: value = static_cast<float>(position) * 0.01f; break;
    case SliderAction::Other: break;
    }
    SetChannelValue(k, value);
}

void AnalogSliderModel::SpinEnd(int k, int position) { SetChannelValue(k, static_cast<float>(position) * 0.01f); }
// 9.98 is the lowest level that switches a channel on and 4.99 the highest that switches it off,
// so both buttons work from either state.
void AnalogSliderModel::OnButton(int k) { SetChannelValue(k, 9.98f); }
void AnalogSliderModel::OffButton(int k) { SetChannelValue(k, 4.99f); }

void AnalogSliderModel::Commit(int k)
{
    // Channel 0 belongs to I[9], block I09 and block Ai01; channel 3 to I[12], I0C and Ai04. The
    // digital block is written even when held, since evenHeld is passed.
    const std::size_t i = Index(k);
    Diagram& d = sim_.diagram();
    d.m_fAnalog[i] = value_[i];
    sim_.m_io.I[9 + i] = state_[i];
    SetBlockFromPanel(sim_, Label("I", Hex2(static_cast<int>(i) + 9)), state_[i], true);
    if (auto* a = BlockAs<CAinput>(FindBlock(d, Label("Ai", Hex2(static_cast<int>(i) + 1))))) a->m_fValue = value_[i];
    if (onCommitted) onCommitted();
}

void AnalogSliderModel::LoadFromState()
{
    for (int k = 0; k < 4; ++k) {
        const std::size_t i = Index(k);
        const float v = sim_.diagram().m_fAnalog[i];
        value_[i] = v;
        // The stored state has to be loaded before the hysteresis runs, because a level such as
        // 7.00 says nothing by itself about on or off. SetChannelValue then commits the channel
        // back, so loading also writes the simulation and calls onCommitted once per channel.
        state_[i] = sim_.m_io.I[9 + i];
        UpdateDigitalState(k, static_cast<int>(v * 100.0f + 0.1f));
        SetChannelValue(k, v);
    }
}

// ---------------------------------------------------------------------------------

bool SimIoPanelModel::InputExists(int n) const
{
    // A code with neither bit has inputs 1 to 6, 9 and 10; ModelNoBaseAnalog alone leaves 1 to 6;
    // ModelWidePanel gives all twelve, with or without the other bit.
    const bool wide = (modelCode_ & ModelWidePanel) != 0;
    const bool noAnalog = (modelCode_ & ModelNoBaseAnalog) != 0;
    if (n >= 1 && n <= 8) return n <= (wide ? 8 : 6);
    if (n == 9 || n == 10) return !(noAnalog && !wide);
    if (n == 11 || n == 12) return wide;
    return false;
}

void SimIoPanelModel::ClickInput(int n)
{
    if (!sim_.IsSimulating() || !InputExists(n)) return;
    const std::size_t i = static_cast<std::size_t>(n);
    const std::string label = Label("I", FormatLabelNumber(n));
    const bool wide = (modelCode_ & ModelWidePanel) != 0;
    // Inputs 9 to 12 are purely digital on a wide model without base analog inputs; otherwise they
    // share a channel with an analog input, and the level must follow the click.
    const bool plain = n <= 8 || (wide && (modelCode_ & ModelNoBaseAnalog) != 0);
    const int previous = sim_.m_io.I[i];
    const int state = !previous;
    sim_.m_io.I[i] = state;
    if (!plain) {
        // An analog input used as a digital one: the channel jumps to a level that the
        // slider panel's hysteresis reads as the new state.
        const int channel = n - 9; // 0..3
        Diagram& d = sim_.diagram();
        d.m_fAnalog[static_cast<std::size_t>(channel)] = state ? 9.98f : 4.99f;
        // An open slider panel starts from the state before the click; the button call then
        // crosses the hysteresis and commits the level.
        if (m_pSliders) {
            m_pSliders->SetState(channel, previous);
            if (state) m_pSliders->OnButton(channel);
            else m_pSliders->OffButton(channel);
        }
        CItemBase* ai = FindBlock(d, Label("Ai0", std::to_string(channel + 1)));
        if (ai && !sim_.Run().Of(*ai).m_bHeld) {
            if (auto* a = BlockAs<CAinput>(ai)) a->m_fValue = d.m_fAnalog[static_cast<std::size_t>(channel)];
            // The analog block keeps the level in m_fValue and the 0 or 1 of its digital twin in
            // its run words.
            BlockRunState& run = sim_.Run().Of(*ai);
            run.m_nPrevValue = run.m_nValue;
            run.m_nValue = state;
        }
    }
    SetBlockFromPanel(sim_, label, state);
}

bool SimIoPanelModel::ClickBlock(const std::string& label)
{
    // Accepts a letter, a zero and one digit, as in "I0C" for input 12. True means the label was
    // an input's, even if the click then did nothing because the input does not exist on the
    // model.
    if (label.size() != 3 || (label[0] != 'I' && label[0] != 'X')) return false;
    const int n = ParseLabelNumber(std::string_view(label).substr(2));
    if (label[1] != '0' || n < 1 || n > 12) return false;
    if (label[0] == 'I') ClickInput(n);
    else ClickX(n);
    return true;
}

void SimIoPanelModel::ClickX(int n)
{
    if (!sim_.IsSimulating() || n < 1 || n > 12) return;
    int& state = sim_.m_io.X[static_cast<std::size_t>(n)];
    state = !state;
    // A held block keeps its value here, while the X entry above has already flipped.
    SetBlockFromPanel(sim_, Label("X", FormatLabelNumber(n)), state);
}

void SimIoPanelModel::ToggleMarker(int kind, const char* prefix, int n)
{
    // There is no check for a running simulation, unlike for inputs, so markers can also be
    // toggled while monitoring. A number without an entry does nothing.
    int* state = sim_.m_io.Entry(kind, n);
    if (!state) return;
    *state = !*state;
    const std::string label = Label(prefix, FormatLabelNumber(n));
    SetBlockFromPanel(sim_, label, *state);
    // The relay is told the new state even when the block is held or no block has this label.
    if (sim_.Modes().monitoring && forceBit) forceBit(label, *state);
}

void SimIoPanelModel::ClickMarker(int n) { ToggleMarker(4, "M", n); }
void SimIoPanelModel::ClickNMarker(int n) { ToggleMarker(5, "N", n); }

// ---------------------------------------------------------------------------------

void AnalogPanelModel::EditChange(int k, float value)
{
    // Panel channels 0 to 3 are levels 4 to 7 and blocks Ai05 to Ai08. The value is stored
    // unrounded and has no digital twin to update.
    if (k < 0 || k > 3) return;
    Diagram& d = sim_.diagram();
    d.m_fAnalog[static_cast<std::size_t>(4 + k)] = value;
    if (auto* a = BlockAs<CAinput>(FindBlock(d, Label("Ai", Hex2(k + 5))))) a->m_fValue = value;
}

float AnalogPanelModel::Value(int k) const
{
    return k < 0 || k > 3 ? 0.0f : sim_.diagram().m_fAnalog[static_cast<std::size_t>(4 + k)];
}

float AnalogPanelModel::SliderValue(int k, SliderAction action, int position) const
{
    const float value = Value(k);
    switch (action) {
    case SliderAction::PageDown: return std::max(0.0f, value - 1.0f);
    case SliderAction::PageUp: return std::min(9.99f, value + 1.0f);
    case SliderAction::Track: return static_cast<float>(position) * 0.01f;
    case SliderAction::Other: break;
    }
    return value;
}

// ---------------------------------------------------------------------------------

bool HsFreqPanelModel::Apply(int input1, int input2)
{
    // Both values are checked before either is stored, so one bad value leaves the pair unchanged.
    if (input1 < MinFrequency || input1 > MaxFrequency || input2 < MinFrequency || input2 > MaxFrequency) return false;
    Diagram& d = sim_.diagram();
    d.m_nHsFreq = {input1, input2};
    for (CItemBase& block : d.m_blockList) {
        auto* hs = BlockAs<CHSInput>(&block);
        if (!hs) continue;
        // A label ending in 1 takes the first frequency; any other label, an empty one included,
        // takes the second.
        hs->m_nFrequency = !hs->m_strLabel.empty() && hs->m_strLabel.back() == '1' ? input1 : input2;
    }
    return true;
}

bool LinkBitPanelModel::Toggle(int bit)
{
    if (sim_.Modes().monitoring || bit < 1 || bit > CLinkBitTable::Count) return false;
    sim_.m_linkBits.Set(bit, !sim_.m_linkBits.Get(bit));
    return true;
}

// ---------------------------------------------------------------------------------

InputValueModel::InputValueModel(DiagramSimulation& sim, int blockIndex, int frequency)
    : sim_(sim), block_(blockIndex), value_(static_cast<float>(frequency))
{
}

// Drops any fraction so that value and position agree. Position() reads 0 until this or an input
// method has run, whatever frequency was passed in; the block is not touched.
void InputValueModel::SetupRange() { position_ = static_cast<int>(value_); value_ = static_cast<float>(position_); }

std::string InputValueModel::EditText() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value_));
    return text;
}

void InputValueModel::Slider(SliderAction action, int position)
{
    // Pages move by 100 within 0 to 1000, so 950 goes up to 1000; a tracked position is taken as
    // it comes. Other actions leave before the block is written.
    switch (action) {
    case SliderAction::PageDown: position_ = std::max(0, position_ - 100); break;
    case SliderAction::PageUp: position_ = std::min(1000, position_ + 100); break;
    case SliderAction::Track: position_ = position; break;
    case SliderAction::Other: return;
    }
    value_ = static_cast<float>(position_);
    UpdateBlock();
}

void InputValueModel::SpinEnd(int position)
{
    position_ = position;
    value_ = static_cast<float>(position_);
    UpdateBlock();
}

std::string InputValueModel::ShownText(const std::string& text)
{
    // Text that is not a number leaves v at 0 and is returned unchanged. "1000" stays, while
    // "1234" becomes "123".
    float v = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v > 1000.0f ? text.substr(0, 3) : text;
}

std::string InputValueModel::EditChange(const std::string& text)
{
    const std::string shown = ShownText(text);
    float v = 0.0f;
    // The shortened text is what counts, so typing 1234 sets 123. A fraction stays in value_ but
    // not in the position or the block: 12.7 gives 12.
    std::from_chars(shown.data(), shown.data() + shown.size(), v);
    value_ = v;
    position_ = static_cast<int>(v);
    UpdateBlock();
    return shown;
}

void InputValueModel::UpdateBlock()
{
    Diagram& d = sim_.diagram();
    auto* hs = BlockAs<CHSInput>(d.m_blockList.At(block_));
    if (!hs) return;
    hs->m_nFrequency = static_cast<int>(value_);
    // An empty label counts as input 1. Labels ending in neither 1 nor 2 change their block but
    // not the diagram's pair of frequencies.
    const char last = hs->m_strLabel.empty() ? '1' : hs->m_strLabel.back();
    if (last == '1' || last == '2') d.m_nHsFreq[static_cast<std::size_t>(last - '1')] = hs->m_nFrequency;
}

} // namespace dorvik
