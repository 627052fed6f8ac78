#include "ladder/sim/SimAnaInModel.h"

#include "ladder/program/ModelGroups.h"

namespace selvan {

namespace {
constexpr int FirstAnalogInput = 9;   // A1 is I9
}

SimAnaInModel::SimAnaInModel(ProgramTables& tables, RunTimeTables& run)
    : t_(tables), run_(run),
      channels_(tables, {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4})
{
}

bool SimAnaInModel::Present(int channel) const
{
    if (!AnalogChannels::Valid(channel)) return false;
    return channel < 2 ? isAnalogModel(t_.ModelCode()) : isFourAnalogModel(t_.ModelCode());
}

bool SimAnaInModel::TwoChannelLayout() const { return !isFourAnalogModel(t_.ModelCode()); }

// Turns inputs on but never off: a channel below the on level keeps the state it had.
void SimAnaInModel::SetUp()
{
    channels_.ResetCursors();
    // The order A3, A4, A1, A2 is the one the inputs have always been checked in.
    for (int channel : {2, 3, 0, 1})
        if (Present(channel) && channels_.Value(channel) >= AnalogInputOnLevel) SetState(channel, true);
}

std::string SimAnaInModel::ValueText(int channel) const
{
    return Present(channel) ? channels_.ValueText(channel) : std::string(AnalogAbsentText);
}

bool SimAnaInModel::State(int channel) const
{
    // Channels 0 to 3 map to inputs 9 to 12. A null pointer counts as off, and presence is left to
    // the caller.
    const std::uint8_t* s = run_.state(StateRow::I, FirstAnalogInput + channel);
    return AnalogChannels::Valid(channel) && s && *s == 1;
}

void SimAnaInModel::SetState(int channel, bool on)
{
    if (std::uint8_t* s = run_.state(StateRow::I, FirstAnalogInput + channel)) *s = on ? 1 : 0;
}

void SimAnaInModel::StepCursor(int channel)
{
    if (Present(channel)) channels_.StepCursor(channel);
}

void SimAnaInModel::Down(int channel)
{
    if (!Present(channel)) return;
    channels_.Down(channel);
    if (channels_.Value(channel) <= AnalogInputOffLevel) SetState(channel, false);
}

void SimAnaInModel::Up(int channel)
{
    if (!Present(channel)) return;
    channels_.Up(channel);
    if (channels_.Value(channel) >= AnalogInputOnLevel) SetState(channel, true);
}

void SimAnaInModel::On(int channel)
{
    if (!Present(channel)) return;
    // Moving the voltage along with the state keeps both under the same rule. Forced on at 2.00 V,
    // the input would drop out at the next Down step.
    channels_.SetValue(channel, AnalogInputOnLevel);
    SetState(channel, true);
}

void SimAnaInModel::Off(int channel)
{
    if (!Present(channel)) return;
    channels_.SetValue(channel, AnalogInputOffLevel);
    SetState(channel, false);
}

} // namespace selvan
